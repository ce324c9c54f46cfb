#include "color/color_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace {

int Red(Color c) { return static_cast<int>(c & 0xFF); }
int Green(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

// n / d rounded half up, for n >= 0 and d > 0.
int RoundHalfUp(long long n, long long d) {
    return static_cast<int>((2 * n + d) / (2 * d));
}

double Linear(int component) {
    double c = component / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The hue of the exact conversion, in whole degrees; 0 for a grey.
int HueOf(Color c) {
    int r = Red(c), g = Green(c), b = Blue(c);
    int max = std::max({r, g, b});
    int d = max - std::min({r, g, b});
    if (d == 0) {
        return 0;
    }
    // 60 times a sixth of the circle plus the signed offset within it.
    long long sixths;
    if (max == r) {
        sixths = g - b + (g < b ? 6LL * d : 0);
    } else if (max == g) {
        sixths = b - r + 2LL * d;
    } else {
        sixths = r - g + 4LL * d;
    }
    int hue = RoundHalfUp(60 * sixths, d);
    return hue == 360 ? 0 : hue;
}

// An unsigned 128-bit integer, enough for a luminance in the table's units
// times WCAG's weights times a ratio's hundredths; 32-bit compilers have no
// built-in one.
struct Wide {
    std::uint64_t high;
    std::uint64_t low;
};

Wide Add(Wide a, Wide b) {
    Wide sum = {a.high + b.high, a.low + b.low};
    sum.high += sum.low < a.low ? 1 : 0;
    return sum;
}

// a * m for m below 2^32.
Wide Times(Wide a, std::uint32_t m) {
    const std::uint64_t mask = 0xFFFFFFFFULL;
    std::uint64_t parts[4] = {a.low & mask, a.low >> 32, a.high & mask, a.high >> 32};
    std::uint64_t carry = 0;
    for (std::uint64_t& part : parts) {
        const std::uint64_t product = part * m + carry;
        part = product & mask;
        carry = product >> 32;
    }
    return Wide{parts[2] | (parts[3] << 32), parts[0] | (parts[1] << 32)};
}

bool Below(Wide a, Wide b) {
    return a.high != b.high ? a.high < b.high : a.low < b.low;
}

double ToDouble(Wide a) {
    return std::ldexp(static_cast<double>(a.high), 64) + static_cast<double>(a.low);
}

// floor(linear light * 16473 * 10^26) of each channel value (a unit of
// about 6e-31), and whether it is exact: the linear part of the curve, 0 to
// 10, and 255; made by scripts/gen_linear_table.py from the definition.
struct LinearEntry {
    std::uint64_t high;
    std::uint64_t low;
    bool exact;
};
constexpr LinearEntry LINEAR_LIGHT[256] = {
#include "color/linear_light_table.inc"
};

// (luminance + 0.05) * 10^4 in the table's units, truncated, and the most its
// truncation can take away (each inexact channel loses less than one unit of
// its table entry times its weight).
struct ExactLuminance {
    Wide value;
    std::uint32_t slack;
};

// 0.05 * 10^4 in the table's units: 500 * 16473 * 10^26.
constexpr Wide FLARE = {0x289BECAF8780ULL, 0x494E76B8D0000000ULL};

ExactLuminance LuminancePlusFlare(Color c) {
    // WCAG's weights times 10^4.
    const std::uint32_t weights[3] = {2126, 7152, 722};
    const int channels[3] = {Red(c), Green(c), Blue(c)};
    ExactLuminance l = {FLARE, 0};
    for (int i = 0; i < 3; ++i) {
        const LinearEntry& e = LINEAR_LIGHT[channels[i]];
        l.value = Add(l.value, Times(Wide{e.high, e.low}, weights[i]));
        if (!e.exact) {
            l.slack += weights[i];
        }
    }
    return l;
}

CountedString ThreeNumbers(const char* name, int a, int b, int c, const char* unit) {
    char text[40];
    std::snprintf(text, sizeof text, "%s(%d, %d%s, %d%s)", name, a, b, unit, c, unit);
    return CountedString(text);
}

}  // namespace

bool IsSampleSize(int size) {
    return std::find(std::begin(SAMPLE_SIZES), std::end(SAMPLE_SIZES), size) != std::end(SAMPLE_SIZES);
}

int SampleRadius(int size) {
    return size > 1 ? (size - 1) / 2 : 0;
}

Color MeanOfSquare(int x, int y, int size, const std::vector<PixelRect>& readable,
                    const std::function<Color(int, int)>& pixelAt) {
    const int radius = SampleRadius(size);
    long long sums[3] = {0, 0, 0};
    long long count = 0;
    for (int py = y - radius; py <= y + radius; ++py) {
        for (int px = x - radius; px <= x + radius; ++px) {
            bool inside = std::any_of(readable.begin(), readable.end(), [&](const PixelRect& a) {
                return a.left <= px && px < a.right && a.top <= py && py < a.bottom;
            });
            if (!inside) {
                continue;
            }
            Color c = pixelAt(px, py);
            sums[0] += Red(c);
            sums[1] += Green(c);
            sums[2] += Blue(c);
            ++count;
        }
    }
    if (count == 0) {
        return NO_COLOR;
    }
    return static_cast<Color>(RoundHalfUp(sums[0], count)) | (static_cast<Color>(RoundHalfUp(sums[1], count)) << 8) |
           (static_cast<Color>(RoundHalfUp(sums[2], count)) << 16);
}

double RelativeLuminance(Color c) {
    return 0.2126 * Linear(Red(c)) + 0.7152 * Linear(Green(c)) + 0.0722 * Linear(Blue(c));
}

ContrastDecision DecideContrast(Color a, Color b) {
    a &= 0xFFFFFF;
    b &= 0xFFFFFF;
    ExactLuminance la = LuminancePlusFlare(a);
    ExactLuminance lb = LuminancePlusFlare(b);
    if (Below(la.value, lb.value)) {
        std::swap(la, lb);
    }
    ContrastDecision d = {100, true};
    if (a == b) {
        return d;
    }
    // floor(100 * lighter / darker) of the truncated values: from the
    // floating-point quotient, then corrected in integers.
    const Wide lighter = Times(la.value, 100);
    int q = static_cast<int>(ToDouble(lighter) / ToDouble(lb.value));
    while (q > 0 && Below(lighter, Times(lb.value, static_cast<std::uint32_t>(q)))) {
        --q;
    }
    while (!Below(lighter, Times(lb.value, static_cast<std::uint32_t>(q + 1)))) {
        ++q;
    }
    // The true luminances lie in [value, value + slack). The ratio is q
    // hundredths for certain when the least lighter over the most darker
    // still reaches q and the most lighter over the least darker stays
    // below q + 1.
    const Wide darkerMost = Add(lb.value, Wide{0, lb.slack});
    const Wide lighterMost = Times(Add(la.value, Wide{0, la.slack}), 100);
    const bool reachesQ = !Below(lighter, Times(darkerMost, static_cast<std::uint32_t>(q)));
    const bool belowNext = la.slack == 0 ? true : !Below(Times(lb.value, static_cast<std::uint32_t>(q + 1)), lighterMost);
    d.hundredths = q;
    d.certain = reachesQ && belowNext;
    if (!reachesQ) {
        // Never promoted: the lower of the two it could be.
        d.hundredths = q - 1;
    }
    return d;
}

int ContrastHundredths(Color a, Color b) {
    return DecideContrast(a, b).hundredths;
}

const char* ContrastGrade(int hundredths) {
    if (hundredths >= 700) return "AAA";
    if (hundredths >= 450) return "AA";
    if (hundredths >= 300) return "AA Large";
    return "Fail";
}

CountedString FormatContrastRatio(int hundredths) {
    char text[24];
    std::snprintf(text, sizeof text, "%d.%02d:1", hundredths / 100, hundredths % 100);
    return CountedString(text);
}

CountedString FormatContrast(int hundredths) {
    return FormatContrastRatio(hundredths).Append(" ").Append(ContrastGrade(hundredths));
}

ModelComponents ToHsl(Color c) {
    int max = std::max({Red(c), Green(c), Blue(c)});
    int min = std::min({Red(c), Green(c), Blue(c)});
    // Lightness (max + min) / 510; saturation (max - min) over the nearer of
    // black and white, min(max + min, 510 - max - min), in the same units.
    int sum = max + min;
    int nearer = std::min(sum, 510 - sum);
    ModelComponents m;
    m.hue = HueOf(c);
    m.saturation = nearer == 0 ? 0 : RoundHalfUp(100LL * (max - min), nearer);
    m.third = RoundHalfUp(100LL * sum, 510);
    return m;
}

ModelComponents ToHsv(Color c) {
    int max = std::max({Red(c), Green(c), Blue(c)});
    int min = std::min({Red(c), Green(c), Blue(c)});
    ModelComponents m;
    m.hue = HueOf(c);
    m.saturation = max == 0 ? 0 : RoundHalfUp(100LL * (max - min), max);
    m.third = RoundHalfUp(100LL * max, 255);
    return m;
}

CountedString FormatCssRgb(Color c) {
    return ThreeNumbers("rgb", Red(c), Green(c), Blue(c), "");
}

CountedString FormatHsl(Color c) {
    ModelComponents m = ToHsl(c);
    return ThreeNumbers("hsl", m.hue, m.saturation, m.third, "%");
}

CountedString FormatHsv(Color c) {
    ModelComponents m = ToHsv(c);
    return ThreeNumbers("hsv", m.hue, m.saturation, m.third, "%");
}
