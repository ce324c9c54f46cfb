// The pointer hook in process, with timer 1 stopped so that no tick can move
// the view: a move reaches the view through the hook alone, a burst of moves
// costs one message that carries its last point, and the hook's thread ends
// with the window.
#include <gtest/gtest.h>

#include <set>

#include "live_view_fixture.h"
#include "window/pointer_source.h"

namespace {

// A move of the mouse through the system's input queue, where the low-level
// hooks see it.
void QueueMove(POINT p) {
    INPUT input = {};
    input.type = INPUT_MOUSE;
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    input.mi.dx = (p.x * 65536 + width - 1) / width;
    input.mi.dy = (p.y * 65536 + height - 1) / height;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    SendInput(1, &input, sizeof input);
}

// A move as a user makes it. Under Wine a queued move leaves the X pointer
// behind while a hook is installed; SetCursorPos takes it along.
void InjectMove(POINT p) {
    SetCursorPos(p.x, p.y);
    QueueMove(p);
}

class PointerHook : public LiveViewTest {
protected:
    void SetUp() override {
        LiveViewTest::SetUp();
        // A window whose hook runs and whose timer never ticks.
        magnifier.reset();
        magnifier.reset(new LiveMagnifier());
        View().Pointer().StopTimer();
        ASSERT_TRUE(View().Pointer().HookInstalled());
    }

    bool PointerIs(POINT p) { return State().Pointer().x == p.x && State().Pointer().y == p.y; }
};

TEST_F(PointerHook, AMoveIsShownWithoutATick) {
    const POINT spots[] = {{START.x + 7, START.y - 3}, {320, 850}, {1100, 90}};
    for (POINT p : spots) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        InjectMove(p);
        ASSERT_TRUE(WaitFor([&] { return PointerIs(p); }));
        EXPECT_EQ(SceneColor(p.x, p.y), Sampled());
        ExpectWindowShowsPictureAround(p);
    }
}

TEST_F(PointerHook, ABurstOfMovesIsOneMessageWithItsLastPoint) {
    const POINT last = {START.x + 50, START.y + 40};
    for (int i = 4; i >= 0; --i) InjectMove(POINT{last.x - 10 * i, last.y - 8 * i});
    // Each injection returns once the hook has stored its point.
    int messages = 0;
    MSG msg;
    MSG carried = {};
    while (PeekMessageA(&msg, Window(), POINTER_MOVED_MESSAGE, POINTER_MOVED_MESSAGE, PM_REMOVE)) {
        carried = msg;
        ++messages;
    }
    EXPECT_EQ(1, messages);
    DispatchMessageA(&carried);
    EXPECT_TRUE(PointerIs(last)) << State().Pointer().x << "," << State().Pointer().y;
    ExpectWindowShowsPictureAround(last);
}

// A hook of the test's, installed after the window's and so called first:
// it lets the window's hook store the point, then delivers a tick while the
// system has not yet moved the cursor (a low-level hook runs before it does).
HWND tickedWindow = nullptr;

LRESULT CALLBACK TickBetweenHookAndMove(int code, WPARAM message, LPARAM data) {
    const LRESULT result = CallNextHookEx(nullptr, code, message, data);
    if (code == HC_ACTION && message == WM_MOUSEMOVE) {
        SendMessageA(tickedWindow, WM_TIMER, POLL_TIMER_ID, 0);
    }
    return result;
}

// The tick takes the hook's point, whose message then finds nothing to take;
// with the cursor position still at the old place it must follow the hook's
// point, or the move waits for the next tick, a quarter second later.
TEST_F(PointerHook, ATickBetweenTheHookAndTheCursorFollowsTheHooksPoint) {
    tickedWindow = Window();
    HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, TickBetweenHookAndMove, GetModuleHandleA(nullptr), 0);
    ASSERT_NE(nullptr, hook);
    const POINT spots[] = {{START.x + 31, START.y + 17}, {START.x - 40, START.y + 25}};
    for (POINT p : spots) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        QueueMove(p);
        PumpMessages();
        EXPECT_TRUE(PointerIs(p)) << State().Pointer().x << "," << State().Pointer().y;
    }
    UnhookWindowsHookEx(hook);
}

// Once the hook is gone (the system would not install it again), the next
// tick polls at the user's period, so that moves show as soon as without it.
TEST_F(PointerHook, AHookThatIsGonePollsFastFromTheNextTick) {
    magnifier.reset();
    AppSettings::TIMER = 2;
    magnifier.reset(new LiveMagnifier());
    PointerSource& source = View().Pointer();
    // After the first second, a still pointer over a still scene ticks slowly.
    ASSERT_TRUE(WaitFor([&] { return source.TimerPeriod() == SLOW_POLL_MS; }, 3000));
    source.StopHook();
    ASSERT_FALSE(source.HookInstalled());
    EXPECT_TRUE(WaitFor([&] { return source.TimerPeriod() == 2; }, 2 * SLOW_POLL_MS + 100));
}

TEST_F(PointerHook, TheHooksThreadEndsWithTheWindow) {
    magnifier.reset();
    const std::set<DWORD> before = ThreadsOfProcess(GetCurrentProcessId());
    magnifier.reset(new LiveMagnifier());
    std::set<DWORD> added;
    for (DWORD id : ThreadsOfProcess(GetCurrentProcessId())) {
        if (before.count(id) == 0) added.insert(id);
    }
    ASSERT_EQ(1u, added.size()) << "the hook's thread";
    HANDLE thread = OpenThread(SYNCHRONIZE, FALSE, *added.begin());
    ASSERT_NE(nullptr, thread);
    magnifier.reset();
    // Joined, not left to end some time later.
    EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(thread, 0));
    CloseHandle(thread);
}

}  // namespace
