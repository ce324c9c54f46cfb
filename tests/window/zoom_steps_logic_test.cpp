#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "window/zoom_steps.h"

namespace {

TEST(ZoomSteps, FactorsStepAlongTheSixAndStopAtTheEnds) {
    const struct {
        int factor;
        int steps;
        int expected;
    } cases[] = {
        {1, 1, 2},   {2, 1, 4},    {4, 1, 8},   {8, 1, 16},  {16, 1, 32}, {32, 1, 32},
        {32, -1, 16}, {16, -1, 8}, {8, -1, 4},  {4, -1, 2},  {2, -1, 1},  {1, -1, 1},
        {4, 0, 4},   {1, 3, 8},    {32, -4, 2}, {4, 9, 32},  {4, -9, 1},
        // Factors that are none of the six take the next one in the direction.
        {3, 1, 4},   {3, -1, 2},   {3, 2, 8},   {5, -1, 4},  {31, 1, 32}, {17, -1, 16},
        {4, INT_MAX, 32}, {4, INT_MIN, 1},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.expected, StepMagnification(c.factor, c.steps)) << c.factor << " by " << c.steps;
    }
}

TEST(WheelNotchesTest, PartsAddUpToWholeNotchesAndATurnDropsTheRest) {
    const struct {
        std::vector<int> deltas;
        std::vector<int> notches;
    } cases[] = {
        {{120, 120, -120}, {1, 1, -1}},
        {{240, -360}, {2, -3}},
        {{40, 40, 40, 40}, {0, 0, 1, 0}},
        {{-30, -30, -30, -30, -30}, {0, 0, 0, -1, 0}},
        {{100, 30, 100}, {0, 1, 0}},
        // What one way left is not counted against the other.
        {{100, -100, -20}, {0, 0, -1}},
        {{-119, 119, 1}, {0, 0, 1}},
        {{0, 119, 0, 1}, {0, 0, 0, 1}},
        // Hostile deltas at the limits neither overflow nor lose the rest.
        {{INT_MAX, INT_MAX}, {17895697, 17895697}},
        {{INT_MIN, INT_MIN}, {-17895697, -17895697}},
    };
    for (const auto& c : cases) {
        WheelNotches wheel;
        std::vector<int> seen;
        for (int delta : c.deltas) seen.push_back(wheel.Add(delta));
        EXPECT_EQ(c.notches, seen);
    }
}

}  // namespace
