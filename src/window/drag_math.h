// The scroll arithmetic of a measuring drag in the frozen view. No Win32 call.
#pragma once

#include "foundation/pixel_geometry.h"

// The fastest scroll, in screen pixels per tick.
constexpr int MAX_SCROLL_STEP = 32;

// The scroll step along one axis for a pointer at position, in screen pixels,
// with the magnified area spanning [areaStart, areaEnd) in client pixels and
// the frozen point kept within [boundStart, boundEnd] in screen pixels.
// Nothing within 2 x factor pixels of the area's edge (the dead zone); beyond
// it k pixels per tick once the distance reaches (3k - 1) x factor + 1, at
// most MAX_SCROLL_STEP. A step that would carry the frozen point past the
// bound is shortened to reach it, and never reverses.
int ScrollStepAlongAxis(int position, int areaStart, int areaEnd, int frozenAt, int boundStart, int boundEnd,
                        int factor);

// Both axes: area in client pixels, bounds (all monitors' bounding rectangle
// grown by the factor on every side) and the frozen point in screen pixels.
PixelPoint ScrollStep(PixelPoint pointer, const PixelRect& area, PixelPoint frozenPoint, const PixelRect& bounds,
                     int factor);

// The rectangle grown by amount on every side.
PixelRect GrowRect(const PixelRect& rect, int amount);
