#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Configures and builds the fuzz targets with clang, then runs each of them
# for SECONDS (default 60), one after another on a single core.
#
#   fuzz/run.sh [SECONDS]
#
# Environment:
#   QUILLMAR_FUZZ_BUILD  build folder (default: build-fuzz at the project root)
#   FUZZ_TARGETS         targets to run (default: all five)
#
# Each target keeps its growing corpus in <build>/fuzz/work/<target>/corpus
# (seeded from fuzz/corpus/<target>, which is left unchanged) and writes any
# crashing, hanging or leaking input to <build>/fuzz/work/<target>/artifacts.
# Replay one with: <build>/fuzz/<target>_fuzzer <artifact>
# The exit status is 1 when any target found a problem.
set -euo pipefail

seconds=${1:-60}
root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
build=${QUILLMAR_FUZZ_BUILD:-$root/build-fuzz}
targets=${FUZZ_TARGETS:-numeric_entry summary_data csv_batch number_format norm_library}

if ! command -v clang++ >/dev/null 2>&1; then
  echo "fuzz/run.sh needs clang++ and libFuzzer (Debian: clang libclang-rt-14-dev)" >&2
  exit 2
fi
cmake -S "$root" -B "$build" -G Ninja -DQUILLMAR_FUZZ=ON -DCMAKE_CXX_COMPILER=clang++ \
  -DQUILLMAR_GUI=OFF -DQUILLMAR_BENCH=OFF -DBUILD_TESTING=OFF
cmake --build "$build" -j"$(nproc)" --target fuzzers

# Longest input per target: typed texts and data files are short; a batch
# file needs room for a header and a few rows.
max_len() {
  case $1 in
    number_format) echo 64 ;;
    numeric_entry) echo 512 ;;
    *) echo 4096 ;;
  esac
}

status=0
for target in $targets; do
  work=$build/fuzz/work/$target
  mkdir -p "$work/corpus" "$work/artifacts"
  options=(-max_total_time="$seconds" -jobs=1 -workers=1 -timeout=10 -rss_limit_mb=2048
           -max_len="$(max_len "$target")" -artifact_prefix="$work/artifacts/")
  if [[ -f $root/fuzz/dict/$target.dict ]]; then options+=(-dict="$root/fuzz/dict/$target.dict"); fi
  echo "=== $target: ${seconds}s"
  # With -jobs the fuzzer's own output goes to fuzz-0.log in the working folder.
  log=$work/fuzz-0.log
  rm -f "$log"
  if ! (cd "$work" && "$build/fuzz/${target}_fuzzer" "${options[@]}" corpus "$root/fuzz/corpus/$target" >/dev/null 2>&1); then
    status=1
  fi
  if [[ ! -f $log ]]; then
    echo "*** $target did not run"
    status=1
    continue
  fi
  problem='runtime error|ERROR: |==== fuzz property failed|Test unit written'
  if grep -qE "$problem" "$log"; then
    status=1
    echo "*** $target found a problem (log: $log):"
    first=$(grep -m1 -nE "$problem" "$log" | cut -d: -f1)
    sed -n "${first},$((first + 40))p" "$log"
    echo "*** artifacts:"
    ls "$work/artifacts"
  else
    grep -E "^#[0-9]+.*(DONE|pulse|NEW|REDUCE)" "$log" | tail -1 || true
  fi
done
exit $status
