#include "window/magnifier_window.h"

// Not built yet.
void MagnifierWindow::TakeFirstSnapshot() {}
void MagnifierWindow::TakeSnapshot() {}
void MagnifierWindow::NextSnapshotName(char*) {}
