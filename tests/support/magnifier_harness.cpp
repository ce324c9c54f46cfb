/*
 * Runs the magnifier for tests either as a window in their own process or as a child process. In
 * process, the constructor builds and shows the window and empties the message queue, and the
 * destructor undoes this in reverse. Out of process, Start fills one PROCESS_INFORMATION that the
 * waits and the destructor read, so it comes first. The waits go through WaitFor, which keeps this
 * thread's messages moving while the child works.
 */
#include "magnifier_harness.h"

#include <vector>

#include "foundation/app_handles.h"
#include "window/pointer_source.h"
#include "test_support.h"

LiveMagnifier::LiveMagnifier(Ticks ticks) : object(new MagnifierWindow()), window(object->Handle()) {
    if (ticks == TICKS_BY_HAND) StopTimer();
    ShowWindow(window, SW_SHOWNORMAL);
    UpdateWindow(window);
    PumpMessages();
}

LiveMagnifier::~LiveMagnifier() {
    object.reset();
    // Windows refuses to unregister a class that still has a window, so the object goes first.
    UnregisterClassA(WINDOW_CLASS_NAME, GetAppInstance());
    // A quit message left in the queue would end the next modal loop early.
    MSG msg;
    while (PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
    }
    PumpMessages();
}

void LiveMagnifier::StopTimer() {
    object->Pointer().StopTimer();
    object->Pointer().StopHook();
    MSG msg;
    // Stopping a timer does not take back a WM_TIMER already in the queue; left there, it would
    // reach the view as one tick too many.
    while (PeekMessageA(&msg, window, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    }
}

void LiveMagnifier::Tick() {
    // Sent, not posted: the tick has been handled when this returns, so a test can check its
    // effect at once.
    SendMessageA(window, WM_TIMER, POLL_TIMER_ID, 0);
}

// The zeroed info has a null process handle, which IsRunning and the destructor take as "not
// started".
HueglassProcess::HueglassProcess() : info() {}

HueglassProcess::~HueglassProcess() {
    if (info.hProcess != nullptr) {
        if (IsRunning()) {
            TerminateProcess(info.hProcess, 99);
            // TerminateProcess returns before the process is gone, so its end is awaited here.
            WaitForSingleObject(info.hProcess, 5000);
        }
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
    }
}

bool HueglassProcess::Start(const std::string& exePath) {
    std::wstring path = Wide(exePath.empty() ? HueglassExePath() : exePath);
    std::wstring commandLine = L"\"" + path + L"\"";
    // CreateProcessW may write into the command line, so it gets a writable copy with its own
    // terminating zero.
    std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    return CreateProcessW(path.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          &info) != 0;
}

namespace {

struct WindowSearch {
    DWORD processId;
    const char* className;
    HWND found;
};

BOOL CALLBACK MatchProcessWindow(HWND hwnd, LPARAM param) {
    WindowSearch* search = reinterpret_cast<WindowSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char name[64];
    if (owner == search->processId && GetClassNameA(hwnd, name, sizeof name) &&
        lstrcmpiA(name, search->className) == 0) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

}  // namespace

HWND FindProcessWindow(DWORD processId, const char* className) {
    WindowSearch search = {processId, className, nullptr};
    EnumWindows(MatchProcessWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

HWND HueglassProcess::WaitForWindow(int timeoutMs) {
    HWND found = nullptr;
    WaitFor([&] {
        found = FindProcessWindow(info.dwProcessId, WINDOW_CLASS_NAME);
        return found != nullptr && IsWindowVisible(found);
    }, timeoutMs);
    return found;
}

int HueglassProcess::WaitForExit(int timeoutMs) {
    if (!WaitFor([&] { return !IsRunning(); }, timeoutMs)) {
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(info.hProcess, &code);
    return static_cast<int>(code);
}

bool HueglassProcess::IsRunning() const {
    // A wait of zero only polls: a process handle is signalled once the process has ended, so a
    // timeout means it still runs.
    return info.hProcess != nullptr && WaitForSingleObject(info.hProcess, 0) == WAIT_TIMEOUT;
}
