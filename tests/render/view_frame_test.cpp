#include "render/view_frame.h"
#include "render_fixture.h"

namespace {

constexpr COLORREF PROBE = RGB(255, 0, 255);

class ViewFrameTest : public RenderTest {
protected:
    // A pixel in the box of the first line's value, which every drawing of
    // the band fills, whole or for new values, marked in the frame and on
    // the window.
    POINT BandProbe() {
        const RECT& box = Renderer().HeaderLayout().Line(0).value.box;
        return POINT{(box.left + box.right) / 2, (box.top + box.bottom) / 2};
    }
    void MarkBand() {
        SetPixel(Renderer().Frame().Handle(), BandProbe().x, BandProbe().y, PROBE);
        MarkWindowPixel(BandProbe());
    }
    bool BandDrawn() { return DisplayPixel(BandProbe().x, BandProbe().y) != PROBE; }
    COLORREF WindowPixel(POINT p) {
        HDC dc = GetDC(Window());
        const COLORREF c = GetPixel(dc, p.x, p.y);
        ReleaseDC(Window(), dc);
        return c;
    }
    bool BandShown() { return WindowPixel(BandProbe()) != PROBE; }
    void MarkWindowPixel(POINT p) {
        HDC dc = GetDC(Window());
        SetPixel(dc, p.x, p.y, PROBE);
        ReleaseDC(Window(), dc);
    }
};

TEST_F(ViewFrameTest, HeaderIsDrawnOnlyWhenItsTextsChangeAndShownAgainWhenAsked) {
    const POINT p = {300, 400};
    Render(LiveAt(p, false));
    ASSERT_GT(Renderer().HeaderHeight(), 0);

    // The same pixel again: the same texts, so the band stays as it was,
    // while the picture below it is made afresh.
    MarkBand();
    RECT area = Client();
    area.top = Renderer().HeaderHeight();
    Renderer().Frame().FillWhite(area);
    Render(LiveAt(p, false));
    EXPECT_FALSE(BandDrawn());
    EXPECT_FALSE(BandShown());
    EXPECT_NE(RGB(255, 255, 255), DisplayPixel(area.left + 1, area.top + 1));
    EXPECT_TRUE(WindowShowsDisplay(area));

    // Another pixel, other values.
    Render(LiveAt({p.x + 1, p.y}, false));
    EXPECT_TRUE(BandDrawn());
    EXPECT_TRUE(BandShown());

    // A forced update (a command) and a paint (the window's own update) copy
    // the band to the window again as it is drawn, without drawing it: the
    // frame's mark shows, and a window pixel beside it is put right.
    for (bool paint : {false, true}) {
        SCOPED_TRACE(paint ? "paint" : "forced update");
        MarkBand();
        const POINT probe = BandProbe();
        const POINT beside = {probe.x - 1, probe.y};
        MarkWindowPixel(beside);
        if (paint) {
            InvalidateRect(Window(), nullptr, FALSE);
            UpdateWindow(Window());
        } else {
            Render(LiveAt({p.x + 1, p.y}, true));
        }
        EXPECT_FALSE(BandDrawn());
        EXPECT_EQ(DisplayPixel(beside.x, beside.y), WindowPixel(beside));
        EXPECT_EQ(PROBE, WindowPixel(probe));
    }
}

}  // namespace
