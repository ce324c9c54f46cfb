#include "window/magnifier_window.h"

// Not built yet.
void MagnifierWindow::SetMagnification(int) {}
void MagnifierWindow::ToggleGrid() {}
void MagnifierWindow::ToggleInfo() {}
void MagnifierWindow::ToggleWebSafe() {}
void MagnifierWindow::QuitApplication() {}
