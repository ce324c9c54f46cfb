#include "window/magnifier_window.h"

// Not built yet.
void MagnifierWindow::DrawInfoHeader() {}
void MagnifierWindow::DrawInfoText() {}
