// The pixels that the mean of a sample square is read from: the rows of the
// frame's 1:1 copy of the screen, which holds the view's source and the
// widest square's reach beyond it (the square of a pixel at the picture's
// edge, or of a view narrower than the square, reaches beyond the picture),
// and which of those pixels lie on a monitor.
#pragma once

#include <vector>

#include "color/color_measures.h"
#include "render/view_scaler.h"

class SamplePatch {
public:
    SamplePatch();

    // The monitors' rectangles, read afresh: at start and when the display
    // changes, since asking the system takes longer than a whole update.
    void ReadMonitors();
    // rows hold the screen pixels of area, and must stay valid until the next
    // Take or Clear; the pixels of area on no monitor are left out of every
    // mean.
    void Take(const PixelRows& rows, const PixelRect& area);
    // Nothing is readable, e.g. when the screen could not be copied.
    void Clear();
    // The mean of the size x size square centred on screen pixel (x, y),
    // over its pixels on a monitor; NO_COLOR when there are none.
    Color MeanAround(int x, int y, int size) const;

private:
    std::vector<PixelRect> monitors;
    PixelRows rows;
    PixelRect area;
    // The parts of area on each monitor.
    std::vector<PixelRect> readable;
};
