// The geometry of the magnified view: which screen pixels are shown, where
// each cell lands in the client area, and where the grid, the centre marker
// and the drag overlay go. No Win32 call.
#pragma once

#include "foundation/pixel_geometry.h"

#include <vector>

#include "color/color_format.h"

// The client rectangle below the header band.
PixelRect MagnifiedArea(const PixelRect& client, int headerHeight);

// A picture can be made only with a factor of at least 1 and an area of at
// least one pixel each way; otherwise the cell arithmetic would divide by zero.
bool CanMagnify(const PixelRect& area, int factor);

bool GridShown(int showGrid, int factor);

struct CaptureGeometry {
    int factor;
    PixelRect area;    // client pixels below the header
    int cellsAcross;  // screen pixels shown across, a partial cell included
    int cellsDown;
    PixelRect target;  // the area rounded up to whole cells
    PixelRect source;  // screen pixels round the centre, not clamped to the screen
};

// Needs CanMagnify(area, factor).
CaptureGeometry ComputeCaptureGeometry(const PixelRect& area, int factor, PixelPoint centre);

// The screen copy of a picture whose source may cross the edge of the
// virtual screen (coordinates may be negative left of or above the primary
// monitor). A stretch copy from the screen whose source crosses that edge
// copies nothing, so only the part on the screen is copied, into the whole
// cells that show it; the cells of the rest keep the fill. The cells do not
// move: the centre cell shows the centre wherever it lies.
struct ScreenCopy {
    bool any;         // false when no source pixel lies on the screen
    PixelRect source;  // the source pixels on the screen
    PixelRect target;  // the cells of the target that show them
};
ScreenCopy ClipToScreen(const CaptureGeometry& geometry, const PixelRect& screen);

// Both offscreen bitmaps: the header band plus the target, from client (0, 0).
PixelRect BitmapBounds(const CaptureGeometry& geometry);

// The top-left client pixel of the cell that shows screen pixel p.
PixelPoint CellOfScreenPoint(const CaptureGeometry& geometry, PixelPoint p);
// The screen pixels a sample square can take in: the source and the widest
// square's reach beyond it, so that the square of any pixel of the picture
// is there.
PixelRect SampleReach(const PixelRect& source);
PixelRect SampleReach(const CaptureGeometry& geometry);

// The screen pixel that the cell under client point p shows (p may lie
// outside the target: the cells go on beyond it).
PixelPoint ScreenPointOfClient(const CaptureGeometry& geometry, PixelPoint p);

// The screen pixel nearest to p of those the picture shows.
PixelPoint ClampToShownPixels(const CaptureGeometry& geometry, PixelPoint p);

// The centre marker round the square of sampleSize x sampleSize cells
// centred on the cell whose top-left pixel is cell. From 2x up it is the
// outline of black round the square's cells, and above 2x also the outline
// of white just inside it. At 1x a single sample is the single pixel
// black.left, black.top, drawn as a line, and a larger square is framed by
// the outline of black one pixel outside it, so that its pixels stay seen.
// Around the pixel (around), at every factor, the outline of black lies just
// outside the square's cells (with the grid, on the grid lines round them)
// and the outline of white just outside that: every pixel of the cells shows
// its own colour, and one of the two tones shows on any colour round them.
struct MarkerFrames {
    bool singlePixel;
    // The white outline is drawn too: inside the black one, or outside it
    // around the pixel.
    bool innerWhite;
    PixelRect white;
    PixelRect black;
};
MarkerFrames ComputeMarkerFrames(PixelPoint cell, int factor, bool grid, int sampleSize = 1, bool around = false);

// Rows and columns of the grid lines, the last row and column of each whole
// or partial cell inside the area. Each row is drawn from target.left to
// target.right - 1 and each column from target.top to target.bottom - 1,
// end points excluded.
std::vector<int> GridRows(const CaptureGeometry& geometry);
std::vector<int> GridColumns(const CaptureGeometry& geometry);

// The cell (column, row) of a client point, counted from the target's
// top-left cell; left of or above the target the indices go negative, cell
// -1 spanning the factor pixels just before the target.
PixelPoint DragCell(const PixelRect& target, int factor, PixelPoint p);

// The drag overlay: a line of width penWidth from lineStart down or up to
// corner, then across to lineEnd when the cells' columns differ, and both end
// cells as white squares with a black border. span counts both end cells.
struct DragOverlay {
    PixelRect startCell;
    PixelRect endCell;
    SpanSize span;
    int penWidth;
    PixelPoint lineStart;
    PixelPoint corner;
    bool across;
    PixelPoint lineEnd;
};
DragOverlay ComputeDragOverlay(const PixelRect& target, int factor, bool grid, PixelPoint anchor, PixelPoint current);
