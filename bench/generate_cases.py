#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a CSV of random cases for the batch benchmark.

Usage: generate_cases.py COUNT [SEED] > cases.csv

Sample sizes are log-uniform from 4 to 10,000, scores up to three standard
deviations out; cases whose standardised observed value |c| exceeds 120 are
drawn again, because the library's non-central t overflows for large df
once the search's bracket reaches |delta| = 256.  All limits two-sided.
"""
import math
import random
import sys

MAX_OBSERVED = 120


def main():
    count = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 7)
    print("id,mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y")
    made = 0
    while made < count:
        n = int(round(math.exp(rng.uniform(math.log(4), math.log(10000)))))
        mean_x, sd_x = rng.uniform(0, 120), rng.uniform(1, 25)
        mean_y, sd_y = rng.uniform(0, 120), rng.uniform(1, 25)
        r = rng.uniform(-0.9, 0.9)
        case_x = mean_x + rng.uniform(-3, 3) * sd_x
        predicted = mean_y + r * sd_y / sd_x * (case_x - mean_x)
        case_y = predicted + rng.uniform(-3, 3) * sd_y * math.sqrt(1 - r * r)
        se_est = math.sqrt((1 - r * r) * (n - 1) / (n - 2)) * sd_y
        theta = (case_x - mean_x) ** 2 / (sd_x * sd_x * (n - 1)) + 1 / n
        if abs(case_y - predicted) / se_est / math.sqrt(theta) > MAX_OBSERVED:
            continue
        print("c%05d,%.3f,%.3f,%.3f,%.3f,%.3f,%d,%.3f,%.3f" % (made, mean_x, sd_x, mean_y, sd_y, r, n, case_x, case_y))
        made += 1


if __name__ == "__main__":
    main()
