/*
 * Checks the scaler's arithmetic on plain pixel buffers, with no window or screen involved. The
 * first test magnifies a patterned source into a sentinel-filled frame and compares every frame
 * value, row padding included, with what ScreenPixelOfCell predicts. The second pins that mapping,
 * the single-pixel lookup and the colour conversion to values worked out by hand, so the first can
 * rely on the mapping.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "render/view_scaler.h"

namespace {

constexpr std::uint32_t UNTOUCHED = 0xDEADBEEF;
constexpr std::uint32_t FILL = 0x00C0C0C0;

// Gives each pixel of the 80 x 30 test screen its own value: x + 100 stays positive down to x =
// -40, and y + 7 stays below 256, so the two parts never overlap. No result equals FILL or
// UNTOUCHED.
std::uint32_t Pattern(int x, int y) {
    return static_cast<std::uint32_t>(((x + 100) << 8) | (y + 7));
}

// A monitor left of the primary one: the source starts at negative x and
// crosses the virtual screen's left edge. Both buffers have rows longer than
// their pixels, and the frame is narrower than the target's cells.
TEST(ViewScalerLogic, CellsComeFromTheSourceRowsAndNothingOutsideTheFrameIsWritten) {
    const PixelRect screen = {-40, 0, 40, 30};
    const PixelRect area = {0, 5, 50, 41};
    MagnifyJob job = {};
    job.geometry = ComputeCaptureGeometry(area, 3, PixelPoint{-38, 15});
    job.copy = ClipToScreen(job.geometry, screen);
    job.fill = FILL;
    ASSERT_TRUE(job.copy.any);
    ASSERT_LT(job.geometry.source.left, screen.left);

    const PixelRect& s = job.copy.source;
    // The three extra values per row keep UNTOUCHED, so a read that takes the width for the stride
    // shows up as a wrong pixel.
    const int sourceStride = s.right - s.left + 3;
    std::vector<std::uint32_t> source(static_cast<size_t>(sourceStride * (s.bottom - s.top)), UNTOUCHED);
    for (int y = s.top; y < s.bottom; ++y) {
        for (int x = s.left; x < s.right; ++x) source[(y - s.top) * sourceStride + (x - s.left)] = Pattern(x, y);
    }
    const int width = job.geometry.target.right - 4;
    const int height = job.geometry.target.bottom;
    const int stride = width + 5;
    std::vector<std::uint32_t> frame(static_cast<size_t>(stride * height), UNTOUCHED);

    ViewScaler scaler;
    scaler.Magnify(PixelRows{source.data(), s.right - s.left, s.bottom - s.top, sourceStride},
                   PixelRows{frame.data(), width, height, stride}, job);

    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        // Runs to the stride, not the width, so that writes into the row padding are caught too.
        for (int x = 0; x < stride; ++x) {
            std::uint32_t expected = UNTOUCHED;
            if (y >= job.geometry.target.top && x < width) {
                const PixelPoint p = ScreenPixelOfCell(job.geometry, PixelPoint{x, y});
                const bool onScreen = p.x >= screen.left && p.x < screen.right && p.y >= screen.top && p.y < screen.bottom;
                expected = onScreen ? Pattern(p.x, p.y) : FILL;
            }
            // Counts every mismatch but reports only the first.
            if (frame[y * stride + x] != expected && wrong++ == 0) ADD_FAILURE() << "first wrong pixel " << x << "," << y;
        }
    }
    EXPECT_EQ(0, wrong);
}

TEST(ViewScalerLogic, SourcePixelAndTheCellUnderAFramePixel) {
    // The target starts at y = 10 with 4-pixel cells: x 8 and 11 both fall in column 2, and y 17
    // gives (17 - 10) / 4 = row 1.
    const CaptureGeometry g = ComputeCaptureGeometry(PixelRect{0, 10, 40, 50}, 4, PixelPoint{-3, 7});
    // The cell's first and last pixel show the same screen pixel.
    EXPECT_EQ(g.source.left + 2, ScreenPixelOfCell(g, PixelPoint{8, 10}).x);
    EXPECT_EQ(g.source.left + 2, ScreenPixelOfCell(g, PixelPoint{11, 10}).x);
    EXPECT_EQ(g.source.top + 1, ScreenPixelOfCell(g, PixelPoint{0, 17}).y);

    std::uint32_t pixels[2] = {11, 22};
    const PixelRows source = {pixels, 2, 1, 2};
    // The copy holds x -5 and -4 of row 3; its right and bottom edges are exclusive, so x = -3 and
    // y = 4 give the fill.
    const ScreenCopy copy = {true, {-5, 3, -3, 4}, {}};
    EXPECT_EQ(22u, SourcePixel(source, copy, FILL, PixelPoint{-4, 3}));
    EXPECT_EQ(FILL, SourcePixel(source, copy, FILL, PixelPoint{-3, 3}));
    EXPECT_EQ(FILL, SourcePixel(source, copy, FILL, PixelPoint{-5, 4}));
    EXPECT_EQ(FILL, SourcePixel(source, ScreenCopy{false, {}, {}}, FILL, PixelPoint{0, 0}));
    // A COLORREF keeps red in its lowest byte, a 32-bit bitmap pixel blue, so the outer bytes
    // swap.
    EXPECT_EQ(0x00332211u, PixelOfColor(0x00112233u));
    EXPECT_EQ(0x00112233u, ColorOfPixel(PixelOfColor(0x00112233u)));
}

}  // namespace
