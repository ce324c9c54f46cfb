// The program's start and end: one running copy, the settings, the main
// window, the message loop, and the settings saved after a normal end (a
// save that fails is reported, and the end is still a normal one).
#include <windows.h>

#include "app/settings.h"
#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "foundation/scoped_handles.h"
#include "resources/resource_ids.h"
#include "window/magnifier_window.h"

namespace {

// Held by the copy that runs, so that two copies started at the same moment
// cannot both pass the window test before either window exists.
constexpr const char* SINGLE_COPY_MUTEX = "Hueglass.SingleCopy";
// How long a second copy waits for the first one's window to show.
constexpr DWORD FIRST_COPY_WAIT_MS = 5000;
constexpr DWORD FIRST_COPY_POLL_MS = 20;

// The running copy may not be answering (stopped in a debugger, busy): the
// asynchronous show never waits for it, so this copy ends at once either way.
void BringToFront(HWND window) {
    ShowWindowAsync(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
}

class SingleCopyMutex {
public:
    SingleCopyMutex() : handle(CreateMutexA(nullptr, FALSE, SINGLE_COPY_MUTEX)), owned(false) {}
    // Let go before the handle is closed after this body.
    ~SingleCopyMutex() {
        if (owned) {
            ReleaseMutex(handle.Get());
        }
    }
    SingleCopyMutex(const SingleCopyMutex&) = delete;
    SingleCopyMutex& operator=(const SingleCopyMutex&) = delete;

    // True once this copy holds the mutex. A copy that ended without letting
    // go (abandoned) counts as gone. Without a mutex only the window test guards.
    bool Acquire(DWORD timeoutMs) {
        if (!handle.IsValid()) {
            return true;
        }
        DWORD result = WaitForSingleObject(handle.Get(), timeoutMs);
        owned = result == WAIT_OBJECT_0 || result == WAIT_ABANDONED;
        return owned;
    }

private:
    ScopedKernelHandle handle;
    bool owned;
};

// True at once when no other copy holds the mutex. While another copy is
// starting it holds the mutex but may have no window yet: wait for its window
// to show and bring it to the front, or, if that copy ends first, take the
// mutex and run. False when this copy must end.
bool WaitToRunAlone(SingleCopyMutex& mutex) {
    DWORD start = GetTickCount();
    for (;;) {
        if (mutex.Acquire(FIRST_COPY_POLL_MS)) {
            return true;
        }
        HWND running = FindWindowA(WINDOW_CLASS_NAME, nullptr);
        if (running != nullptr && IsWindowVisible(running)) {
            BringToFront(running);
            return false;
        }
        if (GetTickCount() - start > FIRST_COPY_WAIT_MS) {
            return false;
        }
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    HWND running = FindWindowA(WINDOW_CLASS_NAME, nullptr);
    if (running != nullptr) {
        BringToFront(running);
        return 0;
    }
    SingleCopyMutex singleCopy;
    if (!WaitToRunAlone(singleCopy)) {
        return 0;
    }

    SetAppInstance(instance);
    int exitCode = 0;
    try {
        LoadSettings();
        MagnifierWindow magnifier;
        HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
        ThrowIfResourceNull(accelerators);
        ShowWindow(magnifier.Handle(), showCommand);
        UpdateWindow(magnifier.Handle());

        MSG msg;
        for (;;) {
            BOOL result = GetMessageA(&msg, nullptr, 0, 0);
            if (result == 0) {
                break;
            }
            if (result == -1) {
                // Not a quit: end as after any failure, without saving.
                ThrowLastError();
            }
            if (!magnifier.TranslateKeys(msg, accelerators)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
        }
        exitCode = static_cast<int>(msg.wParam);
        if (int code = SaveSettings()) {
            ReportSettingsSaveFailure(code);
        }
    } catch (const CException& e) {
        ReportException(e);
        return 0;
    }
    return exitCode;
}
