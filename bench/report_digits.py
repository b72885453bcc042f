#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Compares what two quillmar-es binaries print for the same everyday cases.

Usage: report_digits.py OLD_BINARY NEW_BINARY [--count N] [--seed S]
                        [--jobs J] [--show K] [--keep DIR]

Why: a change to the numerics (such as replacing the C library's elementary
functions with our own) moves results in their last bits.  What matters to a
user is whether any printed digit of a report moves; the bits themselves are
shown too, for information.

What it does:
  1. Writes N (default 10,000) random cases from the seed (default 1): the
     summary statistics of plausible normative samples and a patient each,
     typed as a user would into six-character fields -- means 0-200, SDs
     1-30, up to three decimals; r within +-0.9 with two or three decimals;
     N 10-2000; the case's X within 4 SD of the mean and its Y within 4 SD
     of the mean and of the predicted score (in conditional SDs); the limits
     column two-sided, lower or upper.
  2. Runs both binaries on that batch twice: --format report (the printed
     report of every case) and --format csv (every value as the shortest
     text that reads back as the same double).
  3. Reports: the printed digits that differ, compared character by
     character within each number token (tokens aligned on their decimal
     point), the reports that differ and the first few differing lines;
     then the CSV values that differ and by how many ulps of a double.
     Rows that one binary leaves out, and messages on standard error that
     differ, are counted too.

Exit status 0 whatever the differences; 2 when a binary cannot be run or its
output cannot be read.
"""
import argparse
import collections
import csv
import io
import math
import os
import random
import re
import struct
import subprocess
import sys
import tempfile
import time

FIELD_WIDTH = 6
SEPARATOR = "-" * 36
NUMBER = re.compile(r"-?\d+(?:\.\d+)?")
CASE_COLUMNS = ["mean_x", "sd_x", "mean_y", "sd_y", "r_xy", "n", "case_x", "case_y"]
LIMITS = ["two-sided", "two-sided", "lower", "upper"]


def typed(rng, value, max_decimals=3, min_decimals=0):
    """`value` as a user would type it in a six-character field: a random
    number of decimals, fewer when the text would not fit."""
    decimals = rng.randint(min_decimals, max_decimals)
    while True:
        text = "%.*f" % (decimals, value)
        if len(text) <= FIELD_WIDTH or decimals == 0:
            break
        decimals -= 1
    if text.startswith("-") and float(text) == 0:
        text = text[1:]
    return text


def make_cases(count, seed):
    rng = random.Random(seed)
    rows = []
    for i in range(count):
        mean_x = typed(rng, rng.uniform(0, 200))
        sd_x = typed(rng, rng.uniform(1, 30))
        mean_y = typed(rng, rng.uniform(0, 200))
        sd_y = typed(rng, rng.uniform(1, 30))
        r = typed(rng, rng.uniform(-0.9, 0.9), 3, 2)
        n = str(int(round(math.exp(rng.uniform(math.log(10), math.log(2000))))))
        mx, sx, my, sy, rv = (float(v) for v in (mean_x, sd_x, mean_y, sd_y, r))
        case_x = typed(rng, mx + rng.uniform(-4, 4) * sx)
        predicted = my + rv * sy / sx * (float(case_x) - mx)
        spread = sy * math.sqrt(1 - rv * rv)
        low = max(my - 4 * sy, predicted - 4 * spread)
        high = min(my + 4 * sy, predicted + 4 * spread)
        case_y = typed(rng, rng.uniform(low, high))
        rows.append(["e%05d" % i, mean_x, sd_x, mean_y, sd_y, r, n, case_x, case_y, rng.choice(LIMITS)])
    return rows


def run(binary, cases_path, fmt, jobs):
    command = [binary, "--batch", cases_path, "--format", fmt]
    if jobs:
        command += ["--jobs", str(jobs)]
    start = time.monotonic()
    done = subprocess.run(command, capture_output=True, text=True)
    seconds = time.monotonic() - start
    # 0: all computed; 1: some row refused, failed or warned (still usable).
    if done.returncode not in (0, 1):
        sys.exit("report_digits: %s exited with %d: %s" % (" ".join(command), done.returncode, done.stderr.strip()))
    return done.stdout, done.stderr, seconds


def read_csv(text):
    table = list(csv.DictReader(io.StringIO(text)))
    return {row["id"]: row for row in table}, [row["id"] for row in table]


def split_reports(text, ids, binary):
    """The reports in the order printed, keyed by the ids of the CSV rows
    (both formats leave out the same rows)."""
    reports = []
    current = []
    for line in text.split("\n"):
        if line == SEPARATOR:
            reports.append(current)
            current = []
        else:
            current.append(line)
    reports.append(current)
    # Each report after the first starts with the separator line after a blank one.
    for r in reports[:-1]:
        if r and r[-1] == "":
            r.pop()
    # A batch report heads each row with its input line and own columns
    # ("Input line 2: id = e00000"); builds from before that print none.
    # The heading is not part of the case's report.
    for r in reports:
        if r and r[0].startswith("Input line "):
            del r[0]
    if len(reports) == 1 and not any(reports[0]):
        reports = []
    if len(reports) != len(ids):
        sys.exit("report_digits: %s printed %d reports for %d CSV rows" % (binary, len(reports), len(ids)))
    return dict(zip(ids, reports))


def differing_digits(a, b):
    """Characters that differ between two number tokens, aligned on the
    decimal point (a missing character counts as differing)."""
    ai, _, af = a.partition(".")
    bi, _, bf = b.partition(".")
    width = max(len(ai), len(bi))
    ai, bi = ai.rjust(width), bi.rjust(width)
    width = max(len(af), len(bf))
    af, bf = af.ljust(width), bf.ljust(width)
    return sum(x != y for x, y in zip(ai + af, bi + bf))


def compare_lines(old, new):
    """(differing digits, differing tokens, whether the text around the
    numbers differs other than in spaces) for one line of each report.
    Tokens are paired in order; one that has no partner counts all its
    characters as differing."""
    old_numbers, new_numbers = NUMBER.findall(old), NUMBER.findall(new)
    old_text = [part.replace(" ", "") for part in NUMBER.split(old)]
    new_text = [part.replace(" ", "") for part in NUMBER.split(new)]
    digits = tokens = 0
    for n in range(max(len(old_numbers), len(new_numbers))):
        a = old_numbers[n] if n < len(old_numbers) else ""
        b = new_numbers[n] if n < len(new_numbers) else ""
        if a != b:
            tokens += 1
            digits += differing_digits(a, b)
    return digits, tokens, old_text != new_text


def ordered(x):
    """The double `x` as an integer that counts in ulps across zero."""
    i = struct.unpack("<q", struct.pack("<d", x))[0]
    return -(2**63) - i if i < 0 else i


def ulps(a, b):
    if math.isnan(a) or math.isnan(b):
        return 0 if math.isnan(a) and math.isnan(b) else math.inf
    return abs(ordered(a) - ordered(b))


def message_lines(stderr):
    """The messages of each input line, keyed by line number."""
    by_line = collections.defaultdict(list)
    for line in stderr.splitlines():
        found = re.match(r"[^:]*: [^:]*:(\d+): (.*)", line)
        by_line[int(found.group(1)) if found else 0].append(found.group(2) if found else line)
    return by_line


def main():
    parser = argparse.ArgumentParser(description="Counts the printed digits that differ between two quillmar-es binaries.")
    parser.add_argument("old")
    parser.add_argument("new")
    parser.add_argument("--count", type=int, default=10000, help="cases (default 10,000)")
    parser.add_argument("--seed", type=int, default=1, help="seed of the cases (default 1)")
    parser.add_argument("--jobs", type=int, default=0, help="--jobs for the binaries (default theirs)")
    parser.add_argument("--show", type=int, default=10, help="differences listed (default 10)")
    parser.add_argument("--keep", help="directory to keep the cases and the outputs in")
    args = parser.parse_args()
    for binary in (args.old, args.new):
        if not os.access(binary, os.X_OK):
            sys.exit("report_digits: %s is not an executable" % binary)

    started = time.monotonic()
    with tempfile.TemporaryDirectory() as scratch:
        where = args.keep or scratch
        os.makedirs(where, exist_ok=True)
        cases_path = os.path.join(where, "cases.csv")
        rows = make_cases(args.count, args.seed)
        with open(cases_path, "w", newline="") as out:
            writer = csv.writer(out, lineterminator="\n")
            writer.writerow(["id"] + CASE_COLUMNS + ["limits"])
            writer.writerows(rows)
        kinds = collections.Counter(row[-1] for row in rows)
        print("cases: %d (seed %d): %s" % (args.count, args.seed,
                                           ", ".join("%s %d" % (k, kinds[k]) for k in sorted(kinds))))

        outputs = {}
        for side, binary in (("old", args.old), ("new", args.new)):
            for fmt in ("report", "csv"):
                text, errors, seconds = run(binary, cases_path, fmt, args.jobs)
                outputs[side, fmt] = (text, errors)
                print("%s --format %-6s %6.2f s  %s" % (side, fmt, seconds, binary))
                if args.keep:
                    with open(os.path.join(where, "%s.%s" % (side, "txt" if fmt == "report" else "csv")), "w") as f:
                        f.write(text)
                    with open(os.path.join(where, "%s.%s.stderr" % (side, fmt)), "w") as f:
                        f.write(errors)

    # Rows each binary left out, and the messages on standard error.
    tables, reports, ids = {}, {}, {}
    for side, binary in (("old", args.old), ("new", args.new)):
        tables[side], ids[side] = read_csv(outputs[side, "csv"][0])
        reports[side] = split_reports(outputs[side, "report"][0], ids[side], binary)
    common = [i for i in ids["old"] if i in tables["new"]]
    print("\nrows written: old %d, new %d, both %d (of %d)" % (len(ids["old"]), len(ids["new"]), len(common), args.count))
    old_messages, new_messages = message_lines(outputs["old", "csv"][1]), message_lines(outputs["new", "csv"][1])
    changed = sorted(k for k in set(old_messages) | set(new_messages) if old_messages.get(k) != new_messages.get(k))
    print("messages on standard error: old %d, new %d; input lines whose messages differ: %d" % (
        sum(map(len, old_messages.values())), sum(map(len, new_messages.values())), len(changed)))
    for line in changed[: args.show]:
        print("  line %d: old %s | new %s" % (line, old_messages.get(line, []), new_messages.get(line, [])))

    # The printed reports.
    digits = tokens = lines = layout = 0
    differing_reports = 0
    listed = []
    for case in common:
        old, new = reports["old"][case], reports["new"][case]
        report_differs = False
        for n in range(max(len(old), len(new))):
            a = old[n] if n < len(old) else ""
            b = new[n] if n < len(new) else ""
            if a == b:
                continue
            d, t, flagged = compare_lines(a, b)
            digits, tokens, lines, layout = digits + d, tokens + t, lines + 1, layout + flagged
            report_differs = True
            if len(listed) < args.show:
                listed.append((case, n + 1, d, a.strip(), b.strip()))
        differing_reports += report_differs
    print("\n== reports (--format report)")
    print("reports compared %d, differing %d; lines differing %d (%d with a different layout); "
          "number tokens differing %d; digits differing %d" % (len(common), differing_reports, lines, layout, tokens,
                                                               digits))
    for case, line, d, a, b in listed:
        print("  %s line %d (%d digit%s):\n    old: %s\n    new: %s" % (case, line, d, "" if d == 1 else "s", a, b))

    # The values as doubles.
    result_columns = [c for c in (next(iter(tables["old"].values())).keys() if tables["old"] else [])
                      if c not in ["id", "limits"] + CASE_COLUMNS]
    compared = differing = presence = 0
    histogram = collections.Counter()
    per_column = collections.Counter()
    worst = (0, "", "", "", "")
    for case in common:
        a_row, b_row = tables["old"][case], tables["new"][case]
        for column in result_columns:
            a, b = a_row[column], b_row.get(column, "")
            if a == "" and b == "":
                continue
            compared += 1
            if (a == "") != (b == ""):
                presence += 1
                continue
            distance = ulps(float(a), float(b))
            if distance == 0:
                continue
            differing += 1
            per_column[column] += 1
            bucket = ("1" if distance == 1 else "2" if distance == 2 else "3-10" if distance <= 10
                      else "11-100" if distance <= 100 else "101-10^4" if distance <= 10**4 else ">10^4")
            histogram[bucket] += 1
            if distance > worst[0]:
                worst = (distance, case, column, a, b)
    print("\n== values (--format csv, shortest round-trip doubles)")
    print("values compared %d, differing %d (%.2f%%), given by one side only %d" % (
        compared, differing, 100 * differing / compared if compared else 0, presence))
    if differing:
        print("ulps apart: " + ", ".join("%s: %d" % (b, histogram[b])
                                         for b in ("1", "2", "3-10", "11-100", "101-10^4", ">10^4") if histogram[b]))
        print("by column: " + ", ".join("%s %d" % (c, per_column[c]) for c in result_columns if per_column[c]))
        print("most ulps: %s in %s, %s: old %s, new %s" % (worst[0], worst[1], worst[2], worst[3], worst[4]))
    print("\ntotal %.1f s" % (time.monotonic() - started))
    return 0


if __name__ == "__main__":
    sys.exit(main())
