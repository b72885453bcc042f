#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes extreme_sweep's grid of extreme inputs as a CSV for quillmar-es.

Usage: extreme_cases.py > extreme.csv

Every combination of the values the worksheet's six-character fields can
hold at their extremes: SDs of X and Y .00001, 1 and 999999; r -.99999, 0,
.5 and .99999; N 4, 100, 10000 and 999999; case scores -999999, 0, 1 and
999999 (means 0); each kind of limits: 6912 cases.
"""
import itertools

SDS = ["0.00001", "1", "999999"]
CORRELATIONS = ["-0.99999", "0", "0.5", "0.99999"]
SIZES = ["4", "100", "10000", "999999"]
SCORES = ["-999999", "0", "1", "999999"]
KINDS = ["two-sided", "lower", "upper"]


def main():
    print("id,mean_x,sd_x,mean_y,sd_y,r_xy,n,case_x,case_y,limits")
    grid = itertools.product(SDS, SDS, CORRELATIONS, SIZES, SCORES, SCORES, KINDS)
    for i, (sd_x, sd_y, r, n, case_x, case_y, kind) in enumerate(grid):
        print(f"e{i:04d},0,{sd_x},0,{sd_y},{r},{n},{case_x},{case_y},{kind}")


if __name__ == "__main__":
    main()
