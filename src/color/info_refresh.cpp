// The main window's info texts, rebuilt from its own state by the label and
// value rules of color_format.cpp.
#include "window/magnifier_window.h"

void MagnifierWindow::RefreshInfoLabels() {
    infoLineCount = BuildInfoLabels(SpanShown(), labels, labelSample);
}

void MagnifierWindow::RefreshInfoValues() {
    BuildInfoValues(sampledColor, SpanShown(), dragSpan, PixelPoint{sampledPixel.x, sampledPixel.y}, values,
                    valueSample);
    contrastText = BuildContrastText(sampledColor);
}
