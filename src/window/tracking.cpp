#include "window/magnifier_window.h"

// Not built yet.
void MagnifierWindow::PollPointer() {}
void MagnifierWindow::BeginDrag(POINT) {}
void MagnifierWindow::ContinueDrag(POINT) {}
void MagnifierWindow::EndDrag() {}
