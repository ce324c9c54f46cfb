// The main window built as WinMain builds it, for tests that drive the
// program's own objects in process, and the real program started as a user
// starts it, for tests that drive it from outside.
#pragma once

#include <memory>
#include <string>
#include <windows.h>

#include "window/magnifier_window.h"

// Constructs a MagnifierWindow from the current settings and shows it. The
// destructor tears it down so that the next test can build another one in the
// same process: the object, which takes its window with it, then the window
// class, and any quit message that the test left.
class LiveMagnifier {
public:
    // TICKS_BY_HAND: timer 1 and the pointer hook stop before the window is
    // shown, so that no tick and no move (under Wine, the echo of an earlier
    // SetCursorPos) reaches the view before the test delivers one.
    enum Ticks { OWN_TICKS, TICKS_BY_HAND };
    explicit LiveMagnifier(Ticks ticks = OWN_TICKS);
    ~LiveMagnifier();
    LiveMagnifier(const LiveMagnifier&) = delete;
    LiveMagnifier& operator=(const LiveMagnifier&) = delete;

    MagnifierWindow& operator*() { return *object; }
    MagnifierWindow* operator->() { return object.get(); }
    HWND Window() const { return window; }

    // Stops timer 1 and the pointer hook, so that a test delivers the ticks
    // itself with Tick() and no move reaches the view between them.
    void StopTimer();
    void Tick();

private:
    std::unique_ptr<MagnifierWindow> object;
    HWND window;
};

// Hueglass.exe started with CreateProcess; killed by the destructor if it is
// still running.
class HueglassProcess {
public:
    HueglassProcess();
    ~HueglassProcess();
    HueglassProcess(const HueglassProcess&) = delete;
    HueglassProcess& operator=(const HueglassProcess&) = delete;

    // exePath in UTF-8, as the test helpers' paths are.
    bool Start(const std::string& exePath = std::string());
    // The top-level window of class "Hueglass" that belongs to this process,
    // waited for up to the deadline; null if none appeared.
    HWND WaitForWindow(int timeoutMs = 10000);
    // The exit code, or -1 if the process did not end before the deadline.
    int WaitForExit(int timeoutMs = 10000);
    bool IsRunning() const;
    DWORD ProcessId() const { return info.dwProcessId; }
    HANDLE Handle() const { return info.hProcess; }

private:
    PROCESS_INFORMATION info;
};

// The visible top-level windows of a process, e.g. to find its message box.
HWND FindProcessWindow(DWORD processId, const char* className);
