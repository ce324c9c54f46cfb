// The two process-wide handles: set once, read everywhere, never cleared.
#pragma once

#include <windows.h>

HINSTANCE GetAppInstance();
void SetAppInstance(HINSTANCE instance);
HWND GetMainWindow();
void SetMainWindow(HWND window);
