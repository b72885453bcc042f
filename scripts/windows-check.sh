#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# The Windows target, checked on Linux: cross-builds the core, the
# command-line tool and their tests with MinGW-w64 (build-win), runs the
# tests and the tool's golden files under Wine in a fresh, temporary Wine
# prefix, then runs the same random and extreme cases through the Windows
# tool and the Linux one and requires the same bytes out.
#
# Usage: scripts/windows-check.sh [LINUX_QUILLMAR_ES] [RANDOM_CASES]
#   (defaults: build/cli/quillmar-es, 3000)
set -euo pipefail
cd "$(dirname "$0")/.."

linux_cli=${1:-build/cli/quillmar-es}
random_cases=${2:-3000}
[ -x "$linux_cli" ] || { echo "windows-check: no Linux quillmar-es at $linux_cli" >&2; exit 2; }
linux_cli=$(realpath "$linux_cli")

wine=$(command -v wine || command -v wine64 || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
work=$(mktemp -d)
export WINEPREFIX="$work/wineprefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
cleanup() {
  "$wineserver" -k 2>/dev/null || true
  rm -rf "$work"
}
check=windows-check target=Windows
# shellcheck source=scripts/same-bytes.sh
source scripts/same-bytes.sh
trap cleanup EXIT

cmake -S . -B build-win -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
  -DQUILLMAR_GUI=OFF -DQUILLMAR_BENCH=OFF
cmake --build build-win -j"$(nproc)" --target quillmar-es core_tests cli_tests

# One Wine server for every run below: the prefix is made once and each
# program starts without waiting for a server of its own.
"$wine" wineboot --init >/dev/null 2>&1 || true
"$wineserver" -p || true  # fails when wineboot's server still runs, which then stays

ctest --test-dir build-win --no-tests=error --output-on-failure

exe=$PWD/build-win/cli/quillmar-es.exe
run_target() { "$wine" "$exe" "$@"; }

check_golden_files

# The same cases through both tools: every value, message and exit status.
python3 bench/generate_cases.py "$random_cases" 11 >"$work/random.csv"
python3 bench/extreme_cases.py >"$work/extreme.csv"
compare random csv
compare extreme csv
compare extreme report
compare_battery 60
