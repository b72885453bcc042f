#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Writes a CSV of random cases on three predictors (summary data).

Usage: regression_cases.py COUNT [SEED] > cases.csv

The correlations of the predictors and the criterion come from random
loadings on two common factors plus unique parts, so that every matrix is a
valid correlation matrix; sample sizes are log-uniform from 8 to 5,000 and
scores up to three standard deviations out.  All limits two-sided.
"""
import math
import random
import sys

K = 3


def correlations(rng):
    # Variables 0..K-1 are the predictors, K the criterion.
    loadings = [[rng.uniform(-0.7, 0.7) for _ in range(2)] for _ in range(K + 1)]
    r = [[1.0] * (K + 1) for _ in range(K + 1)]
    for i in range(K + 1):
        for j in range(K + 1):
            if i != j:
                r[i][j] = sum(a * b for a, b in zip(loadings[i], loadings[j]))
    return r


def main():
    count = int(sys.argv[1])
    rng = random.Random(int(sys.argv[2]) if len(sys.argv) > 2 else 7)
    names = [f"mean_x{i}" for i in range(1, K + 1)] + [f"sd_x{i}" for i in range(1, K + 1)]
    names += ["mean_y", "sd_y"]
    names += [f"r_x{i}_x{j}" for i in range(1, K + 1) for j in range(i + 1, K + 1)]
    names += [f"r_x{i}_y" for i in range(1, K + 1)]
    names += ["n"] + [f"case_x{i}" for i in range(1, K + 1)] + ["case_y"]
    print("id," + ",".join(names))
    for made in range(count):
        r = correlations(rng)
        means = [rng.uniform(0, 120) for _ in range(K + 1)]
        sds = [rng.uniform(1, 25) for _ in range(K + 1)]
        n = int(round(math.exp(rng.uniform(math.log(8), math.log(5000)))))
        scores = [means[i] + rng.uniform(-3, 3) * sds[i] for i in range(K + 1)]
        row = [f"{means[i]:.4f}" for i in range(K)] + [f"{sds[i]:.4f}" for i in range(K)]
        row += [f"{means[K]:.4f}", f"{sds[K]:.4f}"]
        row += [f"{r[i][j]:.4f}" for i in range(K) for j in range(i + 1, K)]
        row += [f"{r[i][K]:.4f}" for i in range(K)]
        row += [str(n)] + [f"{scores[i]:.3f}" for i in range(K)] + [f"{scores[K]:.3f}"]
        print(f"m{made:05d}," + ",".join(row))


if __name__ == "__main__":
    main()
