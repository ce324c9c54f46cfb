// The window procedure's two ends: the messages of the window's creation
// reach the object, and a failure of a message's handling ends in one error
// box at the procedure's boundary, with the program going on.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>

#include "../output/window_answerer.h"
#include "app/settings.h"
#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "magnifier_harness.h"
#include "resources/resource_ids.h"
#include "test_support.h"
#include "window/pointer_source.h"

namespace {

// What a WM_GETMINMAXINFO sent during WM_CREATE was answered, and the frame
// the window had then.
struct CreationProbe {
    bool asked = false;
    POINT answered = {};
    POINT byDefault = {};
    FrameThickness frame = {};
};
CreationProbe* creation = nullptr;

// No answer leaves these.
constexpr POINT UNANSWERED = {7, 9};

POINT MinimumTrackSize(HWND window, bool byDefault) {
    MINMAXINFO info = {};
    info.ptMinTrackSize = UNANSWERED;
    const LPARAM param = reinterpret_cast<LPARAM>(&info);
    if (byDefault) {
        DefWindowProcA(window, WM_GETMINMAXINFO, 0, param);
    } else {
        SendMessageA(window, WM_GETMINMAXINFO, 0, param);
    }
    return info.ptMinTrackSize;
}

LRESULT CALLBACK AskMinimumAtCreate(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    char className[32] = "";
    if (code == HC_ACTION && creation != nullptr && !creation->asked && message->message == WM_CREATE &&
        GetClassNameA(message->hwnd, className, sizeof className) && lstrcmpA(className, WINDOW_CLASS_NAME) == 0) {
        creation->asked = true;
        RECT outer;
        GetWindowRect(message->hwnd, &outer);
        const RECT client = ClientOnScreen(message->hwnd);
        creation->frame = {client.left - outer.left, client.top - outer.top, outer.right - client.right,
                           outer.bottom - client.bottom};
        creation->answered = MinimumTrackSize(message->hwnd, false);
        creation->byDefault = MinimumTrackSize(message->hwnd, true);
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

class WindowProcedure : public testing::Test {
protected:
    void SetUp() override {
        ResetSettingsToDefaults();
        AppSettings::LEFT = 100;
        AppSettings::TOP = 100;
    }
    void TearDown() override { ResetSettingsToDefaults(); }
};

// What the window is sent while CreateWindowEx runs (WM_CREATE, and what a
// handler or a hook sends then) goes to the object: the minimum size asked
// for at WM_CREATE is the object's answer, which the platform's default
// handling would not give.
TEST_F(WindowProcedure, AMessageSentDuringTheCreationReachesTheObject) {
    CreationProbe probe;
    creation = &probe;
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, AskMinimumAtCreate, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    std::unique_ptr<LiveMagnifier> magnifier(new LiveMagnifier(LiveMagnifier::TICKS_BY_HAND));
    UnhookWindowsHookEx(hook);
    creation = nullptr;

    ASSERT_TRUE(probe.asked) << "the hook saw no WM_CREATE";
    EXPECT_EQ(UNANSWERED.x, probe.byDefault.x);
    EXPECT_EQ(UNANSWERED.y, probe.byDefault.y);
    // At the width it is created with the menu bar wraps as at the minimum
    // width, so the frame then is the frame at the minimum.
    const FrameThickness& f = probe.frame;
    EXPECT_EQ(f.left + MIN_CLIENT_WIDTH + f.right, probe.answered.x);
    EXPECT_EQ(f.top + MIN_CLIENT_HEIGHT + f.bottom, probe.answered.y);
}

// A command that fails in a way the window's operations never do by
// themselves, reached through the real window procedure.
constexpr int FAILING_COMMAND = 0x7F00;

class FailingWindow : public MagnifierWindow {
public:
    std::function<void()> failure;

    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (message == WM_COMMAND && LOWORD(wParam) == FAILING_COMMAND && failure) {
            failure();
        }
        return MagnifierWindow::HandleMessage(hwnd, message, wParam, lParam);
    }
};

// Torn down as LiveMagnifier tears down the window it builds.
class FailingMagnifier {
public:
    FailingMagnifier() : object(new FailingWindow()), window(object->Handle()) {
        object->Pointer().StopTimer();
        object->Pointer().StopHook();
        ShowWindow(window, SW_SHOWNORMAL);
        UpdateWindow(window);
        PumpMessages();
    }
    ~FailingMagnifier() {
        object.reset();
        UnregisterClassA(WINDOW_CLASS_NAME, GetAppInstance());
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
        PumpMessages();
    }
    FailingMagnifier(const FailingMagnifier&) = delete;
    FailingMagnifier& operator=(const FailingMagnifier&) = delete;

    std::unique_ptr<FailingWindow> object;
    HWND window;
};

std::string MenuItemText(HMENU menu, int id) {
    CountedString text;
    GetMenuItemText(menu, id, text);
    return text.Text();
}

TEST_F(WindowProcedure, AFailureIsReportedInOneBoxAndTheProgramGoesOn) {
    struct Case {
        const char* name;
        std::function<void()> failure;
        int code;  // whose system text the box shows
    };
    const Case cases[] = {
        {"a system error", [] { throw CException(ERROR_ACCESS_DENIED); }, ERROR_ACCESS_DENIED},
        {"memory ran out", [] { throw std::bad_alloc(); }, ERROR_NOT_ENOUGH_MEMORY},
        {"any other exception", [] { throw std::runtime_error("not a system error"); }, ERROR_CODE_UNSPECIFIED},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetSettingsToDefaults();
        FailingMagnifier magnifier;
        magnifier.object->failure = c.failure;
        WindowAnswerer answerer;
        SendMessageA(magnifier.window, WM_COMMAND, FAILING_COMMAND, 0);

        // The window goes on: a command, and a poll that reads the pointer.
        SendMessageA(magnifier.window, WM_COMMAND, CMD_TOGGLE_GRID, 0);
        POINT cursor;
        ASSERT_TRUE(GetCursorPos(&cursor));
        SendMessageA(magnifier.window, WM_TIMER, POLL_TIMER_ID, 0);
        answerer.Finish();

        ASSERT_EQ(1u, answerer.boxes.size());
        EXPECT_EQ(FormatErrorText(c.code).Text(), answerer.boxes[0]);
        EXPECT_EQ(1, AppSettings::SHOW_GRID);
        EXPECT_EQ("Hide &Grid", MenuItemText(magnifier.object->MenuHandle(), CMD_TOGGLE_GRID));
        EXPECT_EQ(cursor.x, magnifier.object->Tracking().Pointer().x);
        EXPECT_EQ(cursor.y, magnifier.object->Tracking().Pointer().y);
    }
}

}  // namespace
