#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Builds the command-line tool for 64-bit Windows with MinGW-w64 (in
# build-win) and packs it with its licence and a README for Windows users:
# build-win/quillmar-es-<version>-windows-x64.zip.  The texts get CR LF line
# ends, for Windows' own text viewers.
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/install-deps.sh g++-mingw-w64-x86-64-posix zip
cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DQUILLMAR_GUI=OFF -DQUILLMAR_BENCH=OFF
cmake --build build-win -j"$(nproc)" --target quillmar-es

version=$(sed -n 's/^project(Quillmar_ES VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT
x86_64-w64-mingw32-strip -o "$stage/quillmar-es.exe" build-win/cli/quillmar-es.exe
sed 's/$/\r/' LICENSE >"$stage/LICENSE.txt"
sed 's/$/\r/' packaging/windows/README.txt >"$stage/README.txt"

zip_file=$PWD/build-win/quillmar-es-$version-windows-x64.zip
rm -f "$zip_file"
(cd "$stage" && zip -q -X -9 "$zip_file" quillmar-es.exe README.txt LICENSE.txt)
unzip -l "$zip_file"
echo "Windows package: $zip_file ($(stat -c %s "$zip_file") bytes)"
