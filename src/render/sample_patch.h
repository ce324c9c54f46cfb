// A one-to-one copy of the screen pixels round the view's source, taken with
// each picture and kept with it while the view is frozen, from which the
// mean of a sample square is read: the square of a pixel at the picture's
// edge, or of a view narrower than the square, reaches beyond the picture.
#pragma once

#include <cstdint>
#include <vector>
#include <windows.h>

#include "color/color_measures.h"

class SamplePatch {
public:
    SamplePatch();
    ~SamplePatch();
    SamplePatch(const SamplePatch&) = delete;
    SamplePatch& operator=(const SamplePatch&) = delete;

    // The monitors' rectangles, read afresh: at start and when the display
    // changes, since asking the system takes longer than a whole update.
    void ReadMonitors();
    // Copies the pixels of area that lie on a monitor from the screen's DC;
    // the others are left out of every mean. Nothing is readable when no
    // bitmap can be made.
    void Capture(HDC screen, const PixelArea& area);
    // The mean of the size x size square centred on screen pixel (x, y),
    // over its pixels that were copied; NO_COLOUR when there are none.
    Colour MeanAround(int x, int y, int size) const;

private:
    bool Fit(int width, int height);

    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ original;
    const std::uint32_t* bits;
    int width;
    int height;
    std::vector<PixelArea> monitors;
    PixelArea area;
    // The parts of area on each monitor.
    std::vector<PixelArea> readable;
};
