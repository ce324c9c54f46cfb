#!/usr/bin/env python3
"""Writes tests/render/fixtures/transicc_values.txt: the colours of the
conversion tests as Little CMS's transicc converts them from Debian's
colord-data profiles, relative colorimetric, to sRGB (its built-in profile,
bounded) and to Display P3 (its XYZ, then CSS Color 4's published matrices).
The program's own conversion is the Windows colour system's; the tests
compare the two within one 8-bit step."""
import os
import subprocess

PROFILES = ["AdobeRGB1998", "ProPhotoRGB", "SwappedRedAndGreen", "sRGB", "WideGamutRGB", "AppleRGB"]
COLORS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (128, 128, 128),
          (200, 100, 50), (65, 100, 175), (20, 200, 120)]
FOLDER = "/usr/share/color/icc/colord"
OUT = os.path.join(os.path.dirname(__file__), "..", "tests", "render", "fixtures", "transicc_values.txt")

D50_TO_D65 = [[0.955473421488075, -0.02309845494876471, 0.06325924320057072],
              [-0.0283697093338637, 1.0099953980813041, 0.021041441191917323],
              [0.012314014864481998, -0.020507649298898964, 1.330365926242124]]
XYZ_TO_LINEAR_P3 = [[446124 / 178915, -333277 / 357830, -72051 / 178915],
                    [-14852 / 17905, 63121 / 35810, 423 / 17905],
                    [11844 / 330415, -50337 / 660830, 316169 / 330415]]


def transicc(args, colors):
    text = "".join("%d %d %d\n" % c for c in colors)
    out = subprocess.run(["transicc", "-n", "-t1"] + args, input=text, capture_output=True, text=True,
                         check=True).stdout
    rows = [line.split() for line in out.splitlines() if line and line[0] in "-0123456789"]
    return [[float(v) for v in row] for row in rows]


def mul(m, v):
    return [sum(m[i][j] * v[j] for j in range(3)) for i in range(3)]


def p3_from_xyz(xyz):
    linear = mul(XYZ_TO_LINEAR_P3, mul(D50_TO_D65, [c / 100 for c in xyz]))
    encoded = [12.92 * c if c <= 0.0031308 else 1.055 * c ** (1 / 2.4) - 0.055 for c in linear]
    return [min(1.0, max(0.0, c)) for c in encoded]


def main():
    version = subprocess.run(["transicc", "-h"], capture_output=True, text=True).stderr.splitlines()[0]
    lines = ["# " + version,
             "# sRGB: transicc -n -t1 -s -i %s/<profile>.icc -o '*sRGB'" % FOLDER,
             "# P3: transicc -n -t1 -i %s/<profile>.icc -o '*XYZ', then CSS Color 4's D50-to-D65 and "
             "XYZ-to-Display-P3 matrices and the sRGB curve" % FOLDER,
             "# profile space device-r g b -> r g b (8-bit, rounded) channels (0-1)"]
    for profile in PROFILES:
        path = "%s/%s.icc" % (FOLDER, profile)
        srgb = transicc(["-s", "-i", path, "-o", "*sRGB"], COLORS)
        xyz = transicc(["-i", path, "-o", "*XYZ"], COLORS)
        for color, s, x in zip(COLORS, srgb, xyz):
            units = [c / 255 for c in s]
            lines.append("%s sRGB %d %d %d -> %d %d %d %.4f %.4f %.4f" % (
                (profile,) + color + tuple(round(c) for c in s) + tuple(units)))
            p3 = p3_from_xyz(x)
            lines.append("%s P3 %d %d %d -> %d %d %d %.4f %.4f %.4f" % (
                (profile,) + color + tuple(round(c * 255) for c in p3) + tuple(p3)))
    with open(OUT, "w") as f:
        f.write("\n".join(lines) + "\n")


if __name__ == "__main__":
    main()
