// The tracking policy as tables of events: hook moves, ticks of timer 1 and
// what each tick found, screen comparisons and drags, each followed by the
// timer period and the tick's plan; and the hand-over of the hook's points.
#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <thread>
#include <vector>

#include "window/tracking_policy.h"

namespace {

enum Kind {
    HOOK_MOVE,  // the hook's message reached the window
    TICK,       // a tick with the pointer where it was, the view live
    POLL_MOVE,  // a tick that found a move the hook did not report
    FROZEN,     // a tick of a frozen view
    DRAG_START,
    DRAG_END,
};

struct Step {
    Kind kind;
    TickCount at;  // after the start
    // For a tick whose plan asks for a comparison: what the comparison finds.
    bool screenChanged;
    // After the step:
    int period;
    bool compare;
    bool reinstall;
};

struct Scenario {
    const char* name;
    int fastPeriod;
    bool hookInstalled;
    TickCount start;
    std::vector<Step> steps;
};

constexpr bool SAME = false;
constexpr bool CHANGED = true;

const Scenario SCENARIOS[] = {
    {"hook moves keep the slow tick",
     10,
     true,
     0,
     {
         {TICK, 999, SAME, 10, true, false},  // the first second polls fast
         {TICK, 1000, SAME, 250, true, false},
         {HOOK_MOVE, 1100, SAME, 250, false, false},
         {HOOK_MOVE, 1101, SAME, 250, false, false},
         {TICK, 1250, SAME, 250, true, false},
     }},
    {"a move only the poll saw polls fast until a second of stillness",
     10,
     true,
     0,
     {
         {TICK, 1000, SAME, 250, true, false},
         {POLL_MOVE, 1250, SAME, 10, false, false},
         {TICK, 1260, SAME, 10, true, false},
         // Fast ticks compare the screen no more often than the refresh would.
         {TICK, 1270, SAME, 10, false, false},
         {TICK, 1293, SAME, 10, true, false},
         {TICK, 2249, SAME, 10, true, false},
         {TICK, 2250, SAME, 250, true, false},
     }},
    {"a hook that stays silent while the poll sees moves is re-installed every two seconds",
     10,
     true,
     0,
     {
         {TICK, 1000, SAME, 250, true, false},
         {POLL_MOVE, 1250, SAME, 10, false, false},
         {POLL_MOVE, 2000, SAME, 10, false, false},
         {POLL_MOVE, 3249, SAME, 10, false, false},
         {POLL_MOVE, 3250, SAME, 10, false, true},
         {POLL_MOVE, 4000, SAME, 10, false, false},
         {POLL_MOVE, 5250, SAME, 10, false, true},
         // The hook reports again: the count starts afresh.
         {HOOK_MOVE, 5300, SAME, 10, false, false},
         {POLL_MOVE, 5400, SAME, 10, false, false},
         {POLL_MOVE, 7399, SAME, 10, false, false},
         {POLL_MOVE, 7400, SAME, 10, false, true},
     }},
    {"a second of stillness starts the count of missed moves afresh",
     10,
     true,
     0,
     {
         {POLL_MOVE, 1000, SAME, 10, false, false},
         {POLL_MOVE, 1900, SAME, 10, false, false},
         {TICK, 2900, SAME, 250, true, false},
         {POLL_MOVE, 3100, SAME, 10, false, false},
         {POLL_MOVE, 5099, SAME, 10, false, false},
         {POLL_MOVE, 5100, SAME, 10, false, true},
     }},
    {"a changing screen under a still view refreshes at 60 Hz until a second without change",
     10,
     true,
     0,
     {
         {TICK, 1000, SAME, 250, true, false},
         {TICK, 1250, CHANGED, 15, true, false},
         {TICK, 1265, CHANGED, 15, true, false},
         {TICK, 1280, SAME, 15, true, false},
         {TICK, 2264, SAME, 15, true, false},
         {TICK, 2265, SAME, 250, true, false},
     }},
    {"a frozen view compares nothing, and its refresh runs out",
     10,
     true,
     0,
     {
         {TICK, 1000, CHANGED, 15, true, false},
         {FROZEN, 1015, SAME, 15, false, false},
         {FROZEN, 2000, SAME, 250, false, false},
     }},
    {"without a hook the poll stays fast and tries the hook again",
     10,
     false,
     0,
     {
         {TICK, 1000, SAME, 10, true, false},
         {TICK, 1010, SAME, 10, false, false},
         {TICK, 9000, SAME, 10, true, false},
         {POLL_MOVE, 9010, SAME, 10, false, false},
         {POLL_MOVE, 11010, SAME, 10, false, true},
     }},
    {"a drag polls fast, and its end goes back to the slow tick",
     10,
     true,
     0,
     {
         {TICK, 1000, SAME, 250, true, false},
         {DRAG_START, 1100, SAME, 10, false, false},
         {DRAG_END, 1500, SAME, 250, false, false},
     }},
    {"a user's poll slower than the safety net polls at the safety net's period",
     1000,
     true,
     0,
     {
         {TICK, 250, SAME, 250, true, false},
         {TICK, 1000, SAME, 250, true, false},
         {POLL_MOVE, 1250, SAME, 250, false, false},
         {TICK, 1500, CHANGED, 15, true, false},
     }},
    {"the clock wraps",
     10,
     true,
     0xFFFFFF00u,
     {
         {TICK, 999, SAME, 10, true, false},
         {TICK, 1000, SAME, 250, true, false},
         {POLL_MOVE, 1250, SAME, 10, false, false},
         {TICK, 2250, CHANGED, 15, true, false},
         {TICK, 3250, SAME, 250, true, false},
     }},
};

TEST(TrackingPolicy, EventTables) {
    for (const Scenario& s : SCENARIOS) {
        SCOPED_TRACE(s.name);
        TrackingPolicy policy(s.fastPeriod, s.start);
        policy.SetHookInstalled(s.hookInstalled);
        for (size_t i = 0; i < s.steps.size(); ++i) {
            const Step& step = s.steps[i];
            const TickCount now = s.start + step.at;
            TickPlan plan = {false, false};
            switch (step.kind) {
            case HOOK_MOVE:
                policy.HookMoved();
                break;
            case TICK:
            case POLL_MOVE:
            case FROZEN:
                plan = policy.Ticked(now, step.kind == POLL_MOVE, step.kind == TICK);
                if (plan.compareScreen) policy.ScreenCompared(now, step.screenChanged);
                break;
            case DRAG_START:
                policy.SetDragging(true);
                break;
            case DRAG_END:
                policy.SetDragging(false);
                break;
            }
            EXPECT_EQ(step.period, policy.TimerPeriod()) << "step " << i << " at " << step.at;
            EXPECT_EQ(step.compare, plan.compareScreen) << "step " << i << " at " << step.at;
            EXPECT_EQ(step.reinstall, plan.reinstallHook) << "step " << i << " at " << step.at;
        }
    }
}

// The refresh of a changing screen ticks every 15 ms for the screen's sake;
// the cursor is read at the slow period then, as under a still screen, but
// at every tick whenever the poll is fast for the pointer's own sake.
TEST(TrackingPolicy, TheLiveRefreshReadsTheCursorAtTheSlowPeriod) {
    TrackingPolicy policy(10, 0);
    policy.SetHookInstalled(true);
    EXPECT_TRUE(policy.CursorDue(500)) << "the first second polls fast";
    const TickPlan plan = policy.Ticked(1000, false, true);
    ASSERT_TRUE(plan.compareScreen);
    policy.ScreenCompared(1000, true);
    ASSERT_EQ(LIVE_REFRESH_MS, policy.TimerPeriod());

    const struct {
        TickCount at;
        bool due;
    } ticks[] = {{1000, true}, {1015, false}, {1249, false}, {1250, true}, {1265, false}};
    for (const auto& t : ticks) {
        EXPECT_EQ(t.due, policy.CursorDue(t.at)) << "at " << t.at;
    }
    policy.SetDragging(true);
    EXPECT_TRUE(policy.CursorDue(1280)) << "in a drag";
    policy.SetDragging(false);
    policy.SetHookInstalled(false);
    EXPECT_TRUE(policy.CursorDue(1295)) << "without a hook";
    policy.SetHookInstalled(true);
    EXPECT_FALSE(policy.CursorDue(1310));
    policy.Ticked(1325, true, false);
    EXPECT_TRUE(policy.CursorDue(1340)) << "after a move only the poll saw";

    // A second without a change ends the refresh, and with it the gaps.
    TrackingPolicy still(10, 0);
    still.SetHookInstalled(true);
    still.Ticked(1000, false, true);
    still.ScreenCompared(1000, true);
    still.Ticked(2000, false, true);
    ASSERT_EQ(SLOW_POLL_MS, still.TimerPeriod());
    EXPECT_TRUE(still.CursorDue(2001));
    EXPECT_TRUE(still.CursorDue(2002));
}

TEST(LatestPoint, ABurstOfMovesAsksForOneMessageAndGivesTheLastPoint) {
    LatestPoint latest;
    int x = 0;
    int y = 0;
    EXPECT_FALSE(latest.Take(x, y));
    EXPECT_TRUE(latest.Store(10, 20));
    EXPECT_FALSE(latest.Store(11, 21));
    EXPECT_FALSE(latest.Store(-1930, -7));
    ASSERT_TRUE(latest.Take(x, y));
    EXPECT_EQ(-1930, x);
    EXPECT_EQ(-7, y);
    // The message that carried the burst was the last one needed.
    EXPECT_FALSE(latest.Take(x, y));
    // The next move needs a message again.
    EXPECT_TRUE(latest.Store(INT_MIN, INT_MAX));
    ASSERT_TRUE(latest.Take(x, y));
    EXPECT_EQ(INT_MIN, x);
    EXPECT_EQ(INT_MAX, y);
}

TEST(LatestPoint, TheLastPointOfAnotherThreadIsNeverLost) {
    // The hook's thread stores points and "posts" when told to; the window's
    // thread handles each post with a Take. Once all posts are handled, the
    // last point taken is the last one stored.
    for (int round = 0; round < 20; ++round) {
        LatestPoint latest;
        std::atomic<int> posted(0);
        std::atomic<bool> done(false);
        const int last = 20000;
        std::thread hook([&] {
            for (int i = 1; i <= last; ++i) {
                if (latest.Store(i, -i)) posted.fetch_add(1);
            }
            done = true;
        });
        int handled = 0;
        int x = 0;
        int y = 0;
        for (;;) {
            const bool finished = done.load();
            if (handled < posted.load()) {
                ++handled;
                int tx = 0;
                int ty = 0;
                if (latest.Take(tx, ty)) {
                    ASSERT_EQ(-tx, ty) << "a point torn between two stores";
                    ASSERT_GE(tx, x) << "an older point after a newer one";
                    x = tx;
                    y = ty;
                }
            } else if (finished) {
                break;
            }
        }
        hook.join();
        EXPECT_EQ(last, x) << "round " << round;
        EXPECT_EQ(-last, y) << "round " << round;
    }
}

}  // namespace
