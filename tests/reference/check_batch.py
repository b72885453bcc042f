#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Accuracy check of `quillmar-es --batch` against mpmath.

Generates cases (seeded) across sample sizes from 4 to 10,000 and all three
kinds of limits, runs the command-line tool on them and recomputes every
output column independently at 20 significant digits (case_reference.py):

  * point statistics: agree within 1e-9, relative to the quantity or, for
    the quantities built on the discrepancy (a difference of the inputs),
    relative to the size of the operands of that difference;
  * probabilities (one- and two-tailed, the percentage / 100): within 1e-9
    absolute of the program's own closed-form t CDF evaluated in doubles, and
    within 1e-9 plus the size of that function's short 2/pi (0.636619772) of
    the exact t distribution;
  * non-centrality limits par_l, par_u: within the search's 1e-6 of the exact
    root of the non-central t distribution function; Z-OP limits within
    sqrt(theta) * 1e-6 of sqrt(theta) times the exact root;
  * percentage limits: within 100 phi(z) sqrt(theta) 1e-6 (the search's
    tolerance carried through) of 100 Phi(z) at the exact root, where Phi is
    the program's Simpson-rule normal CDF on an eight-digit density (the
    exact Phi where that is within 1e-6 of 0 or 1); that function's own
    departure from the exact Phi is reported apart.

Usage: check_batch.py QUILLMAR_ES [--cases 200] [--seed 1] [--jobs 2] [--keep DIR]
Exit status 0 when every comparison passes.
"""

import argparse
import csv
import io
import math
import multiprocessing
import os
import random
import subprocess
import sys
import time

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import case_reference as R  # noqa: E402
import mpmath as mp  # noqa: E402

POINT_TOL = 1e-9
DELTA_TOL = 1e-6
INPUT_COLUMNS = ["id", "mean_x", "sd_x", "mean_y", "sd_y", "r_xy", "n", "case_x", "case_y", "limits"]
KIND_P = {  # probabilities of par_l, par_u and of the Z-OP limits
    "two-sided": ("0.975", "0.025"),
    "lower": ("0.95", None),
    "upper": (None, "0.05"),
}


def generate_cases(count, seed):
    rng = random.Random(seed)
    sizes = [4, 5, 10000, 9999] + [int(round(math.exp(rng.uniform(math.log(4), math.log(10000)))))
                                   for _ in range(count - 4)]
    kinds = ["two-sided", "lower", "upper", "two-sided"]
    cases = []
    for i, n in enumerate(sizes):
        mean_x = rng.uniform(-50, 150)
        sd_x = rng.uniform(0.5, 30)
        mean_y = rng.uniform(-50, 150)
        sd_y = rng.uniform(0.5, 30)
        r = rng.uniform(-0.95, 0.95)
        case_x = mean_x + rng.uniform(-3, 3) * sd_x
        predicted = mean_y + r * sd_y / sd_x * (case_x - mean_x)
        case_y = predicted + rng.uniform(-4, 4) * sd_y * math.sqrt(1 - r * r)
        cases.append({
            "id": "c%03d" % i,
            "mean_x": "%.3f" % mean_x, "sd_x": "%.3f" % sd_x,
            "mean_y": "%.3f" % mean_y, "sd_y": "%.3f" % sd_y,
            "r_xy": "%.3f" % r, "n": str(n),
            "case_x": "%.3f" % case_x, "case_y": "%.3f" % case_y,
            "limits": kinds[i % len(kinds)],
        })
    return cases


def run_tool(tool, cases):
    text = io.StringIO()
    writer = csv.DictWriter(text, INPUT_COLUMNS, lineterminator="\n")
    writer.writeheader()
    writer.writerows(cases)
    started = time.time()
    done = subprocess.run([tool, "--batch", "-"], input=text.getvalue(), capture_output=True, text=True)
    elapsed = time.time() - started
    if done.returncode not in (0, 1):
        sys.exit("quillmar-es failed (%d): %s" % (done.returncode, done.stderr))
    rows = list(csv.DictReader(io.StringIO(done.stdout)))
    # Rows that the tool could not compute, "row N: reason" (N counts data rows from 1).
    failed = []
    for line in done.stderr.splitlines():
        head, _, reason = line.partition(": ")
        if head.startswith("row ") and head[4:].isdigit():
            failed.append((cases[int(head[4:]) - 1], reason))
        else:
            sys.exit("unexpected message from quillmar-es: " + line)
    return text.getvalue(), rows, failed, elapsed


def reference(row):
    """Every comparison for one output row: a list of (group, name, measured, allowed)."""
    mp.mp.dps = 20
    values = [R.scan_number(row[c]) for c in ("mean_x", "sd_x", "mean_y", "sd_y", "r_xy")]
    n = int(R.scan_number(row["n"]))
    case_x, case_y = R.scan_number(row["case_x"]), R.scan_number(row["case_y"])
    s = R.case_statistics(*values, n, case_x, case_y)
    cli = {k: (float(v) if v != "" else None) for k, v in row.items() if k not in INPUT_COLUMNS}
    out = []

    # Point statistics.
    condition = max(1, s["_scale_y"] / abs(s["Discrepancy"])) if s["Discrepancy"] != 0 else mp.inf
    for name in ("Slope", "SEest", "SEnewCase", "theta"):
        out.append(("point", name, abs(cli[name] - s[name]) / abs(s[name]), POINT_TOL))
    for name in ("Intercept", "PredictedY", "Discrepancy"):
        out.append(("point", name, abs(cli[name] - s[name]) / s["_scale_y"], POINT_TOL))
    for name in ("t", "cdivtheta", "ZOP"):
        rel = abs(cli[name] - s[name]) / abs(s[name]) if s[name] != 0 else abs(cli[name])
        out.append(("point", name, rel / condition, POINT_TOL))
    out.append(("point", "df", abs(cli["df"] - (n - 2)), 0))

    # Probabilities: against the program's short t CDF, and against the exact one.
    short_one = 1 - R.student_t_cdf_short(n - 2, abs(float(s["t"])))
    exact_one = s["OneTailedP"]
    for name, factor in (("OneTailedP", 1), ("TwoTailedP", 2), ("Percentage", 100)):
        approx = float(abs(factor * short_one - factor * exact_one)) / factor
        out.append(("prob-vs-short", name, abs(cli[name] - factor * short_one) / factor, POINT_TOL))
        out.append(("prob-vs-exact", name, float(abs(cli[name] - factor * exact_one)) / factor,
                    POINT_TOL + approx))
        out.append(("approx-t", name, approx, None))
        if exact_one > 0:
            out.append(("approx-t-rel", name, approx / float(exact_one), None))

    # Limits.
    df = n - 2
    root_theta = mp.sqrt(s["theta"])
    p_l, p_u = KIND_P[row["limits"]]
    for name, pct_name, p in (("par_l", "PercentageLower", p_l), ("par_u", "PercentageUpper", p_u)):
        if p is None:
            out.append(("not-computed", name, 0 if cli[name] is None and cli[pct_name] is None else 1, 0))
            continue
        delta = R.noncentrality_for(df, s["cdivtheta"], mp.mpf(p), cli[name])
        out.append(("limit-delta", name, float(abs(cli[name] - delta)), DELTA_TOL))
        z = root_theta * delta
        exact_pct = 100 * mp.ncdf(z)
        short_pct = 100 * R.normal_cdf_short(float(z))
        carried = float(100 * mp.npdf(z) * root_theta) * DELTA_TOL
        approx = abs(short_pct - float(exact_pct))
        out.append(("pct-vs-short", pct_name, abs(cli[pct_name] - short_pct), carried * 1.001 + 1e-12))
        out.append(("pct-vs-exact", pct_name, float(abs(cli[pct_name] - exact_pct)), carried * 1.001 + approx + 1e-12))
        out.append(("approx-normal", pct_name, approx / 100, None))
        out.append(("approx-normal-rel", pct_name, approx / float(exact_pct), None))

    level = mp.mpf(95) / 100
    if row["limits"] == "two-sided":
        p_upper, p_lower = (1 - level) / 2 + level, (1 - level) / 2
    else:
        p_upper, p_lower = level, 1 - level
    observed = s["Discrepancy"] / s["SEest"] / root_theta
    for name, p in (("ZOPLower", p_upper), ("ZOPUpper", p_lower)):
        delta = R.noncentrality_for(df, observed, p, cli[name] / float(root_theta))
        out.append(("limit-zop", name, float(abs(cli[name] - root_theta * delta)),
                    float(root_theta) * DELTA_TOL * 1.001))
    return row["id"], n, out


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("tool")
    parser.add_argument("--cases", type=int, default=200)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--jobs", type=int, default=2)
    parser.add_argument("--keep", help="folder to keep the input and output CSV in")
    args = parser.parse_args()

    cases = generate_cases(args.cases, args.seed)
    input_text, rows, failed, elapsed = run_tool(args.tool, cases)
    if args.keep:
        os.makedirs(args.keep, exist_ok=True)
        with open(os.path.join(args.keep, "check_batch_input.csv"), "w") as f:
            f.write(input_text)
    print("quillmar-es: %d cases in %.2f s, %d computed, %d failed" % (len(cases), elapsed, len(rows), len(failed)))
    if len(rows) + len(failed) != len(cases):
        sys.exit("expected %d output rows, got %d" % (len(cases) - len(failed), len(rows)))
    for case, reason in failed:
        mp.mp.dps = 20
        values = [R.scan_number(case[c]) for c in ("mean_x", "sd_x", "mean_y", "sd_y", "r_xy")]
        s = R.case_statistics(*values, int(case["n"]), R.scan_number(case["case_x"]), R.scan_number(case["case_y"]))
        print("  not computed: %s N %s, cdivtheta %s, |observed Z-OP value| %s: %s" % (
            case["id"], case["n"], mp.nstr(s["cdivtheta"], 6),
            mp.nstr(abs(s["Discrepancy"] / s["SEest"] / mp.sqrt(s["theta"])), 6), reason))

    started = time.time()
    with multiprocessing.Pool(args.jobs) as pool:
        results = pool.map(reference, rows, chunksize=1)
    print("mpmath reference: %.0f s" % (time.time() - started))

    worst = {}  # (group, name) -> (measured, allowed, id, n)
    failures = []
    for case_id, n, comparisons in results:
        for group, name, measured, allowed in comparisons:
            measured = float(measured)
            key = (group, name)
            if key not in worst or measured > worst[key][0]:
                worst[key] = (measured, allowed, case_id, n)
            if allowed is not None and measured > allowed:
                failures.append((case_id, n, group, name, measured, allowed))

    print("\n%-18s %-16s %12s %12s  %s" % ("check", "column", "worst", "allowed", "case (N)"))
    for (group, name), (measured, allowed, case_id, n) in sorted(worst.items()):
        shown_allowed = "report" if allowed is None else "%.3g" % allowed
        print("%-18s %-16s %12.3g %12s  %s (%d)" % (group, name, measured, shown_allowed, case_id, n))
    sizes = sorted(int(r["n"]) for r in rows)
    print("\n%d cases, N from %d to %d; %d comparisons failed" % (len(rows), sizes[0], sizes[-1], len(failures)))
    for failure in failures[:20]:
        print("FAIL %s (N %d) %s %s: %.3g > %.3g" % failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
