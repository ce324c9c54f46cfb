#include "color/color_measures.h"

#include <algorithm>
#include <cmath>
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

int ContrastHundredths(Color a, Color b) {
    double la = RelativeLuminance(a);
    double lb = RelativeLuminance(b);
    double ratio = (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
    // The small allowance keeps an exact ratio such as 21 from landing a
    // rounding error below itself; no pair of 8-bit colours comes that close
    // to a hundredth from below.
    return static_cast<int>(std::floor(ratio * 100 + 1e-7));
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
