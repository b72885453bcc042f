#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# Times quillmar-es --batch on 10,000 generated cases, and R finding the same
# four limits per case with uniroot on pt(observed, df, ncp), on the same
# CSV; then says how far apart the two sets of limits are.
#
# Usage: bench/run_batch_bench.sh [BUILD_DIR] [CASES]
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build}"
count="${2:-10000}"
tool="$build/cli/quillmar-es"
[ -x "$tool" ] || { echo "no $tool: build the quillmar-es target first" >&2; exit 2; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

/usr/bin/python3 "$here/generate_cases.py" "$count" > "$work/cases.csv"
echo "cases: $count in $work/cases.csv ($(nproc) cores)"

echo "== quillmar-es --batch"
if command -v hyperfine >/dev/null 2>&1; then
  hyperfine --runs 3 --export-markdown "$work/quillmar.md" \
    "$tool --batch $work/cases.csv > $work/quillmar.csv"
else
  TIMEFORMAT='quillmar-es --batch: %R s wall, %U s user, %S s system'
  time "$tool" --batch "$work/cases.csv" > "$work/quillmar.csv"
fi

echo "== R: uniroot on pt(obs, df, ncp)"
if command -v hyperfine >/dev/null 2>&1; then
  hyperfine --runs 3 "Rscript $here/batch_limits.R $work/cases.csv $work/r.csv"
else
  TIMEFORMAT='Rscript batch_limits.R: %R s wall, %U s user, %S s system'
  time Rscript "$here/batch_limits.R" "$work/cases.csv" "$work/r.csv"
fi

echo "== agreement of the limits"
/usr/bin/python3 - "$work/quillmar.csv" "$work/r.csv" <<'PY'
import csv, sys
ours = {r["id"]: r for r in csv.DictReader(open(sys.argv[1]))}
theirs = {r["id"]: r for r in csv.DictReader(open(sys.argv[2]))}
for column in ("par_l", "par_u", "ZOPLower", "ZOPUpper"):
    diffs = sorted((abs(float(ours[i][column]) - float(theirs[i][column])), i) for i in ours if i in theirs)
    worst, where = diffs[-1]
    median = diffs[len(diffs) // 2][0]
    print("%-9s cases %d  median |diff| %.2g  worst %.2g (%s, N %s)" % (
        column, len(diffs), median, worst, where, ours[where]["n"]))
PY
