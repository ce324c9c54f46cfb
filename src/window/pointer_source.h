// Tells the window where the pointer is: a low-level mouse hook on a thread
// of its own posts one message when the pointer moves, and timer 1 polls at
// the period the tracking policy asks for. The window does all the work on
// its own thread; the hook only stores the point.
#pragma once

#include <atomic>
#include <thread>
#include <windows.h>

#include "window/tracking_policy.h"

class PointerSource {
public:
    // Installs the hook and starts timer 1 (timerId) of window. The hook's
    // moves arrive as moveMessage; a hook that cannot be installed leaves the
    // fast poll. catchUpTimerId is the short timer of CatchUpAfterInput.
    PointerSource(HWND window, UINT moveMessage, UINT_PTR timerId, UINT_PTR catchUpTimerId, int fastPeriodMs);
    // Removes the hook on its own thread, waits for that thread, stops the timer.
    ~PointerSource();
    PointerSource(const PointerSource&) = delete;
    PointerSource& operator=(const PointerSource&) = delete;

    // On moveMessage, and first on each tick: the hook's latest point, if it
    // reported one since the last call.
    bool TakeHookPoint(POINT& p);
    // A move whose message came while input waits is taken up by a short
    // timer, which comes after all input; CaughtUp stops it, if it runs.
    void CatchUpAfterInput();
    void CaughtUp();
    // On each tick, before the poll: whether it reads the cursor.
    bool CursorDue();
    // On each tick outside a drag, after the poll.
    TickPlan Ticked(bool pollOnlyMove, bool stillLive);
    void ScreenCompared(bool changed);
    void SetDragging(bool dragging);

    bool HookInstalled() const { return hookInstalled.load(); }
    // The period timer 1 runs at.
    int TimerPeriod() const { return timerPeriod; }
    // For tests that deliver the ticks and the moves themselves: the timer
    // stays off, and the hook is removed and its thread ended.
    void StopTimer();
    void StopHook();

private:
    void RunHookThread();
    void InstallHook();
    void ApplyTimerPeriod();

    HWND window;
    UINT moveMessage;
    UINT_PTR timerId;
    UINT_PTR catchUpTimerId;
    bool catchingUp;
    TrackingPolicy policy;
    LatestPoint latest;
    std::atomic<bool> hookInstalled;
    std::atomic<DWORD> hookThreadId;
    HHOOK hook;
    int timerPeriod;
    bool timerStopped;
    std::thread hookThread;
};
