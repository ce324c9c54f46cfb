// Points and rectangles in whole pixels, on the screen or in a client area.
// No Win32 call: the plain logic uses these, the Win32 code converts at its
// edge (win_geometry.h).
#pragma once

struct PixelPoint {
    int x;
    int y;
};

// Left, top, right, bottom; right and bottom exclusive.
struct PixelRect {
    int left;
    int top;
    int right;
    int bottom;
};

// A coordinate with no value yet.
constexpr int NO_POINT = -32000;
constexpr PixelPoint NO_PIXEL = {NO_POINT, NO_POINT};

inline bool operator==(PixelPoint a, PixelPoint b) {
    return a.x == b.x && a.y == b.y;
}
inline bool operator!=(PixelPoint a, PixelPoint b) {
    return !(a == b);
}
