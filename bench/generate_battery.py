# SPDX-License-Identifier: GPL-3.0-or-later
"""A norm library of 20 norms (control samples, summary data on one to three
predictors, published equations) with the battery's correlations from a
two-factor structure, and a patients' file, for timing the battery.

Run: python3 generate_battery.py OUT_DIR [PATIENTS [MISSING_SHARE]]
writes OUT_DIR/norms.json and OUT_DIR/patients.csv (deterministic)."""

import json
import os
import random
import sys


def main():
    out = sys.argv[1]
    patients = int(sys.argv[2]) if len(sys.argv) > 2 else 1000
    missing = float(sys.argv[3]) if len(sys.argv) > 3 else 0.0
    rng = random.Random(20270101)
    predictors = [("age", 60, 12), ("education", 12, 3), ("reading", 100, 15)]
    norms = []
    for i in range(20):
        name = "Test %02d" % (i + 1)
        kind = i % 4
        norm = {"name": name, "source": "generated", "abnormal": "low" if i % 3 else "high"}
        if kind == 0:
            norm.update({"n": 20 + i, "criterion": {"mean": 50, "sd": 10}})
        else:
            k = 1 + i % 3
            used = predictors[:k]
            norm["predictors"] = [{"name": p, "mean": m, "sd": s} for p, m, s in used]
            matrix = [[1 if a == b else 0.2 for b in range(k)] for a in range(k)]
            if kind == 3:
                norm.update({"n": 150 + i, "equation": {"intercept": 30 + i, "weights": [0.1 * (j + 1) for j in range(k)],
                                                        "see": 8.5}})
                if k > 1:
                    norm["correlations"] = {"predictors": matrix}
            else:
                norm.update({"n": 80 + i, "criterion": {"mean": 50, "sd": 10}})
                norm["correlations"] = {"criterion": [0.3 - 0.05 * j for j in range(k)]}
                if k > 1:
                    norm["correlations"]["predictors"] = matrix
        norms.append(norm)
    a = [0.3 + 0.02 * i for i in range(20)]
    b = [0.3 * (-1) ** i for i in range(20)]
    sign = [1 if n["abnormal"] == "high" else -1 for n in norms]
    r = [[1 if i == j else round(sign[i] * sign[j] * (a[i] * a[j] + b[i] * b[j]), 4) for j in range(20)] for i in range(20)]
    os.makedirs(out, exist_ok=True)
    with open(os.path.join(out, "norms.json"), "w") as f:
        json.dump({"norms": norms, "battery": {"correlations": r}}, f, indent=1)
    with open(os.path.join(out, "patients.csv"), "w") as f:
        f.write("id,age,education,reading," + ",".join(n["name"] for n in norms) + ",site\n")
        for p in range(patients):
            scores = []
            for n in norms:
                scores.append("" if rng.random() < missing else "%.1f" % rng.gauss(45 if n["abnormal"] == "low" else 55, 10))
            f.write("P%04d,%d,%d,%d,%s,site%d\n" % (p + 1, rng.randint(40, 85), rng.randint(6, 20), rng.randint(70, 130),
                                                 ",".join(scores), p % 3))


if __name__ == "__main__":
    main()
