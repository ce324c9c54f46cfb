#include "window/pointer_source.h"

#include <future>
#include <system_error>

namespace {

// A thread message to the hook's thread: remove the hook and install it again.
constexpr UINT REINSTALL_HOOK = WM_USER + 1;

// The system gives a low-level hook's procedure no context of its own; it
// runs on the thread that installed the hook, which points these at its source.
thread_local LatestPoint* hookLatest = nullptr;
thread_local HWND hookWindow = nullptr;
thread_local UINT hookMessage = 0;

// Runs for every mouse event of the desktop, which waits for it: it stores
// the point and at most posts a message, never draws.
LRESULT CALLBACK ReportPointer(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HC_ACTION && hookLatest != nullptr) {
        const MSLLHOOKSTRUCT* event = reinterpret_cast<const MSLLHOOKSTRUCT*>(lParam);
        if (hookLatest->Store(event->pt.x, event->pt.y)) {
            PostMessageA(hookWindow, hookMessage, 0, 0);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

}  // namespace

PointerSource::PointerSource(HWND window, UINT moveMessage, UINT_PTR timerId, UINT_PTR catchUpTimerId,
                             int fastPeriodMs)
    : window(window),
      moveMessage(moveMessage),
      timerId(timerId),
      catchUpTimerId(catchUpTimerId),
      catchingUp(false),
      policy(fastPeriodMs, GetTickCount()),
      hookInstalled(false),
      hookThreadId(0),
      hook(nullptr),
      timerPeriod(0),
      timerStopped(false) {
    std::promise<void> ready;
    std::future<void> started = ready.get_future();
    try {
        hookThread = std::thread([this, &ready] {
            // The thread's message queue, before anyone may post to it.
            MSG msg;
            PeekMessageA(&msg, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
            hookThreadId = GetCurrentThreadId();
            InstallHook();
            ready.set_value();
            RunHookThread();
        });
        started.wait();
    } catch (const std::system_error&) {
        // No thread for the hook: the fast poll follows the pointer alone.
    }
    policy.SetHookInstalled(hookInstalled.load());
    ApplyTimerPeriod();
}

PointerSource::~PointerSource() {
    StopHook();
    if (!timerStopped) {
        KillTimer(window, timerId);
    }
    CaughtUp();
}

void PointerSource::StopHook() {
    if (!hookThread.joinable()) {
        return;
    }
    PostThreadMessageA(hookThreadId.load(), WM_QUIT, 0, 0);
    hookThread.join();
    // A move stored before the hook went is no longer the hook's to report.
    int x = 0;
    int y = 0;
    latest.Take(x, y);
}

void PointerSource::InstallHook() {
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
    }
    hookLatest = &latest;
    hookWindow = window;
    hookMessage = moveMessage;
    hook = SetWindowsHookExA(WH_MOUSE_LL, ReportPointer, GetModuleHandleA(nullptr), 0);
    hookInstalled = hook != nullptr;
}

// The hook's procedure runs only while its thread waits for messages; the
// thread runs above normal priority, since all input of the desktop waits for it.
void PointerSource::RunHookThread() {
    SetThreadPriority(GetCurrentThread(), THREAD_PRIORITY_HIGHEST);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        if (msg.hwnd == nullptr && msg.message == REINSTALL_HOOK) {
            InstallHook();
        }
    }
    if (hook != nullptr) {
        UnhookWindowsHookEx(hook);
        hook = nullptr;
    }
    hookInstalled = false;
}

bool PointerSource::TakeHookPoint(POINT& p) {
    int x = 0;
    int y = 0;
    if (!latest.Take(x, y)) {
        return false;
    }
    policy.HookMoved();
    p.x = x;
    p.y = y;
    return true;
}

void PointerSource::CatchUpAfterInput() {
    SetTimer(window, catchUpTimerId, USER_TIMER_MINIMUM, nullptr);
    catchingUp = true;
}

void PointerSource::CaughtUp() {
    // Most moves come with no input waiting: no call to the system for them.
    if (catchingUp) {
        KillTimer(window, catchUpTimerId);
        catchingUp = false;
    }
}

bool PointerSource::CursorDue() {
    policy.SetHookInstalled(hookInstalled.load());
    return policy.CursorDue(GetTickCount());
}

TickPlan PointerSource::Ticked(bool pollOnlyMove, bool stillLive) {
    policy.SetHookInstalled(hookInstalled.load());
    TickPlan plan = policy.Ticked(GetTickCount(), pollOnlyMove, stillLive);
    if (plan.reinstallHook) {
        PostThreadMessageA(hookThreadId.load(), REINSTALL_HOOK, 0, 0);
    }
    ApplyTimerPeriod();
    return plan;
}

void PointerSource::ScreenCompared(bool changed) {
    policy.ScreenCompared(GetTickCount(), changed);
    ApplyTimerPeriod();
}

void PointerSource::SetDragging(bool dragging) {
    policy.SetDragging(dragging);
    ApplyTimerPeriod();
}

void PointerSource::StopTimer() {
    timerStopped = true;
    KillTimer(window, timerId);
}

void PointerSource::ApplyTimerPeriod() {
    const int period = policy.TimerPeriod();
    if (timerStopped || period == timerPeriod) {
        return;
    }
    // Setting the timer again replaces its period.
    SetTimer(window, timerId, static_cast<UINT>(period), nullptr);
    timerPeriod = period;
}
