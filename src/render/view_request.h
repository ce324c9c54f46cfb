// What the renderer is asked to draw and read in one update, and where the
// view stands. The window's tracking state makes the request; no Win32.
#pragma once

#include "foundation/pixel_geometry.h"
#include "render/vision_simulation.h"

// Where the magnified picture stands: the client rectangle, its origin on
// the screen, and the header's height above the picture.
struct ViewPlacement {
    PixelRect client;
    PixelPoint origin;
    int headerHeight;
};

// What one update of the view draws and reads.
struct ViewRequest {
    // The screen pixel in the middle of the picture: the pointer while live,
    // the frozen point while frozen.
    PixelPoint centre;
    PixelPoint pointer;
    int frozen;
    // Frozen at the start (Caps Lock on): no frozen picture yet.
    bool firstFrozen;
    // Capture afresh although frozen.
    bool force;
    // Draw the frozen picture again without a capture (the read point's
    // marker went, or the sample size changed).
    bool recompose;
    // Frozen, with the pointer over the picture: it reads single pixels of it.
    bool overPicture;
    // Frozen, with the arrow keys' read point reading the picture.
    bool byKeys;
    PixelPoint readPoint;
    int dragging;
    // The drag's ends in client pixels.
    PixelPoint dragAnchor;
    PixelPoint dragCurrent;
};

// How the picture is drawn.
struct ViewOptions {
    int magnification;
    int showGrid;
    // The side of the square whose mean is the value.
    int sampleSize;
    // The marker is drawn round the sampled cells, not over them.
    int markerAround;
    // The colours as a colour-vision deficiency shows them; the values read
    // stay the screen's.
    VisionChoice vision;
};
