/*
 * Takes an 8-bit colour through gamma-encoded sRGB, linear light and XYZ to OKLab or D50 CIELAB,
 * writes the coordinates as text, and offers the inverse steps for coordinates that were read from
 * text. The steps form inverse pairs, so a constant changed on one side has to change on the
 * other, or a colour no longer comes back to itself. MapIntoGamut ends the way back: it measures
 * in OKLab how far clipping moves a colour and lowers the chroma until that move is small. Names
 * come from a constant table, where an exact match wins over the nearest colour. No state is kept
 * between calls.
 */
#include "color/color_models.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cctype>
#include <cstring>
#include <string>

namespace {

// Rows first: m[r][c] is the weight of input coordinate c in output coordinate r.
typedef double Matrix[3][3];

Coords Multiply(const Matrix& m, Coords v) {
    return Coords{m[0][0] * v.x + m[0][1] * v.y + m[0][2] * v.z, m[1][0] * v.x + m[1][1] * v.y + m[1][2] * v.z,
                  m[2][0] * v.x + m[2][1] * v.y + m[2][2] * v.z};
}

// The matrices as CSS Color 4 prints them in its sample code.
constexpr Matrix LINEAR_SRGB_TO_XYZ = {
    {506752.0 / 1228815, 87881.0 / 245763, 12673.0 / 70218},
    {87098.0 / 409605, 175762.0 / 245763, 12673.0 / 175545},
    {7918.0 / 409605, 87881.0 / 737289, 1001167.0 / 1053270},
};
// Inverse of the matrix above. For an XYZ outside sRGB a channel comes out below 0 or above 1, and
// it stays so until a caller clips or maps it.
constexpr Matrix XYZ_TO_LINEAR_SRGB = {
    {12831.0 / 3959, -329.0 / 214, -1974.0 / 3959},
    {-851781.0 / 878810, 1648619.0 / 878810, 36519.0 / 878810},
    {705.0 / 12673, -2585.0 / 12673, 705.0 / 667},
};
constexpr Matrix XYZ_TO_LMS = {
    {0.8190224379967030, 0.3619062600528904, -0.1288737815209879},
    {0.0329836539323885, 0.9292868615863434, 0.0361446663506424},
    {0.0481771893596242, 0.2642395317527308, 0.6335478284694309},
};
constexpr Matrix LMS_TO_XYZ = {
    {1.2268798758459243, -0.5578149944602171, 0.2813910456659647},
    {-0.0405757452148008, 1.1122868032803170, -0.0717110580655164},
    {-0.0763729366746601, -0.4214933324022432, 1.5869240198367816},
};
constexpr Matrix LMS_TO_OKLAB = {
    {0.2104542683093140, 0.7936177747023054, -0.0040720430116193},
    {1.9779985324311684, -2.4285922420485799, 0.4505937096174110},
    {0.0259040424655478, 0.7827717124575296, -0.8086757549230774},
};
constexpr Matrix OKLAB_TO_LMS = {
    {1.0, 0.3963377773761749, 0.2158037573099136},
    {1.0, -0.1055613458156586, -0.0638541728258133},
    {1.0, -0.0894841775298119, -1.2914855480194092},
};
// Bradford chromatic adaptation between D65 and D50.
constexpr Matrix D65_TO_D50 = {
    {1.0479297925449969, 0.022946870601609652, -0.05019226628920524},
    {0.02962780877005599, 0.9904344267538799, -0.017073799063418826},
    {-0.009243040646204504, 0.015055191490298152, 0.7518742814281371},
};
constexpr Matrix D50_TO_D65 = {
    {0.955473421488075, -0.02309845494876471, 0.06325924320057072},
    {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
    {0.012314014864481998, -0.020507649298898964, 1.330365926242124},
};
// The D50 white from its chromaticity, as CSS Color 4 has it.
constexpr double D50_WHITE[3] = {0.3457 / 0.3585, 1.0, (1.0 - 0.3457 - 0.3585) / 0.3585};
// The two constants multiply to 216 / 27 = 8, the CIELAB lightness at which the cube-root curve
// and its linear part meet. LabToSrgb uses that product as its threshold.
constexpr double LAB_EPSILON = 216.0 / 24389;
constexpr double LAB_KAPPA = 24389.0 / 27;
constexpr double PI = 3.14159265358979323846;

// sRGB's transfer function and its inverse, extended to negative values by
// symmetry as CSS Color 4 does for colours outside the gamut.
double ToLinear(double v) {
    // The magnitude picks the branch and copysign puts the sign back, because pow of a negative
    // base with exponent 2.4 would be NaN. For example 0.5 gives about 0.214 and -0.5 about
    // -0.214.
    const double a = std::fabs(v);
    if (a <= 0.04045) {
        return v / 12.92;
    }
    return std::copysign(std::pow((a + 0.055) / 1.055, 2.4), v);
}

// Inverse of ToLinear. The threshold is the same point seen from the linear side: 0.0031308 *
// 12.92 is about 0.04045.
double ToGamma(double v) {
    const double a = std::fabs(v);
    if (a > 0.0031308) {
        return std::copysign(1.055 * std::pow(a, 1 / 2.4) - 0.055, v);
    }
    return 12.92 * v;
}

Coords Apply(Coords v, double (*f)(double)) {
    return Coords{f(v.x), f(v.y), f(v.z)};
}

double Cube(double v) { return v * v * v; }

Coords SrgbToXyz(Coords rgb) {
    return Multiply(LINEAR_SRGB_TO_XYZ, Apply(rgb, ToLinear));
}

Coords XyzToSrgb(Coords xyz) {
    return Apply(Multiply(XYZ_TO_LINEAR_SRGB, xyz), ToGamma);
}

// Both branches give 24 / 116, about 0.207, at LAB_EPSILON, so the curve has no jump there. The
// linear part also takes zero and negative input.
double LabF(double v) {
    return v > LAB_EPSILON ? std::cbrt(v) : (LAB_KAPPA * v + 16) / 116;
}

// Compares the cube of f, not f itself, with LAB_EPSILON, so that it changes branch at the same
// point as LabF.
double LabFInverse(double f) {
    return Cube(f) > LAB_EPSILON ? Cube(f) : (116 * f - 16) / LAB_KAPPA;
}

// Clamping first keeps the result within 0 to 255 for coordinates outside the gamut. 0.5 becomes
// floor(127.5 + 0.5) = 128, and 1.0 becomes floor(255.5) = 255.
int Channel8(double v) {
    const double clamped = std::min(1.0, std::max(0.0, v));
    return static_cast<int>(std::floor(clamped * 255 + 0.5));
}

// The bounds are exact, without tolerance: a channel that rounding has pushed a hair above 1
// counts as outside. MapIntoGamut catches that case with its first distance test.
bool InGamut(Coords rgb) {
    return rgb.x >= 0 && rgb.x <= 1 && rgb.y >= 0 && rgb.y <= 1 && rgb.z >= 0 && rgb.z <= 1;
}

Coords Clip(Coords rgb) {
    auto clamp = [](double v) { return std::min(1.0, std::max(0.0, v)); };
    return Coords{clamp(rgb.x), clamp(rgb.y), clamp(rgb.z)};
}

Coords OklchToSrgb(Coords lch) {
    return OklabToSrgb(FromPolar(lch));
}

// n / 255 with three decimals, rounded half up in integers (no such n lies
// on a half).
CountedString Thousandths(int n) {
    // This is 1000 * n / 255 + 1/2 over a common denominator. For n = 128 it is 256255 / 510 =
    // 502, shown as "0.502"; for n = 255 it is 1000, shown as "1.000".
    const int t = (2000 * n + 255) / 510;
    char text[16];
    std::snprintf(text, sizeof text, "%d.%03d", t / 1000, t % 1000);
    return CountedString(text);
}

// A hue with its chroma's text: 0 where the chroma shows as zero, and 0
// for 360 once rounded.
CountedString HueText(double hue, const CountedString& chroma, int chromaDecimals) {
    // The hue of a grey is only the angle of rounding noise. The test is on the text, so a chroma
    // of 0.00004 shown as "0.0000" also gives hue 0.
    if (chroma.Compare(FixedText(0, chromaDecimals)) == 0) {
        return FixedText(0, 2);
    }
    CountedString text = FixedText(hue, 2);
    // The wrap is tested after rounding, since 359.996 is below 360 as a number but would be
    // written "360.00".
    return text.Compare(FixedText(360, 2)) == 0 ? FixedText(0, 2) : text;
}

CountedString Percent(double fraction) {
    return FixedText(fraction * 100, 2).Append("%");
}

// Expects one of the four function-style formats; FormatModelValue deals with names and floats
// itself, and whatever is left over is called "lch".
const char* ModelName(int format) {
    switch (format) {
    case FORMAT_OKLCH:
        return "oklch";
    case FORMAT_OKLAB:
        return "oklab";
    case FORMAT_LAB:
        return "lab";
    default:
        return "lch";
    }
}

}  // namespace

// The order matters, as FormatColorName returns the first entry that equals the colour. The names
// have to be in lower case, because FindNamedColor lowers only the text it is given.
const NamedColor NAMED_COLORS[] = {
#include "color/css_named_colors.inc"
};
const int NAMED_COLOR_COUNT = static_cast<int>(sizeof NAMED_COLORS / sizeof NAMED_COLORS[0]);

Color NamedColorValue(const NamedColor& named) {
    return MakeColor(named.red, named.green, named.blue);
}

Coords SrgbCoords(Color c) {
    return Coords{RedOf(c) / 255.0, GreenOf(c) / 255.0, BlueOf(c) / 255.0};
}

Color ColorFromSrgb(Coords rgb) {
    return MakeColor(Channel8(rgb.x), Channel8(rgb.y), Channel8(rgb.z));
}

Coords SrgbToOklab(Coords rgb) {
    Coords lms = Multiply(XYZ_TO_LMS, SrgbToXyz(rgb));
    // cbrt keeps the sign, so a colour outside the gamut, whose cone responses may be negative,
    // still gets finite coordinates; Cube undoes this in OklabToSrgb.
    lms = Apply(lms, [](double v) { return std::cbrt(v); });
    return Multiply(LMS_TO_OKLAB, lms);
}

Coords OklabToSrgb(Coords lab) {
    Coords lms = Apply(Multiply(OKLAB_TO_LMS, lab), Cube);
    return XyzToSrgb(Multiply(LMS_TO_XYZ, lms));
}

Coords SrgbToLab(Coords rgb) {
    // The adaptation to D50 has to come before the division by the D50 white; without it white
    // would not land at a and b near 0.
    const Coords xyz = Multiply(D65_TO_D50, SrgbToXyz(rgb));
    const double fx = LabF(xyz.x / D50_WHITE[0]);
    const double fy = LabF(xyz.y / D50_WHITE[1]);
    const double fz = LabF(xyz.z / D50_WHITE[2]);
    return Coords{116 * fy - 16, 500 * (fx - fy), 200 * (fy - fz)};
}

Coords LabToSrgb(Coords lab) {
    const double fy = (lab.x + 16) / 116;
    const double fx = lab.y / 500 + fy;
    const double fz = fy - lab.z / 200;
    // Y follows from the lightness alone, with the branch taken at L = 8. For L = 50, fy is 66 /
    // 116 and y about 0.184.
    const double y = lab.x > LAB_KAPPA * LAB_EPSILON ? Cube(fy) : lab.x / LAB_KAPPA;
    const Coords xyz = {LabFInverse(fx) * D50_WHITE[0], y * D50_WHITE[1], LabFInverse(fz) * D50_WHITE[2]};
    return XyzToSrgb(Multiply(D50_TO_D65, xyz));
}

Coords ToPolar(Coords lab) {
    // atan2 gives -180 to 180 degrees, so a negative angle gets a full turn added: -30 becomes
    // 330.
    double hue = std::atan2(lab.z, lab.y) * 180 / PI;
    if (hue < 0) {
        hue += 360;
    }
    return Coords{lab.x, std::hypot(lab.y, lab.z), hue};
}

Coords FromPolar(Coords lch) {
    const double h = lch.z * PI / 180;
    return Coords{lch.x, lch.y * std::cos(h), lch.y * std::sin(h)};
}

double DistanceOk(Coords a, Coords b) {
    return std::sqrt((a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z));
}

// Halves the chroma interval in OKLCH while lightness and hue stay as they were, and returns the
// clipped form of a candidate that clipping hardly moves. Colours that need no search leave early.
Color MapIntoGamut(Coords rgb) {
    // CSS Color 4, 13.2.2 "CSS Gamut Mapping to an RGB Destination".
    const double JND = 0.02;
    // Serves twice: as the width of the chroma interval at which the search ends, and as how close
    // below JND a distance counts as a hit.
    const double EPSILON = 0.0001;
    const Coords origin = ToPolar(SrgbToOklab(rgb));
    // At or beyond the lightness of white or black no chroma can be kept, so the answer is that
    // white or black.
    if (origin.x >= 1) {
        return 0xFFFFFF;
    }
    if (origin.x <= 0) {
        return 0;
    }
    if (InGamut(rgb)) {
        return ColorFromSrgb(rgb);
    }
    Coords current = origin;
    Coords clipped = Clip(rgb);
    // Clipping alone is good enough for a colour just outside, and also takes in values that are
    // outside by rounding error only.
    if (DistanceOk(SrgbToOklab(clipped), FromPolar(current)) < JND) {
        return ColorFromSrgb(clipped);
    }
    // The result lies between min, the highest chroma accepted so far, and max, the starting
    // chroma or one whose clipping moved too far. From a chroma of 0.4 the first candidate is 0.2,
    // and at most 12 halvings bring the interval under EPSILON.
    double min = 0;
    double max = origin.y;
    bool minInGamut = true;
    while (max - min > EPSILON) {
        const double chroma = (min + max) / 2;
        current.y = chroma;
        const Coords candidate = OklchToSrgb(current);
        // While min itself is in gamut, a candidate in gamut just raises it. Once min comes from a
        // clipped candidate, this test is skipped and the distance alone decides.
        if (minInGamut && InGamut(candidate)) {
            min = chroma;
            continue;
        }
        clipped = Clip(candidate);
        const double e = DistanceOk(SrgbToOklab(clipped), FromPolar(current));
        if (e < JND) {
            if (JND - e < EPSILON) {
                break;
            }
            minInGamut = false;
            min = chroma;
        } else {
            max = chroma;
        }
    }
    return ColorFromSrgb(clipped);
}

CountedString FixedText(double v, int decimals) {
    const double scaled = std::round(std::fabs(v) * std::pow(10.0, decimals));
    char digits[48];
    std::snprintf(digits, sizeof digits, "%.0f", scaled);
    // Left-pad so that there is one digit before the point at least.
    std::string text(digits);
    // 0.05 with two decimals is scaled to "5", padded to "005" and becomes "0.05" when the point
    // goes in.
    if (static_cast<int>(text.size()) <= decimals) {
        text.insert(0, static_cast<std::size_t>(decimals + 1) - text.size(), '0');
    }
    if (decimals > 0) {
        text.insert(text.size() - static_cast<std::size_t>(decimals), 1, '.');
    }
    // The sign depends on the rounded digits: -0.004 with two decimals scales to 0 and gives
    // "0.00".
    if (v < 0 && scaled != 0) {
        text.insert(0, 1, '-');
    }
    return CountedString(text.c_str());
}

ModelTexts ModelComponentTexts(Color c, int format) {
    ModelTexts t;
    const Coords rgb = SrgbCoords(c);
    switch (format) {
    case FORMAT_OKLCH: {
        const Coords lch = ToPolar(SrgbToOklab(rgb));
        t.parts[0] = Percent(lch.x);
        t.parts[1] = FixedText(lch.y, 4);
        // HueText reads the chroma's text, so parts[1] has to be filled first and with the same
        // number of decimals.
        t.parts[2] = HueText(lch.z, t.parts[1], 4);
        break;
    }
    case FORMAT_OKLAB: {
        const Coords lab = SrgbToOklab(rgb);
        t.parts[0] = Percent(lab.x);
        t.parts[1] = FixedText(lab.y, 4);
        t.parts[2] = FixedText(lab.z, 4);
        break;
    }
    case FORMAT_LAB: {
        const Coords lab = SrgbToLab(rgb);
        t.parts[0] = FixedText(lab.x, 2);
        t.parts[1] = FixedText(lab.y, 2);
        t.parts[2] = FixedText(lab.z, 2);
        break;
    }
    case FORMAT_LCH: {
        const Coords lch = ToPolar(SrgbToLab(rgb));
        t.parts[0] = FixedText(lch.x, 2);
        t.parts[1] = FixedText(lch.y, 2);
        t.parts[2] = HueText(lch.z, t.parts[1], 2);
        break;
    }
    // The floats are taken from the 8-bit channels in integers, without going through rgb.
    default:
        t.parts[0] = Thousandths(RedOf(c));
        t.parts[1] = Thousandths(GreenOf(c));
        t.parts[2] = Thousandths(BlueOf(c));
        break;
    }
    return t;
}

CountedString FormatModelValue(Color c, int format) {
    if (format == FORMAT_NAME) {
        return FormatColorName(c);
    }
    const ModelTexts t = ModelComponentTexts(c, format);
    if (format == FORMAT_FLOATS) {
        return CountedString(t.parts[0]).Append(", ").Append(t.parts[1]).Append(", ").Append(t.parts[2]);
    }
    // CSS function syntax with spaces between the values; pure red in OKLCH is "oklch(62.80%
    // 0.2577 29.23)".
    CountedString text(ModelName(format));
    text.Append("(").Append(t.parts[0]).Append(" ").Append(t.parts[1]).Append(" ").Append(t.parts[2]);
    return text.Append(")");
}

CountedString FormatColorName(Color c) {
    // The table's values have no top byte, so one left in c would defeat the exact comparison
    // below.
    c &= 0xFFFFFF;
    const Coords target = SrgbToOklab(SrgbCoords(c));
    int nearest = 0;
    // Negative means that nothing has been measured yet, so the first entry compared is taken
    // whatever its distance.
    double best = -1;
    for (int i = 0; i < NAMED_COLOR_COUNT; ++i) {
        if (NamedColorValue(NAMED_COLORS[i]) == c) {
            return CountedString(NAMED_COLORS[i].name);
        }
        // A later name of the same colour is never taken, also where the
        // x87 unit computes the same distance to different precision; and
        // only a strictly nearer colour replaces the nearest.
        if (best >= 0 && NamedColorValue(NAMED_COLORS[i]) == NamedColorValue(NAMED_COLORS[nearest])) {
            continue;
        }
        const double d = DistanceOk(target, SrgbToOklab(SrgbCoords(NamedColorValue(NAMED_COLORS[i]))));
        if (best < 0 || d < best) {
            best = d;
            nearest = i;
        }
    }
    return CountedString("~").Append(NAMED_COLORS[nearest].name);
}

// Compares exactly length characters, so name needs no terminator. color is left untouched when
// nothing matches.
bool FindNamedColor(const char* name, int length, Color& color) {
    for (int i = 0; i < NAMED_COLOR_COUNT; ++i) {
        const char* candidate = NAMED_COLORS[i].name;
        if (static_cast<int>(std::strlen(candidate)) != length) {
            continue;
        }
        int k = 0;
        while (k < length && std::tolower(static_cast<unsigned char>(name[k])) == candidate[k]) {
            ++k;
        }
        if (k == length) {
            color = NamedColorValue(NAMED_COLORS[i]);
            return true;
        }
    }
    return false;
}
