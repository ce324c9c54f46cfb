// Formats 8 to 13: the CSS Color 4 models, 0-1 floats and names, against
// hand-checked texts and against the 4,096 colours of the grid as colorjs.io
// converts them (fixtures/make_model_values.mjs).
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "color/color_format.h"
#include "color/color_models.h"

namespace {

// Runs colors through FormatColorValue for the formats from FORMAT_OKLCH to FORMAT_NAME and
// compares the texts with literals or with the MODEL_VALUES table. One index ties the data
// together: entry i of a texts array belongs to format FORMAT_OKLCH + i, and bit i of a fixture's
// ties excuses that same entry. Other tests call the building blocks directly: FixedText,
// FindNamedColor, and the chain FromPolar, OklabToSrgb, MapIntoGamut. Colors are packed with red
// in the low byte, and no test leaves state for another.
Color Rgb(int red, int green, int blue) {
    return static_cast<Color>(red | (green << 8) | (blue << 16));
}

// Sets only the kind and the web-safe switch; the other fields keep what ValueFormat starts with,
// so the tests here rely on the formatter going by kind.
ValueFormat Model(int kind, int webSafe = 0) {
    ValueFormat format;
    format.kind = kind;
    format.webSafe = webSafe;
    return format;
}

// A ties value of 5 (binary 101) excuses texts[0] and texts[2] from an exact match. The six
// entries must keep pace with MODEL_FORMATS, because the grid test indexes texts up to that count.
struct ModelFixture {
    int red;
    int green;
    int blue;
    const char* texts[6];
    int ties;
};

// Here the tie flag covers the whole row, since the three channels are compared as one color.
struct GamutFixture {
    const char* text;
    int red;
    int green;
    int blue;
    bool tie;
};

#include "fixtures/model_values.inc"

// Both ends are included, hence the + 1: 13 - 8 + 1 = 6. This holds only while the kinds in
// between are numbered without gaps.
constexpr int MODEL_FORMATS = FORMAT_NAME - FORMAT_OKLCH + 1;

}  // namespace

TEST(ColorModels, TextsOfPrimariesGreysAndHuesNear360) {
    struct Case {
        Color color;
        const char* texts[MODEL_FORMATS];
    } cases[] = {
        {Rgb(255, 99, 71),
         {"oklch(69.62% 0.1955 32.32)", "oklab(69.62% 0.1652 0.1045)", "lab(62.99 59.36 47.88)",
          "lch(62.99 76.27 38.89)", "1.000, 0.388, 0.278", "tomato"}},
        {Rgb(255, 0, 0),
         {"oklch(62.80% 0.2577 29.23)", "oklab(62.80% 0.2249 0.1258)", "lab(54.29 80.80 69.89)",
          "lch(54.29 106.84 40.86)", "1.000, 0.000, 0.000", "red"}},
        {Rgb(0, 255, 0),
         {"oklch(86.64% 0.2948 142.50)", "oklab(86.64% -0.2339 0.1795)", "lab(87.82 -79.27 80.99)",
          "lch(87.82 113.33 134.38)", "0.000, 1.000, 0.000", "lime"}},
        {Rgb(0, 0, 255),
         {"oklch(45.20% 0.3132 264.05)", "oklab(45.20% -0.0325 -0.3115)", "lab(29.57 68.29 -112.03)",
          "lch(29.57 131.20 301.36)", "0.000, 0.000, 1.000", "blue"}},
        // Greys: no chroma, so no hue, and no "-0.0000" from the matrices'
        // last bits.
        {Rgb(255, 255, 255),
         {"oklch(100.00% 0.0000 0.00)", "oklab(100.00% 0.0000 0.0000)", "lab(100.00 0.00 0.00)",
          "lch(100.00 0.00 0.00)", "1.000, 1.000, 1.000", "white"}},
        {Rgb(0, 0, 0),
         {"oklch(0.00% 0.0000 0.00)", "oklab(0.00% 0.0000 0.0000)", "lab(0.00 0.00 0.00)", "lch(0.00 0.00 0.00)",
          "0.000, 0.000, 0.000", "black"}},
        {Rgb(128, 128, 128),
         {"oklch(59.99% 0.0000 0.00)", "oklab(59.99% 0.0000 0.0000)", "lab(53.59 0.00 0.00)",
          "lch(53.59 0.00 0.00)", "0.502, 0.502, 0.502", "gray"}},
        // An OKLCH hue of 359.9992 reads 0.00, and its b of -0.0000012 reads
        // 0.0000; an LCH hue of 359.9963 reads 0.00, its b of -0.0014 0.00.
        {Rgb(48, 1, 21),
         {"oklch(20.21% 0.0792 0.00)", "oklab(20.21% 0.0792 0.0000)", "lab(6.55 25.02 0.35)",
          "lch(6.55 25.02 0.80)", "0.188, 0.004, 0.082", "~midnightblue"}},
        {Rgb(48, 7, 24),
         {"oklch(21.28% 0.0687 359.31)", "oklab(21.28% 0.0687 -0.0008)", "lab(7.82 22.20 0.00)",
          "lch(7.82 22.20 0.00)", "0.188, 0.027, 0.094", "~midnightblue"}},
        // Names that share a colour: the first in alphabetical order.
        {Rgb(0, 255, 255), {nullptr, nullptr, nullptr, nullptr, nullptr, "aqua"}},
        {Rgb(255, 0, 255), {nullptr, nullptr, nullptr, nullptr, nullptr, "fuchsia"}},
        {Rgb(47, 79, 79), {nullptr, nullptr, nullptr, nullptr, nullptr, "darkslategray"}},
        {Rgb(211, 211, 211), {nullptr, nullptr, nullptr, nullptr, nullptr, "lightgray"}},
    };
    for (const Case& c : cases) {
        for (int i = 0; i < MODEL_FORMATS; ++i) {
            // A null entry leaves that format unchecked, so the rows for shared names can state
            // the name alone.
            if (c.texts[i] != nullptr) {
                EXPECT_STREQ(c.texts[i], FormatColorValue(c.color, Model(FORMAT_OKLCH + i)).Text())
                    << "format " << FORMAT_OKLCH + i << " of 0x" << std::hex << c.color;
            }
        }
    }
}

TEST(ColorModels, WebSafeSnapsBeforeTheConversion) {
    // (255, 99, 71) snaps to (255, 102, 51).
    EXPECT_STREQ(FormatColorValue(Rgb(255, 102, 51), Model(FORMAT_OKLCH)).Text(),
                 FormatColorValue(Rgb(255, 99, 71), Model(FORMAT_OKLCH, 1)).Text());
    // Snapping turns 99 into 102 and 71 into 51, the nearest multiples of 51. The result is no
    // longer exactly tomato, so the name gains the "~" that marks a nearest match.
    EXPECT_STREQ("~tomato", FormatColorValue(Rgb(255, 99, 71), Model(FORMAT_NAME, 1)).Text());
}

// 0.125, 0.375 and 2.5 are exact in binary, so they are true halves; rounding halves to even would
// give 0.12 and 2. The case 359.996 shows that FixedText does not wrap angles: turning a hue of
// 360.00 into 0.00 has to happen before or outside it.
TEST(ColorModels, FixedTextRoundsHalvesAwayFromZeroWithoutNegativeZero) {
    struct Case {
        double v;
        int decimals;
        const char* text;
    } cases[] = {
        {0.125, 2, "0.13"}, {-0.125, 2, "-0.13"}, {0.375, 2, "0.38"},    {2.5, 0, "3"},
        {-2.5, 0, "-3"},    {-0.00004, 4, "0.0000"}, {-0.004, 2, "0.00"}, {0.00005, 3, "0.000"},
        {359.996, 2, "360.00"}, {-112.0297, 2, "-112.03"}, {1, 4, "1.0000"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.text, FixedText(c.v, c.decimals).Text()) << c.v << " to " << c.decimals;
    }
}

TEST(ColorModels, NamesAreTheCssColor4List) {
    ASSERT_EQ(148, NAMED_COLOR_COUNT);
    for (int i = 1; i < NAMED_COLOR_COUNT; ++i) {
        // Strictly less rules out duplicates as well as wrong order. The std::string wrappers make
        // this compare characters, not pointers.
        EXPECT_LT(std::string(NAMED_COLORS[i - 1].name), std::string(NAMED_COLORS[i].name));
    }
    Color c = 0;
    // The lookup ignores case and takes the length without the terminator, 13 here. The assertion
    // stops the test before c is compared if nothing was found.
    ASSERT_TRUE(FindNamedColor("RebeccaPurple", 13, c));
    EXPECT_EQ(Rgb(102, 51, 153), c);
    EXPECT_FALSE(FindNamedColor("transparent", 11, c));
}

// Every colour of the grid in every format against colorjs.io. A text may
// differ only where colorjs.io's value lies within 1e-6 of a rounding
// boundary; the counts go to the log.
TEST(ColorModels, GridAgainstColorjs) {
    const int count = static_cast<int>(sizeof MODEL_VALUES / sizeof MODEL_VALUES[0]);
    // 4,096 is 16 x 16 x 16; a table cut short would otherwise pass with fewer comparisons.
    ASSERT_EQ(4096, count);
    int ties[MODEL_FORMATS] = {};
    int differing[MODEL_FORMATS] = {};
    for (const ModelFixture& f : MODEL_VALUES) {
        const Color c = Rgb(f.red, f.green, f.blue);
        for (int i = 0; i < MODEL_FORMATS; ++i) {
            const bool tie = (f.ties & (1 << i)) != 0;
            ties[i] += tie ? 1 : 0;
            const CountedString text = FormatColorValue(c, Model(FORMAT_OKLCH + i));
            if (std::string(text.Text()) != f.texts[i]) {
                // Each mismatch is counted, but only one without its tie bit fails the test.
                ++differing[i];
                EXPECT_TRUE(tie) << "(" << f.red << ", " << f.green << ", " << f.blue << ") gives " << text.Text()
                                 << ", colorjs.io " << f.texts[i];
            }
        }
    }
    for (int i = 0; i < MODEL_FORMATS; ++i) {
        std::printf("format %d: %d colours compared, %d ties within 1e-6, %d differing (all ties)\n", FORMAT_OKLCH + i,
                    count, ties[i], differing[i]);
    }
}

TEST(ColorModels, GamutMappingAgainstColorjs) {
    int ties = 0;
    for (const GamutFixture& f : GAMUT_MAPPED) {
        double l = 0, c = 0, h = 0;
        // The pattern takes plain numbers only: a lightness written "70%" would stop the scan
        // after one value and fail the assertion.
        ASSERT_EQ(3, std::sscanf(f.text, "oklch(%lf %lf %lf)", &l, &c, &h));
        const Coords rgb = OklabToSrgb(FromPolar(Coords{l, c, h}));
        ties += f.tie ? 1 : 0;
        // Near a rounding boundary either neighboring value is defensible, so a tied row is
        // counted but not compared.
        if (!f.tie) {
            EXPECT_EQ(Rgb(f.red, f.green, f.blue), MapIntoGamut(rgb)) << f.text;
        }
    }
    std::printf("gamut mapping: %d colours compared, %d ties\n",
                static_cast<int>(sizeof GAMUT_MAPPED / sizeof GAMUT_MAPPED[0]), ties);
}
