#include <windows.h>

#include "app/settings.h"
#include "foundation/app_handles.h"
#include "foundation/errors.h"

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
    SetAppInstance(instance);
    try {
        LoadSettings();
        SaveSettings();
    } catch (const CException& e) {
        ReportException(e);
    }
    return 0;
}
