// How a colour, and the span measured by a drag, become text. Pure logic over
// the options it is given and the string table; no Win32 call here.
#pragma once

#include <cstdint>

#include "foundation/counted_string.h"
#include "foundation/pixel_geometry.h"

typedef std::uint32_t Color;  // 0x00BBGGRR; bits 24-31 are ignored

inline int RedOf(Color c) { return static_cast<int>(c & 0xFF); }
inline int GreenOf(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
inline int BlueOf(Color c) { return static_cast<int>((c >> 16) & 0xFF); }
inline Color MakeColor(int red, int green, int blue) {
    return static_cast<Color>(red) | (static_cast<Color>(green) << 8) | (static_cast<Color>(blue) << 16);
}

enum ColorFormat {
    FORMAT_DECIMAL = 1,
    FORMAT_HEXADECIMAL = 2,
    FORMAT_HTML = 3,
    FORMAT_CUSTOM = 4,
    // Named formats with texts of their own, beyond the prefix, separator,
    // suffix and HEX: CSS rgb(), HSL and HSV.
    FORMAT_CSS = 5,
    FORMAT_HSL = 6,
    FORMAT_HSV = 7,
    // CSS Color 4's perceptual models, 0-1 floats and the colour names
    // (color_models.h).
    FORMAT_OKLCH = 8,
    FORMAT_OKLAB = 9,
    FORMAT_LAB = 10,
    FORMAT_LCH = 11,
    FORMAT_FLOATS = 12,
    FORMAT_NAME = 13,
};
constexpr int FORMAT_COUNT = 13;

// No reference colour has been set.
constexpr int NO_REFERENCE = -1;

// How a value is written: the format and the texts and digits round its
// three components. webSafe snaps the value to the web-safe palette first.
struct ValueFormat {
    int kind = FORMAT_DECIMAL;
    int hex = 0;
    CountedString prefix;
    CountedString separator;
    CountedString suffix;
    int webSafe = 0;
};

// What the info texts are made with beyond the value's format.
struct InfoOptions {
    ValueFormat format;
    // The header is hidden: the texts go into the window title.
    bool inTitle = false;
    int showPosition = 0;
    // The view's factor, shown at the end of the position line.
    int magnification = 0;
    int showContrast = 0;
    // The header shows the text Copy Values copies, with a swatch.
    int showCopyText = 0;
    // 0x00BBGGRR, or NO_REFERENCE.
    int reference = NO_REFERENCE;
    // The colour-vision deficiency the view simulates, as its line and the
    // title name it ("Deuteranopia 60 %"); empty for normal vision.
    CountedString simulation;
    // The space the values are converted to (ColorSpace); the header gets
    // a line naming it and the source.
    int colorSpace = 0;
};

// CSS, HSL, HSV or one of formats 8 to 13: a format that the prefix,
// separator, suffix and HEX take no part in.
bool IsModelFormat(int format);

int SnapToWebSafe(int v);
// Two upper-case hexadecimal digits into out (3 bytes with the NUL).
void HexByte(int v, char* out);
CountedString FormatComponent(int v, const ValueFormat& format);
CountedString FormatHtmlColor(Color c, const ValueFormat& format);
CountedString FormatColorValue(Color c, const ValueFormat& format);
// The value as the header, the title and every format show it: snapped to
// the web-safe palette while webSafe is on.
Color ShownColor(Color c, int webSafe);
// The contrast ratio of the shown value against the reference, in
// hundredths; needs a reference.
int ReferenceContrast(Color sampledColor, const InfoOptions& options);
// The contrast line of the value against the reference: "4.54:1 AA", or the
// hint that sets a reference while there is none.
CountedString BuildContrastText(Color sampledColor, const InfoOptions& options);
// The kind that the prefix, separator, suffix and HEX make: 1 to 4.
void ClassifyFormat(ValueFormat& format);
// The texts and HEX of kinds 1 to 3; the others keep them.
void ApplyFormat(ValueFormat& format);

// Width and height of a measured span in screen pixels.
struct SpanSize {
    int width;
    int height;
};

// A span as Copy Values gives it: "12 x 4", horizontal first.
CountedString FormatSpanText(SpanSize span);

// The most lines the info header can have.
constexpr int MAX_INFO_LINES = 6;
// The three lines of the colour (or of the span), then the optional ones.
constexpr int COLOR_LINES = 3;
// With SHOW_POSITION, the line after three of the colour: one text, no label.
constexpr int POSITION_LINE = COLOR_LINES;

typedef CountedString InfoLineTexts[MAX_INFO_LINES];

// The lines of the colour (or of the span): three, one for HTML in the
// header; the position line follows them.
int ColorLineCount(const InfoOptions& options);
// The info lines the options ask for: the colour's, then the optional ones
// (the position, then the simulation, which the title names at its end).
int InfoLineCount(const InfoOptions& options);

// The label and value rules of the info header and the title, as functions of
// their inputs. A line with a value and no label is one text across the
// line. BuildInfoLabels returns how many lines the header has.
int BuildInfoLabels(bool showSpan, const InfoOptions& options, InfoLineTexts& labels, CountedString& labelSample);
void BuildInfoValues(Color sampledColor, bool showSpan, SpanSize span, PixelPoint position, const InfoOptions& options,
                     InfoLineTexts& values, CountedString& valueSample);
