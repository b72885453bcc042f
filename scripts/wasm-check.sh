#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The WebAssembly target, checked on Linux: builds the core, the
# command-line tool and their tests with Debian's emscripten (build-wasm),
# runs the tests under node, then runs the tool's golden files and the same
# random and extreme cases through the WebAssembly tool and the Linux one and
# requires the same bytes out.  The core computes there in its own extended
# type (distrib/soft_extended.h), so every digit must agree.
#
# Usage: scripts/wasm-check.sh [LINUX_QUILLMAR_ES] [RANDOM_CASES] [EXTREME_STEP]
#   (defaults: build/cli/quillmar-es, 3000, 1)
# EXTREME_STEP N runs every Nth of the 6912 extreme cases (1: all of them).
set -euo pipefail
cd "$(dirname "$0")/.."

linux_cli=${1:-build/cli/quillmar-es}
random_cases=${2:-3000}
extreme_step=${3:-1}
[ -x "$linux_cli" ] || { echo "wasm-check: no Linux quillmar-es at $linux_cli" >&2; exit 2; }
linux_cli=$(realpath "$linux_cli")

scripts/install-deps.sh emscripten nodejs
# emcc runs its own JavaScript tools under node with Debian's modules.
export NODE_PATH=/usr/share/nodejs
work=$(mktemp -d)
check=wasm-check target=WebAssembly
# shellcheck source=scripts/same-bytes.sh
source scripts/same-bytes.sh
trap 'rm -rf "$work"' EXIT

emcmake cmake -S . -B build-wasm -G Ninja -DQUILLMAR_GUI=OFF -DQUILLMAR_BENCH=OFF >/dev/null
cmake --build build-wasm -j"$(nproc)" --target quillmar-es core_tests cli_tests

ctest --test-dir build-wasm --no-tests=error --output-on-failure -j"$(nproc)"

tool=$PWD/build-wasm/cli/quillmar-es.js
run_target() { node "$tool" "$@"; }

check_golden_files

# The same cases through both tools: every value, message and exit status.
python3 bench/generate_cases.py "$random_cases" 11 >"$work/random.csv"
python3 bench/regression_cases.py "$random_cases" 13 >"$work/regression.csv"
python3 bench/extreme_cases.py | awk -v step="$extreme_step" 'NR == 1 || (NR - 2) % step == 0' >"$work/extreme.csv"
compare random csv
compare random report
compare regression csv
compare extreme csv
compare extreme report
compare_battery 60
