// The perceptual models of CSS Color 4 (OKLab, OKLCH, CIELAB D50 and its LCH),
// the 0-1 floats and the named colours: each colour's conversion, its text,
// and the way back with CSS Color 4's gamut mapping. Double precision from
// the matrices CSS Color 4 prints; no Win32 call here.
#pragma once

#include "color/color_format.h"

// Three coordinates of one model, in its own units: gamma-encoded sRGB 0 to
// 1, OKLab L 0 to 1, CIELAB L 0 to 100, polar hues in degrees.
struct Coords {
    double x;
    double y;
    double z;
};

// 8-bit sRGB to its gamma-encoded 0-1 coordinates and back (clamped, each
// channel rounded half away from zero).
Coords SrgbCoords(Color c);
Color ColorFromSrgb(Coords rgb);

Coords SrgbToOklab(Coords rgb);
Coords OklabToSrgb(Coords lab);
// CIELAB relative to D50, as CSS lab() has it: sRGB D65 adapted with Bradford.
Coords SrgbToLab(Coords rgb);
Coords LabToSrgb(Coords lab);
// a, b to chroma and hue in degrees [0, 360), and back.
Coords ToPolar(Coords lab);
Coords FromPolar(Coords lch);
// deltaEOK: the Euclidean distance of two OKLab colours.
double DistanceOk(Coords a, Coords b);

// A colour in sRGB coordinates, possibly outside 0-1, brought into the gamut
// as CSS Color 4 maps it (chroma reduced in OKLCH until clipping moves it by
// less than a just-noticeable difference) and rounded to 8 bits.
Color MapIntoGamut(Coords rgb);

// v rounded half away from zero to the given decimals, never "-0.00".
CountedString FixedText(double v, int decimals);

// The texts of one of formats 8 to 12 for an 8-bit colour: the three
// component texts as the header shows them, and the whole value.
struct ModelTexts {
    CountedString parts[3];
};
ModelTexts ModelComponentTexts(Color c, int format);
CountedString FormatModelValue(Color c, int format);

// The CSS named colours, in alphabetical order.
struct NamedColor {
    const char* name;
    unsigned char red;
    unsigned char green;
    unsigned char blue;
};
extern const NamedColor NAMED_COLORS[];
extern const int NAMED_COLOR_COUNT;
Color NamedColorValue(const NamedColor& named);
// The name of c when a named colour is exactly c (the first in alphabetical
// order where names share it), else "~" and the nearest by deltaEOK.
CountedString FormatColorName(Color c);
// The named colour of that name, any case; false when there is none.
bool FindNamedColor(const char* name, int length, Color& color);
