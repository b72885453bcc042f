# SPDX-License-Identifier: GPL-3.0-or-later
"""30-digit reference values for a case against a control sample alone.

The case's score x against a control sample's mean m, SD s and size N:
  t = (x - m) / (s sqrt((N + 1) / N)) on N - 1 degrees of freedom, its
  one-tailed probability, Z-CC = (x - m) / s, and the 95% limits: c =
  sqrt(N) (x - m) / s follows a non-central t on N - 1 degrees of freedom
  with non-centrality sqrt(N) times the population's Z-CC, so the limits on
  that non-centrality are the values at which c is the 97.5th and 2.5th
  percentile; divided by sqrt(N) they bound Z-CC, through Phi they bound the
  percentage of the control population below the case (for a case above
  the mean, the same with c = -sqrt(N) |x - m| / s: the percentage above).

Straight from the definitions, independent of the C++ code: the non-central
t distribution function as the integral over the chi-square scale of the
normal distribution function, P(T <= c) = int Phi(c sqrt(u / nu) - delta)
f_nu(u) du, and the limits by the secant method on delta, all at 30 digits.

Output (control_sample_reference.txt): "mean sd n case t p ZCC ZCC_lower
ZCC_upper percentage percentage_lower percentage_upper", percentages in %.
The inputs are exact in binary, so that the program reads the same values.

Run: python3 control_sample_reference.py > control_sample_reference.txt
"""

import mpmath as mp

mp.mp.dps = 40
DIGITS = 30

CASES = [
    # The published check: case -2 against mean 0, SD 1, N 15 (t = -1.936).
    ("0", "1", "15", "-2"),
    ("100", "15", "5", "70"),
    ("50", "10", "30", "62.5"),
    ("10", "2", "2", "7.5"),
    ("0", "1", "100", "-3.25"),
    ("20", "4", "8", "20"),
]


def nct_cdf(c, nu, delta):
    def integrand(u):
        return mp.ncdf(c * mp.sqrt(u / nu) - delta) * mp.exp(
            (nu / 2 - 1) * mp.log(u) - u / 2 - (nu / 2) * mp.log(2) - mp.loggamma(nu / 2))
    return mp.quad(integrand, [0, nu / 4, nu, 4 * nu, 16 * nu + 64, mp.inf])


def noncentrality(c, nu, p):
    return mp.findroot(lambda d: nct_cdf(c, nu, d) - p, (c - 1, c + 1), solver="secant", tol=mp.mpf(10) ** -35)


def t_cdf(t, nu):
    x = nu / (nu + t * t)
    tail = mp.betainc(nu / 2, mp.mpf(1) / 2, 0, x, regularized=True) / 2
    return tail if t < 0 else 1 - tail


def main():
    print("# mean sd n case t one_tailed_p ZCC ZCC_lower ZCC_upper percentage percentage_lower percentage_upper")
    for mean, sd, n, case in CASES:
        m, s, N, x = mp.mpf(mean), mp.mpf(sd), int(n), mp.mpf(case)
        nu = mp.mpf(N - 1)
        d = x - m
        t = d / (s * mp.sqrt(mp.mpf(N + 1) / N))
        p = t_cdf(-abs(t), nu)
        zcc = d / s
        root_n = mp.sqrt(N)
        observed = root_n * d / s
        z_lower = noncentrality(observed, nu, mp.mpf("0.975")) / root_n
        z_upper = noncentrality(observed, nu, mp.mpf("0.025")) / root_n
        tail = -root_n * abs(d) / s
        pct_lower = 100 * mp.ncdf(noncentrality(tail, nu, mp.mpf("0.975")) / root_n)
        pct_upper = 100 * mp.ncdf(noncentrality(tail, nu, mp.mpf("0.025")) / root_n)
        values = [t, p, zcc, z_lower, z_upper, 100 * p, pct_lower, pct_upper]
        print(mean, sd, n, case, " ".join(mp.nstr(v, DIGITS) for v in values))


if __name__ == "__main__":
    main()
