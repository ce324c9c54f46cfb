// Where the main window may stand: the arithmetic that keeps its caption bar
// and its client area on the monitors' work areas, on the whole virtual
// screen (monitors left of or above the primary one have negative
// coordinates). No Win32 call here.
#pragma once

#include "foundation/pixel_geometry.h"

#include <vector>

// The non-client thickness on each side of the client area.
struct FrameThickness {
    int left;
    int top;
    int right;
    int bottom;
};

// True when every pixel of r lies on one of the areas (an empty r always).
bool CoveredByAreas(const PixelRect& r, const std::vector<PixelRect>& areas);

// The window's outer rectangle round a client rectangle.
PixelRect OuterOfClient(const PixelRect& client, const FrameThickness& frame);

// The strip a user takes hold of: above the client area, between the side
// borders, up to the window's top edge (caption and menu bar).
PixelRect CaptionBar(const PixelRect& client, const FrameThickness& frame);

// A stored position is used only when the caption bar lies wholly on the
// work areas; otherwise the window could come up out of reach.
bool CaptionOnWorkAreas(const PixelRect& client, const FrameThickness& frame,
                        const std::vector<PixelRect>& workAreas);

// The work area a window belongs to: the one it overlaps most, else the
// nearest. Needs at least one area.
PixelRect WorkAreaOf(const PixelRect& window, const std::vector<PixelRect>& workAreas);

// The client rectangle to use: the same when its caption bar and client area
// lie wholly on the work areas; otherwise the window made to fit the work
// area of its monitor (never below the minimum client size) and moved into
// it, its left and top edges winning where it cannot fit.
PixelRect FitClientToWorkAreas(const PixelRect& client, const FrameThickness& frame,
                                const std::vector<PixelRect>& workAreas);
