/*
 * Keeps two handles in file-local variables, null until their setters run; the setters store
 * without checks or locking.
 */
#include "foundation/app_handles.h"

namespace {
HINSTANCE appInstance = nullptr;
HWND mainWindow = nullptr;
}  // namespace

HINSTANCE GetAppInstance() { return appInstance; }
void SetAppInstance(HINSTANCE instance) { appInstance = instance; }
HWND GetMainWindow() { return mainWindow; }
void SetMainWindow(HWND window) { mainWindow = window; }
