/*
 * Turns a client rectangle, a factor and a centre pixel into the rectangles and points that the
 * view is drawn from, by integer arithmetic alone and with no state kept between calls. The order
 * matters: MagnifiedArea gives the area, CanMagnify must accept it, and ComputeCaptureGeometry
 * then builds the CaptureGeometry that the clipping, point mapping, marker and grid code works
 * from. Right and bottom edges are exclusive throughout. CellOfScreenPoint goes from screen to
 * client and ScreenPointOfClient goes back, so both must keep the same cell layout.
 */
#include "render/capture_geometry.h"

#include <algorithm>
#include <cstdlib>

#include "color/color_measures.h"

// A header taller than the client leaves top below bottom; nothing is clamped here, and CanMagnify
// turns such an area down.
PixelRect MagnifiedArea(const PixelRect& client, int headerHeight) {
    PixelRect area = client;
    area.top += headerHeight;
    return area;
}

bool CanMagnify(const PixelRect& area, int factor) {
    return factor >= 1 && area.right - area.left >= 1 && area.bottom - area.top >= 1;
}

bool GridShown(int showGrid, int factor) {
    // A grid line would hide half of every 2x cell.
    return showGrid != 0 && factor > 2;
}

CaptureGeometry ComputeCaptureGeometry(const PixelRect& area, int factor, PixelPoint centre) {
    CaptureGeometry g;
    g.factor = factor;
    g.area = area;
    int width = area.right - area.left;
    int height = area.bottom - area.top;
    // Rounds up, so a partial cell at the edge counts: 100 pixels at factor 8 give 107 / 8 = 13
    // cells and a target 104 wide, 4 pixels beyond the area.
    g.cellsAcross = (width + factor - 1) / factor;
    g.cellsDown = (height + factor - 1) / factor;
    g.target = {area.left, area.top, area.left + g.cellsAcross * factor, area.top + g.cellsDown * factor};
    // The centre gets cell index cellsAcross / 2: with 13 cells, six lie on either side; with 12,
    // six lie before it and five after.
    int left = centre.x - g.cellsAcross / 2;
    int top = centre.y - g.cellsDown / 2;
    g.source = {left, top, left + g.cellsAcross, top + g.cellsDown};
    return g;
}

ScreenCopy ClipToScreen(const CaptureGeometry& g, const PixelRect& screen) {
    ScreenCopy copy;
    const PixelRect& s = g.source;
    copy.source = {std::max(s.left, screen.left), std::max(s.top, screen.top), std::min(s.right, screen.right),
                   std::min(s.bottom, screen.bottom)};
    // Strict comparisons, as a source that only touches the screen's edge shares no pixel with it.
    copy.any = copy.source.left < copy.source.right && copy.source.top < copy.source.bottom;
    if (!copy.any) {
        copy.source = {};
        copy.target = {};
        return copy;
    }
    const int m = g.factor;
    // Measured from the unclipped source, which keeps the cells in place: with s.left -3, a screen
    // starting at 0 and factor 8, the copy starts 24 pixels into the target.
    copy.target = {g.target.left + (copy.source.left - s.left) * m, g.target.top + (copy.source.top - s.top) * m,
                   g.target.left + (copy.source.right - s.left) * m, g.target.top + (copy.source.bottom - s.top) * m};
    return copy;
}

PixelRect BitmapBounds(const CaptureGeometry& geometry) {
    return {geometry.target.left, 0, geometry.target.right, geometry.target.bottom};
}

PixelPoint CellOfScreenPoint(const CaptureGeometry& geometry, PixelPoint p) {
    const PixelRect& s = geometry.source;
    const PixelRect& t = geometry.target;
    // Target size over source size is exactly the factor, and multiplying first keeps the division
    // free of remainders, also for points left of or above the source.
    return {(p.x - s.left) * (t.right - t.left) / (s.right - s.left) + t.left,
            (p.y - s.top) * (t.bottom - t.top) / (s.bottom - s.top) + t.top};
}

PixelRect SampleReach(const PixelRect& source) {
    const int r = SampleRadius(MAX_SAMPLE_SIZE);
    return {source.left - r, source.top - r, source.right + r, source.bottom + r};
}

PixelRect SampleReach(const CaptureGeometry& g) {
    return SampleReach(g.source);
}

PixelPoint ScreenPointOfClient(const CaptureGeometry& geometry, PixelPoint p) {
    const PixelPoint cell = DragCell(geometry.target, geometry.factor, p);
    return {geometry.source.left + cell.x, geometry.source.top + cell.y};
}

PixelPoint ClampToShownPixels(const CaptureGeometry& geometry, PixelPoint p) {
    const PixelRect& s = geometry.source;
    // The exclusive edges make right - 1 and bottom - 1 the last shown pixels. The source is at
    // least one pixel each way, so the bounds never cross, as std::clamp requires.
    return {std::clamp(p.x, s.left, s.right - 1), std::clamp(p.y, s.top, s.bottom - 1)};
}

MarkerFrames ComputeMarkerFrames(PixelPoint cell, int factor, bool grid, int sampleSize, bool around) {
    MarkerFrames frames = {};
    const int radius = SampleRadius(sampleSize);
    if (around) {
        const int before = radius * factor;
        const int after = (radius + 1) * factor;
        // With the grid the square's last row and column are grid lines: the
        // black outline takes them, and the ones just before the square.
        const int inside = grid ? 1 : 0;
        // Cell at 80, factor 8, radius 0: black runs from 79 to 88 with the grid, its last column
        // 87 being the grid line, and to 89 without it.
        frames.black = {cell.x - before - 1, cell.y - before - 1, cell.x + after + 1 - inside,
                        cell.y + after + 1 - inside};
        frames.white = {frames.black.left - 1, frames.black.top - 1, frames.black.right + 1, frames.black.bottom + 1};
        frames.innerWhite = true;
        return frames;
    }
    if (factor < 2 && radius == 0) {
        frames.singlePixel = true;
        frames.black = {cell.x, cell.y, cell.x + 1, cell.y + 1};
        return frames;
    }
    if (factor < 2) {
        frames.black = {cell.x - radius - 1, cell.y - radius - 1, cell.x + radius + 2, cell.y + radius + 2};
        return frames;
    }
    const int before = radius * factor;
    const int after = (radius + 1) * factor;
    PixelRect r = {cell.x - before, cell.y - before, cell.x + after, cell.y + after};
    // Insets r to where white goes; black is grown back from it below. Cell at 80, factor 8,
    // radius 0, with the grid: white spans 81 to 86 and black 80 to 87, leaving column 87 to the
    // grid.
    if (factor > 2) {
        r = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    }
    if (grid) {
        // Stop short of the cell's grid line, which stays grey.
        r.right -= 1;
        r.bottom -= 1;
    }
    if (factor > 2) {
        frames.innerWhite = true;
        frames.white = r;
        r = {r.left - 1, r.top - 1, r.right + 1, r.bottom + 1};
    }
    frames.black = r;
    return frames;
}

namespace {

// The first value, one before the area, always fails the range test; the
// loop mirrors the drawing rule so that a partial cell gets its line too.
std::vector<int> GridLines(int areaStart, int areaEnd, int targetStart, int targetEnd, int factor) {
    std::vector<int> lines;
    // Starting at 20 with factor 8, v takes 19, 27, 35 and so on: the last row or column of each
    // cell. The factor must be positive, or the loop would not end.
    for (int v = areaStart - 1; v < areaEnd; v += factor) {
        if (targetStart <= v && v <= targetEnd) {
            lines.push_back(v);
        }
    }
    return lines;
}

}  // namespace

std::vector<int> GridRows(const CaptureGeometry& g) {
    return GridLines(g.area.top, g.area.bottom, g.target.top, g.target.bottom, g.factor);
}

std::vector<int> GridColumns(const CaptureGeometry& g) {
    return GridLines(g.area.left, g.area.right, g.target.left, g.target.right, g.factor);
}

namespace {

// Division rounding toward minus infinity, so that every cell left of or
// above the target is factor pixels wide like the cells inside it.
int FloorDivide(int value, int divisor) {
    int quotient = value / divisor;
    // C++ division truncates toward zero, so -1 / 8 gives 0 and is lowered to -1, while -8 / 8 is
    // exact and stays -1. Without this, cell 0 would also take in the seven pixels before the
    // target.
    return (value % divisor != 0 && (value < 0) != (divisor < 0)) ? quotient - 1 : quotient;
}

}  // namespace

PixelPoint DragCell(const PixelRect& target, int factor, PixelPoint p) {
    return {FloorDivide(p.x - target.left, factor), FloorDivide(p.y - target.top, factor)};
}

DragOverlay ComputeDragOverlay(const PixelRect& target, int factor, bool grid, PixelPoint anchor, PixelPoint current) {
    DragOverlay overlay;
    // The grid line takes a cell's last row and column, so the squares and the pen are one pixel
    // narrower with it: 7 at factor 8.
    int size = factor + (grid ? -1 : 0);
    PixelPoint a = DragCell(target, factor, anchor);
    PixelPoint b = DragCell(target, factor, current);
    int aLeft = target.left + a.x * factor;
    int aTop = target.top + a.y * factor;
    int bLeft = target.left + b.x * factor;
    int bTop = target.top + b.y * factor;
    overlay.startCell = {aLeft, aTop, aLeft + size, aTop + size};
    overlay.endCell = {bLeft, bTop, bLeft + size, bTop + size};
    overlay.span = {std::abs(b.x - a.x) + 1, std::abs(b.y - a.y) + 1};
    overlay.penWidth = size;
    int half = (size + 1) / 2;
    overlay.lineStart = {aLeft + half, aTop + half};
    // The start's column with the end's row, so the line runs vertically first; when both cells
    // share a column, it is already the line's end.
    overlay.corner = {aLeft + half, bTop + half};
    overlay.across = bLeft != aLeft;
    overlay.lineEnd = {bLeft + half, bTop + half};
    return overlay;
}
