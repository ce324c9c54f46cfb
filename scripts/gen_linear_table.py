#!/usr/bin/env python3
"""Writes src/color/linear_light_table.inc: the linear light of each 8-bit sRGB
channel value, as WCAG 2.x defines it (c = v / 255; c / 12.92 up to 0.04045,
else ((c + 0.055) / 1.055) ^ 2.4), in units of 1 / (16473 * 10^26), about
6e-31: floor(linear * 16473 * 10^26), stored in two 64-bit halves, with a flag
for the entries that are exact. 255 * 12.92 = 16473 / 5, so the values of the
linear part (0 to 10) and 255 are exact whole numbers of that unit, and a
ratio of such colours is decided exactly. Computed with Python's decimal
module at 80 digits; the script stops if any other value lies so near a
whole unit that the truncation could be wrong.

    python3 scripts/gen_linear_table.py > src/color/linear_light_table.inc
"""
import decimal
import platform
from fractions import Fraction
from decimal import Decimal

decimal.getcontext().prec = 80
SCALE = 16473 * 10 ** 26


def scaled_linear(v):
    """linear(v) * SCALE: exact as a fraction on the linear part, else a
    decimal of 80 digits."""
    c = Fraction(v, 255)
    if c <= Fraction("0.04045"):
        return c / Fraction("12.92") * SCALE
    d = Decimal(v) / 255
    return ((d + Decimal("0.055")) / Decimal("1.055")) ** Decimal("2.4") * SCALE


def main():
    print("// Made by scripts/gen_linear_table.py (Python %s, decimal %s, 80 digits); do not edit." %
          (platform.python_version(), decimal.__version__))
    print("// floor(linear light * 16473 * 10^26) of channel values 0 to 255 as {high, low, exact}.")
    for v in range(256):
        scaled = scaled_linear(v)
        if isinstance(scaled, Fraction):
            whole = scaled.numerator // scaled.denominator
            fraction = Decimal(scaled.numerator - whole * scaled.denominator) / scaled.denominator
        else:
            whole = int(scaled.to_integral_value(rounding=decimal.ROUND_FLOOR))
            fraction = scaled - whole
        exact = fraction == 0
        if not exact and (fraction < Decimal("1e-40") or fraction > 1 - Decimal("1e-40")):
            raise SystemExit("value %d lies too near a multiple of 10^-30" % v)
        if exact != (v <= 10 or v == 255):
            raise SystemExit("value %d is not as exact as expected" % v)
        print("{0x%016XULL, 0x%016XULL, %s}," % (whole >> 64, whole & (2 ** 64 - 1), "true" if exact else "false"))


main()
