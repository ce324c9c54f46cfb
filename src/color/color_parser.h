// A colour typed or pasted as text: every text Hueglass writes and the
// common CSS forms, brought into sRGB as CSS Color 4's gamut mapping does
// and rounded to 8 bits. No Win32 call here.
#pragma once

#include "color/color_format.h"

// ok with the colour, or a one-line message that says what was not
// understood and where.
struct ParsedColor {
    bool ok = false;
    Color color = 0;
    CountedString message;
};

// #rgb, #rrggbb, rgb(), hsl(), hsv(), oklch(), oklab(), lab(), lch() with
// commas or spaces, numbers or percentages; "r, g, b" in decimal or 0x hex;
// 0-1 floats; the CSS names (a leading "~" as the nearest-name format writes
// it); and the texts of the current prefix, separator and suffix. Spaces
// round the text and a trailing ";" are ignored.
ParsedColor ParseColorText(const char* text, const ValueFormat& current);
