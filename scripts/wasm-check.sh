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
trap 'rm -rf "$work"' EXIT

emcmake cmake -S . -B build-wasm -G Ninja -DQUILLMAR_GUI=OFF -DQUILLMAR_BENCH=OFF >/dev/null
cmake --build build-wasm -j"$(nproc)" --target quillmar-es core_tests cli_tests

ctest --test-dir build-wasm --no-tests=error --output-on-failure -j"$(nproc)"

tool=$PWD/build-wasm/cli/quillmar-es.js
run_wasm() { node "$tool" "$@"; }

# The golden files, as the Linux command-line tests check them.
golden=tests/cli/golden
example=(100 15 50 10 .6 100 110 41)
checked=0
check_golden() {
  local file=$1
  shift
  if ! run_wasm "$@" | cmp -s - "$golden/$file"; then
    echo "wasm-check: node quillmar-es.js $* differs from $file:" >&2
    run_wasm "$@" | diff - "$golden/$file" >&2 || true
    exit 1
  fi
  checked=$((checked + 1))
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
echo "wasm-check: $checked golden files match."

# The same cases through both tools: every value, message and exit status.
python3 bench/generate_cases.py "$random_cases" 11 >"$work/random.csv"
python3 bench/regression_cases.py "$random_cases" 13 >"$work/regression.csv"
python3 bench/extreme_cases.py | awk -v step="$extreme_step" 'NR == 1 || (NR - 2) % step == 0' >"$work/extreme.csv"
compare() {
  local name=$1 format=$2 status_linux=0 status_wasm=0
  (cd "$work" && "$linux_cli" --batch "$name.csv" --format "$format" >"$name.linux.out" 2>"$name.linux.err") ||
    status_linux=$?
  (cd "$work" && node "$tool" --batch "$name.csv" --format "$format" >"$name.wasm.out" 2>"$name.wasm.err") ||
    status_wasm=$?
  local rows values
  rows=$(($(wc -l <"$work/$name.csv") - 1))
  values=$(tail -n +2 "$work/$name.linux.out" | tr ',' '\n' | wc -l)
  if [ "$status_linux" != "$status_wasm" ] || ! cmp -s "$work/$name.linux.out" "$work/$name.wasm.out" ||
    ! cmp -s "$work/$name.linux.err" "$work/$name.wasm.err"; then
    echo "wasm-check: $name cases ($format) differ between Linux and WebAssembly" \
      "(exit status $status_linux and $status_wasm):" >&2
    diff "$work/$name.linux.out" "$work/$name.wasm.out" | head -20 >&2 || true
    diff "$work/$name.linux.err" "$work/$name.wasm.err" | head -20 >&2 || true
    exit 1
  fi
  echo "wasm-check: $rows $name cases ($format): the same $values values, messages and exit status ($status_wasm)."
}
compare random csv
compare random report
compare regression csv
compare extreme csv
compare extreme report
