# SPDX-License-Identifier: GPL-3.0-or-later
"""The first draws of the uniform generator from seeds (1, 1), computed apart
from the C++ code: each component stepped by plain modular arithmetic (no
Schrage decomposition), the draw z * 4.656613e-10 in exact fractions, both the
constant and the product rounded to the 64-bit significand of the x87
extended format, ties to even.  Prints the seeds, z and the draw to 21
significant digits, enough to name an extended value exactly.

Used by the pinned values of tests/core/numeric_helpers_test.cpp.
"""

from decimal import Decimal, getcontext
from fractions import Fraction

getcontext().prec = 40


def extended(q):
    """q rounded to a 64-bit significand, ties to even."""
    if q == 0:
        return q
    exponent = 0
    a = abs(q)
    while a >= 2**64:
        a /= 2
        exponent += 1
    while a < 2**63:
        a *= 2
        exponent -= 1
    n = int(a)
    rest = a - n
    if rest > Fraction(1, 2) or (rest == Fraction(1, 2) and n % 2):
        n += 1
    return (1 if q > 0 else -1) * Fraction(n) * Fraction(2) ** exponent


def main():
    scale = extended(Fraction("4.656613e-10"))
    s1 = s2 = 1
    for _ in range(3):
        s1 = 40014 * s1 % 2147483563
        s2 = 40692 * s2 % 2147483399
        z = s1 - s2
        if z < 1:
            z += 2147483562
        u = extended(z * scale)
        text = format(Decimal(u.numerator) / Decimal(u.denominator), ".21g")
        assert extended(Fraction(text)) == u
        print(s1, s2, z, text)


if __name__ == "__main__":
    main()
