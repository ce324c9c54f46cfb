// Drives a real modal dialog while its RunModal runs, the way a user would:
// each step runs on its own tick of a timer that the dialog's own modal loop
// dispatches, so whatever a step posts (a key, a close request) is handled by
// that loop before the next step looks at the result.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>
#include <windows.h>

#include "dialogs/modal_dialog.h"
#include "foundation/app_handles.h"
#include "test_support.h"
#include "window/magnifier_window.h"
#include "window/pointer_source.h"

class DialogDriver {
public:
    using Step = std::function<void(HWND dialog)>;

    // What Run returns when the steps did not end the dialog in time.
    static constexpr int TIMED_OUT = -77;

    // Drives the given dialog object, shown by Run with its RunModal.
    explicit DialogDriver(ModalDialog& dialog)
        : find([&dialog] { return dialog.window; }), start([&dialog] { return dialog.RunModal(); }) {
        CreateTicker();
    }

    // Drives the dialog that a command of the owner window opens: Run sends
    // the command and returns when the command has ended, with -1 as result.
    DialogDriver(HWND owner, int command)
        : find([owner] { return FindOwnedDialog(owner); }),
          start([owner, command] {
              SendMessageA(owner, WM_COMMAND, static_cast<WPARAM>(command), 0);
              return -1;
          }) {
        CreateTicker();
    }

    ~DialogDriver() { DestroyWindow(ticker); }

    DialogDriver(const DialogDriver&) = delete;
    DialogDriver& operator=(const DialogDriver&) = delete;

    DialogDriver& Then(Step step) {
        steps.push_back(std::move(step));
        return *this;
    }

    // Starts the dialog and runs the steps; returns the dialog's result, or
    // TIMED_OUT when it was still open a few seconds after the last step (it
    // is then ended).
    int Run() {
        SetTimer(ticker, 1, 10, nullptr);
        int result = start();
        KillTimer(ticker, 1);
        return timedOut ? TIMED_OUT : result;
    }

    bool AllStepsRan() const { return next == steps.size(); }

    // The visible dialog window owned by the given window, if there is one.
    static HWND FindOwnedDialog(HWND owner) {
        HWND found = nullptr;
        for (HWND w = FindWindowExA(nullptr, nullptr, "#32770", nullptr); w != nullptr;
             w = FindWindowExA(nullptr, w, "#32770", nullptr)) {
            if (GetWindow(w, GW_OWNER) == owner && IsWindowVisible(w)) found = w;
        }
        return found;
    }

private:
    static constexpr const char* CLASS_NAME = "HueglassDialogDriver";
    static constexpr int IDLE_TICK_LIMIT = 300;

    void CreateTicker() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = TickProc;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = CLASS_NAME;
        RegisterClassA(&wc);
        ticker = CreateWindowExA(0, CLASS_NAME, "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, GetModuleHandleA(nullptr),
                                 nullptr);
        SetWindowLongPtrA(ticker, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    }

    static LRESULT CALLBACK TickProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_TIMER) {
            DialogDriver* driver = reinterpret_cast<DialogDriver*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
            if (driver != nullptr) driver->Tick();
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    void Tick() {
        // A step that pumps messages itself must not see the next one start.
        if (running) return;
        HWND shown = find();
        if (shown == nullptr || !IsWindow(shown) || !IsWindowVisible(shown)) return;
        if (next < steps.size()) {
            running = true;
            steps[next++](shown);
            running = false;
            return;
        }
        if (++idleTicks > IDLE_TICK_LIMIT && !timedOut) {
            timedOut = true;
            EndDialog(shown, TIMED_OUT);
        }
    }

    std::function<HWND()> find;
    std::function<int()> start;
    std::vector<Step> steps;
    size_t next = 0;
    int idleTicks = 0;
    bool running = false;
    bool timedOut = false;
    HWND ticker = nullptr;
};

// The settings of a first start, taken before anything else of a fixture is
// built from them.
struct DefaultSettings {
    DefaultSettings() { ResetSettingsToDefaults(); }
};

// The main window built as the program builds it but never shown, as the
// owner of the dialogs under test; its poll timer and pointer hook are
// stopped so that the test delivers the ticks. (Under Xvfb, without a window manager, Wine waits two
// seconds for each shown top-level window that is hidden or destroyed; a
// window that was never shown costs nothing.)
class HiddenMagnifier {
public:
    HiddenMagnifier() : object(new MagnifierWindow()), window(object->Handle()) {
        object->Pointer().StopTimer();
        object->Pointer().StopHook();
        MSG msg;
        while (PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
        }
    }
    ~HiddenMagnifier() {
        object.reset();
        DestroyWindow(window);
        UnregisterClassA(WINDOW_CLASS_NAME, GetAppInstance());
        // A quit message left in the queue would end the next modal loop early.
        MSG msg;
        while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
        }
    }
    HiddenMagnifier(const HiddenMagnifier&) = delete;
    HiddenMagnifier& operator=(const HiddenMagnifier&) = delete;

    MagnifierWindow* operator->() { return object.get(); }
    MagnifierWindow* Object() { return object.get(); }
    HWND Window() const { return window; }
    // One poll of the pointer, as timer 1 would run it.
    void Tick() { SendMessageA(window, WM_TIMER, POLL_TIMER_ID, 0); }

private:
    std::unique_ptr<MagnifierWindow> object;
    HWND window;
};

// What a user does to a dialog's controls, as the controls themselves report it.

inline std::string ControlText(HWND dialog, int id) {
    char text[512];
    text[0] = 0;
    GetDlgItemTextA(dialog, id, text, sizeof text);
    return text;
}

inline std::string WindowText(HWND window) {
    char text[512];
    text[0] = 0;
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// A pick in a drop-down list: the new selection, then the notification the
// list sends to its dialog.
inline void PickListEntry(HWND dialog, int id, int index) {
    HWND list = GetDlgItem(dialog, id);
    SendMessageA(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

inline int ListSelection(HWND dialog, int id) {
    return static_cast<int>(SendDlgItemMessageA(dialog, id, CB_GETCURSEL, 0, 0));
}

inline void ClickButton(HWND dialog, int id) {
    SendMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

inline bool IsChecked(HWND dialog, int id) {
    return SendDlgItemMessageA(dialog, id, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

// Typing into an edit field: the field gets the focus, as a click would give
// it, then each character arrives as the keyboard delivers it (a backspace
// is character 8).
inline void TypeText(HWND dialog, int id, const std::string& text) {
    HWND field = GetDlgItem(dialog, id);
    SetFocus(field);
    for (char c : text) {
        SendMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 1);
    }
}

// A key pressed on the window with the focus (the dialog itself when no
// control has it), posted so that the dialog's modal loop sees it.
inline void PressKey(HWND dialog, UINT key) {
    HWND focus = GetFocus();
    HWND target = focus != nullptr && (focus == dialog || IsChild(dialog, focus)) ? focus : dialog;
    PostMessageA(target, WM_KEYDOWN, key, 1);
    PostMessageA(target, WM_KEYUP, key, 0xC0000001);
}

// A click on the window's close box.
inline void ClickCloseBox(HWND dialog) {
    PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
}

// A click on a control that reports clicks, such as a label with SS_NOTIFY.
inline void ClickControl(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    SendMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 2));
    SendMessageA(control, WM_LBUTTONUP, 0, MAKELPARAM(2, 2));
}

// A visible dialog window of this thread other than the given one, such as a
// message box; null when there is none.
struct DialogSearch {
    HWND except;
    HWND found;
};

inline BOOL CALLBACK MatchOtherDialog(HWND hwnd, LPARAM param) {
    DialogSearch* search = reinterpret_cast<DialogSearch*>(param);
    char name[16];
    if (hwnd != search->except && IsWindowVisible(hwnd) && GetClassNameA(hwnd, name, sizeof name) &&
        lstrcmpA(name, "#32770") == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

inline HWND FindOtherDialog(HWND except) {
    DialogSearch search = {except, nullptr};
    EnumThreadWindows(GetCurrentThreadId(), MatchOtherDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}
