#include "window/tracking_policy.h"

#include <algorithm>

namespace {

// Elapsed time on a clock that wraps after 49.7 days.
std::uint32_t Since(TickCount earlier, TickCount now) {
    return now - earlier;
}

bool Reached(TickCount since, TickCount now, int hold) {
    return Since(since, now) >= static_cast<std::uint32_t>(hold);
}

}  // namespace

TrackingPolicy::TrackingPolicy(int fastPeriodMs, TickCount now)
    : fastPeriod(std::max(1, fastPeriodMs)),
      hookInstalled(false),
      dragging(false),
      fastPoll(true),
      lastPollMove(now),
      missStreak(false),
      missStreakStart(now),
      refreshing(false),
      lastScreenChange(now),
      lastComparison(now),
      lastCursorRead(now) {}

void TrackingPolicy::SetHookInstalled(bool installed) {
    hookInstalled = installed;
}

void TrackingPolicy::SetDragging(bool on) {
    dragging = on;
}

void TrackingPolicy::HookMoved() {
    missStreak = false;
}

bool TrackingPolicy::CursorDue(TickCount now) {
    const bool refreshOnly = refreshing && hookInstalled && !dragging && !fastPoll;
    if (refreshOnly && !Reached(lastCursorRead, now, SLOW_POLL_MS)) {
        return false;
    }
    lastCursorRead = now;
    return true;
}

TickPlan TrackingPolicy::Ticked(TickCount now, bool pollOnlyMove, bool stillLive) {
    TickPlan plan = {false, false};
    if (pollOnlyMove) {
        fastPoll = true;
        lastPollMove = now;
        if (!missStreak) {
            missStreak = true;
            missStreakStart = now;
        } else if (Reached(missStreakStart, now, HOOK_REINSTALL_AFTER_MS)) {
            plan.reinstallHook = true;
            missStreakStart = now;
        }
    } else if (fastPoll && Reached(lastPollMove, now, FAST_POLL_HOLD_MS)) {
        fastPoll = false;
        missStreak = false;
    }
    if (refreshing && Reached(lastScreenChange, now, LIVE_REFRESH_HOLD_MS)) {
        refreshing = false;
    }
    // Between fast ticks the screen is compared no more often than the refresh needs.
    if (stillLive && (TimerPeriod() >= LIVE_REFRESH_MS || Reached(lastComparison, now, LIVE_REFRESH_MS))) {
        plan.compareScreen = true;
    }
    return plan;
}

void TrackingPolicy::ScreenCompared(TickCount now, bool changed) {
    lastComparison = now;
    if (changed) {
        refreshing = true;
        lastScreenChange = now;
    }
}

// The shortest period that any present need asks for.
int TrackingPolicy::TimerPeriod() const {
    // Never slower than the safety net, whatever the user's poll: a still
    // live view must see a change of the screen within the slow period.
    int period = SLOW_POLL_MS;
    if (refreshing) {
        period = std::min(period, LIVE_REFRESH_MS);
    }
    if (dragging || !hookInstalled || fastPoll) {
        period = std::min(period, fastPeriod);
    }
    return period;
}

namespace {

std::uint64_t Pack(int x, int y) {
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(x)) << 32) | static_cast<std::uint32_t>(y);
}

}  // namespace

LatestPoint::LatestPoint() : packed(0), waiting(false) {}

bool LatestPoint::Store(int x, int y) {
    packed.store(Pack(x, y));
    return !waiting.exchange(true);
}

bool LatestPoint::Take(int& x, int& y) {
    // Cleared before the point is read: a point stored meanwhile either is
    // the one read here or comes with a message of its own.
    if (!waiting.exchange(false)) {
        return false;
    }
    const std::uint64_t p = packed.load();
    x = static_cast<int>(static_cast<std::uint32_t>(p >> 32));
    y = static_cast<int>(static_cast<std::uint32_t>(p));
    return true;
}
