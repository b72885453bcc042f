#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Reference values of the standard normal distribution's tails.

Writes normal_tail_reference.txt beside this script: one line per argument,
"x tail", where x is a double written so that it reads back exactly
(Python's repr, read with strtod) and tail is the smaller of Phi(x) and
1 - Phi(x) at that exact double, to 25 significant digits: Phi(x) for
x < 0, Q(x) = 1 - Phi(x) for x > 0.  The core test
tests/core/normal_tail_test.cpp reads the file.

The arguments are those where NormalCdf (Metrics_Papers/normal_cdf.cpp)
answers from its tail without integrating, |x| >= 4.76, and two just inside
that, where the rule's value is already below 1e-6: seeded draws over
[4.76, 9] (where the percentages of the limits mostly fall, and beyond
which 1 - Q(x) rounds to 1), over [9, 38.5] (Phi(-38.5) is below half the
least subnormal double), a few beyond, the edges, and points inside the
narrow windows where the rule would stop early, far from the value.  Each
value is computed twice, at 40 significant digits, by unrelated methods,
and the script stops if they disagree:

  1. mpmath's erfc: tail = erfc(|x| / sqrt 2) / 2;
  2. tanh-sinh quadrature of the density from |x| to infinity, after the
     substitution u = |x| + t, as exp(-x^2/2) / sqrt(2 pi) times the
     integral of exp(-|x| t - t^2/2) over t >= 0, which has no cancellation.

Usage: normal_tail_reference.py [--count N] [--seed S] [--output PATH]
       (defaults: 1000 seeded arguments, seed 1, the file beside this script)
A larger --count with --output elsewhere gives a wider check of the same
kind.  Run with /usr/bin/python3 (needs mpmath); the default takes about
half a minute.
"""

import argparse
import os
import random
import sys

try:
    import mpmath as mp
except ImportError:
    sys.exit("normal_tail_reference.py needs mpmath (Debian python3-mpmath)")

mp.mp.dps = 40

# Relative agreement required between the two methods before a value is written.
AGREEMENT = mp.mpf("1e-30")

EDGES = [
    4.758, 4.759999999999999, 4.76, 4.760000000000001, 4.8, 5, 6, 7, 8, 8.3, 8.5, 9, 10, 20, 30,
    37.5, 38, 38.4, 38.47, 38.5, 39.9, 39.999999999999993, 40, 41, 100, 1e3,
    # Inside the windows where Simpson's rule stops early at 0.0537.
    6.59861, 13.19723, 26.39446, 52.7889,
]


def tail_by_erfc(a):
    return mp.erfc(a / mp.sqrt(2)) / 2


def tail_by_quadrature(a):
    integral = mp.quad(lambda t: mp.exp(-a * t - t * t / 2), [0, 1 / a, 10 / a, mp.inf])
    return mp.exp(-a * a / 2) / mp.sqrt(2 * mp.pi) * integral


def arguments(count, seed):
    draw = random.Random(seed)
    near = count * 3 // 5
    xs = []
    for i in range(count):
        a = draw.uniform(4.76, 9) if i < near else draw.uniform(9, 38.5)
        xs.append(-a if i % 4 != 3 else a)  # the percentages are lower tails
    for a in EDGES:
        xs += [-a, a]
    return xs


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--count", type=int, default=1000)
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--output", default=os.path.join(os.path.dirname(os.path.abspath(__file__)),
                                                         "normal_tail_reference.txt"))
    options = parser.parse_args()

    lines = [
        "# x tail: Phi(x) for x < 0, 1 - Phi(x) for x > 0, at the double x, to 25 digits",
        "# written by normal_tail_reference.py --count %d --seed %d (mpmath %s, %d digits,"
        % (options.count, options.seed, mp.__version__, mp.mp.dps),
        "# erfc and quadrature agreeing to a relative %s)" % mp.nstr(AGREEMENT, 1),
    ]
    for x in arguments(options.count, options.seed):
        a = abs(mp.mpf(x))
        first = tail_by_erfc(a)
        second = tail_by_quadrature(a)
        if abs(first - second) > AGREEMENT * first:
            sys.exit("methods disagree at x = %r: %s and %s" % (x, mp.nstr(first, 30), mp.nstr(second, 30)))
        lines.append("%r %s" % (x, mp.nstr(first, 25, min_fixed=1, max_fixed=0)))
    with open(options.output, "w") as out:
        out.write("\n".join(lines) + "\n")
    print("%d arguments written to %s" % (len(lines) - 3, options.output))


if __name__ == "__main__":
    main()
