// Where the main window may stand: the arithmetic that keeps its caption bar
// and its client area on the monitors' work areas, on the whole virtual
// screen (monitors left of or above the primary one have negative
// coordinates). No Win32 call here.
#pragma once

#include <vector>

// Left, top, right, bottom in screen pixels; right and bottom exclusive.
struct ScreenRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The non-client thickness on each side of the client area.
struct FrameThickness {
    int left;
    int top;
    int right;
    int bottom;
};

// True when every pixel of r lies on one of the areas (an empty r always).
bool CoveredByAreas(const ScreenRect& r, const std::vector<ScreenRect>& areas);

// The window's outer rectangle round a client rectangle.
ScreenRect OuterOfClient(const ScreenRect& client, const FrameThickness& frame);

// The strip a user takes hold of: above the client area, between the side
// borders, up to the window's top edge (caption and menu bar).
ScreenRect CaptionBar(const ScreenRect& client, const FrameThickness& frame);

// A stored position is used only when the caption bar lies wholly on the
// work areas; otherwise the window could come up out of reach.
bool CaptionOnWorkAreas(const ScreenRect& client, const FrameThickness& frame,
                        const std::vector<ScreenRect>& workAreas);

// The work area a window belongs to: the one it overlaps most, else the
// nearest. Needs at least one area.
ScreenRect WorkAreaOf(const ScreenRect& window, const std::vector<ScreenRect>& workAreas);

// The client rectangle to use: the same when its caption bar and client area
// lie wholly on the work areas; otherwise the window made to fit the work
// area of its monitor (never below the minimum client size) and moved into
// it, its left and top edges winning where it cannot fit.
ScreenRect FitClientToWorkAreas(const ScreenRect& client, const FrameThickness& frame,
                                const std::vector<ScreenRect>& workAreas);
