// The main window's info texts, rebuilt from its own state by the label and
// value rules of color_format.cpp.
#include "window/magnifier_window.h"

void MagnifierWindow::RefreshInfoLabels() {
    BuildInfoLabels(dragging != 0, labels, labelSample);
}

void MagnifierWindow::RefreshInfoValues() {
    BuildInfoValues(sampledColor, dragging != 0, dragSpan, values, valueSample);
    contrastText = BuildContrastText(sampledColor);
}
