# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference values for the base rate of abnormal results on a battery.

The percentage of a healthy population with c or more abnormal results on
k tests whose discrepancies are multivariate normal, each test abnormal when
its discrepancy lies beyond the 5% cut-off (one-tailed) in its abnormal
direction, computed exactly where the correlations have a factor structure:

- equicorrelated (rho 0, .3, .6, .9; 2, 5, 10, 20 tests): given the common
  factor f the tests are independent, each abnormal with probability
  p(f) = Phi((sqrt(rho) f - q) / sqrt(1 - rho)), so the count is binomial
  and the percentage a one-dimensional integral over f (mpmath's quad);
- one factor with unequal loadings l_i (r_ij = l_i l_j): the same integral,
  the count Poisson-binomial;
- two factors (r_ij = a_i a_j + b_i b_j): a two-dimensional integral, by a
  product of composite Gauss-Legendre rules in double precision (64 and 48
  intervals a side agree to better than 1e-10 percentage points).

The unequal batteries are written as the program takes them: each test's
abnormal direction ("high"/"low") and the correlations of the scores
themselves, r_ij = s_i s_j (oriented value), s = +1 for high, -1 for low.

Output (base_rate_reference.txt): one line per battery and count,
"name k c percentage", after lines "matrix name k directions r11 r12 ...".

Run: python3 base_rate_reference.py > base_rate_reference.txt
"""

import math

import mpmath as mp

mp.mp.dps = 20
CUTOFF = mp.mpf("0.05")
Q = -mp.sqrt(2) * mp.erfinv(2 * CUTOFF - 1)  # Phi^-1(0.95)


def phi_cdf(x):
    return mp.ncdf(x)


def tail_counts(probabilities):
    """P(count >= c), c = 0..k, for independent events."""
    dist = [mp.mpf(1)]
    for p in probabilities:
        new = [mp.mpf(0)] * (len(dist) + 1)
        for c, w in enumerate(dist):
            new[c] += w * (1 - p)
            new[c + 1] += w * p
        dist = new
    tails = []
    acc = mp.mpf(0)
    for c in range(len(dist) - 1, -1, -1):
        acc += dist[c]
        tails.append(acc)
    return list(reversed(tails))


def one_factor(loadings):
    k = len(loadings)

    def integrand(c):
        def f(x):
            ps = [phi_cdf((l * x - Q) / mp.sqrt(1 - l * l)) for l in loadings]
            return mp.npdf(x) * tail_counts(ps)[c]
        return f

    out = [mp.mpf(1)]
    for c in range(1, k + 1):
        out.append(mp.quad(integrand(c), [-mp.inf, -3, 0, 3, mp.inf]))
    return out


def two_factor(a, b, intervals=64):
    """The two-dimensional integral over the factors by a product of
    composite five-point Gauss-Legendre rules on [-8, 8] (the normal mass
    beyond is below 1e-15), in double precision."""
    k = len(a)
    q = float(Q)
    xs, ws = gauss_legendre_nodes(-8.0, 8.0, intervals)
    dens = [math.exp(-x * x / 2) / math.sqrt(2 * math.pi) for x in xs]
    af = [float(v) for v in a]
    bf = [float(v) for v in b]
    sd = [math.sqrt(1 - af[i] ** 2 - bf[i] ** 2) for i in range(k)]
    out = [0.0] * (k + 1)
    for x1, w1, d1 in zip(xs, ws, dens):
        for x2, w2, d2 in zip(xs, ws, dens):
            ps = [0.5 * math.erfc(-((af[i] * x1 + bf[i] * x2 - q) / sd[i]) / math.sqrt(2)) for i in range(k)]
            dist = [1.0]
            for p in ps:
                new = [0.0] * (len(dist) + 1)
                for c, w in enumerate(dist):
                    new[c] += w * (1 - p)
                    new[c + 1] += w * p
                dist = new
            weight = w1 * w2 * d1 * d2
            acc = 0.0
            for c in range(k, -1, -1):
                acc += dist[c]
                out[c] += weight * acc
    return [mp.mpf(v) for v in out]


def gauss_legendre_nodes(lo, hi, intervals):
    r = math.sqrt(10.0 / 7.0)
    t = [0.0, math.sqrt(5 - 2 * r) / 3, -math.sqrt(5 - 2 * r) / 3, math.sqrt(5 + 2 * r) / 3, -math.sqrt(5 + 2 * r) / 3]
    w = [128.0 / 225, (322 + 13 * math.sqrt(70)) / 900, (322 + 13 * math.sqrt(70)) / 900,
         (322 - 13 * math.sqrt(70)) / 900, (322 - 13 * math.sqrt(70)) / 900]
    h = (hi - lo) / intervals
    xs, ws = [], []
    for m in range(intervals):
        mid = lo + (m + 0.5) * h
        for ti, wi in zip(t, w):
            xs.append(mid + ti * h / 2)
            ws.append(wi * h / 2)
    return xs, ws


def write_matrix(name, directions, oriented):
    k = len(directions)
    s = [1 if d == "high" else -1 for d in directions]
    entries = []
    for i in range(k):
        for j in range(k):
            entries.append("1" if i == j else mp.nstr(s[i] * s[j] * oriented[i][j], 17))
    print("matrix", name, k, ",".join(directions), " ".join(entries))


def write_values(name, values):
    for c, v in enumerate(values):
        print(name, len(values) - 1, c, mp.nstr(100 * v, 15))


def main():
    print("# base rate reference: percentage with c or more abnormal results, cut-off 5% one-tailed")
    for rho in ["0", "0.3", "0.6", "0.9"]:
        r = mp.mpf(rho)
        for k in [2, 5, 10, 20]:
            name = "equi_%s_%d" % (rho, k)
            oriented = [[r] * k for _ in range(k)]
            write_matrix(name, ["low"] * k, oriented)
            write_values(name, one_factor([mp.sqrt(r)] * k))
    loadings = [mp.mpf(x) for x in ["0.2", "0.35", "0.5", "0.6", "0.7", "0.75", "0.85", "0.9"]]
    directions = ["low", "high", "low", "low", "high", "low", "high", "low"]
    oriented = [[loadings[i] * loadings[j] for j in range(8)] for i in range(8)]
    write_matrix("one_factor_8", directions, oriented)
    write_values("one_factor_8", one_factor(loadings))
    a = [mp.mpf(x) for x in ["0.7", "0.6", "0.5", "0.4", "0.3", "0.2", "0.6", "0.1", "0.5", "0.3"]]
    b = [mp.mpf(x) for x in ["0.1", "0.3", "0.5", "-0.4", "0.6", "0.7", "-0.2", "0.5", "0.1", "-0.6"]]
    directions = ["low", "low", "high", "low", "high", "low", "low", "high", "low", "low"]
    oriented = [[a[i] * a[j] + b[i] * b[j] for j in range(10)] for i in range(10)]
    write_matrix("two_factor_10", directions, oriented)
    write_values("two_factor_10", two_factor(a, b))


if __name__ == "__main__":
    main()
