#include <gtest/gtest.h>

#include <climits>

#include "window/drag_math.h"

namespace {

// A magnified area from client x 0 to 150 and a frozen point far from any bound.
constexpr int AREA_START = 0;
constexpr int AREA_END = 150;
constexpr int FAR_FROM_BOUNDS = 600;
constexpr int LOW_BOUND = -1000;
constexpr int HIGH_BOUND = 3000;

int StepBeyondEnd(int distance, int factor) {
    return ScrollStepAlongAxis(AREA_END + distance, AREA_START, AREA_END, FAR_FROM_BOUNDS, LOW_BOUND, HIGH_BOUND,
                               factor);
}

int StepBeyondStart(int distance, int factor) {
    return ScrollStepAlongAxis(AREA_START - distance, AREA_START, AREA_END, FAR_FROM_BOUNDS, LOW_BOUND, HIGH_BOUND,
                               factor);
}

TEST(DragScroll, StepGrowsWithTheDistanceBeyondTheEdge) {
    struct Case {
        int factor;
        int distance;
        int step;
    };
    const Case cases[] = {
        // 4x: a dead zone up to 8, one pixel per tick for 9 to 20, two for 21 to 32.
        {4, 0, 0}, {4, 1, 0}, {4, 8, 0}, {4, 9, 1}, {4, 20, 1}, {4, 21, 2}, {4, 32, 2}, {4, 33, 3},
        // 1x: from 3 pixels beyond the edge.
        {1, 2, 0}, {1, 3, 1}, {1, 5, 1}, {1, 6, 2},
        // 32x: from 65 pixels beyond.
        {32, 64, 0}, {32, 65, 1}, {32, 160, 1}, {32, 161, 2},
        // 2x, 8x and 16x by the same rule: k once the distance reaches (3k - 1) x factor + 1.
        {2, 4, 0}, {2, 5, 1}, {8, 16, 0}, {8, 17, 1}, {8, 41, 2}, {16, 32, 0}, {16, 33, 1},
        // The cap: never more than 32 pixels per tick.
        {1, 95, 31}, {1, 96, 32}, {1, 97, 32}, {1, 5000, 32}, {4, 383, 32}, {4, 100000, 32}, {32, 3041, 32},
        {32, 3040, 31},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.step, StepBeyondEnd(c.distance, c.factor)) << c.factor << "x, " << c.distance << " beyond the end";
        EXPECT_EQ(-c.step, StepBeyondStart(c.distance, c.factor))
            << c.factor << "x, " << c.distance << " beyond the start";
    }
}

TEST(DragScroll, NoStepInsideTheArea) {
    for (int position : {AREA_START, AREA_START + 1, 75, AREA_END - 1, AREA_END}) {
        EXPECT_EQ(0, ScrollStepAlongAxis(position, AREA_START, AREA_END, FAR_FROM_BOUNDS, LOW_BOUND, HIGH_BOUND, 1))
            << position;
    }
}

TEST(DragScroll, ClampOnlyShortensAStepAndNeverMovesBack) {
    struct Case {
        int frozenAt;
        int distanceBeyondEnd;  // negative: beyond the start
        int step;
    };
    // 1x, bounds -1000 and 3000; 96 beyond an edge asks for the full 32.
    const Case cases[] = {
        {2968, 96, 32},    // lands exactly on the bound
        {2969, 96, 31},    // shortened to reach it
        {2999, 96, 1},
        {3000, 96, 0},     // on the bound: stops
        {3005, 96, 0},     // already past it: held, not pulled back
        {3005, -96, -32},  // scrolling away from a passed bound is free
        {-968, -96, -32},
        {-969, -96, -31},
        {-1000, -96, 0},
        {-1010, -96, 0},
        {-1010, 96, 32},
    };
    for (const Case& c : cases) {
        int position = c.distanceBeyondEnd >= 0 ? AREA_END + c.distanceBeyondEnd : AREA_START + c.distanceBeyondEnd;
        EXPECT_EQ(c.step, ScrollStepAlongAxis(position, AREA_START, AREA_END, c.frozenAt, LOW_BOUND, HIGH_BOUND, 1))
            << "frozen at " << c.frozenAt << ", pointer at " << position;
    }
}

TEST(DragScroll, BothAxesAgainstTheScreenGrownByTheFactor) {
    const PixelRect screen = {0, 0, 1280, 1024};
    const PixelRect bounds = GrowRect(screen, 4);
    EXPECT_EQ(-4, bounds.left);
    EXPECT_EQ(-4, bounds.top);
    EXPECT_EQ(1284, bounds.right);
    EXPECT_EQ(1028, bounds.bottom);

    // The area below a 45-pixel header of a 150 x 200 client.
    const PixelRect area = {0, 45, 150, 200};
    // Right by 2 (21 beyond), up by 1 (9 beyond the top).
    PixelPoint step = ScrollStep(PixelPoint{171, 36}, area, PixelPoint{640, 512}, bounds, 4);
    EXPECT_EQ(2, step.x);
    EXPECT_EQ(-1, step.y);
    // Left and down against the bounds: the frozen point stops at -4 and 1028.
    step = ScrollStep(PixelPoint{-1000, 2000}, area, PixelPoint{-2, 1020}, bounds, 4);
    EXPECT_EQ(-2, step.x);
    EXPECT_EQ(8, step.y);
    // Inside the area: no step at all.
    step = ScrollStep(PixelPoint{75, 100}, area, PixelPoint{640, 512}, bounds, 4);
    EXPECT_EQ(0, step.x);
    EXPECT_EQ(0, step.y);
}

TEST(DragScroll, ExtremeValuesNeitherOverflowNorDivideByZero) {
    EXPECT_EQ(32, ScrollStepAlongAxis(INT_MAX, 0, 150, 0, -1000, 3000, 1));
    EXPECT_EQ(-32, ScrollStepAlongAxis(INT_MIN, 0, 150, 0, -1000, 3000, 1));
    EXPECT_EQ(0, ScrollStepAlongAxis(INT_MAX, 0, 150, INT_MAX, -1000, 3000, 1));
    EXPECT_EQ(0, ScrollStepAlongAxis(INT_MIN, 0, 150, INT_MIN, -1000, 3000, 1));
    // A factor below 1 (a hand-edited file) scrolls nothing rather than divide by zero.
    EXPECT_EQ(0, ScrollStepAlongAxis(500, 0, 150, 0, -1000, 3000, 0));
}

}  // namespace
