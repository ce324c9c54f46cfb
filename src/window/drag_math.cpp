/*
 * Turns how far a pointer lies outside the magnified area into a signed scroll step for the frozen
 * point. ScrollStep runs the same one-axis calculation for x and y, so a bound that stops one axis
 * leaves the other scrolling.
 */
#include "window/drag_math.h"

namespace {

// 64-bit intermediates: a pointer far off the area and a frozen point near
// the limits of int must not overflow the sums.
long long DistanceSteps(long long distance, int factor) {
    // With factor 4, a distance of 8 gives 11 / 12 = 0 and a distance of 9 gives 12 / 12 = 1.
    return (distance + factor - 1) / (3LL * factor);
}

}  // namespace

int ScrollStepAlongAxis(int position, int areaStart, int areaEnd, int frozenAt, int boundStart, int boundEnd,
                        int factor) {
    // A factor of 0 would divide by zero in DistanceSteps.
    if (factor < 1) return 0;
    long long step = 0;
    if (position > areaEnd) {
        step = DistanceSteps(static_cast<long long>(position) - areaEnd, factor);
        if (step > MAX_SCROLL_STEP) step = MAX_SCROLL_STEP;
        if (frozenAt + step > boundEnd) {
            step = static_cast<long long>(boundEnd) - frozenAt;
            // A frozen point already past the bound makes the remainder negative, which would
            // scroll away from the pointer; it stays put instead.
            if (step < 0) step = 0;
        }
    } else if (position < areaStart) {
        step = -DistanceSteps(static_cast<long long>(areaStart) - position, factor);
        if (step < -MAX_SCROLL_STEP) step = -MAX_SCROLL_STEP;
        if (frozenAt + step < boundStart) {
            step = static_cast<long long>(boundStart) - frozenAt;
            if (step > 0) step = 0;
        }
    }
    return static_cast<int>(step);
}

PixelPoint ScrollStep(PixelPoint pointer, const PixelRect& area, PixelPoint frozenPoint, const PixelRect& bounds,
                     int factor) {
    PixelPoint step;
    step.x = ScrollStepAlongAxis(pointer.x, area.left, area.right, frozenPoint.x, bounds.left, bounds.right, factor);
    step.y = ScrollStepAlongAxis(pointer.y, area.top, area.bottom, frozenPoint.y, bounds.top, bounds.bottom, factor);
    return step;
}

PixelRect GrowRect(const PixelRect& rect, int amount) {
    return PixelRect{rect.left - amount, rect.top - amount, rect.right + amount, rect.bottom + amount};
}
