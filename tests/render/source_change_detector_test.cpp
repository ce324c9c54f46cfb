// The screen under the view compared with its last copy, over the test scene
// on the real screen: a change of one pixel inside the rectangle counts, one
// beside it does not, and a rectangle that crosses the screen's edge is
// compared on its part on the screen.
#include <gtest/gtest.h>

#include <memory>
#include <vector>
#include <windows.h>

#include "foundation/virtual_screen.h"
#include "render/source_change_detector.h"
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

TEST_F(SourceChange, APixelInsideCountsAndOneBesideDoesNot) {
    SourceChangeDetector detector;
    const RECT source = {580, 480, 618, 521};
    EXPECT_TRUE(detector.Changed(source, VirtualScreenRect())) << "the first copy has nothing to compare with";
    EXPECT_FALSE(detector.Changed(source, VirtualScreenRect()));

    PaintPixel(POINT{source.right, source.bottom - 1}, MAGENTA);
    PaintPixel(POINT{source.left - 1, source.top}, MAGENTA);
    EXPECT_FALSE(detector.Changed(source, VirtualScreenRect())) << "a pixel beside the rectangle";

    PaintPixel(POINT{source.right - 1, source.bottom - 1}, MAGENTA);
    EXPECT_TRUE(detector.Changed(source, VirtualScreenRect())) << "the last pixel inside";
    EXPECT_FALSE(detector.Changed(source, VirtualScreenRect())) << "the change is the new copy";

    const RECT moved = {source.left + 1, source.top, source.right + 1, source.bottom};
    EXPECT_TRUE(detector.Changed(moved, VirtualScreenRect())) << "another rectangle of the same size";
    EXPECT_FALSE(detector.Changed(moved, VirtualScreenRect()));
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
        SourceChangeDetector detector;
        detector.Changed(c.source, VirtualScreenRect());
        EXPECT_FALSE(detector.Changed(c.source, VirtualScreenRect()));
        PaintPixel(c.inside, MAGENTA);
        EXPECT_TRUE(detector.Changed(c.source, VirtualScreenRect()));
    }
}

}  // namespace
