/*
 * Averages squares of one copied screen area over the parts of it that lie on a monitor.
 * ReadMonitors fills the monitor list, Take cuts each rectangle to the area, and MeanAround reads
 * from what is left, so a new monitor list counts only from the next Take.
 */
#include "render/sample_patch.h"

#include <algorithm>

#include "foundation/virtual_screen.h"

SamplePatch::SamplePatch() : rows{nullptr, 0, 0, 0}, area{} {
    ReadMonitors();
}

void SamplePatch::ReadMonitors() {
    monitors.clear();
    for (const RECT& r : MonitorRects()) {
        monitors.push_back({r.left, r.top, r.right, r.bottom});
    }
}

void SamplePatch::Take(const PixelRows& newRows, const PixelRect& newArea) {
    rows = newRows;
    area = newArea;
    readable.clear();
    // The screen's copy also holds what lies between monitors (e.g. below a
    // shorter one), which no monitor shows.
    for (const PixelRect& m : monitors) {
        PixelRect part = {std::max(area.left, m.left), std::max(area.top, m.top), std::min(area.right, m.right),
                          std::min(area.bottom, m.bottom)};
        if (part.left < part.right && part.top < part.bottom) {
            readable.push_back(part);
        }
    }
}

void SamplePatch::Clear() {
    readable.clear();
}

Color SamplePatch::MeanAround(int x, int y, int size) const {
    return MeanOfSquare(x, y, size, readable, [this](int px, int py) {
        // The rows start at area's corner: with area.left at -100, screen x -90 is column 10.
        return static_cast<Color>(ColorOfPixel(rows.Row(py - area.top)[px - area.left]));
    });
}
