#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The browser edition: builds the core and the bridge with Debian's
# emscripten into build-web/ and assembles the one file
# build-web/quillmar.html (the page, its script and style, the worker and
# the WebAssembly core inside it), which opens from the disk in a browser.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh --build-only emscripten nodejs python3
# emcc runs its own JavaScript tools under node with Debian's modules.
export NODE_PATH=/usr/share/nodejs
emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DQUILLMAR_WEB=ON \
  -DQUILLMAR_GUI=OFF -DQUILLMAR_BENCH=OFF -DBUILD_TESTING=OFF >/dev/null
cmake --build build-web -j"${QUILLMAR_BUILD_JOBS:-$(nproc)}" --target quillmar_page
ls -l build-web/quillmar.html
