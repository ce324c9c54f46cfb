#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/virtual_screen.h"
#include "render_fixture.h"

namespace {

const testing::Environment* const sceneEnvironment = testing::AddGlobalTestEnvironment(new SceneEnvironment);

constexpr COLORREF GREY = RGB(128, 128, 128);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

// The picture round a centre as the pixel rules describe it, pixel by pixel
// over the target (the area rounded up to whole cells).
struct Picture {
    Picture(const RECT& client, int headerHeight, int factor, bool grid, POINT centre)
        : factor(factor), grid(grid), area(client) {
        area.top += headerHeight;
        across = (area.right - area.left + factor - 1) / factor;
        down = (area.bottom - area.top + factor - 1) / factor;
        target = {area.left, area.top, area.left + across * factor, area.top + down * factor};
        sourceLeft = centre.x - across / 2;
        sourceTop = centre.y - down / 2;
    }

    // The screen pixel that the cell of client pixel (x, y) shows.
    POINT SourceOf(int x, int y) const {
        return POINT{sourceLeft + (x - target.left) / factor, sourceTop + (y - target.top) / factor};
    }
    bool OnScreen(POINT p) const { return PtInRect(&screen, p) != 0; }

    // captureBitmap: every screen pixel an M x M block, and the face colour
    // in the cells of pixels off the screen.
    COLORREF Plain(int x, int y) const {
        POINT p = SourceOf(x, y);
        return OnScreen(p) ? SceneColor(p.x, p.y) : GetSysColor(COLOR_BTNFACE);
    }

    // displayBitmap: the grid on the last row and column of each cell, and
    // the marker frames on the centre cell.
    COLORREF Composed(int x, int y, bool marker) const {
        int u = x - target.left;
        int v = y - target.top;
        int du = u % factor;
        int dv = v % factor;
        if (grid && ((dv == factor - 1 && y < area.bottom && x < target.right - 1) ||
                     (du == factor - 1 && x < area.right && y < target.bottom - 1))) {
            return GREY;
        }
        if (marker && u / factor == across / 2 && v / factor == down / 2) {
            if (factor <= 2) return BLACK;
            int extent = factor - (grid ? 1 : 0);
            if (du < extent && dv < extent) {
                if (du == 0 || dv == 0 || du == extent - 1 || dv == extent - 1) return BLACK;
                if (du == 1 || dv == 1 || du == extent - 2 || dv == extent - 2) return WHITE;
            }
        }
        return Plain(x, y);
    }

    int factor;
    bool grid;
    RECT area;
    int across;
    int down;
    RECT target;
    int sourceLeft;
    int sourceTop;
    RECT screen = VirtualScreenRect();
};

class CaptureViewTest : public RenderTest {
protected:
    static void SetUpTestSuite() {
        BuildWindow([] {
            // Odd and no multiple of 4, 8 or 32: the last column of cells is cut off.
            AppSettings::WIDTH = 151;
            AppSettings::HEIGHT = 203;
        });
    }

    Picture Expected(POINT centre) {
        bool grid = AppSettings::SHOW_GRID != 0 && AppSettings::MAGNIFICATION >= 4;
        return Picture(Client(), View().headerHeight, AppSettings::MAGNIFICATION, grid, centre);
    }

    RECT Area() {
        RECT a = Client();
        a.top += View().headerHeight;
        return a;
    }

    // Both bitmaps over the whole target, against the picture round centre;
    // only captureBitmap while a drag overlay is drawn.
    void ExpectPicture(const Picture& picture, bool marker, bool composed = true) {
        int wrongPlain = 0;
        int wrongComposed = 0;
        std::string first;
        for (int y = picture.target.top; y < picture.target.bottom; ++y) {
            for (int x = picture.target.left; x < picture.target.right; ++x) {
                COLORREF plain = CapturePixel(x, y);
                COLORREF composed = DisplayPixel(x, y);
                if (plain != picture.Plain(x, y) && wrongPlain++ == 0) {
                    first += " captureBitmap " + std::to_string(x) + "," + std::to_string(y) + ": " +
                             ColorText(plain) + " for " + ColorText(picture.Plain(x, y));
                }
                if (composed != picture.Composed(x, y, marker) && wrongComposed++ == 0) {
                    first += " displayBitmap " + std::to_string(x) + "," + std::to_string(y) + ": " +
                             ColorText(composed) + " for " + ColorText(picture.Composed(x, y, marker));
                }
            }
        }
        EXPECT_EQ(0, wrongPlain) << first;
        if (composed) {
            EXPECT_EQ(0, wrongComposed) << first;
        }
    }
};

TEST_F(CaptureViewTest, EveryCellGridAndMarkerAtEachFactor) {
    struct Case {
        int factor;
        int showGrid;
    };
    const Case cases[] = {{1, 0}, {1, 1}, {2, 0}, {2, 1}, {4, 0}, {4, 1}, {8, 0}, {8, 1}, {32, 0}, {32, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << "x, SHOW_GRID " << c.showGrid);
        AppSettings::MAGNIFICATION = c.factor;
        AppSettings::SHOW_GRID = c.showGrid;
        POINT centre = {300 + c.factor, 400 - c.factor};
        ShowLive(centre);
        ASSERT_GT(View().headerHeight, 0);
        EXPECT_EQ(SceneColor(centre.x, centre.y), View().sampledColor);
        // The area is cut inside its last column of cells.
        Picture picture = Expected(centre);
        if (c.factor > 1) {
            EXPECT_GT(picture.target.right, Client().right);
        }
        ExpectPicture(picture, true);
        EXPECT_TRUE(WindowShowsDisplay(Area()));
    }
}

// Pointers within half a view of the screen's edge, at 1x, 4x and 32x, with
// and without the grid: every cell of a pixel on the screen shows it, the
// others the fill, and the centre cell and marker stay in the middle.
class EdgeCaptureTest : public CaptureViewTest {
protected:
    void ExpectEveryOnScreenCell(const std::vector<POINT>& pointers) {
        for (POINT p : pointers) {
            for (int factor : {1, 4, 32}) {
                for (int showGrid : {0, 1}) {
                    SCOPED_TRACE(testing::Message() << "pointer " << p.x << "," << p.y << ", " << factor
                                                    << "x, SHOW_GRID " << showGrid);
                    AppSettings::MAGNIFICATION = factor;
                    AppSettings::SHOW_GRID = showGrid;
                    ShowLive(p);
                    EXPECT_EQ(SceneColor(p.x, p.y), View().sampledColor);
                    Picture picture = Expected(p);
                    // Cell by cell first: the count says how much of the view is wrong.
                    int onScreen = 0;
                    int wrong = 0;
                    for (int y = picture.target.top; y < picture.target.bottom; y += factor) {
                        for (int x = picture.target.left; x < picture.target.right; x += factor) {
                            if (!picture.OnScreen(picture.SourceOf(x, y))) continue;
                            ++onScreen;
                            if (CapturePixel(x, y) != picture.Plain(x, y)) ++wrong;
                        }
                    }
                    EXPECT_EQ(0, wrong) << "of " << onScreen << " cells on the screen";
                    const int cx = picture.target.left + picture.across / 2 * factor;
                    const int cy = picture.target.top + picture.down / 2 * factor;
                    EXPECT_EQ(SceneColor(p.x, p.y), CapturePixel(cx, cy));
                    ExpectPicture(picture, true);
                }
            }
        }
    }
};

TEST_F(EdgeCaptureTest, EdgesAndCornersOfThePrimaryMonitor) {
    const RECT s = VirtualScreenRect();
    ASSERT_EQ(1280, s.right);
    ASSERT_EQ(1024, s.bottom);
    // The window stands at (900, 560): no picture here reaches it.
    ExpectEveryOnScreenCell({{1275, 600}, {40, 300}, {600, 2}, {400, 1021}, {0, 0}, {1279, 0}, {0, 1023},
                             {1279, 1023}});
}

// On a second monitor left of the primary one (scripts/test runs this suite on
// such a display, and fails it if skipped): negative coordinates, the virtual
// screen's left edge, and a picture across the two monitors.
class TwoMonitorsCapture : public EdgeCaptureTest {
protected:
    void SetUp() override {
        EdgeCaptureTest::SetUp();
        if (GetSystemMetrics(SM_CMONITORS) < 2) GTEST_SKIP() << "needs a second monitor";
    }
};

TEST_F(TwoMonitorsCapture, EdgesOfAMonitorLeftOfThePrimary) {
    const RECT s = VirtualScreenRect();
    ASSERT_EQ(-1024, s.left);
    ASSERT_EQ(1280, s.right);
    ExpectEveryOnScreenCell({{-1024, 0}, {-1020, 400}, {-3, 500}});
}

TEST_F(CaptureViewTest, MarkerFramesOverTheCentreCell) {
    // Spot checks that read as the user sees the marker, beside the model.
    POINT centre = {310, 420};
    AppSettings::MAGNIFICATION = 4;
    ShowLive(centre);
    Picture at4 = Expected(centre);
    int mx = at4.target.left + (at4.across / 2) * 4;
    int my = at4.target.top + (at4.down / 2) * 4;
    // At 4x without grid the black and the white frame cover the whole cell.
    for (int dy = 0; dy < 4; ++dy) {
        for (int dx = 0; dx < 4; ++dx) {
            bool border = dx == 0 || dy == 0 || dx == 3 || dy == 3;
            EXPECT_EQ(border ? BLACK : WHITE, DisplayPixel(mx + dx, my + dy)) << dx << "," << dy;
        }
    }
    EXPECT_EQ(SceneColor(centre.x, centre.y), CapturePixel(mx + 1, my + 1));

    // With the grid at 4x the frames stop short of the grey grid line.
    AppSettings::SHOW_GRID = 1;
    ShowLive(centre);
    EXPECT_EQ(BLACK, DisplayPixel(mx + 2, my));
    EXPECT_EQ(WHITE, DisplayPixel(mx + 1, my + 1));
    EXPECT_EQ(GREY, DisplayPixel(mx + 3, my + 1));
    EXPECT_EQ(GREY, DisplayPixel(mx + 1, my + 3));

    // From 8x up the centre colour shows inside the frames.
    AppSettings::MAGNIFICATION = 8;
    ShowLive(centre);
    Picture at8 = Expected(centre);
    int cx = at8.target.left + (at8.across / 2) * 8;
    int cy = at8.target.top + (at8.down / 2) * 8;
    EXPECT_EQ(BLACK, DisplayPixel(cx, cy));
    EXPECT_EQ(WHITE, DisplayPixel(cx + 1, cy + 1));
    EXPECT_EQ(SceneColor(centre.x, centre.y), DisplayPixel(cx + 3, cy + 3));
    EXPECT_EQ(GREY, DisplayPixel(cx + 7, cy + 3));
}

TEST_F(CaptureViewTest, FrozenSampleComesFromThePictureNotTheGrid) {
    AppSettings::MAGNIFICATION = 8;
    AppSettings::SHOW_GRID = 1;
    MagnifierWindow& view = View();
    // A freeze at the start (Caps Lock on): the first capture fixes the point.
    const POINT frozenAt = {420, 330};
    view.frozen = 1;
    view.frozenPoint = {NO_POINT, NO_POINT};
    view.pointer = frozenAt;
    view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
    EXPECT_EQ(frozenAt.x, view.frozenPoint.x);
    EXPECT_EQ(frozenAt.y, view.frozenPoint.y);
    EXPECT_EQ(SceneColor(frozenAt.x, frozenAt.y), view.sampledColor);
    // The pointer is off the picture, so the marker is drawn.
    ExpectPicture(Expected(frozenAt), true);

    // The pointer on a grid line of the frozen picture reads the cell's colour.
    const int x = 3 * 8 - 1;
    const int y = view.headerHeight + 2 * 8 - 1;
    ASSERT_EQ(GREY, DisplayPixel(x, y));
    Picture picture = Expected(frozenAt);
    view.pointer = OnScreen(x, y);
    view.UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
    EXPECT_EQ(picture.Plain(x, y), view.sampledColor);
    EXPECT_NE(GREY, view.sampledColor);

    // The next full composition leaves the marker out.
    view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
    EXPECT_EQ(picture.Plain(x, y), view.sampledColor);
    ExpectPicture(picture, false);
    EXPECT_TRUE(WindowShowsDisplay(Area()));

    // Off the picture again: the screen pixel at the frozen point.
    view.pointer = {700, 100};
    view.UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
    EXPECT_EQ(SceneColor(frozenAt.x, frozenAt.y), view.sampledColor);
}

TEST_F(CaptureViewTest, FrozenPictureIsTakenAgainOnlyWhenForcedOrResized) {
    AppSettings::MAGNIFICATION = 4;
    MagnifierWindow& view = View();
    const POINT first = {250, 300};
    view.frozen = 1;
    view.frozenPoint = first;
    view.pointer = {600, 100};
    view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
    ExpectPicture(Expected(first), true);

    // A paint or a move while frozen shows the stored picture again, and the
    // value stays the one its centre cell shows.
    const POINT second = {330, 350};
    view.frozenPoint = second;
    view.pointer = {610, 100};
    view.UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
    ExpectPicture(Expected(first), true);
    EXPECT_EQ(SceneColor(first.x, first.y), view.sampledColor);
    EXPECT_TRUE(WindowShowsDisplay(Area()));

    // An info-only update samples nothing and leaves the picture.
    view.sampledColor = RGB(1, 2, 3);
    view.frozenPoint = {200, 200};
    view.UpdateView(UPDATE_INFO, true);
    ExpectPicture(Expected(first), true);
    EXPECT_EQ(RGB(1, 2, 3), view.sampledColor);
    view.frozenPoint = second;

    // A new client size takes the picture afresh round the frozen point.
    const int clientWidth = Client().right;
    RECT frame;
    GetWindowRect(Window(), &frame);
    SetWindowPos(Window(), nullptr, 0, 0, frame.right - frame.left + 13, frame.bottom - frame.top + 9,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
    ASSERT_EQ(clientWidth + 13, Client().right);
    view.UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
    ExpectPicture(Expected(second), true);

    // A forced update does too.
    const POINT third = {270, 280};
    view.frozenPoint = third;
    view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
    ExpectPicture(Expected(third), true);
    EXPECT_TRUE(WindowShowsDisplay(Area()));
}

TEST_F(CaptureViewTest, ForcedRecaptureWhileFrozenSamplesTheNewPicture) {
    // Changing the factor over a frozen picture: the value shown is the one
    // under the pointer in the picture now shown, not in the one before.
    AppSettings::MAGNIFICATION = 8;
    MagnifierWindow& view = View();
    const POINT frozenAt = {500, 260};
    view.frozen = 1;
    view.frozenPoint = frozenAt;
    view.pointer = {700, 100};
    view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
    const int x = 30;
    const int y = view.headerHeight + 70;
    Picture at8 = Expected(frozenAt);
    view.pointer = OnScreen(x, y);

    AppSettings::MAGNIFICATION = 4;
    view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
    Picture at4 = Expected(frozenAt);
    ASSERT_NE(at8.Plain(x, y), at4.Plain(x, y));
    EXPECT_EQ(at4.Plain(x, y), view.sampledColor);
    EXPECT_EQ(CapturePixel(x, y), view.sampledColor);
    ExpectPicture(at4, false);
}

struct DragCase {
    const char* what;
    POINT anchor;   // client point, y relative to the top of the area
    POINT current;
    POINT startCell;
    POINT endCell;
    SpanSize span;
};

TEST_F(CaptureViewTest, DragOverlayInEachDirection) {
    const DragCase cases[] = {
        {"down and right", {20, 20}, {100, 90}, {2, 2}, {12, 11}, {11, 10}},
        {"up and left", {100, 90}, {20, 20}, {12, 11}, {2, 2}, {11, 10}},
        {"down and left", {130, 10}, {44, 120}, {16, 1}, {5, 15}, {12, 15}},
        {"up and right", {9, 150}, {140, 33}, {1, 18}, {17, 4}, {17, 15}},
        {"straight down", {60, 12}, {63, 140}, {7, 1}, {7, 17}, {1, 17}},
        {"a press and release in place", {60, 60}, {61, 62}, {7, 7}, {7, 7}, {1, 1}},
        {"just left of the area", {60, 60}, {-3, 70}, {7, 7}, {-1, 8}, {9, 2}},
        {"a cell and a pixel left of the area", {60, 60}, {-9, 70}, {7, 7}, {-2, 8}, {10, 2}},
        {"just above the area", {60, 60}, {90, -7}, {7, 7}, {11, -1}, {5, 9}},
        {"cells left of and above the area", {60, 60}, {-8, -20}, {7, 7}, {-1, -3}, {9, 11}},
        // After scrolling a long way the anchor lies beyond 16-bit coordinates.
        {"an anchor far off to the left", {-40000, 60}, {100, 60}, {-5000, 7}, {12, 7}, {5013, 1}},
    };
    AppSettings::MAGNIFICATION = 8;
    MagnifierWindow& view = View();
    const POINT frozenAt = {380, 420};
    for (int showGrid : {0, 1}) {
        AppSettings::SHOW_GRID = showGrid;
        const int size = showGrid ? 7 : 8;
        const int half = (size + 1) / 2;
        for (const DragCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", SHOW_GRID " << showGrid);
            // As the press and then a step of the drag set the state.
            view.frozen = 1;
            view.frozenPoint = frozenAt;
            view.pointer = frozenAt;
            const int top = view.headerHeight;
            view.dragging = 1;
            view.dragAnchor = {c.anchor.x, top + c.anchor.y};
            view.dragCurrent = view.dragAnchor;
            view.dragSpan = {1, 1};
            view.RefreshInfoLabels();
            view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
            EXPECT_STREQ("1", view.values[0].Text());
            view.dragCurrent = {c.current.x, top + c.current.y};
            view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true);

            EXPECT_EQ(c.span.width, view.dragSpan.width);
            EXPECT_EQ(c.span.height, view.dragSpan.height);
            // The header shows the span just drawn.
            EXPECT_STREQ("H:", view.labels[0].Text());
            EXPECT_STREQ("V:", view.labels[1].Text());
            EXPECT_STREQ(std::to_string(c.span.width).c_str(), view.values[0].Text());
            EXPECT_STREQ(std::to_string(c.span.height).c_str(), view.values[1].Text());
            EXPECT_STREQ("", view.values[2].Text());

            const RECT start = {c.startCell.x * 8, top + c.startCell.y * 8, c.startCell.x * 8 + size,
                                top + c.startCell.y * 8 + size};
            const RECT end = {c.endCell.x * 8, top + c.endCell.y * 8, c.endCell.x * 8 + size,
                              top + c.endCell.y * 8 + size};
            const int lineX = start.left + half;
            const int startY = start.top + half;
            const int cornerY = end.top + half;
            const int endX = end.left + half;
            auto inside = [](const RECT& r, int x, int y) {
                return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
            };
            auto nearLine = [&](int x, int y) {
                int reach = size / 2 + 1;
                bool vertical = std::abs(x - lineX) <= reach && y >= std::min(startY, cornerY) - reach &&
                                y <= std::max(startY, cornerY) + reach;
                bool across = std::abs(y - cornerY) <= reach && x >= std::min(lineX, endX) - reach &&
                              x <= std::max(lineX, endX) + reach;
                return vertical || across;
            };

            // End cells white with a black border, the rest the plain
            // picture with its grid and no marker, beside the line.
            Picture picture = Expected(frozenAt);
            RECT area = Area();
            int wrong = 0;
            std::string first;
            for (int y = area.top; y < area.bottom; ++y) {
                for (int x = area.left; x < area.right; ++x) {
                    COLORREF expected;
                    if (inside(end, x, y) || inside(start, x, y)) {
                        const RECT& cell = inside(end, x, y) ? end : start;
                        bool border = x == cell.left || y == cell.top || x == cell.right - 1 || y == cell.bottom - 1;
                        expected = border ? BLACK : WHITE;
                    } else if (nearLine(x, y)) {
                        continue;
                    } else {
                        expected = picture.Composed(x, y, false);
                    }
                    COLORREF shown = DisplayPixel(x, y);
                    if (shown != expected && wrong++ == 0) {
                        first = std::to_string(x) + "," + std::to_string(y) + ": " + ColorText(shown) + " for " +
                                ColorText(expected);
                    }
                }
            }
            EXPECT_EQ(0, wrong) << first;

            // The line: vertical through the start cell's column to the
            // current row, then across to the current cell, size pixels wide.
            int lineWrong = 0;
            const int body = (size - 2) / 2;
            for (int y = std::min(startY, cornerY); y <= std::max(startY, cornerY); ++y) {
                for (int dx = -body; dx <= body; ++dx) {
                    int x = lineX + dx;
                    if (y < area.top || y >= area.bottom || x < 0 || inside(start, x, y) || inside(end, x, y)) continue;
                    if (DisplayPixel(x, y) != BLACK && lineWrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
                }
            }
            for (int x = std::min(lineX, endX); x <= std::max(lineX, endX); ++x) {
                for (int dy = -body; dy <= body; ++dy) {
                    int y = cornerY + dy;
                    if (y < area.top || y >= area.bottom || x < 0 || inside(start, x, y) || inside(end, x, y)) continue;
                    if (DisplayPixel(x, y) != BLACK && lineWrong++ == 0) first = std::to_string(x) + "," + std::to_string(y);
                }
            }
            EXPECT_EQ(0, lineWrong) << "line pixel not black at " << first;
            // The plain picture has no overlay.
            ExpectPicture(picture, false, false);
            EXPECT_TRUE(WindowShowsDisplay(area));
        }
    }
}

TEST_F(CaptureViewTest, NoCaptureWithoutAnAreaOrAFactor) {
    MagnifierWindow& view = View();
    ShowLive({300, 300});
    RECT bounds;
    view.captureBitmap->GetBounds(bounds);
    const RECT before = bounds;
    auto whiten = [&] {
        view.captureBitmap->FillWhite(bounds);
        view.displayBitmap->FillWhite(bounds);
    };
    auto untouched = [&] {
        RECT now;
        view.captureBitmap->GetBounds(now);
        if (!EqualRect(&now, &before)) return false;
        for (int y = view.headerHeight; y < bounds.bottom; y += 7) {
            for (int x = 0; x < bounds.right; x += 5) {
                if (CapturePixel(x, y) != WHITE || DisplayPixel(x, y) != WHITE) return false;
            }
        }
        return true;
    };

    // A hand-set factor below 1: no division by it, and the values go on.
    for (int factor : {0, -4}) {
        SCOPED_TRACE(factor);
        AppSettings::MAGNIFICATION = factor;
        whiten();
        ShowLive({333, 444});
        EXPECT_TRUE(untouched());
        EXPECT_EQ(SceneColor(333, 444), view.sampledColor);
    }

    // Minimised, the client area has no room below the header.
    AppSettings::MAGNIFICATION = 4;
    ShowWindow(Window(), SW_MINIMIZE);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(Window()) != 0; }));
    ASSERT_LE(Client().bottom, view.headerHeight);
    whiten();
    ShowLive({355, 466});
    EXPECT_TRUE(untouched());
    EXPECT_EQ(SceneColor(355, 466), view.sampledColor);
}

}  // namespace
