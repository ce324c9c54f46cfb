#include "render/view_frame.h"
#include "render_fixture.h"

namespace {

constexpr COLORREF PROBE = RGB(255, 0, 255);

class ViewFrameTest : public RenderTest {
protected:
    // A pixel of the band below the header's frame, which every drawing of
    // the band fills, marked in the frame and on the window.
    POINT BandProbe() { return POINT{Client().right - 30, View().headerHeight - 2}; }
    void MarkBand() {
        const POINT p = BandProbe();
        SetPixel(View().displayBitmap->Handle(), p.x, p.y, PROBE);
        HDC dc = GetDC(Window());
        SetPixel(dc, p.x, p.y, PROBE);
        ReleaseDC(Window(), dc);
    }
    bool BandDrawn() { return DisplayPixel(BandProbe().x, BandProbe().y) != PROBE; }
    bool BandShown() {
        HDC dc = GetDC(Window());
        const COLORREF c = GetPixel(dc, BandProbe().x, BandProbe().y);
        ReleaseDC(Window(), dc);
        return c != PROBE;
    }
};

TEST_F(ViewFrameTest, HeaderIsDrawnAndShownOnlyWhenItsTextsChangeOrAllIsAskedFor) {
    const POINT p = {300, 400};
    ShowLive(p, false);
    ASSERT_GT(View().headerHeight, 0);

    // The same pixel again: the same texts, so the band stays as it was,
    // while the picture below it is made afresh.
    MarkBand();
    RECT area = Client();
    area.top = View().headerHeight;
    View().displayBitmap->FillWhite(area);
    ShowLive(p, false);
    EXPECT_FALSE(BandDrawn());
    EXPECT_FALSE(BandShown());
    EXPECT_NE(RGB(255, 255, 255), DisplayPixel(area.left + 1, area.top + 1));
    EXPECT_TRUE(WindowShowsDisplay(area));

    // Another pixel, other values.
    ShowLive(POINT{p.x + 1, p.y}, false);
    EXPECT_TRUE(BandDrawn());
    EXPECT_TRUE(BandShown());

    // A forced update (a command) and a paint draw and show it all.
    MarkBand();
    ShowLive(POINT{p.x + 1, p.y}, true);
    EXPECT_TRUE(BandDrawn());
    EXPECT_TRUE(BandShown());
    MarkBand();
    InvalidateRect(Window(), nullptr, FALSE);
    UpdateWindow(Window());
    EXPECT_TRUE(BandDrawn());
    EXPECT_TRUE(BandShown());
}

}  // namespace
