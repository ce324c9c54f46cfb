// The magnified view drawn from a 1:1 copy of the screen round the centre:
// every screen pixel a cell of factor x factor pixels, the cells of pixels
// off the screen in one fill, then the grid and the centre marker, in one
// pass over 32-bit pixels. A colour-vision simulation changes each screen
// pixel once, as its row of cells is written. It gives exactly what a stretch copy of the
// screen, GDI's grid lines and its marker outlines gave. No Win32 call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "render/capture_geometry.h"
#include "render/vision_simulation.h"

// 0x00RRGGBB, as a 32-bit DIB holds it; a colour value is 0x00BBGGRR.
constexpr std::uint32_t PixelOfColor(std::uint32_t color) {
    return ((color & 0xFF) << 16) | (color & 0xFF00) | ((color >> 16) & 0xFF);
}
constexpr std::uint32_t ColorOfPixel(std::uint32_t pixel) {
    return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF);
}

// Rows of 32-bit pixels, stride pixels from the start of one row to the next.
struct PixelRows {
    std::uint32_t* pixels;
    int width;
    int height;
    int stride;
    std::uint32_t* Row(int y) const { return pixels + static_cast<std::ptrdiff_t>(y) * stride; }
};

struct MagnifyJob {
    CaptureGeometry geometry;  // in the coordinates of the frame's pixels
    ScreenCopy copy;           // the source rows hold copy.source, if any
    std::uint32_t fill;        // pixels
    bool grid;
    std::uint32_t gridPixel;
    bool marker;
    MarkerFrames markerFrames;
    std::uint32_t markerBlack;
    std::uint32_t markerWhite;
    // Applied to each screen pixel that a cell shows, not to the fill, the
    // grid or the marker; none when null. The renderer owns it.
    const VisionSimulation* vision;
};

// The screen pixel p from the source rows, or the fill for one that is not
// in copy.source.
std::uint32_t SourcePixel(const PixelRows& source, const ScreenCopy& copy, std::uint32_t fill, PixelPoint p);

// The screen pixel that the cell under frame pixel p shows, for a p inside
// the target.
PixelPoint ScreenPixelOfCell(const CaptureGeometry& geometry, PixelPoint p);

class ViewScaler {
public:
    // Draws the job's target, cut to the frame's pixels.
    void Magnify(const PixelRows& source, const PixelRows& frame, const MagnifyJob& job);

private:
    static void DrawGrid(const PixelRows& frame, const MagnifyJob& job);
    static void DrawMarker(const PixelRows& frame, const MagnifyJob& job);
};
