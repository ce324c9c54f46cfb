#include "window/magnifier_window.h"

// Not built yet.
MagnifierWindow::MagnifierWindow() {}
MagnifierWindow::~MagnifierWindow() {}
LRESULT MagnifierWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return DefWindowProcA(hwnd, message, wParam, lParam);
}
