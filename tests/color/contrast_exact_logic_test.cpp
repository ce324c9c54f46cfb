// Contrast ratios decided exactly at every hundredth: pairs a hair below and
// above the grade thresholds, found by tools/contrast_search.cpp over all
// pairs of colours, with the texts bc computed from the definition
// (fixtures/make_contrast_pairs.sh).
#include <gtest/gtest.h>

#include "color/color_measures.h"

namespace {

struct ExpectedPair {
    unsigned a;  // 0xRRGGBB
    unsigned b;
    const char* ratio;
    const char* text;
};

constexpr ExpectedPair PAIRS[] = {
#include "fixtures/contrast_pairs.inc"
};

Color FromRgb(unsigned rgb) {
    return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
}

}  // namespace

TEST(ExactContrast, TextsOfPairsNearEachThresholdAsBcComputesThem) {
    ASSERT_GT(sizeof PAIRS / sizeof PAIRS[0], 30u);
    for (const ExpectedPair& p : PAIRS) {
        SCOPED_TRACE(testing::Message() << std::hex << p.a << " on " << p.b << ", exactly " << p.ratio);
        const ContrastDecision d = DecideContrast(FromRgb(p.a), FromRgb(p.b));
        EXPECT_TRUE(d.certain);
        EXPECT_STREQ(p.text, FormatContrast(d.hundredths).Text());
        // Either order.
        EXPECT_EQ(d.hundredths, ContrastHundredths(FromRgb(p.b), FromRgb(p.a)));
    }
}

TEST(ExactContrast, ExactRatiosAreTheirOwnHundredths) {
    const Color black = 0x000000, white = 0xFFFFFF;
    EXPECT_STREQ("21.00:1 AAA", FormatContrast(ContrastHundredths(black, white)).Text());
    EXPECT_STREQ("1.00:1 Fail", FormatContrast(ContrastHundredths(white, white)).Text());
    EXPECT_STREQ("1.00:1 Fail", FormatContrast(ContrastHundredths(0x123456, 0x123456)).Text());
    // The top byte is no part of the colour.
    EXPECT_EQ(2100, ContrastHundredths(0xFF000000, 0x00FFFFFF));
}
