#include "window/magnifier_window.h"

// Not built yet.
void MagnifierWindow::ShowColorFormatDialog() {}
void MagnifierWindow::RefreshAfterFormatChange() {}
