// Pointer tracking, freeze and the measuring drag, driven tick by tick over
// the test scene with the real Caps Lock key and the real mouse button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "color/color_format.h"
#include "foundation/win_geometry.h"
#include "live_view_fixture.h"
#include "resources/resource_ids.h"
#include "window/settings_options.h"

namespace {

std::string ClipboardText() {
    std::string text;
    if (!OpenClipboard(nullptr)) return text;
    HANDLE data = GetClipboardData(CF_TEXT);
    const char* chars = data != nullptr ? static_cast<const char*>(GlobalLock(data)) : nullptr;
    if (chars != nullptr) text = chars;
    if (data != nullptr) GlobalUnlock(data);
    CloseClipboard();
    return text;
}

std::string DecimalText(COLORREF c) {
    return std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " + std::to_string(GetBValue(c));
}

bool LeftButtonDown() {
    return (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
}

class Tracking : public LiveViewTest {
protected:
    // Freezes the view on at: the pointer stands there for one tick, then
    // Caps Lock goes on and the next tick sees it.
    void FreezeAt(POINT at) {
        MoveTo(at);
        Tick();
        ASSERT_TRUE(SetCapsLock(true));
        Tick();
        ASSERT_EQ(1, State().Frozen());
        ASSERT_EQ(at.x, State().FrozenPoint().x);
        ASSERT_EQ(at.y, State().FrozenPoint().y);
    }

    // A real left-button press and release at the pointer; each waits until
    // this thread has handled the button message.
    void PressLeftButton() {
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        ASSERT_TRUE(WaitFor(LeftButtonDown));
        PumpMessages();
    }

    void ReleaseLeftButton() {
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        ASSERT_TRUE(WaitFor([] { return !LeftButtonDown(); }));
        PumpMessages();
    }

    // Frozen on START, a press in the picture, and the pointer 21 pixels right
    // of the magnified area, where every tick scrolls; one tick has scrolled.
    void DragPastTheRightEdge() {
        FreezeAt(START);
        const POINT press = {75, Area().top + 60};
        MoveTo(ScreenPoint(Window(), press));
        Tick();
        PressLeftButton();
        ASSERT_EQ(1, State().Dragging());
        MoveTo(ScreenPoint(Window(), POINT{Area().right + 21, press.y}));
        Tick();
        ASSERT_NE(START.x, State().FrozenPoint().x) << "the drag did not scroll";
    }
};

TEST_F(Tracking, FirstTickDrawsTheFirstPictureAndAStillPointerNothing) {
    EXPECT_EQ(NO_POINT, State().Pointer().x);
    MarkWindow();
    Tick();
    EXPECT_EQ(START.x, State().Pointer().x);
    EXPECT_EQ(START.y, State().Pointer().y);
    EXPECT_EQ(SceneColor(START.x, START.y), Sampled());
    ExpectWindowShowsPictureAround(START);
    EXPECT_TRUE(HeaderRedrawn());

    // A still pointer over a still screen draws nothing.
    MarkWindow();
    Tick();
    Tick();
    EXPECT_FALSE(AreaRedrawn());
    EXPECT_FALSE(HeaderRedrawn());

    // One pixel is a move.
    const POINT next = {START.x + 1, START.y};
    MoveTo(next);
    Tick();
    EXPECT_EQ(next.x, State().Pointer().x);
    ExpectWindowShowsPictureAround(next);
    EXPECT_EQ(SceneColor(next.x, next.y), Sampled());
}

TEST_F(Tracking, FreezingWhileMovingHoldsThePreviousTicksPositionAndUnfreezingGoesLive) {
    const POINT before = START;
    const POINT after = {START.x + 40, START.y + 30};
    Tick();
    MoveTo(after);
    ASSERT_TRUE(SetCapsLock(true));
    Tick();
    EXPECT_EQ(1, State().Frozen());
    EXPECT_EQ(before.x, State().FrozenPoint().x);
    EXPECT_EQ(before.y, State().FrozenPoint().y);
    EXPECT_EQ(after.x, State().Pointer().x);
    // Off the window, the sample is the frozen point's pixel and the picture
    // stays the one round it.
    EXPECT_EQ(SceneColor(before.x, before.y), Sampled());
    ExpectWindowShowsPictureAround(before);

    MarkWindow();
    ASSERT_TRUE(SetCapsLock(false));
    Tick();
    EXPECT_EQ(0, State().Frozen());
    EXPECT_EQ(after.x, State().Pointer().x);
    EXPECT_EQ(after.y, State().Pointer().y);
    ExpectWindowShowsPictureAround(after);
    EXPECT_EQ(SceneColor(after.x, after.y), Sampled());
    EXPECT_TRUE(HeaderRedrawn());
}

TEST_F(Tracking, FreezeChangeWithThePointerStillRedrawsOnlyTheInfo) {
    Tick();
    MarkWindow();
    ASSERT_TRUE(SetCapsLock(true));
    Tick();
    EXPECT_EQ(1, State().Frozen());
    EXPECT_EQ(START.x, State().FrozenPoint().x);
    EXPECT_TRUE(HeaderRedrawn());
    EXPECT_FALSE(AreaRedrawn());

    // Unfreezing exactly on the frozen point: the info again, and the live
    // picture only at the first move.
    MarkWindow();
    ASSERT_TRUE(SetCapsLock(false));
    Tick();
    EXPECT_EQ(0, State().Frozen());
    EXPECT_TRUE(HeaderRedrawn());
    EXPECT_FALSE(AreaRedrawn());

    const POINT moved = {START.x - 3, START.y + 2};
    MoveTo(moved);
    Tick();
    ExpectWindowShowsPictureAround(moved);
}

TEST_F(Tracking, FrozenPointerReadsSinglePixelsOfThePicture) {
    FreezeAt(START);
    HDC capture = PlainPicture();
    ExpectPictureAround(capture, START);
    // Marked in the composed picture: a tick that re-uses the frozen picture
    // shows the marker, one that captured again would not.
    HBRUSH brush = CreateSolidBrush(MARKER);
    const RECT area = Area();
    FillRect(View().Renderer().Frame().Handle(), &area, brush);
    DeleteObject(brush);
    // The centre pixel too: the sample comes from the plain picture, not from
    // the marker over it.
    const POINT cells[] = {{START.x - 5, START.y + 7}, {START.x + 9, START.y - 11}, {START.x, START.y}};
    for (POINT pixel : cells) {
        MoveTo(ScreenPoint(Window(), CellOf(START, pixel)));
        Tick();
        EXPECT_EQ(SceneColor(pixel.x, pixel.y), Sampled()) << pixel.x << "," << pixel.y;
        EXPECT_EQ(START.x, State().FrozenPoint().x);
        EXPECT_EQ(START.y, State().FrozenPoint().y);
        EXPECT_FALSE(AreaRedrawn());
    }
    ExpectPictureAround(capture, START);
}

// The screen changes under the frozen point after the freeze: the header's
// values, the title and Copy Values keep the frozen picture's value with the
// pointer off the picture, on its centre cell, and with no room for a picture.
TEST_F(Tracking, FrozenValueStaysThePicturesWhileTheScreenChanges) {
    const COLORREF frozenColor = SceneColor(START.x, START.y);
    const std::string frozenText = FormatColorValue(frozenColor, CurrentInfoOptions().format).Text();
    for (int headerKind : {HEADER_SHOWN, HEADER_HIDDEN}) {
        SCOPED_TRACE(headerKind == HEADER_SHOWN ? "values in the header" : "values in the title");
        magnifier.reset();
        AppSettings::HEADER_KIND = headerKind;
        magnifier.reset(new LiveMagnifier(LiveMagnifier::TICKS_BY_HAND));
        magnifier->StopTimer();
        FreezeAt(START);
        ASSERT_EQ(frozenColor, Sampled());
        const std::string values[3] = {Texts().values[0].Text(), Texts().values[1].Text(), Texts().values[2].Text()};
        const std::string title = TitleOf(Window());
        // Every still tick of a live view would compare the screen and redraw.
        PaintScenePatch(START, RGB(0, 255, 255));
        auto expectFrozenValue = [&](const char* where) {
            SCOPED_TRACE(where);
            EXPECT_EQ(frozenColor, Sampled());
            for (int i = 0; i < 3; ++i) EXPECT_EQ(values[i], Texts().values[i].Text()) << "line " << i;
            EXPECT_EQ(title, TitleOf(Window()));
            ASSERT_TRUE(OpenClipboardSoon());
            EmptyClipboard();
            CloseClipboard();
            SendMessageA(Window(), WM_COMMAND, CMD_COPY_VALUES, 0);
            EXPECT_EQ(frozenText, CopiedText());
        };
        MoveTo(POINT{START.x + 20, START.y + 10});
        Tick();
        Tick();
        expectFrozenValue("pointer off the picture");
        ExpectPictureAround(PlainPicture(), START);

        MoveTo(ScreenPoint(Window(), CellOf(START, START)));
        Tick();
        expectFrozenValue("pointer on the centre cell");

        ShowWindow(Window(), SW_MINIMIZE);
        ASSERT_TRUE(WaitFor([&] { return IsIconic(Window()) != 0; }));
        MoveTo(POINT{START.x - 20, START.y + 10});
        Tick();
        Tick();
        expectFrozenValue("no room for a picture");

        ASSERT_TRUE(SetCapsLock(false));
        RestoreScene(START);
    }
}

// The screen changes under a still pointer while the view is live: the value
// and the picture follow within a quarter second of each change, as long as
// the screen keeps changing.
TEST_F(Tracking, StillLivePointerFollowsTheChangingScreen) {
    Tick();
    ASSERT_EQ(SceneColor(START.x, START.y), Sampled());
    const POINT beside = {START.x + 1, START.y + 1};  // off the centre marker, inside the patch
    const COLORREF colors[] = {RGB(0, 255, 255), RGB(10, 20, 0xF0), RGB(200, 100, 0x4F)};
    for (COLORREF color : colors) {
        SCOPED_TRACE(testing::Message() << "colour " << std::hex << color);
        PaintScenePatch(START, color);
        // From the moment the screen shows the change.
        EXPECT_TRUE(WaitFor(
            [&] {
                Tick();
                return Sampled() == color;
            },
            250));
        InfoLineTexts expected;
        CountedString sample;
        BuildInfoValues(color, false, SpanSize{0, 0}, PixelPoint{START.x, START.y}, CurrentInfoOptions(), expected,
                        sample);
        for (int i = 0; i < 3; ++i) EXPECT_STREQ(expected[i].Text(), Texts().values[i].Text()) << "line " << i;
        EXPECT_EQ(color, ClientPixel(Window(), CellOf(START, beside)));
        EXPECT_EQ(START.x, State().Pointer().x);
        EXPECT_EQ(START.y, State().Pointer().y);
    }
    RestoreScene(START);
}

TEST_F(Tracking, PressAndReleaseWithoutMovingMeasuresOnePixel) {
    FreezeAt(START);
    const POINT press = {75, Area().top + 60};
    MoveTo(ScreenPoint(Window(), press));
    Tick();

    PressLeftButton();
    ASSERT_EQ(1, State().Dragging());
    EXPECT_EQ(Window(), GetCapture());
    EXPECT_EQ(press.x, State().DragAnchor().x);
    EXPECT_EQ(press.y, State().DragAnchor().y);
    EXPECT_STREQ("H:", Texts().labels[0].Text());
    EXPECT_STREQ("V:", Texts().labels[1].Text());
    EXPECT_STREQ("", Texts().labels[2].Text());
    EXPECT_STREQ("1", Texts().values[0].Text());
    EXPECT_STREQ("1", Texts().values[1].Text());

    // A tick with the pointer where it was draws nothing.
    MarkWindow();
    Tick();
    EXPECT_FALSE(AreaRedrawn());
    EXPECT_FALSE(HeaderRedrawn());

    ReleaseLeftButton();
    EXPECT_EQ(0, State().Dragging());
    EXPECT_EQ(nullptr, GetCapture());
    EXPECT_EQ(1, State().DragSpan().width);
    EXPECT_EQ(1, State().DragSpan().height);
    EXPECT_EQ(START.x, State().Pointer().x);
    EXPECT_EQ(START.y, State().Pointer().y);
    EXPECT_TRUE(AreaRedrawn());

    // The span stays while the pointer rests on the pixel where it was let
    // go, and Copy Values gives it as text.
    Tick();
    EXPECT_STREQ("H:", Texts().labels[0].Text());
    EXPECT_STREQ("1", Texts().values[0].Text());
    EXPECT_STREQ("1", Texts().values[1].Text());
    View().CopyValues();
    EXPECT_EQ("1 x 1", ClipboardText());
}

// One pixel away from where the button was let go, across or straight down,
// the pointer reads the picture again and Copy Values copies its colour.
TEST_F(Tracking, AKeptSpanEndsOnePixelAwayEitherWay) {
    FreezeAt(START);
    // Clicks too far apart to make a double click, which would hide the info.
    const struct {
        POINT press;
        POINT away;
    } moves[] = {{{100, 100}, {101, 100}}, {{50, 130}, {50, 131}}};
    for (const auto& move : moves) {
        SCOPED_TRACE(testing::Message() << "to client " << move.away.x << ", " << move.away.y);
        const POINT press = {move.press.x, Area().top + move.press.y};
        const POINT away = {move.away.x, Area().top + move.away.y};
        MoveTo(ScreenPoint(Window(), press));
        Tick();
        PressLeftButton();
        ReleaseLeftButton();
        Tick();
        ASSERT_STREQ("H:", Texts().labels[0].Text());
        MoveTo(ScreenPoint(Window(), away));
        Tick();
        EXPECT_FALSE(State().SpanShown());
        EXPECT_STREQ("Red:", Texts().labels[0].Text());
        View().CopyValues();
        EXPECT_EQ(DecimalText(Sampled()), ClipboardText());
    }
}

// A kept span also ends when Caps Lock changes.
TEST_F(Tracking, AKeptSpanEndsWithCapsLock) {
    FreezeAt(START);
    MoveTo(ScreenPoint(Window(), POINT{40, Area().top + 40}));
    Tick();
    PressLeftButton();
    ReleaseLeftButton();
    Tick();
    ASSERT_STREQ("H:", Texts().labels[0].Text());

    ASSERT_TRUE(SetCapsLock(false));
    Tick();
    EXPECT_STREQ("Red:", Texts().labels[0].Text());
    EXPECT_FALSE(State().SpanShown());
}

// GetCursorPos as it fails while the input desktop is locked.
BOOL WINAPI PointerUnreadable(LPPOINT) {
    SetLastError(ERROR_ACCESS_DENIED);
    return FALSE;
}

TEST_F(Tracking, TicksWithoutAPointerPositionKeepTheLastOne) {
    // Live: the view stays on the last position and draws nothing.
    MoveTo(START);
    Tick();
    MarkWindow();
    {
        ImportPatch patch("user32.dll", "GetCursorPos", reinterpret_cast<void*>(PointerUnreadable));
        ASSERT_TRUE(patch.Applied());
        Tick();
    }
    EXPECT_EQ(START.x, State().Pointer().x);
    EXPECT_EQ(START.y, State().Pointer().y);
    EXPECT_FALSE(AreaRedrawn());

    // In a drag beyond the edge, where every readable tick scrolls: the
    // unreadable ones neither scroll nor move the drag's point.
    ASSERT_NO_FATAL_FAILURE(DragPastTheRightEdge());
    const PixelPoint frozen = State().FrozenPoint();
    const PixelPoint current = State().DragCurrent();
    {
        ImportPatch patch("user32.dll", "GetCursorPos", reinterpret_cast<void*>(PointerUnreadable));
        ASSERT_TRUE(patch.Applied());
        Tick();
        Tick();
    }
    EXPECT_EQ(frozen.x, State().FrozenPoint().x);
    EXPECT_EQ(frozen.y, State().FrozenPoint().y);
    EXPECT_EQ(current.x, State().DragCurrent().x);
    EXPECT_EQ(current.y, State().DragCurrent().y);
    ReleaseLeftButton();
}

// Alt+Tab, a right click or the Win key take the capture in the middle of a
// drag, and no release comes: the drag ends there, as a release ends it.
TEST_F(Tracking, DragEndsWhenTheCaptureIsTakenAway) {
    ASSERT_NO_FATAL_FAILURE(DragPastTheRightEdge());
    const PixelPoint scrolled = State().FrozenPoint();

    SetCapture(scene->Window());
    EXPECT_EQ(0, State().Dragging());
    // As after a release, the span stays until the pointer moves.
    EXPECT_STREQ("H:", Texts().labels[0].Text());
    EXPECT_TRUE(State().SpanShown());
    EXPECT_EQ(scrolled.x, State().Pointer().x);
    EXPECT_EQ(scrolled.y, State().Pointer().y);
    // The pointer is still beyond the edge, with the button held.
    Tick();
    Tick();
    EXPECT_EQ(scrolled.x, State().FrozenPoint().x);
    EXPECT_EQ(scrolled.y, State().FrozenPoint().y);
    ReleaseCapture();
    ReleaseLeftButton();
    EXPECT_EQ(0, State().Dragging());
}

TEST_F(Tracking, DragPastEachEdgeScrollsUntilTheBound) {
    // At 4x, 21 pixels beyond an edge scroll 2 screen pixels per tick; the
    // frozen point stops 4 pixels beyond the screen (1280 x 1024).
    ASSERT_EQ(4, AppSettings::MAGNIFICATION);
    ASSERT_EQ(1280, GetSystemMetrics(SM_CXSCREEN));
    ASSERT_EQ(1024, GetSystemMetrics(SM_CYSCREEN));
    struct Case {
        const char* edge;
        POINT frozenAt;
        POINT pressAt;    // client, relative to the area's top-left
        POINT beyond;     // the pointer's offset from the area, -1 for the start side, 1 for the end side
        std::vector<int> path;  // the frozen point along the scrolling axis, tick by tick
        int span;  // cells from the pressed one to the pointer's, at the bound; 0: below the area, see there
    };
    const Case cases[] = {
        {"left", {5, 500}, {75, 60}, {-1, 0}, {3, 1, -1, -3, -4, -4}, 34},
        {"right", {1275, 500}, {85, 70}, {1, 0}, {1277, 1279, 1281, 1283, 1284, 1284}, 31},
        {"top", {600, 5}, {65, 70}, {0, -1}, {3, 1, -1, -3, -4, -4}, 33},
        {"bottom", {600, 1019}, {95, 80}, {0, 1}, {1021, 1023, 1025, 1027, 1028, 1028}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        FreezeAt(c.frozenAt);
        const RECT area = Area();
        const POINT press = {area.left + c.pressAt.x, area.top + c.pressAt.y};
        MoveTo(ScreenPoint(Window(), press));
        Tick();
        PressLeftButton();
        ASSERT_EQ(1, State().Dragging());
        // The screen pixel under the press, as the plain picture shows it.
        const COLORREF pressed = GetPixel(PlainPicture(), press.x, press.y);
        ASSERT_NE(CLR_INVALID, pressed);

        POINT out = press;
        if (c.beyond.x < 0) out.x = area.left - 21;
        if (c.beyond.x > 0) out.x = area.right + 21;
        if (c.beyond.y < 0) out.y = area.top - 21;
        if (c.beyond.y > 0) out.y = area.bottom + 21;
        MoveTo(ScreenPoint(Window(), out));

        const bool horizontal = c.beyond.x != 0;
        int previous = horizontal ? c.frozenAt.x : c.frozenAt.y;
        for (size_t i = 0; i < c.path.size(); ++i) {
            const PixelPoint anchorBefore = State().DragAnchor();
            if (i + 1 == c.path.size()) MarkWindow();
            Tick();
            const PixelPoint f = State().FrozenPoint();
            const int step = c.path[i] - previous;
            previous = c.path[i];
            EXPECT_EQ(c.path[i], horizontal ? f.x : f.y) << "tick " << i;
            EXPECT_EQ(horizontal ? c.frozenAt.y : c.frozenAt.x, horizontal ? f.y : f.x) << "tick " << i;
            EXPECT_EQ(anchorBefore.x - (horizontal ? step * 4 : 0), State().DragAnchor().x) << "tick " << i;
            EXPECT_EQ(anchorBefore.y - (horizontal ? 0 : step * 4), State().DragAnchor().y) << "tick " << i;
            // The anchor keeps marking the pixel that was pressed.
            EXPECT_EQ(pressed, GetPixel(PlainPicture(), State().DragAnchor().x, State().DragAnchor().y))
                << "tick " << i;
        }
        // At the bound, with the pointer where it was, the last tick drew nothing.
        EXPECT_FALSE(AreaRedrawn());
        EXPECT_EQ(out.x, State().DragCurrent().x);
        EXPECT_EQ(out.y, State().DragCurrent().y);
        // The span runs from the pressed pixel, 36 client pixels (9 cells)
        // further in after the scroll, to the pointer's cell beyond the edge.
        int span = c.span;
        if (span == 0) span = (area.bottom - area.top + 21) / 4 - (80 - 36) / 4 + 1;
        EXPECT_EQ(span, horizontal ? State().DragSpan().width : State().DragSpan().height);
        EXPECT_EQ(1, horizontal ? State().DragSpan().height : State().DragSpan().width);

        ReleaseLeftButton();
        EXPECT_EQ(0, State().Dragging());
        EXPECT_EQ(State().FrozenPoint().x, State().Pointer().x);
        EXPECT_EQ(State().FrozenPoint().y, State().Pointer().y);
        ASSERT_TRUE(SetCapsLock(false));
        Tick();
    }
}

TEST_F(Tracking, ADragBeforeTheFirstCaptureOfAFrozenStartScrollsNothing) {
    // Caps Lock on at the start, and a press before the first tick: there is
    // no frozen point yet, and scrolling must not make one up.
    magnifier.reset();
    ASSERT_TRUE(SetCapsLock(true));
    magnifier.reset(new LiveMagnifier(LiveMagnifier::TICKS_BY_HAND));
    magnifier->StopTimer();
    ASSERT_EQ(1, State().Frozen());
    ASSERT_EQ(NO_POINT, State().Pointer().x);
    SendMessageA(Window(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(75, 100));
    ASSERT_EQ(1, State().Dragging());
    // Beyond the right and the bottom edge: a missing point lies below any
    // bound on the left and the top, so only these steps would be taken.
    const POINT beyond = {Area().right + 90, Area().bottom + 40};
    MoveTo(ScreenPoint(Window(), beyond));
    Tick();
    Tick();
    EXPECT_EQ(NO_POINT, State().FrozenPoint().x);
    EXPECT_EQ(NO_POINT, State().FrozenPoint().y);
    SendMessageA(Window(), WM_LBUTTONUP, 0, MAKELPARAM(beyond.x, beyond.y));
    EXPECT_EQ(0, State().Dragging());

    // The first poll then freezes the view where the pointer really is.
    MoveTo(START);
    Tick();
    EXPECT_EQ(START.x, State().FrozenPoint().x);
    EXPECT_EQ(START.y, State().FrozenPoint().y);
    ExpectPictureAround(PlainPicture(), START);
}

TEST_F(Tracking, AFrozenStartCapturesItsFirstPictureAtEveryFactor) {
    // At 1x and 2x the default client area is a whole number of cells, so
    // the first picture has the size the window was built with.
    for (int factor : {1, 2, 4}) {
        SCOPED_TRACE(testing::Message() << factor << "x");
        magnifier.reset();
        AppSettings::MAGNIFICATION = factor;
        ASSERT_TRUE(SetCapsLock(true));
        magnifier.reset(new LiveMagnifier(LiveMagnifier::TICKS_BY_HAND));
        magnifier->StopTimer();
        MoveTo(START);
        Tick();
        EXPECT_EQ(START.x, State().FrozenPoint().x);
        EXPECT_EQ(START.y, State().FrozenPoint().y);
        ExpectPictureAround(PlainPicture(), START);
        ExpectWindowShowsPictureAround(START);
        EXPECT_EQ(SceneColor(START.x, START.y), Sampled());
        ASSERT_TRUE(SetCapsLock(false));
    }
}

TEST_F(Tracking, PressAndReleaseWhileLiveDoNothing) {
    Tick();
    const POINT press = {60, Area().top + 50};
    MoveTo(ScreenPoint(Window(), press));
    Tick();
    MarkWindow();
    PressLeftButton();
    EXPECT_EQ(0, State().Dragging());
    EXPECT_NE(Window(), GetCapture());
    EXPECT_STREQ("Red:", Texts().labels[0].Text());
    EXPECT_FALSE(AreaRedrawn());
    EXPECT_FALSE(HeaderRedrawn());
    ReleaseLeftButton();
    EXPECT_EQ(0, State().Dragging());
    EXPECT_FALSE(AreaRedrawn());
    EXPECT_FALSE(HeaderRedrawn());
}

// On a second monitor left of the primary one (scripts/test runs this suite on
// such a display, and fails it if skipped), a frozen view scrolls over
// negative coordinates to the left edge of all monitors, grown by the factor
// like every bound.
class TwoMonitorsTracking : public Tracking {
protected:
    void SetUp() override {
        Tracking::SetUp();
        if (GetSystemMetrics(SM_CMONITORS) < 2) GTEST_SKIP() << "needs a second monitor";
    }
};

TEST_F(TwoMonitorsTracking, DragScrollsOverAMonitorLeftOfThePrimary) {
    ASSERT_EQ(-1024, GetSystemMetrics(SM_XVIRTUALSCREEN));
    ASSERT_EQ(4, AppSettings::MAGNIFICATION);
    const POINT frozenAt = {-1010, 400};
    FreezeAt(frozenAt);
    ExpectPictureAround(PlainPicture(), frozenAt);
    const RECT area = Area();
    const POINT press = {area.left + 75, area.top + 60};
    MoveTo(ScreenPoint(Window(), press));
    Tick();
    PressLeftButton();
    ASSERT_EQ(1, State().Dragging());
    const COLORREF pressed = GetPixel(PlainPicture(), press.x, press.y);

    // 21 pixels left of the area: 2 screen pixels a tick, down to 4 beyond -1024.
    MoveTo(ScreenPoint(Window(), POINT{area.left - 21, press.y}));
    const std::vector<int> path = {-1012, -1014, -1016, -1018, -1020, -1022, -1024, -1026, -1028, -1028};
    for (size_t i = 0; i < path.size(); ++i) {
        Tick();
        EXPECT_EQ(path[i], State().FrozenPoint().x) << "tick " << i;
        EXPECT_EQ(frozenAt.y, State().FrozenPoint().y) << "tick " << i;
        EXPECT_EQ(pressed, GetPixel(PlainPicture(), State().DragAnchor().x, State().DragAnchor().y))
            << "tick " << i;
    }
    // The left monitor's first column is shown; left of it, the fill.
    const POINT frozen = ToPoint(State().FrozenPoint());
    HDC capture = PlainPicture();
    const POINT edge = CellOf(frozen, POINT{-1024, 401});
    EXPECT_EQ(SceneColor(-1024, 401), GetPixel(capture, edge.x, edge.y));
    const POINT beyond = CellOf(frozen, POINT{-1025, 401});
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE), GetPixel(capture, beyond.x, beyond.y));
    ReleaseLeftButton();
    EXPECT_EQ(-1028, State().Pointer().x);
}

// The arrow keys move the pointer over the left monitor as well, from the
// primary one onto it, and stop at its left edge, the left edge of all
// monitors; the view follows.
TEST_F(TwoMonitorsTracking, ArrowKeysStepOverAMonitorLeftOfThePrimary) {
    ASSERT_EQ(-1024, GetSystemMetrics(SM_XVIRTUALSCREEN));
    const struct {
        POINT from;
        WPARAM key;
        POINT to;
    } steps[] = {
        {{-500, 400}, VK_LEFT, {-501, 400}},
        {{-1024, 300}, VK_LEFT, {-1024, 300}},
        {{0, 300}, VK_LEFT, {-1, 300}},
        {{-1024, 300}, VK_RIGHT, {-1023, 300}},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(testing::Message() << "from " << step.from.x << ", " << step.from.y);
        MoveTo(step.from);
        Tick();
        SendMessageA(Window(), WM_KEYDOWN, step.key, 0);
        POINT p;
        ASSERT_TRUE(GetCursorPos(&p));
        EXPECT_EQ(step.to.x, p.x);
        EXPECT_EQ(step.to.y, p.y);
        EXPECT_EQ(step.to.x, State().Pointer().x);
        EXPECT_EQ(step.to.y, State().Pointer().y);
        EXPECT_EQ(SceneColor(step.to.x, step.to.y), Sampled());
    }
}

}  // namespace
