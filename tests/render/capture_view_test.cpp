#include <algorithm>
#include <cstdlib>
#include <vector>

#include "foundation/virtual_screen.h"
#include "render/vision_simulation.h"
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
        markerCell = {across / 2, down / 2};
    }

    // The screen pixel that the cell of client pixel (x, y) shows.
    POINT SourceOf(int x, int y) const {
        return POINT{sourceLeft + (x - target.left) / factor, sourceTop + (y - target.top) / factor};
    }
    bool OnScreen(POINT p) const { return PtInRect(&screen, p) != 0; }

    // The plain picture: every screen pixel an M x M block, and the face
    // colour in the cells of pixels off the screen.
    COLORREF Plain(int x, int y) const {
        POINT p = SourceOf(x, y);
        return OnScreen(p) ? vision.Color(SceneColor(p.x, p.y)) : GetSysColor(COLOR_BTNFACE);
    }

    // The frame: the grid on the last row and column of each cell, and the
    // marker frames on the marked cell.
    COLORREF Composed(int x, int y, bool marker) const {
        int u = x - target.left;
        int v = y - target.top;
        int du = u % factor;
        int dv = v % factor;
        if (grid && ((dv == factor - 1 && y < area.bottom && x < target.right - 1) ||
                     (du == factor - 1 && x < area.right && y < target.bottom - 1))) {
            return GREY;
        }
        if (marker && u / factor == markerCell.x && v / factor == markerCell.y) {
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
    // The centre cell, or the arrow keys' read point.
    POINT markerCell;
    RECT screen = VirtualScreenRect();
    // The colour-vision simulation that the settings ask for; it changes the
    // screen's pixels, not the fill, grid or marker.
    VisionSimulation vision = VisionSimulation(CurrentViewOptions().vision);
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
        return Picture(Client(), Renderer().HeaderHeight(), AppSettings::MAGNIFICATION, grid, centre);
    }

    RECT Area() {
        RECT a = Client();
        a.top += Renderer().HeaderHeight();
        return a;
    }

    // The plain picture and the frame over the whole target, against the
    // picture round centre; only the plain one while a drag overlay is drawn.
    void ExpectPicture(const Picture& picture, bool marker, bool composed = true) {
        int wrongPlain = 0;
        int wrongComposed = 0;
        std::string first;
        for (int y = picture.target.top; y < picture.target.bottom; ++y) {
            for (int x = picture.target.left; x < picture.target.right; ++x) {
                COLORREF plain = CapturePixel(x, y);
                COLORREF composed = DisplayPixel(x, y);
                if (plain != picture.Plain(x, y) && wrongPlain++ == 0) {
                    first += " plain picture " + std::to_string(x) + "," + std::to_string(y) + ": " +
                             ColorText(plain) + " for " + ColorText(picture.Plain(x, y));
                }
                if (composed != picture.Composed(x, y, marker) && wrongComposed++ == 0) {
                    first += " frame " + std::to_string(x) + "," + std::to_string(y) + ": " +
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
        Render(LiveAt(centre));
        ASSERT_GT(Renderer().HeaderHeight(), 0);
        EXPECT_EQ(SceneColor(centre.x, centre.y), Sample().sampledColor);
        // The area is cut inside its last column of cells.
        Picture picture = Expected(centre);
        if (c.factor > 1) {
            EXPECT_GT(picture.target.right, Client().right);
        }
        ExpectPicture(picture, true);
        EXPECT_TRUE(WindowShowsDisplay(Area()));
    }
}

// A simulation changes every cell's colour, live and frozen, with grid and
// marker as before, and the plain picture with it; the value read stays the
// screen's, and the header's last line names the simulation with the
// simulated value.
TEST_F(CaptureViewTest, SimulatedCellsAtEachFactorLiveAndFrozen) {
    struct Case {
        int factor;
        int simulate;
        int severity;
    };
    const Case cases[] = {{1, 2, 100}, {4, 3, 100}, {32, 1, 40}, {4, 4, 100}, {1, 3, 70}};
    AppSettings::SHOW_GRID = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << "x, SIMULATE " << c.simulate << ", SEVERITY " << c.severity);
        AppSettings::MAGNIFICATION = c.factor;
        AppSettings::SIMULATE = c.simulate;
        AppSettings::SEVERITY = c.severity;
        const POINT centre = {310 + c.factor, 390 - c.factor};
        const InfoTexts& texts = Render(LiveAt(centre));
        ASSERT_TRUE(Renderer().Vision().Active());
        EXPECT_EQ(SceneColor(centre.x, centre.y), Sample().sampledColor);
        const Picture picture = Expected(centre);
        ExpectPicture(picture, true);
        EXPECT_NE(SceneColor(centre.x, centre.y), picture.vision.Color(SceneColor(centre.x, centre.y)));
        const CountedString name = SimulationName(c.simulate, c.severity);
        char hex[8];
        const COLORREF simulated = picture.vision.Color(SceneColor(centre.x, centre.y));
        std::snprintf(hex, sizeof hex, "#%02X%02X%02X", GetRValue(simulated), GetGValue(simulated),
                      GetBValue(simulated));
        EXPECT_EQ(std::string(name.Text()) + "  " + hex, texts.values[texts.lineCount - 1].Text());
        EXPECT_TRUE(WindowShowsDisplay(Area()));
    }

    // Frozen: another severity shows the same pixels in its colours, and the
    // plain picture follows, without a new capture.
    AppSettings::MAGNIFICATION = 4;
    AppSettings::SIMULATE = 2;
    AppSettings::SEVERITY = 30;
    const POINT frozenAt = {260, 310};
    Render(FrozenAt(frozenAt, {650, 100}));
    ExpectPicture(Expected(frozenAt), true);
    AppSettings::SEVERITY = 100;
    tracking.ColoursChanged();
    Render(Request(false));
    ExpectPicture(Expected(frozenAt), true);
    EXPECT_EQ(SceneColor(frozenAt.x, frozenAt.y), Sample().sampledColor);
    // Back to normal vision: the screen's own colours.
    AppSettings::SIMULATE = 0;
    tracking.ColoursChanged();
    Render(Request(false));
    EXPECT_FALSE(Renderer().Vision().Active());
    ExpectPicture(Expected(frozenAt), true);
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
                    Render(LiveAt(p));
                    EXPECT_EQ(SceneColor(p.x, p.y), Sample().sampledColor);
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
    Render(LiveAt(centre));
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
    Render(LiveAt(centre));
    EXPECT_EQ(BLACK, DisplayPixel(mx + 2, my));
    EXPECT_EQ(WHITE, DisplayPixel(mx + 1, my + 1));
    EXPECT_EQ(GREY, DisplayPixel(mx + 3, my + 1));
    EXPECT_EQ(GREY, DisplayPixel(mx + 1, my + 3));

    // From 8x up the centre colour shows inside the frames.
    AppSettings::MAGNIFICATION = 8;
    Render(LiveAt(centre));
    Picture at8 = Expected(centre);
    int cx = at8.target.left + (at8.across / 2) * 8;
    int cy = at8.target.top + (at8.down / 2) * 8;
    EXPECT_EQ(BLACK, DisplayPixel(cx, cy));
    EXPECT_EQ(WHITE, DisplayPixel(cx + 1, cy + 1));
    EXPECT_EQ(SceneColor(centre.x, centre.y), DisplayPixel(cx + 3, cy + 3));
    EXPECT_EQ(GREY, DisplayPixel(cx + 7, cy + 3));
}

// Marker Around the Pixel over the scene: every screen pixel of the sampled
// square shows its own colour (with the grid, its grid lines inside the
// square stay grey), the black outline lies on the rows and columns just
// outside the square's cells (with the grid, the grid lines round them), and
// the white one just outside that, at each factor and sample size.
TEST_F(CaptureViewTest, MarkerAroundThePixelShowsEveryPixelOfTheSquare) {
    const POINT centre = {310, 420};
    AppSettings::MARKER_AROUND = 1;
    for (int factor : {1, 2, 4, 8}) {
        for (int showGrid = 0; showGrid < 2; ++showGrid) {
            for (int size : {1, 3, 7}) {
                SCOPED_TRACE(testing::Message() << factor << "x grid " << showGrid << " size " << size);
                AppSettings::MAGNIFICATION = factor;
                AppSettings::SHOW_GRID = showGrid;
                AppSettings::SAMPLE_SIZE = size;
                Render(LiveAt(centre));
                const Picture p = Expected(centre);
                const int r = size / 2;
                const int left = p.target.left + (p.across / 2 - r) * factor;
                const int top = p.target.top + (p.down / 2 - r) * factor;
                const int side = size * factor;
                int wrong = 0;
                for (int y = top; y < top + side; ++y) {
                    for (int x = left; x < left + side; ++x) {
                        const int dx = (x - left) % factor;
                        const int dy = (y - top) % factor;
                        const bool gridLine = p.grid && (dx == factor - 1 || dy == factor - 1);
                        const bool outerLine = gridLine && (x == left + side - 1 || y == top + side - 1);
                        const COLORREF expected =
                            outerLine ? BLACK
                            : gridLine ? GREY
                                       : SceneColor(centre.x - r + (x - left) / factor, centre.y - r + (y - top) / factor);
                        if (DisplayPixel(x, y) != expected && wrong++ < 3) {
                            ADD_FAILURE() << "square pixel " << x - left << "," << y - top << " is " << std::hex
                                          << DisplayPixel(x, y);
                        }
                    }
                }
                // The two outlines, black then white, round the square.
                const int inside = p.grid ? 1 : 0;
                const RECT black = {left - 1, top - 1, left + side + 1 - inside, top + side + 1 - inside};
                for (int ring = 0; ring < 2; ++ring) {
                    const RECT o = {black.left - ring, black.top - ring, black.right + ring, black.bottom + ring};
                    const COLORREF tone = ring == 0 ? BLACK : WHITE;
                    for (int x = o.left; x < o.right; ++x) {
                        EXPECT_EQ(tone, DisplayPixel(x, o.top)) << "ring " << ring << " top " << x - left;
                        EXPECT_EQ(tone, DisplayPixel(x, o.bottom - 1)) << "ring " << ring << " bottom " << x - left;
                    }
                    for (int y = o.top; y < o.bottom; ++y) {
                        EXPECT_EQ(tone, DisplayPixel(o.left, y)) << "ring " << ring << " left " << y - top;
                        EXPECT_EQ(tone, DisplayPixel(o.right - 1, y)) << "ring " << ring << " right " << y - top;
                    }
                }
                EXPECT_EQ(0, wrong);
            }
        }
    }
    AppSettings::SAMPLE_SIZE = 1;
}

TEST_F(CaptureViewTest, FrozenSampleComesFromThePictureNotTheGrid) {
    AppSettings::MAGNIFICATION = 8;
    AppSettings::SHOW_GRID = 1;
    // A freeze at the start (Caps Lock on): the first capture fixes the point.
    const POINT frozenAt = {420, 330};
    Render(FirstFrozenAt(frozenAt));
    EXPECT_EQ(frozenAt.x, tracking.FrozenPoint().x);
    EXPECT_EQ(frozenAt.y, tracking.FrozenPoint().y);
    EXPECT_EQ(SceneColor(frozenAt.x, frozenAt.y), Sample().sampledColor);
    // The pointer is off the picture, so the marker is drawn.
    ExpectPicture(Expected(frozenAt), true);

    // The pointer on a grid line of the frozen picture reads the cell's colour.
    const int x = 3 * 8 - 1;
    const int y = Renderer().HeaderHeight() + 2 * 8 - 1;
    ASSERT_EQ(GREY, DisplayPixel(x, y));
    Picture picture = Expected(frozenAt);
    Render(PointerTo(OnScreen(x, y)));
    EXPECT_EQ(picture.Plain(x, y), Sample().sampledColor);
    EXPECT_NE(GREY, Sample().sampledColor);

    // The next full composition leaves the marker out.
    Render(Request(true));
    EXPECT_EQ(picture.Plain(x, y), Sample().sampledColor);
    ExpectPicture(picture, false);
    EXPECT_TRUE(WindowShowsDisplay(Area()));

    // Off the picture again: the screen pixel at the frozen point.
    Render(PointerTo({700, 100}));
    EXPECT_EQ(SceneColor(frozenAt.x, frozenAt.y), Sample().sampledColor);
}

TEST_F(CaptureViewTest, FrozenPictureIsTakenAgainOnlyWhenForcedOrResized) {
    AppSettings::MAGNIFICATION = 4;
    const POINT first = {250, 300};
    Render(FrozenAt(first, {600, 100}));
    ExpectPicture(Expected(first), true);

    // A paint or a move while frozen shows the stored picture again, and the
    // value stays the one its centre cell shows.
    const POINT second = {330, 350};
    Render(FrozenAt(second, {610, 100}, false));
    ExpectPicture(Expected(first), true);
    EXPECT_EQ(SceneColor(first.x, first.y), Sample().sampledColor);
    EXPECT_TRUE(WindowShowsDisplay(Area()));

    // A new client size takes the picture afresh round the frozen point.
    const int clientWidth = Client().right;
    RECT frame;
    GetWindowRect(Window(), &frame);
    SetWindowPos(Window(), nullptr, 0, 0, frame.right - frame.left + 13, frame.bottom - frame.top + 9,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    PumpMessages();
    ASSERT_EQ(clientWidth + 13, Client().right);
    Render(Request(false));
    ExpectPicture(Expected(second), true);

    // A forced update does too.
    const POINT third = {270, 280};
    Render(FrozenAt(third, {610, 100}));
    ExpectPicture(Expected(third), true);
    EXPECT_TRUE(WindowShowsDisplay(Area()));

    // An info-only update of the window samples nothing and leaves the
    // picture, although the window's own pointer, live, is elsewhere. (Last,
    // since the window's pointer stays there: a later paint of the window
    // would capture round it.)
    ShowLiveInWindow({200, 200});
    Render(FrozenAt(third, {610, 100}));
    View().UpdateView(UPDATE_INFO, true);
    ExpectPicture(Expected(third), true);
    EXPECT_EQ(SceneColor(third.x, third.y), Sample().sampledColor);
}

TEST_F(CaptureViewTest, ForcedRecaptureWhileFrozenSamplesTheNewPicture) {
    // Changing the factor over a frozen picture: the value shown is the one
    // under the pointer in the picture now shown, not in the one before.
    AppSettings::MAGNIFICATION = 8;
    const POINT frozenAt = {500, 260};
    Render(FrozenAt(frozenAt, {700, 100}));
    const int x = 30;
    const int y = Renderer().HeaderHeight() + 70;
    Picture at8 = Expected(frozenAt);

    AppSettings::MAGNIFICATION = 4;
    Render(PointerTo(OnScreen(x, y), true));
    Picture at4 = Expected(frozenAt);
    ASSERT_NE(at8.Plain(x, y), at4.Plain(x, y));
    EXPECT_EQ(at4.Plain(x, y), Sample().sampledColor);
    EXPECT_EQ(CapturePixel(x, y), Sample().sampledColor);
    ExpectPicture(at4, false);
}

// The arrow keys over a frozen picture: the marker moves to the read point
// on the kept picture, which is not taken again, the value is the read
// pixel's, the read point stops at the picture's edge, and a move of the
// pointer gives the reading back to it.
TEST_F(CaptureViewTest, ArrowKeysMoveTheReadPointOverTheFrozenPicture) {
    AppSettings::MAGNIFICATION = 8;
    const POINT frozenAt = {380, 420};
    Render(FrozenAt(frozenAt, {700, 100}));
    Picture picture = Expected(frozenAt);
    const unsigned captured = Renderer().Frame().PictureCount();

    Render(StepReadPoint({2, -1}));
    EXPECT_EQ(SceneColor(frozenAt.x + 2, frozenAt.y - 1), Sample().sampledColor);
    picture.markerCell = {picture.across / 2 + 2, picture.down / 2 - 1};
    ExpectPicture(picture, true);

    // Far to the left: the picture's first column.
    Render(StepReadPoint({-1000, 0}));
    EXPECT_EQ(picture.sourceLeft, Sample().sampledPixel.x);
    EXPECT_EQ(frozenAt.y - 1, Sample().sampledPixel.y);
    EXPECT_EQ(SceneColor(picture.sourceLeft, frozenAt.y - 1), Sample().sampledColor);
    picture.markerCell = {0, picture.down / 2 - 1};
    ExpectPicture(picture, true);
    EXPECT_TRUE(WindowShowsDisplay(Area()));

    // The pointer moves off the picture: the centre again.
    Render(PointerTo({710, 100}));
    EXPECT_EQ(SceneColor(frozenAt.x, frozenAt.y), Sample().sampledColor);
    picture.markerCell = {picture.across / 2, picture.down / 2};
    ExpectPicture(picture, true);
    EXPECT_EQ(captured, Renderer().Frame().PictureCount()) << "the frozen picture was taken again";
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
    const POINT frozenAt = {380, 420};
    for (int showGrid : {0, 1}) {
        AppSettings::SHOW_GRID = showGrid;
        const int size = showGrid ? 7 : 8;
        const int half = (size + 1) / 2;
        for (const DragCase& c : cases) {
            SCOPED_TRACE(testing::Message() << c.what << ", SHOW_GRID " << showGrid);
            // The press, then a step of the drag.
            const int top = Placement().headerHeight;
            EXPECT_STREQ("1", Render(PressAt(frozenAt, {c.anchor.x, top + c.anchor.y})).values[0].Text());
            const InfoTexts& shown = Render(DragTo({c.current.x, top + c.current.y}));

            EXPECT_EQ(c.span.width, tracking.DragSpan().width);
            EXPECT_EQ(c.span.height, tracking.DragSpan().height);
            // The header shows the span just drawn.
            EXPECT_STREQ("H:", shown.labels[0].Text());
            EXPECT_STREQ("V:", shown.labels[1].Text());
            EXPECT_STREQ(std::to_string(c.span.width).c_str(), shown.values[0].Text());
            EXPECT_STREQ(std::to_string(c.span.height).c_str(), shown.values[1].Text());
            EXPECT_STREQ("", shown.values[2].Text());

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
    Render(LiveAt({300, 300}));
    RECT bounds;
    Renderer().Picture()->GetBounds(bounds);
    const RECT before = bounds;
    auto whiten = [&] {
        Renderer().Picture()->FillWhite(bounds);
        Renderer().Frame().FillWhite(bounds);
    };
    // A capture since the whitening would also have made the plain picture anew.
    auto untouched = [&] {
        RECT now;
        Renderer().Picture()->GetBounds(now);
        if (!EqualRect(&now, &before)) return false;
        for (int y = Renderer().HeaderHeight(); y < bounds.bottom; y += 7) {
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
        Render(LiveAt({333, 444}));
        EXPECT_TRUE(untouched());
        EXPECT_EQ(SceneColor(333, 444), Sample().sampledColor);
    }

    // Minimised, the client area has no room below the header.
    AppSettings::MAGNIFICATION = 4;
    ShowWindow(Window(), SW_MINIMIZE);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(Window()) != 0; }));
    ASSERT_LE(Client().bottom, Renderer().HeaderHeight());
    whiten();
    Render(LiveAt({355, 466}));
    EXPECT_TRUE(untouched());
    EXPECT_EQ(SceneColor(355, 466), Sample().sampledColor);
}

}  // namespace
