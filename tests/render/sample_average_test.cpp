// The averaged value: the mean of the square of screen pixels round the
// sampled one, read from the copy taken with the picture, over the test
// scene; the marker that frames the square.
#include <string>
#include <vector>

#include "color/color_format.h"
#include "color/color_measures.h"
#include "foundation/virtual_screen.h"
#include "render_fixture.h"
#include "resources/resource_ids.h"

namespace {

constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);
constexpr COLORREF COVER = RGB(250, 10, 200);

// The mean of the scene over the square, worked out from the scene's rule,
// each channel rounded half up, pixels off the monitors left out.
COLORREF SceneMean(POINT centre, int size) {
    const std::vector<RECT> monitors = MonitorRects();
    const int r = (size - 1) / 2;
    long long sum[3] = {0, 0, 0};
    long long n = 0;
    for (int y = centre.y - r; y <= centre.y + r; ++y) {
        for (int x = centre.x - r; x <= centre.x + r; ++x) {
            POINT p = {x, y};
            bool onMonitor = false;
            for (const RECT& m : monitors) onMonitor = onMonitor || PtInRect(&m, p);
            if (!onMonitor) continue;
            COLORREF c = SceneColor(x, y);
            sum[0] += GetRValue(c);
            sum[1] += GetGValue(c);
            sum[2] += GetBValue(c);
            ++n;
        }
    }
    auto mean = [&](long long s) { return static_cast<BYTE>((2 * s + n) / (2 * n)); };
    return RGB(mean(sum[0]), mean(sum[1]), mean(sum[2]));
}

// A window of one colour over a part of the scene, for a frozen view to
// ignore.
class Cover {
public:
    explicit Cover(const RECT& r) {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.lpszClassName = "HueglassTestCover";
        wc.hbrBackground = CreateSolidBrush(COVER);
        RegisterClassA(&wc);
        window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, "HueglassTestCover", "",
                                 WS_POPUP, r.left, r.top, r.right - r.left, r.bottom - r.top, nullptr, nullptr,
                                 wc.hInstance, nullptr);
        ShowWindow(window, SW_SHOWNOACTIVATE);
        UpdateWindow(window);
        centre = {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
    }
    ~Cover() {
        DestroyWindow(window);
        UnregisterClassA("HueglassTestCover", GetModuleHandleA(nullptr));
        PumpMessages();
    }
    Cover(const Cover&) = delete;
    Cover& operator=(const Cover&) = delete;
    bool Shown() {
        return WaitFor([&] {
            HDC screen = GetDC(nullptr);
            COLORREF c = GetPixel(screen, centre.x, centre.y);
            ReleaseDC(nullptr, screen);
            return c == COVER;
        });
    }

private:
    HWND window;
    POINT centre;
};

class SampleAverageTest : public RenderTest {
protected:
    void TearDown() override {
        AppSettings::SAMPLE_SIZE = 1;
        RenderTest::TearDown();
    }

    // The client cell that shows the centre of a live view round p.
    POINT CentreCell() {
        RECT client = Client();
        const int m = AppSettings::MAGNIFICATION;
        const int across = (client.right + m - 1) / m;
        const int top = Renderer().HeaderHeight();
        const int down = (client.bottom - top + m - 1) / m;
        return {across / 2 * m, top + down / 2 * m};
    }
};

TEST_F(SampleAverageTest, TheValueIsTheMeanOfTheSquareAtEveryFactorAndEdge) {
    const RECT s = VirtualScreenRect();
    struct Case {
        POINT p;
        int size;
        int factor;
    } cases[] = {
        {{300, 400}, 3, 4},
        {{300, 400}, 7, 4},
        // At 32x the view is 5 cells across: the square reaches past it.
        {{300, 400}, 7, 32},
        {{301, 255}, 5, 1},
        // The square reaches past the screen's edges and corners.
        {{s.left + 1, 500}, 7, 4},
        {{600, s.top}, 5, 8},
        {{s.right - 1, s.bottom - 1}, 7, 1},
        {{s.left, s.bottom - 2}, 3, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y << " " << c.size << " x " << c.size << " at "
                                        << c.factor << "x");
        AppSettings::MAGNIFICATION = c.factor;
        AppSettings::SAMPLE_SIZE = c.size;
        const InfoTexts& shown = Render(LiveAt(c.p));
        const COLORREF mean = SceneMean(c.p, c.size);
        ASSERT_EQ(ColorText(mean), ColorText(Sample().sampledColor));
        // The header shows it too.
        EXPECT_STREQ(std::to_string(GetRValue(mean)).c_str(), shown.values[0].Text());
        EXPECT_STREQ(std::to_string(GetBValue(mean)).c_str(), shown.values[2].Text());
        // A 1 x 1 sample is the pixel itself.
        AppSettings::SAMPLE_SIZE = 1;
        Render(LiveAt(c.p));
        EXPECT_EQ(ColorText(SceneColor(c.p.x, c.p.y)), ColorText(Sample().sampledColor));
    }
}

// On two monitors of different heights (scripts/test runs this suite on such
// a display, the second monitor left of the primary one and shorter): the
// square at the shorter monitor's bottom edge leaves out the gap below it,
// which the screen shows but no monitor has.
class TwoMonitorsSampleAverage : public SampleAverageTest {
protected:
    void SetUp() override {
        SampleAverageTest::SetUp();
        if (GetSystemMetrics(SM_CMONITORS) < 2) GTEST_SKIP() << "needs a second monitor";
    }
};

TEST_F(TwoMonitorsSampleAverage, TheGapBelowAShorterMonitorIsOffTheScreen) {
    const std::vector<RECT> monitors = MonitorRects();
    ASSERT_EQ(2u, monitors.size());
    const RECT left = monitors[0].left < monitors[1].left ? monitors[0] : monitors[1];
    ASSERT_EQ(-1024, left.left);
    ASSERT_EQ(768, left.bottom);
    AppSettings::MAGNIFICATION = 4;
    AppSettings::SAMPLE_SIZE = 7;
    for (POINT p : {POINT{-500, 766}, POINT{-2, 767}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        Render(LiveAt(p));
        EXPECT_EQ(ColorText(SceneMean(p, 7)), ColorText(Sample().sampledColor));
    }
}

TEST_F(SampleAverageTest, AFrozenViewAveragesTheFrozenPixels) {
    const POINT frozenAt = {420, 330};
    AppSettings::MAGNIFICATION = 8;
    AppSettings::SAMPLE_SIZE = 5;
    Render(FrozenAt(frozenAt, frozenAt));
    ASSERT_EQ(ColorText(SceneMean(frozenAt, 5)), ColorText(Sample().sampledColor));

    // The screen changes under the frozen point; the value keeps to the
    // frozen pixels, also for another square size chosen meanwhile.
    Cover cover({frozenAt.x - 20, frozenAt.y - 20, frozenAt.x + 20, frozenAt.y + 20});
    ASSERT_TRUE(cover.Shown());
    Render(PointerTo({frozenAt.x + 100, frozenAt.y}));
    EXPECT_EQ(ColorText(SceneMean(frozenAt, 5)), ColorText(Sample().sampledColor));
    SendMessageA(Window(), WM_COMMAND, CMD_SAMPLE_7, 0);
    EXPECT_EQ(7, AppSettings::SAMPLE_SIZE);
    // The command's operation on the window's own state, which is not frozen
    // here, asks for the update; the same operation on this view's.
    tracking.SampleSizeChanged();
    Render(Request(false));
    EXPECT_EQ(ColorText(SceneMean(frozenAt, 7)), ColorText(Sample().sampledColor));
    // The marker round the 7 x 7 cells over the frozen picture, where the
    // 5 x 5 one was: at 8x its black frame 24 pixels out from the centre
    // cell, and the cell where the smaller frame stood showing its pixel.
    {
        const POINT c = CentreCell();
        EXPECT_EQ(BLACK, DisplayPixel(c.x - 24, c.y - 24));
        EXPECT_EQ(BLACK, DisplayPixel(c.x + 31, c.y + 31));
        EXPECT_EQ(WHITE, DisplayPixel(c.x - 23, c.y - 23));
        EXPECT_EQ(SceneColor(frozenAt.x - 2, frozenAt.y - 2), DisplayPixel(c.x - 16, c.y - 16));
        EXPECT_EQ(SceneColor(frozenAt.x - 2, frozenAt.y - 2), DisplayPixel(c.x - 15, c.y - 15));
        EXPECT_TRUE(WindowShowsDisplay({0, Renderer().HeaderHeight(), Client().right, Client().bottom}));
    }

    // Over the frozen picture: the square round the pixel under the pointer,
    // at the picture's edge too, where it reaches beyond the picture.
    const int m = AppSettings::MAGNIFICATION;
    RECT client = Client();
    const int across = (client.right + m - 1) / m;
    const int top = Renderer().HeaderHeight();
    const int down = (client.bottom - top + m - 1) / m;
    const POINT sourceTopLeft = {frozenAt.x - across / 2, frozenAt.y - down / 2};
    const POINT cells[] = {{2, 3}, {0, 0}, {across - 1, down - 1}};
    for (POINT cell : cells) {
        SCOPED_TRACE(testing::Message() << "cell " << cell.x << "," << cell.y);
        const POINT inClient = {cell.x * m + m / 2, top + cell.y * m + m / 2};
        if (!PtInRect(&client, inClient)) continue;
        Render(PointerTo(OnScreen(inClient.x, inClient.y)));
        const POINT shown = {sourceTopLeft.x + cell.x, sourceTopLeft.y + cell.y};
        EXPECT_EQ(ColorText(SceneMean(shown, 7)), ColorText(Sample().sampledColor));
    }
}

TEST_F(SampleAverageTest, TheMarkerFramesTheWholeSquare) {
    const POINT p = {500, 300};
    // 4x, 5 x 5: black round the 20 x 20 pixels of the 25 cells, white just
    // inside, and the cells' own colours inside that.
    AppSettings::MAGNIFICATION = 4;
    AppSettings::SAMPLE_SIZE = 5;
    Render(LiveAt(p));
    POINT c = CentreCell();
    const RECT square = {c.x - 8, c.y - 8, c.x + 12, c.y + 12};
    for (int x = square.left; x < square.right; ++x) {
        EXPECT_EQ(BLACK, DisplayPixel(x, square.top)) << x;
        EXPECT_EQ(BLACK, DisplayPixel(x, square.bottom - 1)) << x;
    }
    for (int y = square.top; y < square.bottom; ++y) {
        EXPECT_EQ(BLACK, DisplayPixel(square.left, y)) << y;
        EXPECT_EQ(BLACK, DisplayPixel(square.right - 1, y)) << y;
    }
    EXPECT_EQ(WHITE, DisplayPixel(square.left + 1, square.top + 1));
    EXPECT_EQ(WHITE, DisplayPixel(square.right - 2, square.bottom - 2));
    // The centre cell and the corner cells show their pixels inside the frames.
    EXPECT_EQ(SceneColor(p.x, p.y), DisplayPixel(c.x + 1, c.y + 1));
    EXPECT_EQ(SceneColor(p.x - 2, p.y - 2), DisplayPixel(square.left + 2, square.top + 2));
    EXPECT_EQ(SceneColor(p.x + 2, p.y + 2), DisplayPixel(square.right - 3, square.bottom - 3));
    // Outside the frame the picture is untouched.
    EXPECT_EQ(SceneColor(p.x - 3, p.y), DisplayPixel(square.left - 1, c.y + 1));

    // 1x, 3 x 3: a black frame one pixel outside the nine pixels, which stay seen.
    AppSettings::MAGNIFICATION = 1;
    AppSettings::SAMPLE_SIZE = 3;
    Render(LiveAt(p));
    c = CentreCell();
    for (int d = -2; d <= 2; ++d) {
        EXPECT_EQ(BLACK, DisplayPixel(c.x + d, c.y - 2)) << d;
        EXPECT_EQ(BLACK, DisplayPixel(c.x + d, c.y + 2)) << d;
        EXPECT_EQ(BLACK, DisplayPixel(c.x - 2, c.y + d)) << d;
        EXPECT_EQ(BLACK, DisplayPixel(c.x + 2, c.y + d)) << d;
    }
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            EXPECT_EQ(SceneColor(p.x + dx, p.y + dy), DisplayPixel(c.x + dx, c.y + dy)) << dx << "," << dy;
        }
    }
    EXPECT_TRUE(WindowShowsDisplay({0, Renderer().HeaderHeight(), Client().right, Client().bottom}));
}

}  // namespace
