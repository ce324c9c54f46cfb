// The scaler against GDI on real surfaces: a stretch copy of the part of the
// source on the "screen", the grid drawn with a pen and the marker with
// outlines, as the view was drawn before it had a scaler of its own.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <windows.h>

#include "foundation/offscreen_bitmap.h"
#include "render/view_scaler.h"

namespace {

constexpr COLORREF FACE = RGB(212, 208, 200);
constexpr COLORREF GREY = RGB(128, 128, 128);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

// The stand-in screen: 64 x 48 pixels, each of its own colour.
constexpr RECT SCREEN = {0, 0, 64, 48};
std::uint32_t ScreenPixelAt(int x, int y) {
    return PixelOfColor(RGB(4 * x + 1, 5 * y + 2, 7 * (x + y) + 3));
}

RECT ToRect(const PixelRect& r) {
    return RECT{r.left, r.top, r.right, r.bottom};
}

// The old drawing, in GDI: fill, stretch copy of the part on the screen, grid
// lines with their end points left out, marker outlines.
void DrawWithGdi(OffscreenBitmap& out, OffscreenBitmap& screen, const MagnifyJob& job) {
    const CaptureGeometry& g = job.geometry;
    const RECT target = ToRect(g.target);
    out.SetColor(FACE);
    out.FillArea(target);
    if (job.copy.any) {
        const RECT source = ToRect(job.copy.source);
        const RECT cells = ToRect(job.copy.target);
        screen.CopyTo(out, &source, &cells);
    }
    if (job.grid) {
        out.SetColor(GREY);
        for (int y : GridRows(g)) {
            out.MovePen(static_cast<short>(g.target.left), static_cast<short>(y));
            out.DrawLineTo(static_cast<short>(g.target.right - 1), static_cast<short>(y));
        }
        for (int x : GridColumns(g)) {
            out.MovePen(static_cast<short>(x), static_cast<short>(g.target.top));
            out.DrawLineTo(static_cast<short>(x), static_cast<short>(g.target.bottom - 1));
        }
    }
    if (!job.marker) return;
    const MarkerFrames& f = job.markerFrames;
    auto outline = [&](const PixelRect& v, COLORREF color) {
        out.SetColor(color);
        const RECT r = ToRect(v);
        // Wine's Rectangle paints nothing a pixel wide or high: filled instead.
        if (r.right - r.left == 1 || r.bottom - r.top == 1) {
            out.FillArea(r);
        } else {
            out.OutlineRect(r);
        }
    };
    if (f.singlePixel) {
        out.SetColor(BLACK);
        out.MovePen(static_cast<short>(f.black.left), static_cast<short>(f.black.top));
        out.DrawLineTo(static_cast<short>(f.black.right), static_cast<short>(f.black.bottom));
        return;
    }
    if (f.innerWhite) outline(f.white, WHITE);
    outline(f.black, BLACK);
}

PixelRows RowsOf(const OffscreenBitmap& b) {
    return PixelRows{b.Pixels(), b.Width(), b.Height(), b.Width()};
}

struct Centre {
    const char* where;
    PixelPoint centre;
};

TEST(ViewScaler, EqualsGdiPixelForPixelAtEveryFactorAtTheEdgesWithGridAndMarker) {
    HDC reference = GetDC(nullptr);
    OffscreenBitmap screen(reference, SCREEN, BitmapKind::Pixels32);
    for (int y = 0; y < SCREEN.bottom; ++y) {
        for (int x = 0; x < SCREEN.right; ++x) screen.Pixels()[y * SCREEN.right + x] = ScreenPixelAt(x, y);
    }
    const Centre centres[] = {{"middle", {32, 24}}, {"top-left corner", {0, 0}},    {"left edge", {1, 30}},
                              {"right edge", {63, 20}}, {"bottom edge", {40, 47}}, {"bottom-right corner", {63, 47}}};
    // Odd sizes below a header: the last row and column of cells are cut off.
    const PixelRect area = {0, 13, 97, 88};
    ViewScaler scaler;
    for (int factor = 1; factor <= 32; ++factor) {
        for (const Centre& c : centres) {
            for (bool grid : {false, true}) {
                for (bool marker : {true, false}) {
                    SCOPED_TRACE(testing::Message() << factor << "x, " << c.where << (grid ? ", grid" : "")
                                                    << (marker ? ", marker" : ""));
                    MagnifyJob job = {};
                    job.geometry = ComputeCaptureGeometry(area, factor, c.centre);
                    job.copy = ClipToScreen(job.geometry, PixelRect{SCREEN.left, SCREEN.top, SCREEN.right, SCREEN.bottom});
                    job.fill = PixelOfColor(FACE);
                    job.grid = grid;
                    job.gridPixel = PixelOfColor(GREY);
                    job.marker = marker;
                    job.markerFrames = ComputeMarkerFrames(CellOfScreenPoint(job.geometry, c.centre), factor, grid);
                    job.markerBlack = PixelOfColor(BLACK);
                    job.markerWhite = PixelOfColor(WHITE);

                    const RECT bounds = ToRect(BitmapBounds(job.geometry));
                    OffscreenBitmap expected(reference, bounds, BitmapKind::Pixels32);
                    OffscreenBitmap scaled(reference, bounds, BitmapKind::Pixels32);
                    DrawWithGdi(expected, screen, job);
                    GdiFlush();

                    // The source as the frame copies it: only its part on the screen.
                    const PixelRect& s = job.copy.source;
                    const int width = s.right - s.left;
                    std::vector<std::uint32_t> source(static_cast<size_t>(width * (s.bottom - s.top)));
                    for (int y = s.top; y < s.bottom; ++y) {
                        for (int x = s.left; x < s.right; ++x) source[(y - s.top) * width + (x - s.left)] = ScreenPixelAt(x, y);
                    }
                    scaler.Magnify(PixelRows{source.data(), width, s.bottom - s.top, width}, RowsOf(scaled), job);

                    int wrong = 0;
                    std::string first;
                    for (int y = job.geometry.target.top; y < bounds.bottom; ++y) {
                        for (int x = bounds.left; x < bounds.right; ++x) {
                            const std::uint32_t want = expected.Pixels()[y * bounds.right + x] & 0xFFFFFF;
                            const std::uint32_t got = scaled.Pixels()[y * bounds.right + x] & 0xFFFFFF;
                            if (want != got && wrong++ == 0) {
                                first = std::to_string(x) + "," + std::to_string(y) + ": " + std::to_string(got) +
                                        " for " + std::to_string(want);
                            }
                        }
                    }
                    EXPECT_EQ(0, wrong) << first;
                }
            }
        }
    }
    ReleaseDC(nullptr, reference);
}

}  // namespace
