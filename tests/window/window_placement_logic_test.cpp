/*
 * Checks the window placement functions on plain rectangles, with no window or real monitor
 * involved. Two tests pass client rectangles with one shared frame thickness, mostly over a shared
 * two-monitor layout; the third tests coverage by a union of areas on its own small rectangles.
 * Each test walks a table of named cases, so a new case is one more row.
 */
#include <gtest/gtest.h>

#include <vector>

#include "window/window_placement.h"

namespace {

// Two monitors: a 1920 x 1080 one left of the primary, so at negative x, with
// a task bar 40 high; the 1280 x 1024 primary with one 40 high.
const PixelRect LEFT_WORK = {-1920, 0, 0, 1040};
// The bottom is 1024 - 40 = 984, while the left monitor's is 1080 - 40 = 1040. Between those two
// heights only the left side is work area, which a case below depends on.
const PixelRect PRIMARY_WORK = {0, 0, 1280, 984};
// The two areas meet at x = 0 without a gap, so a window across that edge can still be wholly
// covered.
const std::vector<PixelRect> TWO_MONITORS = {PRIMARY_WORK, LEFT_WORK};
// Borders 3 wide, caption and menu bar 40 high.
const FrameThickness FRAME = {3, 40, 3, 3};

// Takes a size where PixelRect holds edges: ClientAt(-75, 100, 150, 200) is {-75, 100, 75, 300}.
PixelRect ClientAt(int left, int top, int width, int height) {
    return PixelRect{left, top, left + width, top + height};
}

// Returns an AssertionResult instead of a bool so that a failing EXPECT_TRUE prints the edges that
// came out.
testing::AssertionResult SameRect(const PixelRect& expected, const PixelRect& actual) {
    if (expected.left == actual.left && expected.top == actual.top && expected.right == actual.right &&
        expected.bottom == actual.bottom) {
        return testing::AssertionSuccess();
    }
    return testing::AssertionFailure() << "got (" << actual.left << ", " << actual.top << ", " << actual.right
                                       << ", " << actual.bottom << ")";
}

// The caption lies above the client area, so its top is the client's top less 40. A client top of
// 40 puts it at 0 and passes; 20 puts it at -20 and fails. At 1020 it spans 980 to 1020, within
// the left area but past the primary's 984.
TEST(WindowPlacement, AStoredPositionCountsOnlyWithTheWholeCaptionBarOnAWorkArea) {
    const struct {
        const char* name;
        PixelRect client;
        bool usable;
    } cases[] = {
        {"on the primary monitor", ClientAt(100, 100, 150, 200), true},
        {"on the left monitor", ClientAt(-500, 200, 150, 200), true},
        {"across both monitors", ClientAt(-75, 100, 150, 200), true},
        {"at the top edge of the work area", ClientAt(300, 40, 150, 200), true},
        {"barely on screen at the bottom right", ClientAt(1279, 1023, 150, 200), false},
        {"above the screen", ClientAt(100, -190, 150, 200), false},
        {"caption partly above the screen", ClientAt(300, 20, 150, 200), false},
        {"close box past the right edge", ClientAt(1200, 300, 150, 200), false},
        {"caption on the task bar", ClientAt(300, 1000, 150, 200), false},
        // The left monitor's work area reaches lower than the primary's.
        {"across both, below the primary's task bar line", ClientAt(-75, 1020, 150, 200), false},
        {"left of every monitor", ClientAt(-2100, 300, 150, 200), false},
    };
    for (const auto& c : cases) {
        // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the streamed
        // name tells which row it was.
        EXPECT_EQ(c.usable, CaptionOnWorkAreas(c.client, FRAME, TWO_MONITORS)) << c.name;
    }
}

TEST(WindowPlacement, AWindowPastItsWorkAreaIsFittedAndMovedIntoIt) {
    const struct {
        const char* name;
        std::vector<PixelRect> workAreas;
        PixelRect client;
        // Expected edges leave room for the frame: the huge window on the primary gets 1280 - 3 -
        // 3 = 1274 by 984 - 40 - 3 = 941, and a 200 high client too low ends at top 984 - 3 - 200
        // = 781.
        PixelRect fitted;
    } cases[] = {
        {"on screen: kept", TWO_MONITORS, ClientAt(100, 100, 150, 200), ClientAt(100, 100, 150, 200)},
        {"across both monitors: kept", TWO_MONITORS, ClientAt(-75, 100, 150, 200), ClientAt(-75, 100, 150, 200)},
        {"side borders just off the left edge: kept", TWO_MONITORS, ClientAt(-1920, 100, 150, 200),
         ClientAt(-1920, 100, 150, 200)},
        // The screen's size cut to the work area, and moved to its corner.
        {"huge on the primary", TWO_MONITORS, ClientAt(700, 560, 1280, 1024), ClientAt(3, 40, 1274, 941)},
        {"huge on the left monitor", TWO_MONITORS, ClientAt(-1800, 100, 3500, 500), ClientAt(-1917, 100, 1914, 500)},
        {"bottom below the task bar line", TWO_MONITORS, ClientAt(100, 900, 150, 200), ClientAt(100, 781, 150, 200)},
        {"right edge past the left monitor's", std::vector<PixelRect>{LEFT_WORK}, ClientAt(-100, 300, 150, 200),
         ClientAt(-153, 300, 150, 200)},
        {"on no monitor: into the nearest", TWO_MONITORS, ClientAt(5000, 5000, 150, 200),
         ClientAt(1127, 781, 150, 200)},
        // A work area smaller than the minimum: the minimum and the top-left corner win.
        {"work area below the minimum", std::vector<PixelRect>{{0, 0, 100, 100}}, ClientAt(10, 50, 150, 128),
         ClientAt(3, 40, 150, 128)},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(SameRect(c.fitted, FitClientToWorkAreas(c.client, FRAME, c.workAreas))) << c.name;
    }
}

// Areas that share an edge leave nothing uncovered between them, but a gap one pixel wide does. An
// empty rectangle counts as covered even with no areas, since it has no pixel that could lie
// outside.
TEST(WindowPlacement, CoverageByTheUnionOfAreas) {
    const struct {
        const char* name;
        PixelRect r;
        std::vector<PixelRect> areas;
        bool covered;
    } cases[] = {
        {"inside one", {10, 10, 20, 20}, {{0, 0, 100, 100}}, true},
        {"over two that touch", {-10, 10, 10, 20}, {{-100, 0, 0, 100}, {0, 0, 100, 100}}, true},
        {"over two with a gap", {-10, 10, 10, 20}, {{-100, 0, -1, 100}, {0, 0, 100, 100}}, false},
        {"a corner outside", {90, 90, 110, 110}, {{0, 0, 100, 100}, {100, 0, 200, 100}}, false},
        {"the same corner filled", {90, 90, 110, 110}, {{0, 0, 100, 100}, {100, 0, 200, 100}, {0, 100, 200, 200}},
         true},
        {"no areas", {0, 0, 1, 1}, {}, false},
        {"empty", {5, 5, 5, 9}, {}, true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.covered, CoveredByAreas(c.r, c.areas)) << c.name;
    }
}

}  // namespace
