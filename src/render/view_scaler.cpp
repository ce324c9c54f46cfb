#include "render/view_scaler.h"

#include <algorithm>
#include <cstring>

namespace {

bool Contains(const PixelRect& r, int x, int y) {
    return r.left <= x && x < r.right && r.top <= y && y < r.bottom;
}

PixelRect Intersect(const PixelRect& a, const PixelRect& b) {
    PixelRect r = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                  std::min(a.bottom, b.bottom)};
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

void FillRect(const PixelRows& frame, const PixelRect& r, std::uint32_t pixel) {
    const PixelRect cut = Intersect(r, PixelRect{0, 0, frame.width, frame.height});
    for (int y = cut.top; y < cut.bottom; ++y) {
        std::fill(frame.Row(y) + cut.left, frame.Row(y) + cut.right, pixel);
    }
}

// GDI's outline of a rectangle with a one-pixel pen and no brush: its first
// and last rows and columns. The caller fills one a pixel wide or high, as
// the outline would be the whole rectangle; an empty one shows nothing.
void OutlineRect(const PixelRows& frame, const PixelRect& r, std::uint32_t pixel) {
    if (r.right - r.left <= 0 || r.bottom - r.top <= 0) {
        return;
    }
    if (r.right - r.left == 1 || r.bottom - r.top == 1) {
        FillRect(frame, r, pixel);
        return;
    }
    FillRect(frame, {r.left, r.top, r.right, r.top + 1}, pixel);
    FillRect(frame, {r.left, r.bottom - 1, r.right, r.bottom}, pixel);
    FillRect(frame, {r.left, r.top + 1, r.left + 1, r.bottom - 1}, pixel);
    FillRect(frame, {r.right - 1, r.top + 1, r.right, r.bottom - 1}, pixel);
}

// One row of cells m pixels wide from frame column from to to, the cell at
// left showing pixels[0]; shown(pixel) is what a cell shows of its pixel.
template <typename Shown>
void WriteCells(std::uint32_t* row, const std::uint32_t* pixels, int from, int to, int left, int m, Shown shown) {
    for (int x = from; x < to;) {
        const int offset = x - left;
        const int run = std::min(m - offset % m, to - x);
        std::fill(row + x, row + x + run, shown(pixels[offset / m]));
        x += run;
    }
}

}  // namespace

std::uint32_t SourcePixel(const PixelRows& source, const ScreenCopy& copy, std::uint32_t fill, PixelPoint p) {
    if (!copy.any || !Contains(copy.source, p.x, p.y)) {
        return fill;
    }
    return source.Row(p.y - copy.source.top)[p.x - copy.source.left];
}

PixelPoint ScreenPixelOfCell(const CaptureGeometry& g, PixelPoint p) {
    return {g.source.left + (p.x - g.target.left) / g.factor, g.source.top + (p.y - g.target.top) / g.factor};
}

void ViewScaler::Magnify(const PixelRows& source, const PixelRows& frame, const MagnifyJob& job) {
    const CaptureGeometry& g = job.geometry;
    const ScreenCopy& copy = job.copy;
    const int m = g.factor;
    const PixelRect t = Intersect(g.target, PixelRect{0, 0, frame.width, frame.height});
    if (t.right <= t.left || t.bottom <= t.top) {
        return;
    }
    // Columns in frame pixels: those of the cells that show screen pixels,
    // cut to the frame; the fill left and right of them.
    const int shownLeft = copy.any ? std::clamp(copy.target.left, t.left, t.right) : t.left;
    const int shownRight = copy.any ? std::clamp(copy.target.right, shownLeft, t.right) : t.left;

    // Each row of cells is written once, into its first row of pixels, and
    // copied to the others.
    for (int y = t.top; y < t.bottom;) {
        const int screenY = g.source.top + (y - g.target.top) / m;
        const int rowsOfCell = std::min(m - (y - g.target.top) % m, t.bottom - y);
        std::uint32_t* row = frame.Row(y);
        if (!copy.any || screenY < copy.source.top || screenY >= copy.source.bottom) {
            std::fill(row + t.left, row + t.right, job.fill);
        } else {
            const std::uint32_t* pixels = source.Row(screenY - copy.source.top);
            std::fill(row + t.left, row + shownLeft, job.fill);
            const bool simulated = job.vision != nullptr && job.vision->Active();
            if (m == 1 && simulated) {
                job.vision->Pixels(pixels + (shownLeft - copy.target.left), row + shownLeft, shownRight - shownLeft);
            } else if (m == 1) {
                std::memcpy(row + shownLeft, pixels + (shownLeft - copy.target.left),
                            static_cast<size_t>(shownRight - shownLeft) * sizeof(std::uint32_t));
            } else if (simulated) {
                const VisionSimulation& vision = *job.vision;
                WriteCells(row, pixels, shownLeft, shownRight, copy.target.left, m,
                           [&vision](std::uint32_t p) { return vision.CachedPixel(p); });
            } else {
                WriteCells(row, pixels, shownLeft, shownRight, copy.target.left, m, [](std::uint32_t p) { return p; });
            }
            std::fill(row + shownRight, row + t.right, job.fill);
        }
        for (int i = 1; i < rowsOfCell; ++i) {
            std::memcpy(frame.Row(y + i) + t.left, row + t.left, static_cast<size_t>(t.right - t.left) * sizeof(std::uint32_t));
        }
        y += rowsOfCell;
    }
    if (job.grid) {
        DrawGrid(frame, job);
    }
    if (job.marker) {
        DrawMarker(frame, job);
    }
}

// The lines of GridRows and GridColumns (the first value, one before the
// area, always fails the range test), each drawn as GDI draws a line: the
// end point left out, so a row stops one pixel short of the target's right
// edge and a column one short of its bottom.
void ViewScaler::DrawGrid(const PixelRows& frame, const MagnifyJob& job) {
    const CaptureGeometry& g = job.geometry;
    const PixelRect& t = g.target;
    for (int y = g.area.top - 1; y < g.area.bottom; y += g.factor) {
        if (t.top <= y && y <= t.bottom) {
            FillRect(frame, {t.left, y, t.right - 1, y + 1}, job.gridPixel);
        }
    }
    for (int x = g.area.left - 1; x < g.area.right; x += g.factor) {
        if (t.left <= x && x <= t.right) {
            FillRect(frame, {x, t.top, x + 1, t.bottom - 1}, job.gridPixel);
        }
    }
}

void ViewScaler::DrawMarker(const PixelRows& frame, const MagnifyJob& job) {
    const MarkerFrames& f = job.markerFrames;
    if (f.singlePixel) {
        FillRect(frame, {f.black.left, f.black.top, f.black.left + 1, f.black.top + 1}, job.markerBlack);
        return;
    }
    if (f.innerWhite) {
        OutlineRect(frame, f.white, job.markerWhite);
    }
    OutlineRect(frame, f.black, job.markerBlack);
}
