// The program's start and end: one running copy, the settings, the main
// window, the message loop, and the settings saved after a normal end (a
// save that fails is reported, and the end is still a normal one).
#include <windows.h>

#include "app/settings.h"
#include "app/single_copy.h"
#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "resources/resource_ids.h"
#include "window/magnifier_window.h"

namespace {

// Shows the main window and runs the message loop; the loop's exit code.
// The window goes with its object on return, before the options are saved:
// a start meanwhile finds no running copy and waits for this one to end.
int RunMagnifier(HINSTANCE instance, int showCommand) {
    MagnifierWindow magnifier;
    HACCEL accelerators = LoadAcceleratorsA(instance, MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ThrowIfResourceNull(accelerators);
    ShowWindow(magnifier.Handle(), showCommand);
    UpdateWindow(magnifier.Handle());

    MSG msg;
    for (;;) {
        BOOL result = GetMessageA(&msg, nullptr, 0, 0);
        if (result == 0) {
            return static_cast<int>(msg.wParam);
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
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int showCommand) {
    SingleCopy singleCopy(WINDOW_CLASS_NAME);
    if (!singleCopy.WaitToRunAlone()) {
        return 0;
    }

    SetAppInstance(instance);
    int exitCode = 0;
    try {
        LoadSettings();
        exitCode = RunMagnifier(instance, showCommand);
        if (int code = SaveSettings()) {
            ReportSettingsSaveFailure(code);
        }
    } catch (const CException& e) {
        ReportException(e);
        return 0;
    }
    return exitCode;
}
