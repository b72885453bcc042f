# SPDX-License-Identifier: GPL-3.0-or-later
"""High-precision reference values for the picture of a case (mpmath).

Independent of the C++ code: the 97.5th percentile of the t distribution by
root finding on its distribution function (regularised incomplete beta), the
95% prediction limits for a new person at a few X from their definition, the
t density from the gamma function, and the tail area beyond the case's t.
Prints the values that the core test pins (tests/core/case_plot_test.cpp).
"""

import mpmath as mp

mp.mp.dps = 30


def t_cdf(t, df):
    t = mp.mpf(t)
    x = df / (df + t * t)
    tail = mp.betainc(mp.mpf(df) / 2, mp.mpf(1) / 2, 0, x, regularized=True) / 2
    return tail if t < 0 else 1 - tail


def t_density(t, df):
    t = mp.mpf(t)
    df = mp.mpf(df)
    return (mp.gamma((df + 1) / 2) / (mp.sqrt(df * mp.pi) * mp.gamma(df / 2))
            * (1 + t * t / df) ** (-(df + 1) / 2))


def t_quantile(p, df):
    return mp.findroot(lambda t: t_cdf(t, df) - p, 2)


def case(mean_x, sd_x, mean_y, sd_y, r, n, case_x, case_y):
    # The doubles that the program holds for the typed inputs.
    mean_x, sd_x, mean_y, sd_y, r, case_x, case_y = (
        mp.mpf(float(v)) for v in (mean_x, sd_x, mean_y, sd_y, r, case_x, case_y))
    slope = sd_y / sd_x * r
    intercept = mean_y - slope * mean_x
    se_est = mp.sqrt((1 - r * r) * mp.mpf(n - 1) / (n - 2)) * sd_y
    df = n - 2
    t_crit = t_quantile(mp.mpf("0.975"), df)

    def limits(x):
        x = mp.mpf(x)
        se_new = mp.sqrt((x - mean_x) ** 2 / (sd_x * sd_x * (n - 1)) + 1 + mp.mpf(1) / n) * se_est
        line = intercept + slope * x
        return line, line - t_crit * se_new, line + t_crit * se_new

    predicted = intercept + slope * case_x
    se_case = mp.sqrt((case_x - mean_x) ** 2 / (sd_x * sd_x * (n - 1)) + 1 + mp.mpf(1) / n) * se_est
    t = (case_y - predicted) / se_case
    tail = t_cdf(t, df) if t < 0 else 1 - t_cdf(t, df)
    return t_crit, limits, t, tail, df


def show(name, inputs, xs, ts):
    t_crit, limits, t, tail, df = case(*inputs)
    print(name, inputs)
    print("  t(0.975, %d) = %s" % (df, mp.nstr(t_crit, 20)))
    for x in xs:
        line, lower, upper = limits(x)
        print("  X = %s: line %s lower %s upper %s" % (x, mp.nstr(line, 20), mp.nstr(lower, 20), mp.nstr(upper, 20)))
    print("  case t = %s, tail area beyond it = %s, density there = %s"
          % (mp.nstr(t, 20), mp.nstr(tail, 20), mp.nstr(t_density(t, df), 20)))
    for u in ts:
        print("  density(%s) = %s" % (u, mp.nstr(t_density(u, df), 20)))


if __name__ == "__main__":
    show("even", (100, 15, 50, 10, "0.6", 100, 110, 41), [50, 110, 150], [0, -4])
    show("odd", (50, 10, 50, 10, "0.5", 21, 60, 75), [20, 60], [0, 4])
    show("negative r, N = 5", (20, 4, 30, 6, "-0.7", 5, 26, 31), [8, 26], [0])
