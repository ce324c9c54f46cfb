// The scroll arithmetic of a measuring drag in the frozen view. No Win32 call.
#pragma once

// The fastest scroll, in screen pixels per tick.
constexpr int MAX_SCROLL_STEP = 32;

struct DragPoint {
    int x;
    int y;
};

// Left, top, right, bottom; right and bottom exclusive.
struct DragRect {
    int left;
    int top;
    int right;
    int bottom;
};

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
DragPoint ScrollStep(DragPoint pointer, const DragRect& area, DragPoint frozenPoint, const DragRect& bounds,
                     int factor);

// The rectangle grown by amount on every side.
DragRect GrowRect(const DragRect& rect, int amount);
