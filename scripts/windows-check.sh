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
run_win() { "$wine" "$exe" "$@"; }

# The golden files, as the Linux command-line tests check them.
golden=tests/cli/golden
example=(100 15 50 10 .6 100 110 41)
check_golden() {
  local file=$1
  shift
  if ! run_win "$@" | cmp -s - "$golden/$file"; then
    echo "windows-check: quillmar-es.exe $* differs from $file:" >&2
    run_win "$@" | diff - "$golden/$file" >&2 || true
    exit 1
  fi
}
check_golden example_two_sided.txt "${example[@]}"
check_golden example_two_sided.txt --limits two-sided "${example[@]}"
check_golden example_lower.txt --limits lower "${example[@]}"
check_golden example_upper.txt --limits upper "${example[@]}"
check_golden notes_two_lines.txt --notes $'The case was seen twice.\nSecond session after a week.' "${example[@]}"
check_golden wide_value.txt 123456 15 50 10 0.6 100 110 41
check_golden two_reports.txt --batch "$golden/two_rows.csv" --format report
check_golden paired_t_worked_check.txt --paired-t 100 15 95 14 3.2 40 110 90
check_golden paired_t_first_example.txt --paired-t 100 15 50 10 41.52274 100 110 41
echo "windows-check: 9 golden files match."

# The same cases through both tools: every value, message and exit status.
python3 bench/generate_cases.py "$random_cases" 11 >"$work/random.csv"
python3 bench/extreme_cases.py >"$work/extreme.csv"
compare() {
  local name=$1 format=$2 status_linux=0 status_win=0
  (cd "$work" && "$linux_cli" --batch "$name.csv" --format "$format" >"$name.linux.out" 2>"$name.linux.err") ||
    status_linux=$?
  (cd "$work" && "$wine" "$exe" --batch "$name.csv" --format "$format" >"$name.win.out" 2>"$name.win.err") ||
    status_win=$?
  local rows values
  rows=$(($(wc -l <"$work/$name.csv") - 1))
  values=$(tail -n +2 "$work/$name.linux.out" | tr ',' '\n' | wc -l)
  if [ "$status_linux" != "$status_win" ] || ! cmp -s "$work/$name.linux.out" "$work/$name.win.out" ||
    ! cmp -s "$work/$name.linux.err" "$work/$name.win.err"; then
    echo "windows-check: $name cases ($format) differ between Linux and Windows" \
      "(exit status $status_linux and $status_win):" >&2
    diff "$work/$name.linux.out" "$work/$name.win.out" | head -20 >&2 || true
    diff "$work/$name.linux.err" "$work/$name.win.err" | head -20 >&2 || true
    exit 1
  fi
  echo "windows-check: $rows $name cases ($format): the same $values values, messages and exit status ($status_win)."
}
compare random csv
compare extreme csv
compare extreme report
