#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color/color_measures.h"

namespace {

Color Rgb(int red, int green, int blue) {
    return static_cast<Color>(red | (green << 8) | (blue << 16));
}

constexpr Color BLACK = 0x000000;
constexpr Color WHITE = 0xFFFFFF;

// A picture whose pixel (x, y) has red x, green y and blue x + y, so that
// each channel's mean over a square is easy to work out by hand.
Color Ramp(int x, int y) {
    return Rgb(x & 0xFF, y & 0xFF, (x + y) & 0xFF);
}

TEST(MeanOfSquare, AveragesEveryChannelOverTheSquare) {
    const PixelRect screen = {0, 0, 1280, 1024};
    // A 1 x 1 square is the pixel itself.
    EXPECT_EQ(Ramp(40, 70), MeanOfSquare(40, 70, 1, {screen}, Ramp));
    // A ramp's mean over a centred square is its centre.
    EXPECT_EQ(Ramp(40, 70), MeanOfSquare(40, 70, 3, {screen}, Ramp));
    EXPECT_EQ(Ramp(40, 70), MeanOfSquare(40, 70, 7, {screen}, Ramp));
}

TEST(MeanOfSquare, RoundsHalfUp) {
    const PixelRect screen = {0, 0, 100, 100};
    // Nine pixels: eight of 0 and one of c give c / 9 in each channel.
    struct Case {
        int centre;  // the one pixel that is not black
        int expected;
    } cases[] = {
        {4, 0},    // 0.44
        {5, 1},    // 0.56
        {13, 1},   // 1.44
        {14, 2},   // 1.56
        {255, 28}, // 28.33
    };
    for (const Case& c : cases) {
        auto pixels = [&](int x, int y) { return x == 10 && y == 10 ? Rgb(c.centre, c.centre, c.centre) : BLACK; };
        EXPECT_EQ(Rgb(c.expected, c.expected, c.expected), MeanOfSquare(10, 10, 3, {screen}, pixels)) << c.centre;
    }
    // Exactly half: two readable pixels of 0 and 1 (a square at the corner).
    auto halves = [](int x, int) { return x == 0 ? BLACK : Rgb(1, 3, 255); };
    EXPECT_EQ(Rgb(1, 2, 128), MeanOfSquare(0, 0, 3, {{0, 0, 2, 1}}, halves));
}

TEST(MeanOfSquare, LeavesOutPixelsOffTheScreen) {
    // Where the square reaches past an edge, only the pixels on the screen
    // are read and counted.
    std::vector<std::pair<int, int>> read;
    const PixelRect screen = {-1024, 0, 1280, 1024};
    auto recorded = [&](int x, int y) {
        read.push_back({x, y});
        EXPECT_TRUE(x >= screen.left && x < screen.right && y >= screen.top && y < screen.bottom) << x << "," << y;
        return Ramp(x, y);
    };
    struct Case {
        int x, y, size;
        Color expected;
        size_t count;
    } cases[] = {
        // The top edge: x 97..103, y 0..3; red 100, green 1.5 up to 2,
        // blue 101.5 up to 102.
        {100, 0, 7, Rgb(100, 2, 102), 28},
        // The left edge of a monitor left of the primary one: x -1024..-1022
        // (red 0..2), y 8..12.
        {-1024, 10, 5, Rgb(1, 10, 11), 15},
        // The bottom-right corner: x 1276..1279, y 1020..1023.
        {1279, 1023, 7, Rgb(254, 254, 251), 16},
        // Inside, the whole square counts.
        {10, 100, 7, Ramp(10, 100), 49},
    };
    for (const Case& c : cases) {
        read.clear();
        EXPECT_EQ(c.expected, MeanOfSquare(c.x, c.y, c.size, {screen}, recorded)) << c.x << "," << c.y;
        EXPECT_EQ(c.count, read.size()) << c.x << "," << c.y;
    }
    // Two monitors of different heights: the gap below the shorter one is
    // off the screen too.
    read.clear();
    const std::vector<PixelRect> monitors = {{-1024, 0, 0, 768}, {0, 0, 1280, 1024}};
    // x -3..3, y 764..770: the left monitor's pixels stop at 767, the
    // primary's go on; 3 x 4 + 4 x 7 pixels.
    MeanOfSquare(0, 767, 7, monitors, [&](int x, int y) {
        read.push_back({x, y});
        EXPECT_TRUE(x >= 0 || y < 768) << x << "," << y;
        return Ramp(x, y);
    });
    EXPECT_EQ(40u, read.size());

    // A square wholly off the screen has no value, as a failed read has none.
    read.clear();
    EXPECT_EQ(NO_COLOR, MeanOfSquare(-2000, 10, 7, {screen}, recorded));
    EXPECT_TRUE(read.empty());
}

TEST(Contrast, RatiosAndGradesOfKnownPairs) {
    struct Case {
        Color a;
        Color b;
        const char* text;
    } cases[] = {
        {BLACK, WHITE, "21.00:1 AAA"},
        {WHITE, BLACK, "21.00:1 AAA"},  // the order does not matter
        {WHITE, WHITE, "1.00:1 Fail"},
        {Rgb(0x77, 0x77, 0x77), WHITE, "4.47:1 AA Large"},  // 4.478: short of AA
        {Rgb(0x76, 0x76, 0x76), WHITE, "4.54:1 AA"},
        // Just below and just above each threshold, where rounding would
        // lift the first of each pair across it.
        {Rgb(76, 165, 128), WHITE, "2.99:1 Fail"},       // 2.9995
        {Rgb(60, 150, 255), WHITE, "3.00:1 AA Large"},   // 3.0006
        {Rgb(55, 130, 128), WHITE, "4.49:1 AA Large"},   // 4.4995
        {Rgb(127, 115, 128), WHITE, "4.50:1 AA"},        // 4.5003
        {Rgb(158, 55, 0), WHITE, "6.99:1 AA"},           // 6.9993
        {Rgb(77, 35, 255), WHITE, "7.00:1 AAA"},         // 7.00007
        {Rgb(255, 0, 0), BLACK, "5.25:1 AA"},
        {Rgb(0, 0, 255), WHITE, "8.59:1 AAA"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.text, FormatContrast(ContrastHundredths(c.a, c.b)).Text())
            << std::hex << c.a << " on " << c.b;
    }
    EXPECT_STREQ("4.54:1", FormatContrastRatio(454).Text());
    EXPECT_STREQ("10.05:1", FormatContrastRatio(1005).Text());
}

TEST(Contrast, RelativeLuminanceOfThePrimaries) {
    EXPECT_DOUBLE_EQ(0.0, RelativeLuminance(BLACK));
    EXPECT_NEAR(1.0, RelativeLuminance(WHITE), 1e-12);
    EXPECT_NEAR(0.2126, RelativeLuminance(Rgb(255, 0, 0)), 1e-12);
    EXPECT_NEAR(0.7152, RelativeLuminance(Rgb(0, 255, 0)), 1e-12);
    EXPECT_NEAR(0.0722, RelativeLuminance(Rgb(0, 0, 255)), 1e-12);
    // The linear part of the curve: 10 / 255 / 12.92.
    EXPECT_NEAR(10 / 255.0 / 12.92, RelativeLuminance(Rgb(10, 10, 10)), 1e-12);
}

TEST(ModelTexts, CssHslAndHsvOfPrimariesGreysAndMixtures) {
    struct Case {
        Color c;
        const char* css;
        const char* hsl;
        const char* hsv;
    } cases[] = {
        {Rgb(255, 128, 0), "rgb(255, 128, 0)", "hsl(30, 100%, 50%)", "hsv(30, 100%, 100%)"},
        {Rgb(255, 0, 0), "rgb(255, 0, 0)", "hsl(0, 100%, 50%)", "hsv(0, 100%, 100%)"},
        {Rgb(0, 255, 0), "rgb(0, 255, 0)", "hsl(120, 100%, 50%)", "hsv(120, 100%, 100%)"},
        {Rgb(0, 0, 255), "rgb(0, 0, 255)", "hsl(240, 100%, 50%)", "hsv(240, 100%, 100%)"},
        {Rgb(255, 0, 255), "rgb(255, 0, 255)", "hsl(300, 100%, 50%)", "hsv(300, 100%, 100%)"},
        {BLACK, "rgb(0, 0, 0)", "hsl(0, 0%, 0%)", "hsv(0, 0%, 0%)"},
        {WHITE, "rgb(255, 255, 255)", "hsl(0, 0%, 100%)", "hsv(0, 0%, 100%)"},
        // Greys have hue 0 and no saturation; 128 / 255 is 50.2%.
        {Rgb(128, 128, 128), "rgb(128, 128, 128)", "hsl(0, 0%, 50%)", "hsv(0, 0%, 50%)"},
        {Rgb(119, 119, 119), "rgb(119, 119, 119)", "hsl(0, 0%, 47%)", "hsv(0, 0%, 47%)"},
        // A hue just below 360 stays below it; one that rounds to 360 is 0.
        {Rgb(255, 0, 3), "rgb(255, 0, 3)", "hsl(359, 100%, 50%)", "hsv(359, 100%, 100%)"},
        {Rgb(255, 0, 1), "rgb(255, 0, 1)", "hsl(0, 100%, 50%)", "hsv(0, 100%, 100%)"},
        {Rgb(255, 0, 60), "rgb(255, 0, 60)", "hsl(346, 100%, 50%)", "hsv(346, 100%, 100%)"},
        // Exactly half a degree or half a percent rounds up: hue 60 / 120,
        // HSL saturation 2 / 80, HSV saturation 1 / 200.
        {Rgb(200, 81, 80), "rgb(200, 81, 80)", "hsl(1, 52%, 55%)", "hsv(1, 60%, 78%)"},
        {Rgb(41, 40, 39), "rgb(41, 40, 39)", "hsl(30, 3%, 16%)", "hsv(30, 5%, 16%)"},
        {Rgb(200, 199, 199), "rgb(200, 199, 199)", "hsl(0, 1%, 78%)", "hsv(0, 1%, 78%)"},
        // Light and dark colours, where HSL saturation divides by the
        // nearer of black and white.
        {Rgb(250, 240, 230), "rgb(250, 240, 230)", "hsl(30, 67%, 94%)", "hsv(30, 8%, 98%)"},
        {Rgb(10, 20, 30), "rgb(10, 20, 30)", "hsl(210, 50%, 8%)", "hsv(210, 67%, 12%)"},
    };
    for (const Case& c : cases) {
        EXPECT_STREQ(c.css, FormatCssRgb(c.c).Text()) << c.css;
        EXPECT_STREQ(c.hsl, FormatHsl(c.c).Text()) << c.css;
        EXPECT_STREQ(c.hsv, FormatHsv(c.c).Text()) << c.css;
    }
}

TEST(SampleSizes, OnlyTheOfferedSquares) {
    for (int size = -1; size <= 9; ++size) {
        EXPECT_EQ(size == 1 || size == 3 || size == 5 || size == 7, IsSampleSize(size)) << size;
    }
    EXPECT_EQ(0, SampleRadius(1));
    EXPECT_EQ(3, SampleRadius(7));
}

}  // namespace
