// The screen under a still view compared with the copy the view was made
// from, over the test scene on the real screen: a change of one pixel inside
// the rectangle counts, one beside it does not, a rectangle that crosses the
// screen's edge is compared on its part on the screen, and the capture after
// a comparison takes the comparison's read rather than reading again.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <windows.h>

#include "foundation/win_geometry.h"
#include "render/view_frame.h"
#include "test_support.h"

namespace {

class SourceChange : public testing::Test {
protected:
    static void SetUpTestSuite() { scene.reset(new TestScene()); }
    static void TearDownTestSuite() { scene.reset(); }

    void TearDown() override {
        // The scene serves the next test as it was.
        InvalidateRect(scene->Window(), nullptr, FALSE);
        for (POINT p : painted) {
            EXPECT_TRUE(WaitFor([&] { return ScreenPixel(p) == SceneColor(p.x, p.y); }));
        }
    }

    // One pixel of the scene in another colour, once the screen shows it.
    void PaintPixel(POINT p, COLORREF color) {
        HDC dc = GetDC(scene->Window());
        SetPixelV(dc, p.x, p.y, color);
        ReleaseDC(scene->Window(), dc);
        painted.push_back(p);
        ASSERT_TRUE(WaitFor([&] { return ScreenPixel(p) == color; }));
    }

    static COLORREF ScreenPixel(POINT p) {
        HDC screen = GetDC(nullptr);
        COLORREF c = GetPixel(screen, p.x, p.y);
        ReleaseDC(nullptr, screen);
        return c;
    }

    static inline std::unique_ptr<TestScene> scene;
    std::vector<POINT> painted;
};

constexpr COLORREF MAGENTA = RGB(255, 0, 255);

// A frame over the scene's window, as the view has one.
std::unique_ptr<ViewFrame> FrameOver(HWND window) {
    const RECT bounds = {0, 0, 150, 200};
    return std::unique_ptr<ViewFrame>(new ViewFrame(window, bounds));
}

TEST_F(SourceChange, APixelInsideCountsAndOneBesideDoesNot) {
    auto frame = FrameOver(scene->Window());
    const PixelRect source = {580, 480, 618, 521};
    EXPECT_TRUE(frame->ReadIfChanged(source)) << "nothing was copied yet";
    frame->CaptureSampleArea(source);
    EXPECT_FALSE(frame->ReadIfChanged(source));

    PaintPixel(POINT{source.right, source.bottom - 1}, MAGENTA);
    PaintPixel(POINT{source.left - 1, source.top}, MAGENTA);
    EXPECT_FALSE(frame->ReadIfChanged(source)) << "a pixel beside the rectangle";

    PaintPixel(POINT{source.right - 1, source.bottom - 1}, MAGENTA);
    EXPECT_TRUE(frame->ReadIfChanged(source)) << "the last pixel inside";
    EXPECT_TRUE(frame->ReadIfChanged(source)) << "the view was not made from the change yet";
    frame->CaptureSampleArea(source);
    EXPECT_FALSE(frame->ReadIfChanged(source)) << "the change is the view's copy";

    const PixelRect moved = {source.left + 1, source.top, source.right + 1, source.bottom};
    EXPECT_TRUE(frame->ReadIfChanged(moved)) << "another rectangle of the same size";
}

TEST_F(SourceChange, TheCaptureAfterAComparisonTakesItsRead) {
    auto frame = FrameOver(scene->Window());
    const PixelRect source = {700, 300, 720, 330};
    const POINT first = {705, 310};
    const POINT second = {706, 310};
    frame->CaptureSampleArea(source);
    PaintPixel(first, MAGENTA);
    ASSERT_TRUE(frame->ReadIfChanged(source));
    // Painted after the read: the capture must not see it.
    PaintPixel(second, MAGENTA);
    frame->CaptureSampleArea(source);
    EXPECT_EQ(MAGENTA, frame->MeanAround(first, 1));
    EXPECT_EQ(SceneColor(second.x, second.y), frame->MeanAround(second, 1));
    EXPECT_TRUE(frame->ReadIfChanged(source)) << "the second pixel is a change of its own";

    // A capture of another rectangle reads the screen itself.
    const PixelRect other = {source.left, source.top, source.right + 1, source.bottom};
    frame->CaptureSampleArea(other);
    EXPECT_EQ(MAGENTA, frame->MeanAround(second, 1));
}

// Only the update that follows a change takes its read: a read that found no
// change, or a change that update did not take, is out of date for a later
// capture, which reads the screen.
TEST_F(SourceChange, ALaterCaptureReadsTheScreenAgain) {
    auto frame = FrameOver(scene->Window());
    const PixelRect source = {800, 400, 820, 430};
    const POINT first = {805, 410};
    const POINT second = {806, 410};
    frame->CaptureSampleArea(source);
    ASSERT_FALSE(frame->ReadIfChanged(source));
    PaintPixel(first, MAGENTA);
    frame->CaptureSampleArea(source);
    EXPECT_EQ(MAGENTA, frame->MeanAround(first, 1)) << "after a read that found no change";

    PaintPixel(second, MAGENTA);
    ASSERT_TRUE(frame->ReadIfChanged(source));
    frame->Present();
    InvalidateRect(scene->Window(), nullptr, FALSE);
    ASSERT_TRUE(WaitFor([&] { return ScreenPixel(second) == SceneColor(second.x, second.y); }));
    frame->CaptureSampleArea(source);
    EXPECT_EQ(SceneColor(second.x, second.y), frame->MeanAround(second, 1)) << "after an update that took no read";
}

TEST_F(SourceChange, ARectangleAcrossTheScreensEdgeIsComparedOnTheScreen) {
    const int width = GetSystemMetrics(SM_CXSCREEN);
    const int height = GetSystemMetrics(SM_CYSCREEN);
    const struct {
        const char* corner;
        RECT source;
        POINT inside;  // a pixel of the source that lies on the screen
    } cases[] = {
        {"top left", {-19, -20, 19, 20}, {0, 0}},
        {"bottom right", {width - 19, height - 20, width + 19, height + 20}, {width - 1, height - 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.corner);
        auto frame = FrameOver(scene->Window());
        frame->CaptureSampleArea(ToPixelRect(c.source));
        EXPECT_FALSE(frame->ReadIfChanged(ToPixelRect(c.source)));
        PaintPixel(c.inside, MAGENTA);
        EXPECT_TRUE(frame->ReadIfChanged(ToPixelRect(c.source)));
    }
}

}  // namespace
