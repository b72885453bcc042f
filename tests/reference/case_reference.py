# SPDX-License-Identifier: GPL-3.0-or-later
"""High-precision reference values for the case analysis (mpmath).

Independent of the C++ code: the statistics of one case straight from their
definitions, the non-central t distribution function by numerical
integration over the chi scale, and its inversion in the non-centrality by
Newton's method.  Also small replicas, in Python doubles, of the program's two
deliberately short double-precision functions (the closed-form t CDF with
2/pi written as 0.636619772, the Simpson-rule normal CDF with an eight-digit
density factor, exact in its far tails), so that the size of those
approximations can be reported apart from the error of the computation
itself.

Used by check_batch.py and by the pinned values of the core tests.
"""

import math

import mpmath as mp

mp.mp.dps = 20


# --------------------------------------------------------------------------
# The program's number scan, so that the reference starts from the very
# doubles that the program read: digits build the value step by step, each
# step in 64-bit extended precision and then stored as a double.
# --------------------------------------------------------------------------

def _extended(x):
    """x rounded to the 64-bit significand of the x87 extended format."""
    with mp.workprec(64):
        return mp.mpf(x) * 1


def scan_number(text):
    value = 0.0
    integer_part = True
    place = 0
    negative = False
    for i, ch in enumerate(text):
        if ch == " ":
            continue
        if ch == "-":
            if i == 0:
                negative = True
                continue
            raise ValueError("misplaced minus in %r" % text)
        if ch == ".":
            if not integer_part:
                raise ValueError("second point in %r" % text)
            integer_part = False
            place = 1
            continue
        if not ch.isdigit():
            raise ValueError("not a number: %r" % text)
        d = int(ch)
        with mp.workprec(64):
            if integer_part:
                value = float(mp.mpf(value) * 10 + d)
            else:
                value = float(mp.mpf(d) / mp.mpf(10) ** place + mp.mpf(value))
                place += 1
    return -value if negative else value


# --------------------------------------------------------------------------
# Exact statistics
# --------------------------------------------------------------------------

def t_cdf_exact(df, t):
    """P(T <= t) for Student's t with df degrees of freedom."""
    t = mp.mpf(t)
    tail = mp.betainc(mp.mpf(df) / 2, mp.mpf(1) / 2, 0, df / (df + t * t), regularized=True) / 2
    return 1 - tail if t >= 0 else tail


def normal_cdf_exact(x):
    return mp.ncdf(x)


def case_statistics(mean_x, sd_x, mean_y, sd_y, r, n, case_x, case_y):
    """The point statistics from their definitions, in mpmath."""
    mean_x, sd_x, mean_y, sd_y, r, case_x, case_y = (
        mp.mpf(v) for v in (mean_x, sd_x, mean_y, sd_y, r, case_x, case_y))
    s = {}
    s["Slope"] = sd_y / sd_x * r
    s["Intercept"] = mean_y - s["Slope"] * mean_x
    s["PredictedY"] = s["Slope"] * case_x + s["Intercept"]
    s["Discrepancy"] = case_y - s["PredictedY"]
    s["SEest"] = mp.sqrt((1 - r * r) * mp.mpf(n - 1) / (n - 2)) * sd_y
    leverage = (case_x - mean_x) ** 2 / (sd_x ** 2 * (n - 1))
    s["SEnewCase"] = mp.sqrt(leverage + 1 + mp.mpf(1) / n) * s["SEest"]
    s["t"] = s["Discrepancy"] / s["SEnewCase"]
    s["df"] = n - 2
    s["OneTailedP"] = 1 - t_cdf_exact(n - 2, abs(s["t"]))
    s["TwoTailedP"] = 2 * s["OneTailedP"]
    s["Percentage"] = 100 * s["OneTailedP"]
    s["theta"] = leverage + mp.mpf(1) / n
    s["cdivtheta"] = -abs(s["Discrepancy"]) / s["SEest"] / mp.sqrt(s["theta"])
    s["ZOP"] = s["Discrepancy"] / (mp.sqrt(1 - r * r) * sd_y)
    # Magnitudes of the operands of the subtractions: the scale against which
    # a rounding error of the inputs' own size is judged.
    s["_scale_y"] = abs(mean_y) + abs(s["Slope"] * mean_x) + abs(s["Slope"] * case_x) + abs(case_y)
    return s


# --------------------------------------------------------------------------
# Non-central t
# --------------------------------------------------------------------------

def _chi_scale_log_density(n, s):
    """log density of S = sqrt(V/n), V chi-square with n degrees of freedom."""
    return (mp.log(2) + (mp.mpf(n) / 2) * mp.log(mp.mpf(n) / 2) - mp.loggamma(mp.mpf(n) / 2)
            + (n - 1) * mp.log(s) - n * s * s / 2)


def _breakpoints(n, x, delta):
    mode = mp.sqrt(mp.mpf(n - 1) / n) if n > 1 else mp.mpf("0.5")
    width = 1 / mp.sqrt(2 * mp.mpf(n))
    points = {mp.mpf(0), mode}
    for k in (1, 2, 4, 8, 16, 32):
        for side in (-1, 1):
            p = mode + side * k * width
            if p > 0:
                points.add(p)
    # Where Phi(x s - delta) turns over, with its own width 1/|x|.
    if x != 0 and delta / x > 0:
        centre = delta / x
        for k in (0, 2, 8):
            for side in (-1, 1):
                p = centre + side * k / abs(x)
                if p > 0:
                    points.add(p)
    return sorted(points) + [mp.inf]


def nct_cdf(x, n, delta):
    """P(T <= x) for the non-central t with n degrees of freedom."""
    x, delta = mp.mpf(x), mp.mpf(delta)

    def integrand(s):
        if s == 0:
            return mp.mpf(0)
        return mp.ncdf(x * s - delta) * mp.exp(_chi_scale_log_density(n, s))

    return mp.quad(integrand, _breakpoints(n, x, delta))


def nct_cdf_d_delta(x, n, delta):
    """Derivative of nct_cdf with respect to delta."""
    x, delta = mp.mpf(x), mp.mpf(delta)

    def integrand(s):
        if s == 0:
            return mp.mpf(0)
        return -mp.npdf(x * s - delta) * mp.exp(_chi_scale_log_density(n, s))

    return mp.quad(integrand, _breakpoints(n, x, delta))


def noncentrality_for(n, observed, p, start):
    """The delta at which the p-quantile of the non-central t equals observed,
    i.e. nct_cdf(observed, n, delta) = p, by Newton's method from start."""
    delta = mp.mpf(start)
    for _ in range(60):
        f = nct_cdf(observed, n, delta) - p
        step = f / nct_cdf_d_delta(observed, n, delta)
        delta -= step
        if abs(step) < mp.mpf("1e-12") * max(1, abs(delta)):
            return delta
    raise RuntimeError("Newton did not converge for n=%s observed=%s p=%s" % (n, observed, p))


# --------------------------------------------------------------------------
# Replicas of the program's short double-precision functions
# --------------------------------------------------------------------------

def student_t_cdf_short(df, t):
    """Closed-form t CDF with 2/pi as 0.636619772, in doubles."""
    theta = math.atan(t / math.sqrt(df))
    s = math.sin(theta)
    c = math.cos(theta)
    total = 0.0
    if df >= 2:
        if df % 2 == 1:
            term, i = c, 3
        else:
            term, i = 1.0, 2
        total = term
        while i < df:
            term = term * c * c * (i - 1) / i
            total = total + term
            i += 2
        total = s * total
    if df % 2 == 1:
        total = (total + theta) * 0.636619772
    return (1 + total) * 0.5


def _density_short(x):
    return math.exp(-0.5 * x * x) * 0.39894228


def normal_cdf_short(x):
    """0.5 plus Simpson's rule on the eight-digit density, in doubles; where
    that lies within 1e-6 of 0 or 1, and from |x| = 4.76 on, the exact Phi
    rounded to a double, as the program takes its tail there."""
    if x == 0:
        return 0.5
    if abs(x) >= 4.76:
        return float(normal_cdf_exact(x))
    a, b = 0.0, float(x)
    os_, st, s = -1.0e30, -1.0e30, 1.0
    previous = 0.0
    points = 0
    j = 1
    while j <= 20 and abs(s - os_) >= 1e-6 * abs(os_):
        os_ = s
        ost = st
        if j == 1:
            st = (_density_short(b) + _density_short(a)) * ((b - a) * 0.5)
            points = 1
        else:
            delta = (b - a) / points
            xx = 0.5 * delta + a
            total = 0.0
            for _ in range(points):
                total = _density_short(xx) + total
                xx = xx + delta
            st = ((b - a) * (total / points) + previous) * 0.5
            points *= 2
        previous = st
        s = (4 * st - ost) / 3
        j += 1
    rule = s + 0.5
    if rule < 1e-6 or 1 - rule < 1e-6:
        return float(normal_cdf_exact(x))
    return rule
