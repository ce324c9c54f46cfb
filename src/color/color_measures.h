// What a designer measures on a colour beyond its components: the mean of a
// square of pixels, the contrast ratio against a reference with its grade,
// and the CSS, HSL and HSV values. Pure logic; no Win32 call here.
#pragma once

#include <functional>
#include <vector>

#include "color/color_format.h"

// The sample sizes offered: squares of 1, 3, 5 and 7 pixels a side.
constexpr int SAMPLE_SIZES[] = {1, 3, 5, 7};
constexpr int MAX_SAMPLE_SIZE = 7;
bool IsSampleSize(int size);

// Pixels left, above, right and below the sampled pixel that a square of
// this size takes in.
int SampleRadius(int size);

// What a failed read gives, and a square with no pixel on the screen.
constexpr Color NO_COLOR = 0xFFFFFFFF;

// Each channel's mean over the size x size square centred on (x, y), rounded
// half up, of the pixels that lie inside one of the readable areas (the
// monitors: pixels off them, also in a gap between monitors of different
// sizes, are left out). pixelAt(x, y) reads one pixel. NO_COLOR when no
// pixel of the square is readable.
Color MeanOfSquare(int x, int y, int size, const std::vector<PixelRect>& readable,
                    const std::function<Color(int, int)>& pixelAt);

// WCAG 2.x relative luminance of an sRGB colour, 0 to 1.
double RelativeLuminance(Color c);
// The contrast ratio (L1 + 0.05) / (L2 + 0.05) of the lighter to the darker,
// in hundredths and truncated, so that 4.4999999 is 449 and never reaches a
// threshold it does not reach. Decided in integers from the linear light of
// each channel to about 30 decimal places (exact on the curve's linear part):
// certain is false when the truncation could hide on which side of a
// hundredth the ratio lies (then the lower hundredth is given).
// tools/contrast_search.cpp shows that no pair of colours comes that close.
struct ContrastDecision {
    int hundredths;
    bool certain;
};
ContrastDecision DecideContrast(Color a, Color b);
int ContrastHundredths(Color a, Color b);
// "AAA" from 700, "AA" from 450, "AA Large" from 300, otherwise "Fail".
const char* ContrastGrade(int hundredths);
// "4.54:1", as Copy Contrast puts it on the clipboard.
CountedString FormatContrastRatio(int hundredths);
// "4.54:1 AA", as the header and the title show it.
CountedString FormatContrast(int hundredths);

// The three whole numbers of a colour model: hue in degrees 0 to 359 (0 for
// greys), saturation and lightness or value in percent, each rounded half up
// from the exact CSS Color 4 conversion.
struct ModelComponents {
    int hue;
    int saturation;
    int third;  // lightness (HSL) or value (HSV)
};
ModelComponents ToHsl(Color c);
ModelComponents ToHsv(Color c);

// "rgb(255, 128, 0)", "hsl(30, 100%, 50%)" and "hsv(30, 100%, 100%)".
CountedString FormatCssRgb(Color c);
CountedString FormatHsl(Color c);
CountedString FormatHsv(Color c);
