// The plain pixel types to and from the system's POINT and RECT.
#pragma once

#include <windows.h>

#include "foundation/pixel_geometry.h"

inline PixelPoint ToPixelPoint(const POINT& p) {
    return PixelPoint{p.x, p.y};
}

inline POINT ToPoint(const PixelPoint& p) {
    POINT out = {p.x, p.y};
    return out;
}

inline PixelRect ToPixelRect(const RECT& r) {
    return PixelRect{r.left, r.top, r.right, r.bottom};
}

inline RECT ToRect(const PixelRect& r) {
    RECT out = {r.left, r.top, r.right, r.bottom};
    return out;
}
