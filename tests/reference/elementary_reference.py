#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Accuracy of the extended-format elementary functions against mpmath.

Exp, Ln, Log10, Pow, Arctan and Sin_cos (distrib/elementary.h) replace the
C library's x87 routines so that every processor gives the same bits; they
must stay within 1 ulp of the correctly rounded result, keep the C library's
special values, and raise the same status flags for a fault, because the
library's fault checks read those flags.  This script runs
bench/elementary_table (seeded arguments over each function's ranges, plus
lists built here from exact constants: powers of 10, the extended numbers
nearest k pi/2) and compares every result with the exact value computed at
256 bits:

  * the error in ulps of the exact value, ulp = 2^(floor(log2|exact|) - 63)
    and never below 2^-16445, the subnormals' spacing; an infinite result
    stands for 2^16384 (or the exact value beyond it);
  * the share of results that are the correctly rounded ones, and the
    arguments whose exact value lies within 0.01 ulp of a halfway point;
  * no call with ordinary arguments raises divide-by-zero, invalid or
    overflow, and an infinite result from them raises overflow alone;
  * the special values and their flags (SPECIAL below), and Log10 exact at
    10^0 .. 10^27.

Usage: elementary_reference.py ELEMENTARY_TABLE [--count 100000] [--seed 1]
       [--functions Exp,Ln,...] [--jobs N]
COUNT is the number of seeded arguments per function; the lists built here
add about 10,000 Log10 and COUNT/5 Sin_cos arguments.  The table gives each
range's largest error and where it occurs, as the program prints the
arguments, so `echo "x Exp ARGUMENT" | elementary_table eval` repeats the
call.  Exit status 1 when an error exceeds 1 ulp or a special value or a
flag is wrong.  The default count takes about 40 s of processor time,
spread over --jobs processes (one function each).
"""

import argparse
import os
import random
import re
import subprocess
import sys
import time
from concurrent.futures import ProcessPoolExecutor

try:
    import mpmath as mp
except ImportError:
    sys.exit("elementary_reference.py needs mpmath (Debian python3-mpmath; scripts/install-deps.sh)")

mp.mp.prec = 256

FUNCTIONS = ["Exp", "Ln", "Log10", "Pow", "Arctan", "Sin_cos"]
ARITY = {"Pow": 2}
EXACT = {
    "Exp": lambda x: [mp.exp(x)],
    "Ln": lambda x: [mp.log(x)],
    "Log10": lambda x: [mp.log10(x)],
    "Pow": lambda x, y: [mp.power(x, y)],
    "Arctan": lambda x: [mp.atan(x)],
    "Sin_cos": lambda x: [mp.sin(x), mp.cos(x)],
}
RESULT_NAMES = {"Sin_cos": ["Sin_cos sin", "Sin_cos cos"]}

MIN_EXPONENT = -16382  # of the normal numbers; the subnormals keep its ulp
OVERFLOW = mp.ldexp(1, 16384)
TIE_BAND = 0.01

# Special arguments: (function, arguments, expected results, flags raised
# among Z (divide-by-zero), I (invalid) and O (overflow)).  An expected "nan"
# is any NaN; "+0" and "-0" are zeros of that sign; "pi/2" is pi/2 rounded.
# The C library's values, which the library's fault checks rely on.
SPECIAL = [
    ("Exp", "0", "1", ""), ("Exp", "-0", "1", ""),
    ("Exp", "-inf", "+0", ""), ("Exp", "inf", "inf", ""), ("Exp", "nan", "nan", ""),
    ("Exp", "20000", "inf", "O"), ("Exp", "-20000", "+0", ""),
    ("Ln", "1", "+0", ""), ("Ln", "0", "-inf", "Z"), ("Ln", "-0", "-inf", "Z"),
    ("Ln", "-1", "nan", "I"), ("Ln", "-inf", "nan", "I"), ("Ln", "inf", "inf", ""),
    ("Ln", "nan", "nan", ""),
    ("Log10", "1", "+0", ""), ("Log10", "0", "-inf", "Z"), ("Log10", "-1", "nan", "I"),
    ("Log10", "inf", "inf", ""), ("Log10", "nan", "nan", ""),
    *[("Log10", f"1e{n}", str(n), "") for n in range(28)],  # every power of 10 the format holds
    *[("Pow", f"{x} {y}", "1", "") for x in ["2.5", "-3", "0", "-0", "inf", "-inf", "nan"] for y in ["0", "-0"]],
    *[("Pow", f"1 {y}", "1", "") for y in ["2.5", "-7", "1e4000", "inf", "-inf", "nan"]],
    ("Pow", "10 0", "1", ""), ("Pow", "-2 3", "-8", ""), ("Pow", "-2 -1", "-0.5", ""),
    ("Pow", "0 2", "+0", ""), ("Pow", "0 -1", "inf", "Z"), ("Pow", "-0 -1", "-inf", "Z"),
    ("Pow", "-8 0.5", "nan", "I"), ("Pow", "2 20000", "inf", "O"),
    ("Arctan", "inf", "pi/2", ""), ("Arctan", "-inf", "-pi/2", ""),
    ("Arctan", "0", "+0", ""), ("Arctan", "-0", "-0", ""), ("Arctan", "nan", "nan", ""),
    ("Sin_cos", "0", "+0 1", ""), ("Sin_cos", "-0", "-0 1", ""),
    ("Sin_cos", "nan", "nan nan", ""),
    # Beyond 2^30 the reduction is not exact and the result is NaN, as for infinity.
    *[("Sin_cos", x, "nan nan", "I") for x in ["inf", "-inf", "0x8.000000000000001p+27", "-0x1p31", "1e300"]],
]


def parse(text):
    """The exact value of a %La text (mpf, +-inf or nan)."""
    if text.lstrip("-") in ("inf", "nan"):
        return mp.mpf(text)
    m = re.fullmatch(r"(-?)0x([0-9a-f]+)\.?([0-9a-f]*)p([+-]\d+)", text)
    if not m:
        raise ValueError(f"not a hexadecimal float: {text}")
    sign, whole, fraction, exponent = m.groups()
    v = mp.ldexp(int(whole + fraction, 16), int(exponent) - 4 * len(fraction))
    return -v if sign else v


def hex_text(v):
    """An exactly representable mpf as strtold reads it."""
    if v == 0:
        return "0"
    m, e = mp.frexp(v)
    return f"{'-' if m < 0 else ''}0x{int(mp.ldexp(abs(m), 64)):x}p{e - 64}"


def ulp_exponent(v):
    return max(mp.frexp(v)[1] - 1, MIN_EXPONENT) - 63


def rounded(v):
    """v rounded to the extended format, to nearest with ties to even."""
    if v == 0 or not mp.isfinite(v):
        return v
    q = ulp_exponent(v)
    r = mp.ldexp(mp.nint(mp.ldexp(v, -q)), q)
    return mp.inf * mp.sign(r) if abs(r) >= OVERFLOW else r


def error_in_ulps(result, exact):
    """|result - exact| in ulps of exact, and the distance of exact from a
    halfway point in ulps (0.5 where there is none to speak of)."""
    if exact == 0:
        return (mp.mpf(0) if result == 0 else mp.inf), 0.5
    if mp.isnan(result) or (mp.isinf(result) and mp.sign(result) != mp.sign(exact)):
        return mp.inf, 0.5
    if mp.isinf(result):
        result = mp.sign(result) * max(OVERFLOW, abs(exact))
    q = ulp_exponent(exact)
    scaled = mp.ldexp(exact, -q)
    return abs(result - exact) * mp.ldexp(1, -q), abs(scaled - mp.floor(scaled) - 0.5)


def fixed_arguments(function, count, seed):
    """{range: [argument texts]} built from exact constants, evaluated through eval."""
    lists = {}
    if function in ("Ln", "Log10"):
        lists["1+-2^-k,k<=64"] = [hex_text(rounded(1 + s * mp.ldexp(1, -k))) for k in range(1, 65) for s in (1, -1)]
    if function == "Log10":
        lists["10^n,n=28..4932"] = [hex_text(rounded(mp.mpf(10) ** n)) for n in range(28, 4933)]
        lists["10^-n,n=1..4950"] = [hex_text(rounded(mp.mpf(10) ** -n)) for n in range(1, 4951)]
    if function == "Pow":
        lists["x=10,y=-40..40"] = [f"10 {n}" for n in range(-40, 41)]
    if function == "Sin_cos":
        # The extended numbers nearest k pi/2: the smallest results of the reduction.
        r = random.Random(seed)
        k_max = int(mp.floor(mp.ldexp(1, 30) / (mp.pi / 2)))
        n = max(count // 5, 200)
        ks = list(range(1, 201)) + [int(mp.exp(r.random() * mp.log(k_max))) for _ in range(n - 200)]
        lists["nearest_k*pi/2"] = [hex_text(rounded(r.choice((1, -1)) * k * mp.pi / 2)) for k in ks]
        lists["+-2^30"] = ["0x1p30", "-0x1p30"]
    return lists


def run(program, arguments, stdin=None):
    out = subprocess.run([program, *arguments], input=stdin, capture_output=True, text=True, check=True)
    return [line.split() for line in out.stdout.splitlines()]


class Tally:
    def __init__(self):
        self.tried = self.correct = self.ties = 0
        self.worst, self.worst_at, self.tie_worst = mp.mpf(-1), "", mp.mpf(0)

    def add(self, error, correct, tie_distance, at):
        self.tried += 1
        self.correct += correct
        if error > self.worst:
            self.worst, self.worst_at = error, at
        if tie_distance < TIE_BAND:
            self.ties += 1
            self.tie_worst = max(self.tie_worst, error)


def check_function(program, function, count, seed):
    """Tallies by (result, range) and the faults of one function's arguments."""
    lines = run(program, [function, str(count), str(seed)])
    fixed = fixed_arguments(function, count, seed)
    stdin = "".join(f"{name} {function} {a}\n" for name, arguments in fixed.items() for a in arguments)
    lines += run(program, ["eval"], stdin)
    tallies, faults = {}, []
    for words in lines:
        range_name = words[1]
        arity = ARITY.get(function, 1)
        arguments, results, flags = words[2:2 + arity], words[2 + arity:-1], words[-1]
        exact = EXACT[function](*map(parse, arguments))
        names = RESULT_NAMES.get(function, [function])
        for name, text, value in zip(names, results, exact):
            result = parse(text)
            error, tie_distance = error_in_ulps(result, value)
            tally = tallies.setdefault((name, range_name), Tally())
            tally.add(error, result == rounded(value), tie_distance, " ".join(arguments))
        expected_flags = "O" if any(mp.isinf(parse(t)) for t in results) else "-"
        if flags != expected_flags:
            faults.append(f"{function}({', '.join(arguments)}) raised {flags}, expected {expected_flags}")
    return tallies, faults


def matches(text, expected):
    if expected == "nan":
        return text.lstrip("-") == "nan"
    if expected in ("+0", "-0"):
        return text == ("-0x0p+0" if expected == "-0" else "0x0p+0")
    if expected.lstrip("-") == "pi/2":
        want = rounded(mp.pi / 2) * (-1 if expected.startswith("-") else 1)
    else:
        want = mp.mpf(expected)
    return text.lstrip("-") != "nan" and parse(text) == want


def check_special(program, functions, faults):
    cases = [case for case in SPECIAL if case[0] in functions]
    stdin = "".join(f"special {f} {a}\n" for f, a, _, _ in cases)
    for (function, arguments, expected, flags), words in zip(cases, run(program, ["eval"], stdin)):
        results = words[2 + ARITY.get(function, 1):-1]
        wrong = not all(matches(t, e) for t, e in zip(results, expected.split()))
        if wrong or words[-1] != (flags or "-"):
            faults.append(f"{function}({arguments}) = {' '.join(results)} raising {words[-1]}, "
                          f"expected {expected} raising {flags or '-'}")
    return len(cases)


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("program", help="the built bench/elementary_table")
    parser.add_argument("--count", type=int, default=100000, help="seeded arguments per function")
    parser.add_argument("--seed", type=int, default=1)
    parser.add_argument("--functions", default=",".join(FUNCTIONS))
    parser.add_argument("--jobs", type=int, default=os.cpu_count(), help="functions checked at once")
    options = parser.parse_args()
    start = time.monotonic()

    tallies, faults = {}, []
    functions = options.functions.split(",")
    with ProcessPoolExecutor(options.jobs) as pool:
        work = [pool.submit(check_function, options.program, f, options.count, options.seed) for f in functions]
        for done in work:
            function_tallies, function_faults = done.result()
            tallies.update(function_tallies)
            faults += function_faults
    special = check_special(options.program, functions, faults)

    print(f"{'function':<12} {'range':<28} {'tried':>7} {'max ulp':>8}  {'correctly rounded':>17}  "
          f"{'near ties':>9} {'(max ulp)':>9}  max ulp at")
    too_large = 0
    for (name, range_name), t in tallies.items():
        too_large += t.worst > 1
        print(f"{name:<12} {range_name:<28} {t.tried:>7} {float(t.worst):>8.3f}  "
              f"{100 * t.correct / t.tried:>16.2f}%  {t.ties:>9} {float(t.tie_worst):>9.3f}  {t.worst_at}"
              + ("   <-- over 1 ulp" if t.worst > 1 else ""))
    ties = sum(t.ties for t in tallies.values())
    tie_worst = max(t.tie_worst for t in tallies.values())
    print(f"\nnear ties (exact value within {TIE_BAND} ulp of a halfway point): {ties}, "
          f"largest error among them {float(tie_worst):.3f} ulp")
    print(f"special values checked: {special}")
    for fault in faults[:40]:
        print("FAULT:", fault)
    if len(faults) > 40:
        print(f"... and {len(faults) - 40} more faults")
    print(f"{sum(t.tried for t in tallies.values())} results in {time.monotonic() - start:.1f} s")
    if too_large or faults:
        print(f"FAILED: {too_large} ranges over 1 ulp, {len(faults)} wrong special values or flags")
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
