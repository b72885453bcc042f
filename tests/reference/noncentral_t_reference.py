#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference values of the non-central t distribution at high precision.

Writes noncentral_t_reference.txt beside this script: one line per point,
"df delta x cdf density", the last two with 25 significant digits.  The
core test tests/core/noncentral_t_test.cpp reads the file.

Each value is computed twice, by unrelated methods, at 40 significant
digits, and the script stops if the two disagree:

  1. Integration of the defining mixture over s = sqrt(V/n), V chi-square
     with n degrees of freedom:
         F(x) = int_0^inf Phi(x s - delta) g(s) ds,
         f(x) = int_0^inf s phi(x s - delta) g(s) ds,
     with g(s) = 2 (n/2)^(n/2) s^(n-1) exp(-n s^2/2) / Gamma(n/2), by
     tanh-sinh quadrature split at the peaks of both factors.
  2. The Poisson mixture of incomplete beta functions summed from j = 0
     upward to far beyond the Poisson mean (no truncation below), each
     I_y(j + 1/2, n/2) and I_y(j + 1, n/2) reached from mpmath's betainc
     at j = 0 by the exact recurrence I_y(a + 1, b) = I_y(a, b) -
     Gamma(a + b)/(Gamma(a + 1) Gamma(b)) y^a (1 - y)^b; and for the
     density the identity f(x) = (n/x) (F_(n+2)(x sqrt(1 + 2/n)) - F_n(x))
     (e^(-delta^2/2) times the central t density at x = 0).

Non-centralities up to the library's limit are checked by a second
integration instead (see LARGE_DFS).

Run with /usr/bin/python3 (needs mpmath).  Takes a few minutes.
"""

import os
import sys

import mpmath as mp

mp.mp.dps = 40

# Agreement required between the two methods before a value is written.
CDF_AGREEMENT = mp.mpf("1e-25")
DENSITY_AGREEMENT = mp.mpf("1e-22")  # relative, or absolute 1e-30 for tiny densities
DENSITY_FLOOR = mp.mpf("1e-30")

DFS = ["1", "2.5", "4", "10", "19", "98", "1000", "1001", "5000"]
DELTAS = ["-40", "-16", "-5", "-1", "-0.001", "0.5", "3", "10", "40"]


def log_g(s, n):
    return (mp.log(2) + (n / 2) * mp.log(n / 2) + (n - 1) * mp.log(s) - n * s * s / 2
            - mp.loggamma(n / 2))


def split_points(n, delta, x):
    mode = mp.sqrt((n - 1) / n) if n > 1 else mp.mpf(0)
    spread = 1 / mp.sqrt(2 * n)
    points = {mp.mpf(0)}
    for k in (-40, -20, -10, -5, -2, -1, 0, 1, 2, 5, 10, 20, 40, 80):
        p = mode + k * spread
        if p > 0:
            points.add(p)
    if x != 0:
        centre = delta / x
        width = 1 / abs(x)
        for k in (-40, -10, -3, -1, 0, 1, 3, 10, 40):
            p = centre + k * width
            if p > 0:
                points.add(p)
    ordered = sorted(points)
    return ordered + [mp.inf]


def by_integration(n, delta, x):
    points = split_points(n, delta, x)
    cdf = mp.quad(lambda s: mp.ncdf(x * s - delta) * mp.exp(log_g(s, n)), points)
    density = mp.quad(lambda s: s * mp.npdf(x * s - delta) * mp.exp(log_g(s, n)), points)
    return cdf, density


def cdf_by_series(n, delta, x):
    if x < 0:
        return 1 - cdf_by_series(n, -delta, -x)
    lam = delta * delta / 2
    h = n / 2
    y = x * x / (x * x + n)
    total = mp.ncdf(-delta)
    if y == 0:
        return total
    top = int(lam + 60 * mp.sqrt(lam) + 200)
    ia = mp.betainc(mp.mpf(0.5), h, 0, y, regularized=True)
    ib = mp.betainc(mp.mpf(1), h, 0, y, regularized=True)
    log_y, log_1y = mp.log(y), mp.log(1 - y)
    for j in range(top + 1):
        log_p = j * mp.log(lam) - lam - mp.loggamma(j + 1) if lam > 0 else (0 if j == 0 else -mp.inf)
        log_q = j * mp.log(lam) - lam - mp.log(2) / 2 - mp.loggamma(j + mp.mpf(1.5)) if lam > 0 else (
            -mp.log(2) / 2 - mp.loggamma(mp.mpf(1.5)) if j == 0 else -mp.inf)
        total += (mp.exp(log_p) * ia + delta * mp.exp(log_q) * ib) / 2
        a, b = j + mp.mpf(0.5), mp.mpf(j + 1)
        ia -= mp.exp(mp.loggamma(a + h) - mp.loggamma(a + 1) - mp.loggamma(h) + a * log_y + h * log_1y)
        ib -= mp.exp(mp.loggamma(b + h) - mp.loggamma(b + 1) - mp.loggamma(h) + b * log_y + h * log_1y)
    return total


def density_by_series(n, delta, x):
    if x == 0:
        return mp.exp(mp.loggamma((n + 1) / 2) - mp.loggamma(n / 2) - delta * delta / 2) / mp.sqrt(n * mp.pi)
    return (n / x) * (cdf_by_series(n + 2, delta, x * mp.sqrt(1 + 2 / n)) - cdf_by_series(n, delta, x))


def x_grid(n, delta):
    """Points around the bulk and in both tails, rounded to short decimals."""
    scale = mp.sqrt(1 + delta * delta / (2 * n)) * (1 + 3 / n)
    centre = delta * (1 + 1 / (4 * n))
    raw = [centre - 8 * scale, centre - 2 * scale, centre, centre + 1.5 * scale, centre + 8 * scale, 0]
    if n <= 4:
        raw += [mp.mpf(-1000), mp.mpf(1000)]
    xs = []
    for v in raw:
        text = mp.nstr(v, 6, min_fixed=-30, max_fixed=30) if v != 0 else "0"
        if "e" in text:
            text = "0"
        if text not in xs:
            xs.append(text)
    return xs


# Non-centralities up to the library's limit (|delta| about 65536, where
# delta^2/2 reaches 2147483647) and up to 10^6 degrees of freedom.  Here the
# Poisson series would need hundreds of millions of terms at 40 digits, so
# each value is checked by a second integration instead, at 50 digits and
# with the split points moved, the two agreeing to 1e-20.
LARGE_DFS = ["1", "98", "1000000"]
LARGE_DELTAS = ["-65000", "-16384", "1000", "40000"]
LARGE_AGREEMENT = mp.mpf("1e-20")


def large_x_grid(n, delta):
    if n == 1:
        factors = ["0.3", "1", "5"]
        return [mp.nstr(delta * mp.mpf(f), 8) for f in factors]
    if n < 1000:
        factors = ["0.9", "1", "1.15"]
        return [mp.nstr(delta * mp.mpf(f), 8) for f in factors]
    sd = mp.sqrt(1 + delta * delta / (2 * n))
    return [mp.nstr(mp.nint(delta + k * sd), 8) for k in (-3, 0, 3)]


def large_rows():
    rows = []
    for df_text in LARGE_DFS:
        for delta_text in LARGE_DELTAS:
            n, delta = mp.mpf(df_text), mp.mpf(delta_text)
            for x_text in large_x_grid(n, delta):
                x = mp.mpf(x_text)
                cdf, density = by_integration(n, delta, x)
                with mp.workdps(50):
                    points = split_points(n, delta, x)
                    shifted = sorted(set(points[:-1] + [(a + b) / 2 for a, b in zip(points[:-2], points[1:-1])]))
                    shifted.append(mp.inf)
                    cdf_check = mp.quad(lambda s: mp.ncdf(x * s - delta) * mp.exp(log_g(s, n)), shifted)
                    density_check = mp.quad(lambda s: s * mp.npdf(x * s - delta) * mp.exp(log_g(s, n)), shifted)
                if abs(cdf - cdf_check) > LARGE_AGREEMENT or abs(density - density_check) > LARGE_AGREEMENT:
                    sys.exit(f"integrations disagree at df={df_text} delta={delta_text} x={x_text}")
                rows.append(f"{df_text} {delta_text} {x_text} {mp.nstr(cdf, 25)} {mp.nstr(density, 25)}")
            print(f"df {df_text} delta {delta_text} done", flush=True)
    return rows


def main():
    out_path = os.path.join(os.path.dirname(os.path.abspath(__file__)), "noncentral_t_reference.txt")
    lines = [
        "# Non-central t distribution: df delta x cdf density",
        "# Generated by noncentral_t_reference.py (mpmath, 40 digits): each value by",
        "# integration of the chi-square mixture and by the full Poisson series,",
        "# the two methods agreeing to 1e-25 (cdf, absolute) and 1e-22 (density, relative;",
        "# 1e-30 absolute where the density itself is below 1e-8).",
    ]
    count = 0
    for df_text in DFS:
        for delta_text in DELTAS:
            n, delta = mp.mpf(df_text), mp.mpf(delta_text)
            for x_text in x_grid(n, delta):
                x = mp.mpf(x_text)
                cdf, density = by_integration(n, delta, x)
                cdf_check = cdf_by_series(n, delta, x)
                density_check = density_by_series(n, delta, x)
                if abs(cdf - cdf_check) > CDF_AGREEMENT:
                    sys.exit(f"cdf disagrees at df={df_text} delta={delta_text} x={x_text}: "
                             f"{mp.nstr(cdf, 30)} vs {mp.nstr(cdf_check, 30)}")
                if abs(density - density_check) > max(DENSITY_AGREEMENT * abs(density_check), DENSITY_FLOOR):
                    sys.exit(f"density disagrees at df={df_text} delta={delta_text} x={x_text}: "
                             f"{mp.nstr(density, 30)} vs {mp.nstr(density_check, 30)}")
                lines.append(f"{df_text} {delta_text} {x_text} {mp.nstr(cdf, 25)} {mp.nstr(density, 25)}")
                count += 1
        print(f"df {df_text} done, {count} points", flush=True)
    large = large_rows()
    lines.append("# |delta| up to 65000, df up to 10^6: two integrations (40 and 50 digits) agreeing to 1e-20.")
    lines += large
    count += len(large)
    with open(out_path, "w") as out:
        out.write("\n".join(lines) + "\n")
    print(f"wrote {count} points to {out_path}")


if __name__ == "__main__":
    main()
