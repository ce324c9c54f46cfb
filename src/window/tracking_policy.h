// When the view looks at the pointer and at the screen. A low-level mouse
// hook reports moves as they happen; timer 1 is only a safety net that ticks
// slowly while nothing happens, fast while the hook misses moves (it is blind
// over some windows, and the system drops a hook that answers too late), and
// at about 60 Hz while the screen under a still live view keeps changing.
// No Win32 call: times are milliseconds of a wrapping clock (GetTickCount).
#pragma once

#include <atomic>
#include <cstdint>

using TickCount = std::uint32_t;

// Timer 1 while the pointer and the screen are still.
constexpr int SLOW_POLL_MS = 250;
// Timer 1 while the screen under a still live view changes: every frame of a
// 60 Hz display. Windows' timers fire on its clock's ticks, 15.6 ms apart by
// default, and a period of 16 would wait for two of them.
constexpr int LIVE_REFRESH_MS = 15;
// Stillness that ends the fast poll, and unchanged screen that ends the refresh.
constexpr int FAST_POLL_HOLD_MS = 1000;
constexpr int LIVE_REFRESH_HOLD_MS = 1000;
// Moves that only the poll sees for this long re-install the hook.
constexpr int HOOK_REINSTALL_AFTER_MS = 2000;

// What a tick of timer 1 does besides reading the pointer.
struct TickPlan {
    // Compare the screen under the view with the last copy of it.
    bool compareScreen;
    // The poll keeps seeing moves that the hook never reported.
    bool reinstallHook;
};

class TrackingPolicy {
public:
    // fastPeriodMs is the user's poll period (TIMER); one above the slow
    // period polls at the slow period. The first second polls fast, so that
    // the first picture comes at once.
    TrackingPolicy(int fastPeriodMs, TickCount now);

    void SetHookInstalled(bool installed);
    void SetDragging(bool dragging);

    // The hook's move reached the window.
    void HookMoved();
    // Whether a tick reads the cursor's position: every tick but those of
    // the live refresh, which is there for the screen alone; while it runs
    // with the hook installed, the cursor is read at the slow period, as
    // under a still screen (the hook reports the moves over Wine's windows
    // at once, and the rest are seen as soon as before).
    bool CursorDue(TickCount now);
    // A tick outside a drag. pollOnlyMove: the poll found the pointer moved
    // and the hook reported no move since the last tick. stillLive: the view
    // shows the screen (not frozen) and this tick drew nothing new.
    TickPlan Ticked(TickCount now, bool pollOnlyMove, bool stillLive);
    // The outcome of a comparison that Ticked asked for.
    void ScreenCompared(TickCount now, bool changed);

    // The period timer 1 should have now.
    int TimerPeriod() const;

private:
    int fastPeriod;
    bool hookInstalled;
    bool dragging;
    bool fastPoll;
    TickCount lastPollMove;
    bool missStreak;
    TickCount missStreakStart;
    bool refreshing;
    TickCount lastScreenChange;
    TickCount lastComparison;
    TickCount lastCursorRead;
};

// The hook's latest point, handed from the hook's thread to the window's:
// the hook stores every point, and only the first since the window last took
// one needs a message, so a burst of moves costs one update with the last
// point.
class LatestPoint {
public:
    LatestPoint();
    // Hook thread. True when no message is on its way yet: post one.
    bool Store(int x, int y);
    // Window thread. False when nothing was stored since the last Take.
    bool Take(int& x, int& y);

private:
    static_assert(std::atomic<std::uint64_t>::is_always_lock_free, "the hook must never wait for a lock");
    std::atomic<std::uint64_t> packed;
    std::atomic<bool> waiting;
};
