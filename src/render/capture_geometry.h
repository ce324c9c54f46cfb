// The geometry of the magnified view: which screen pixels are shown, where
// each cell lands in the client area, and where the grid, the centre marker
// and the drag overlay go. No Win32 call.
#pragma once

#include <vector>

#include "color/color_format.h"

struct ViewPoint {
    int x;
    int y;
};

// Left, top, right, bottom; right and bottom exclusive.
struct ViewRect {
    int left;
    int top;
    int right;
    int bottom;
};

// The client rectangle below the header band.
ViewRect MagnifiedArea(const ViewRect& client, int headerHeight);

// A picture can be made only with a factor of at least 1 and an area of at
// least one pixel each way; otherwise the cell arithmetic would divide by zero.
bool CanMagnify(const ViewRect& area, int factor);

bool GridShown(int showGrid, int factor);

struct CaptureGeometry {
    int factor;
    ViewRect area;    // client pixels below the header
    int cellsAcross;  // screen pixels shown across, a partial cell included
    int cellsDown;
    ViewRect target;  // the area rounded up to whole cells
    ViewRect source;  // screen pixels round the centre, not clamped to the screen
};

// Needs CanMagnify(area, factor).
CaptureGeometry ComputeCaptureGeometry(const ViewRect& area, int factor, ViewPoint centre);

// The screen copy of a picture whose source may cross the edge of the
// virtual screen (coordinates may be negative left of or above the primary
// monitor). A stretch copy from the screen whose source crosses that edge
// copies nothing, so only the part on the screen is copied, into the whole
// cells that show it; the cells of the rest keep the fill. The cells do not
// move: the centre cell shows the centre wherever it lies.
struct ScreenCopy {
    bool any;         // false when no source pixel lies on the screen
    ViewRect source;  // the source pixels on the screen
    ViewRect target;  // the cells of the target that show them
};
ScreenCopy ClipToScreen(const CaptureGeometry& geometry, const ViewRect& screen);

// Both offscreen bitmaps: the header band plus the target, from client (0, 0).
ViewRect BitmapBounds(const CaptureGeometry& geometry);

// The top-left client pixel of the cell that shows screen pixel p.
ViewPoint CellOfScreenPoint(const CaptureGeometry& geometry, ViewPoint p);

// The screen pixel that the cell under client point p shows (p may lie
// outside the target: the cells go on beyond it).
ViewPoint ScreenPointOfClient(const CaptureGeometry& geometry, ViewPoint p);

// The screen pixel nearest to p of those the picture shows.
ViewPoint ClampToShownPixels(const CaptureGeometry& geometry, ViewPoint p);

// The centre marker in the cell whose top-left pixel is cell. At 1x it is the
// single pixel black.left, black.top, drawn as a line; from 2x up it is the
// outline of black, and above 2x also the outline of white just inside it.
struct MarkerFrames {
    bool singlePixel;
    bool innerWhite;
    ViewRect white;
    ViewRect black;
};
MarkerFrames ComputeMarkerFrames(ViewPoint cell, int factor, bool grid);

// Rows and columns of the grid lines, the last row and column of each whole
// or partial cell inside the area. Each row is drawn from target.left to
// target.right - 1 and each column from target.top to target.bottom - 1,
// end points excluded.
std::vector<int> GridRows(const CaptureGeometry& geometry);
std::vector<int> GridColumns(const CaptureGeometry& geometry);

// The cell (column, row) of a client point, counted from the target's
// top-left cell; left of or above the target the indices go negative, cell
// -1 spanning the factor pixels just before the target.
ViewPoint DragCell(const ViewRect& target, int factor, ViewPoint p);

// The drag overlay: a line of width penWidth from lineStart down or up to
// corner, then across to lineEnd when the cells' columns differ, and both end
// cells as white squares with a black border. span counts both end cells.
struct DragOverlay {
    ViewRect startCell;
    ViewRect endCell;
    SpanSize span;
    int penWidth;
    ViewPoint lineStart;
    ViewPoint corner;
    bool across;
    ViewPoint lineEnd;
};
DragOverlay ComputeDragOverlay(const ViewRect& target, int factor, bool grid, ViewPoint anchor, ViewPoint current);
