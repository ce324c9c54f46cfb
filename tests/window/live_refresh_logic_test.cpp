/*
 * Checks when a live view is due for another capture: at once if it has captured nothing yet,
 * otherwise when the time since the last capture reaches the period.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "window/live_refresh.h"

namespace {

TEST(LiveRefresh, DueAPeriodAfterTheLastCaptureAcrossTheTickCountsWrap) {
    EXPECT_TRUE(LiveRefresh().Due(12345)) << "never captured";
    struct Case {
        std::uint32_t capturedAt;
        std::uint32_t now;
        bool due;
    };
    // From 0xFFFFFFC0, unsigned subtraction gives 64 + 35 = 99 at 0x23, not yet due, and 100 at
    // 0x24, due.
    const Case cases[] = {
        {1000, 1000, false},
        {1000, 1099, false},
        {1000, 1100, true},
        {1000, 60000, true},
        // GetTickCount wraps after 49.7 days.
        {0xFFFFFFC0u, 0xFFFFFFFFu, false},
        {0xFFFFFFC0u, 0x00000023u, false},
        {0xFFFFFFC0u, 0x00000024u, true},
    };
    for (const Case& c : cases) {
        LiveRefresh refresh(100);
        refresh.Captured(c.capturedAt);
        EXPECT_EQ(c.due, refresh.Due(c.now)) << "captured at " << c.capturedAt << ", now " << c.now;
    }
    // With a period of 0, no elapsed time is enough.
    LiveRefresh always(0);
    always.Captured(5);
    EXPECT_TRUE(always.Due(5));
}

}  // namespace
