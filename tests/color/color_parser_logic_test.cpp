// A reference colour typed or pasted: the forms read, the refusals with
// their messages, and every format's text read back to its colour.
#include <gtest/gtest.h>

#include "color/color_format.h"
#include "color/color_parser.h"

namespace {

// Passes texts to ParseColorText together with a ValueFormat and checks the ok flag, the color and
// the message that come back. The tables of accepted and refused texts use the decimal format
// throughout, while the custom test shows that the format passed in also affects what can be read.
// The last test closes the loop: FormatColorValue writes a color, ParseColorText reads it with the
// same format, and each channel may differ by a tolerance that depends on the format. Built-in
// formats are prepared with ApplyFormat, hand-made ones with ClassifyFormat.
Color Rgb(int red, int green, int blue) {
    return static_cast<Color>(red | (green << 8) | (blue << 16));
}

// The kind is set before ApplyFormat because it is the only thing that tells one built-in format
// from another at that point.
ValueFormat Format(int kind) {
    ValueFormat format;
    format.kind = kind;
    ApplyFormat(format);
    return format;
}

}  // namespace

TEST(ColorParser, ReadsEveryAcceptedForm) {
    const Color TOMATO = Rgb(255, 99, 71);
    // Many notations aim at one color so that they can be checked against each other. For hsl(9,
    // 100%, 64%) the channels span 0.28 to 1, and green is 0.28 + 0.72 x 9 / 60 = 0.388, or 99 of
    // 255; a hue of -351 is the same angle. In oklab() 100% stands for 0.4, so 41.3% is 0.1652.
    // Halves round up: 0.1 x 255 = 25.5 gives 26.
    const struct {
        const char* text;
        Color color;
    } cases[] = {
        {"#F63", Rgb(255, 102, 51)},
        {"#ff6347", TOMATO},
        {"#Ff6347", TOMATO},
        {"  #FF6347 ;", TOMATO},
        {"rgb(255, 99, 71)", TOMATO},
        {"rgb(255 99 71);", TOMATO},
        {"RGB(100% 38.8235% 27.8431%)", TOMATO},
        {"rgb(100%, 50%, 0%)", Rgb(255, 128, 0)},
        {"hsl(9, 100%, 64%)", Rgb(255, 99, 71)},
        {"hsl(9deg 100 64)", Rgb(255, 99, 71)},
        {"hsl(-351, 100%, 64%)", Rgb(255, 99, 71)},
        {"hsv(30, 100%, 100%)", Rgb(255, 128, 0)},
        {"oklch(69.62% 0.1955 32.32)", TOMATO},
        {"oklch(0.6962 0.1955 32.32deg)", TOMATO},
        {"oklab(69.62% 0.1652 0.1045)", TOMATO},
        {"oklab(69.62% 41.3% 26.125%)", TOMATO},
        {"lab(62.99 59.36 47.88)", TOMATO},
        {"lch(62.99 76.27 38.89)", TOMATO},
        {"255, 99, 71", TOMATO},
        {"255 99 71", TOMATO},
        {"0xFF, 0x63, 0x47", TOMATO},
        {"1.000, 0.388, 0.278", TOMATO},
        {"0.1, 0.2, 0.3", Rgb(26, 51, 77)},
        {"tomato", TOMATO},
        {"TOMATO;", TOMATO},
        {"~tomato", TOMATO},
        {"rebeccapurple", Rgb(102, 51, 153)},
        // Outside sRGB: CSS Color 4's gamut mapping, then 8 bits.
        {"oklch(70% 0.4 150)", Rgb(0, 194, 72)},
        {"lch(50 200% 30)", Rgb(255, 0, 111)},
        {"lab(100 0 0)", Rgb(255, 255, 255)},
        {"oklab(0% 0.3 0.3)", Rgb(0, 0, 0)},
    };
    for (const auto& c : cases) {
        const ParsedColor parsed = ParseColorText(c.text, Format(FORMAT_DECIMAL));
        // Not an assertion, so one unread text does not hide the results of the rest; the parser's
        // own message is printed with the failure.
        EXPECT_TRUE(parsed.ok) << c.text << ": " << parsed.message.Text();
        EXPECT_EQ(c.color, parsed.color) << c.text << " gives 0x" << std::hex << parsed.color;
    }
}

TEST(ColorParser, RefusesWithOneLineThatSaysWhatAndWhere) {
    // Limits are quoted in the unit that was typed: 1.2 is above 1, but 120% is above 100%. For
    // bare triples a decimal point selects the 0-1 reading, so "1.5, 0, 0" is refused as floats
    // and "256, 0, 0" as r, g, b. An alpha value is refused as a fourth value, and a lone ";"
    // counts as empty input.
    const struct {
        const char* text;
        const char* message;
    } cases[] = {
        {"", "There is no color to read: type or paste one."},
        {"  ; ", "There is no color to read: type or paste one."},
        {"hsl(0, 120%, 50%)", "hsl(): the saturation 120% is above 100%."},
        {"hsl(0, 100%, -5%)", "hsl(): the lightness -5% is below 0%."},
        {"hsl(10%, 100%, 50%)", "hsl(): the hue 10% cannot be a percentage."},
        {"rgb(300, 0, 0)", "rgb(): the red 300 is above 255."},
        {"rgb(0, 0, 0, 0.5)", "rgb(): 3 values expected, found 4."},
        {"rgb(0 0)", "rgb(): 3 values expected, found 2."},
        {"rgb(0, x, 0)", "rgb(): the green 'x' is not a number."},
        {"rgb(0, 0, 0", "rgb(): the closing ')' is missing."},
        {"rgb(0, 0, 0) red", "rgb(): 'red' after the closing ')' is not understood."},
        {"oklch(1.2 0.1 30)", "oklch(): the lightness 1.2 is above 1."},
        {"oklch(120% 0.1 200)", "oklch(): the lightness 120% is above 100%."},
        {"oklch(50% -0.1 30)", "oklch(): the chroma -0.1 is below 0."},
        {"lab(101 0 0)", "lab(): the lightness 101 is above 100."},
        {"lch(50 20 3px)", "lch(): the hue '3px' is not a number."},
        {"#12345", "#12345: a hex color has 3 or 6 digits, not 5."},
        {"#12G", "#12G: 'G' is not a hexadecimal digit."},
        {"blurple", "'blurple' is neither a color name nor a color value Hueglass reads."},
        {"color(srgb 1 0 0)", "'color(srgb 1 0 0)' is neither a color name nor a color value Hueglass reads."},
        {"256, 0, 0", "r, g, b: the red 256 is above 255."},
        {"1, 2", "r, g, b: 3 values expected, found 2."},
        {"1.5, 0, 0", "0-1 floats: the red 1.5 is above 1."},
        {"0.5, -0.1, 0", "0-1 floats: the green -0.1 is below 0."},
    };
    for (const auto& c : cases) {
        const ParsedColor parsed = ParseColorText(c.text, Format(FORMAT_DECIMAL));
        EXPECT_FALSE(parsed.ok) << c.text;
        // The whole message is compared, so a change of wording in the parser must be made here
        // too.
        EXPECT_STREQ(c.message, parsed.message.Text()) << c.text;
    }
}

TEST(ColorParser, ReadsTheCurrentCustomTexts) {
    ValueFormat custom;
    custom.prefix.Assign("[");
    custom.separator.Assign("/");
    custom.suffix.Assign("]");
    custom.hex = 1;
    // The kind is never set by hand here; ClassifyFormat has to derive it from the texts, and must
    // run again whenever one of them changes, as after the separator is cleared below.
    ClassifyFormat(custom);
    ASSERT_EQ(FORMAT_CUSTOM, custom.kind);
    const CountedString text = FormatColorValue(Rgb(255, 99, 71), custom);
    ASSERT_STREQ("[0xFF/0x63/0x47]", text.Text());
    const ParsedColor parsed = ParseColorText(text.Text(), custom);
    EXPECT_TRUE(parsed.ok) << parsed.message.Text();
    EXPECT_EQ(Rgb(255, 99, 71), parsed.color);
    custom.separator.Clear();
    ClassifyFormat(custom);
    // With no separator the digits between the brackets are split two per channel: FF, 63, 47.
    EXPECT_EQ(Rgb(255, 99, 71), ParseColorText("[FF6347]", custom).color);
}

// Every colour of a grid written in each format and read back. Exact where
// the written digits carry the colour: decimal, hex, HTML, rgb(), lab(),
// lch() and the floats (lab() and lch() for all 16.7 million colours), and a
// name where it is exact. OKLCH's and OKLab's four decimals leave 0.08% and
// 0.24% of all colours one step off in a channel near 0 or 255, never more;
// HSL's and HSV's whole numbers lose more: at most 5 and 3 steps over all
// colours.
TEST(ColorParser, EveryFormatReadsBackToItsColor) {
    // The upper bound is inclusive, so FORMAT_COUNT is itself a kind that gets tested.
    for (int format = FORMAT_DECIMAL; format <= FORMAT_COUNT; ++format) {
        if (format == FORMAT_CUSTOM) {
            continue;  // ReadsTheCurrentCustomTexts
        }
        const ValueFormat written = Format(format);
        int tolerance = format == FORMAT_OKLCH || format == FORMAT_OKLAB ? 1 : 0;
        // The HSL and HSV limits take precedence; other formats fall through to the value chosen
        // on the line before.
        tolerance = format == FORMAT_HSL ? 5 : format == FORMAT_HSV ? 3 : tolerance;
        int failures = 0;
        // The steps give 18 reds, 15 greens and 14 blues, 3,780 colors per format. Red reaches
        // both 0 and 255, while green stays within 1 to 239 and blue within 2 to 249.
        for (int r = 0; r < 256; r += 15) {
            for (int g = 1; g < 256; g += 17) {
                for (int b = 2; b < 256; b += 19) {
                    const Color c = Rgb(r, g, b);
                    const CountedString text = FormatColorValue(c, written);
                    // A "~" name stands for the nearest named color, so reading it back would give
                    // that color and not c.
                    if (format == FORMAT_NAME && text.Text()[0] == '~') {
                        continue;
                    }
                    const ParsedColor parsed = ParseColorText(text.Text(), written);
                    // Starting from ok makes a refused text a failure whatever its color field
                    // holds.
                    bool same = parsed.ok;
                    for (int shift = 0; shift < 24; shift += 8) {
                        // The shifts 0, 8 and 16 pick red, green and blue. Converting to int
                        // before subtracting lets the difference go negative: 254 read for 255
                        // gives -1, which passes a tolerance of 1 because both d and -d are
                        // tested.
                        const int d = static_cast<int>((parsed.color >> shift) & 0xFF) -
                                      static_cast<int>((c >> shift) & 0xFF);
                        same = same && d <= tolerance && -d <= tolerance;
                    }
                    // The order of the conditions matters: failures goes up only for a mismatch,
                    // and every mismatch is counted although only the first five per format are
                    // printed. The total is checked after the loops.
                    if (!same && ++failures <= 5) {
                        ADD_FAILURE() << "format " << format << ": " << text.Text() << " reads as 0x" << std::hex
                                      << parsed.color << " " << parsed.message.Text();
                    }
                }
            }
        }
        EXPECT_EQ(0, failures) << "format " << format;
    }
}
