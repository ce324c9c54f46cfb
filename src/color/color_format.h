// How a colour, and the span measured by a drag, become text. Pure logic over
// the settings and the string table; no Win32 call here.
#pragma once

#include <cstdint>

#include "foundation/counted_string.h"

typedef std::uint32_t Colour;  // 0x00BBGGRR; bits 24-31 are ignored

enum ColorFormat {
    FORMAT_DECIMAL = 1,
    FORMAT_HEXADECIMAL = 2,
    FORMAT_HTML = 3,
    FORMAT_CUSTOM = 4,
};

int SnapToWebSafe(int v);
// Two upper-case hexadecimal digits into out (3 bytes with the NUL).
void HexByte(int v, char* out);
CountedString FormatComponent(int v);
CountedString FormatHtmlColor(Colour c);
CountedString FormatColorValue(Colour c);
void ClassifyFormat();
void ApplyFormat();

// Width and height of a measured span in screen pixels.
struct SpanSize {
    int width;
    int height;
};

// A span as Copy Values gives it: "12 x 4", horizontal first.
CountedString FormatSpanText(SpanSize span);

// The screen coordinates of a pixel.
struct PixelPosition {
    int x;
    int y;
};

// The most lines the info header can have.
constexpr int MAX_INFO_LINES = 5;
// The three lines of the colour (or of the span), then the optional ones.
constexpr int COLOUR_LINES = 3;
// With SHOW_POSITION, the line after the colour's: one text, no label.
constexpr int POSITION_LINE = COLOUR_LINES;

typedef CountedString InfoLineTexts[MAX_INFO_LINES];

// The label and value rules of the info header and the title, as functions of
// their inputs; the main window's RefreshInfoLabels and RefreshInfoValues call
// them with its own fields. A line with a value and no label is one text
// across the line. BuildInfoLabels returns how many lines the header has.
int BuildInfoLabels(bool showSpan, InfoLineTexts& labels, CountedString& labelSample);
void BuildInfoValues(Colour sampledColor, bool showSpan, SpanSize span, PixelPosition position, InfoLineTexts& values,
                     CountedString& valueSample);
