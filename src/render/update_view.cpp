#include "window/magnifier_window.h"

// Not built yet.
void MagnifierWindow::UpdateView(int, bool) {}
