// The real Hueglass.exe zoomed by the wheel and by Ctrl+Plus and Ctrl+Minus,
// copying with its system-wide shortcuts while another window is active,
// stepped pixel by pixel with the arrow keys, and showing where the sampled
// pixel is, driven as a user drives it.
#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "user_at_screen.h"

namespace {

using namespace e2e;

constexpr POINT CLIENT_PLACE = {96, 120};
constexpr int CLIENT_WIDTH = 200;
constexpr int CLIENT_HEIGHT = 236;
// A spot of the scene well away from the window.
constexpr POINT SPOT = {900, 700};

std::string DecimalTitle(COLORREF c) {
    return "R: " + std::to_string(GetRValue(c)) + ", G: " + std::to_string(GetGValue(c)) +
           ", B: " + std::to_string(GetBValue(c));
}

std::string PositionTitle(POINT p, int factor) {
    return DecimalTitle(SceneColor(p.x, p.y)) + ", X: " + std::to_string(p.x) + ", Y: " + std::to_string(p.y) + ", " +
           std::to_string(factor) + "x";
}

// Another program's window in front, as the one a user works in: a plain
// window, active and with the X server's keyboard focus.
class OtherWindow {
public:
    OtherWindow() {
        WNDCLASSA wc = {};
        wc.lpfnWndProc = DefWindowProcA;
        wc.hInstance = GetModuleHandleA(nullptr);
        wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
        wc.lpszClassName = CLASS_NAME;
        RegisterClassA(&wc);
        window = CreateWindowExA(0, CLASS_NAME, "Another program", WS_OVERLAPPEDWINDOW, 1000, 800, 200, 150, nullptr,
                                 nullptr, wc.hInstance, nullptr);
        ShowWindow(window, SW_SHOWNORMAL);
    }
    ~OtherWindow() {
        DestroyWindow(window);
        PumpMessages();
        UnregisterClassA(CLASS_NAME, GetModuleHandleA(nullptr));
    }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    bool Activate() {
        SetForegroundWindow(window);
        return WaitFor([this] { return GetForegroundWindow() == window; });
    }
    // Keys held together, "Super_L+Shift_L+c", typed into this window.
    void Press(const std::string& stroke) {
        RunXdotool("windowfocus " + std::to_string(XWindowOf(window)) + " key --delay 0 " + stroke);
    }

private:
    static constexpr const char* CLASS_NAME = "HueglassOtherProgram";
    HWND window;
};

class ZoomCopyAndSteps : public UserAtScreenTest {
protected:
    ZoomCopyAndSteps() : UserAtScreenTest("hueglass-zoom-copy-steps") {}

    // Starts the program from the given options with its client area at
    // CLIENT_PLACE, the pointer on the scene at SPOT.
    HWND Start(HueglassProcess& process, const std::string& options) {
        return StartPlaced(process, {CLIENT_PLACE.x, CLIENT_PLACE.y, CLIENT_PLACE.x + CLIENT_WIDTH,
                                     CLIENT_PLACE.y + CLIENT_HEIGHT}, SPOT, options);
    }

    void End(HueglassProcess& process, HWND window) {
        EndByKeyboard(window);
        EXPECT_EQ(0, process.WaitForExit());
    }

    // The picture round the spot, at the factor, once the screen shows it.
    static testing::AssertionResult ShowsAt(HWND window, int factor, POINT spot) {
        testing::AssertionResult shown = testing::AssertionFailure();
        WaitFor([&] {
            shown = PictureShows(window, factor, spot, false);
            return static_cast<bool>(shown);
        });
        return shown;
    }
};

TEST_F(ZoomCopyAndSteps, EachWheelNotchStepsTheFactorAndTheViewFollows) {
    TestScene scene;
    HueglassProcess process;
    HWND window = Start(process, "MAGNIFICATION=4\r\n");
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(ShowsAt(window, 4, SPOT));
    const POINT overWindow = ScreenPointOf(window, CLIENT_WIDTH / 2, CLIENT_HEIGHT / 2);
    const struct {
        int delta;
        int factor;
    } notches[] = {
        // Away from the user zooms in, one step a notch, to the end and no further.
        {WHEEL_DELTA, 8}, {WHEEL_DELTA, 16}, {WHEEL_DELTA, 32}, {WHEEL_DELTA, 32},
        // Towards the user zooms out; two half notches make one.
        {-WHEEL_DELTA / 2, 32}, {-WHEEL_DELTA / 2, 16}, {-2 * WHEEL_DELTA, 4}, {-WHEEL_DELTA, 2},
        {-WHEEL_DELTA, 1}, {-WHEEL_DELTA, 1}, {WHEEL_DELTA, 2}};
    for (const auto& notch : notches) {
        SCOPED_TRACE(testing::Message() << "delta " << notch.delta << " to " << notch.factor << "x");
        ASSERT_TRUE(Activate(window));
        WheelAt(overWindow, notch.delta);
        ASSERT_TRUE(AllInputHandled(window));
        // The view of the scene, away from the window, at the new factor.
        MovePointer(SPOT);
        EXPECT_TRUE(ShowsAt(window, notch.factor, SPOT));
    }
    End(process, window);
    EXPECT_EQ("2", SettingsFileKeys()["MAGNIFICATION"]);
}

// A hand-edited factor of 3 steps to the next of the six in either direction.
TEST_F(ZoomCopyAndSteps, ControlPlusAndMinusOnBothKeyboardsStepTheFactor) {
    TestScene scene;
    HueglassProcess process;
    HWND window = Start(process, "MAGNIFICATION=3\r\n");
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(ShowsAt(window, 3, SPOT));
    // The plus of the main keyboard is on the = key, with or without Shift.
    const struct {
        const char* stroke;
        int factor;
    } presses[] = {{"Control_L+minus", 2},
                   {"Control_L+equal", 4},
                   {"Control_L+Shift_L+equal", 8},
                   {"Control_L+KP_Add", 16},
                   {"Control_L+KP_Subtract", 8}};
    for (const auto& press : presses) {
        SCOPED_TRACE(press.stroke);
        ASSERT_TRUE(Activate(window));
        PressKeys({press.stroke});
        EXPECT_TRUE(ShowsAt(window, press.factor, SPOT));
    }
    End(process, window);
    EXPECT_EQ("8", SettingsFileKeys()["MAGNIFICATION"]);
}

TEST_F(ZoomCopyAndSteps, WinShiftCAndIWithAnotherWindowActiveCopyValueAndPicture) {
    TestScene scene;
    HueglassProcess process;
    HWND window = Start(process, "MAGNIFICATION=8\r\n");
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(ShowsAt(window, 8, SPOT));
    const int top = HeaderHeightOnScreen(window);
    OtherWindow other;
    const POINT spots[] = {{700, 600}, {1100, 300}};
    for (const POINT& spot : spots) {
        SCOPED_TRACE(testing::Message() << "at " << spot.x << ", " << spot.y);
        ASSERT_TRUE(other.Activate());
        MovePointer(spot);

        EmptyTheClipboard();
        other.Press("Super_L+Shift_L+c");
        ASSERT_TRUE(WaitFor([] { return ClipboardHolds(CF_TEXT); })) << "Win+Shift+C copied nothing";
        EXPECT_EQ(DecimalText(SceneColor(spot.x, spot.y)), ClipboardText());
        // The colour copied is the palette's newest.
        const COLORREF c = SceneColor(spot.x, spot.y);
        char line[16];
        std::snprintf(line, sizeof line, "\r\n%3d %3d %3d\t", GetRValue(c), GetGValue(c), GetBValue(c));
        EXPECT_TRUE(WaitFor([&] {
            const std::string palette = ReadWholeFile(UserSettingsFolder() + "\\Palette.gpl");
            return palette.find("#\r\n") != std::string::npos && palette.find(line) == palette.find("#\r\n") + 1;
        })) << ReadWholeFile(UserSettingsFolder() + "\\Palette.gpl");

        EmptyTheClipboard();
        other.Press("Super_L+Shift_L+i");
        ASSERT_TRUE(WaitFor([] { return ClipboardHolds(CF_BITMAP); })) << "Win+Shift+I copied nothing";
        ClipboardPicture picture;
        ASSERT_TRUE(ReadClipboardBitmap(picture));
        ASSERT_EQ(CLIENT_WIDTH, picture.width);
        ASSERT_EQ(CLIENT_HEIGHT - top, picture.height);
        EXPECT_EQ(0, PixelsOtherThanTheScene(picture, 8, spot));
        // The copies do not bring Hueglass to the front.
        EXPECT_NE(window, GetForegroundWindow());
    }

    // Turned off in the Options menu, the shortcuts are let go: another
    // program can take them. The choice is stored.
    ASSERT_TRUE(Activate(window));
    EXPECT_FALSE(RegisterHotKey(nullptr, 1, MOD_WIN | MOD_SHIFT, 'C')) << "the shortcut is nobody's";
    ChooseFromMenuBar("OB");
    EXPECT_TRUE(WaitFor([] {
        if (!RegisterHotKey(nullptr, 1, MOD_WIN | MOD_SHIFT, 'C')) return false;
        UnregisterHotKey(nullptr, 1);
        return true;
    })) << "Win+Shift+C is still held";
    End(process, window);
    EXPECT_EQ("0", SettingsFileKeys()["GLOBAL_SHORTCUTS"]);
}

// With the window active and the pointer elsewhere, as after Alt+Tab. The
// values and the position are read from the title (the info hidden).
TEST_F(ZoomCopyAndSteps, ArrowKeysStepThePointerAndTheFrozenReadPoint) {
    TestScene scene;
    HueglassProcess process;
    HWND window = Start(process, "MAGNIFICATION=8\r\nHEADER_KIND=1\r\nSHOW_POSITION=1\r\n");
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(Activate(window));
    ASSERT_TRUE(WaitFor([&] { return TitleOf(window) == PositionTitle(SPOT, 8); })) << TitleOf(window);

    // Live: the pointer moves one pixel, ten with Shift, and the view follows.
    const struct {
        BYTE key;
        bool shift;
        POINT to;
    } live[] = {{VK_RIGHT, false, {901, 700}}, {VK_DOWN, true, {901, 710}}, {VK_LEFT, true, {891, 710}},
                {VK_UP, false, {891, 709}}};
    for (const auto& step : live) {
        SCOPED_TRACE(testing::Message() << "to " << step.to.x << ", " << step.to.y);
        if (step.shift) {
            PressWith(VK_SHIFT, step.key);
        } else {
            PressKey(step.key);
        }
        EXPECT_TRUE(WaitFor([&] {
            POINT p = PointerPosition();
            return p.x == step.to.x && p.y == step.to.y;
        })) << "pointer at " << PointerPosition().x << ", " << PointerPosition().y;
        EXPECT_TRUE(WaitFor([&] { return TitleOf(window) == PositionTitle(step.to, 8); })) << TitleOf(window);
        EXPECT_TRUE(ShowsAt(window, 8, step.to));
    }
    EXPECT_EQ(window, GetForegroundWindow()) << "an arrow key did more than step";

    // Frozen: the pointer stays, the read point moves over the frozen
    // picture with the marker, and stops at the picture's edge.
    // The padlock in the header tells when the view is frozen.
    const POINT frozenAt = {891, 709};
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return HeaderHeightOnScreen(window) > 0; }));
    ASSERT_TRUE(SetCapsLock(true));
    ASSERT_TRUE(WaitFor([&] { return HeaderIconShown(window, 0); })) << "no padlock";
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return HeaderHeightOnScreen(window) == 0; }));
    ASSERT_TRUE(WaitFor([&] { return TitleOf(window) == PositionTitle(frozenAt, 8); })) << TitleOf(window);
    const RECT client = ClientOnScreen(window);
    PictureLayout layout = {8, 0, Width(client), Height(client), frozenAt};
    PressKey(VK_RIGHT);
    PressWith(VK_SHIFT, VK_DOWN);
    const POINT read = {892, 719};
    EXPECT_TRUE(WaitFor([&] { return TitleOf(window) == PositionTitle(read, 8); })) << TitleOf(window);
    EXPECT_EQ(frozenAt.x, PointerPosition().x);
    EXPECT_EQ(frozenAt.y, PointerPosition().y);
    // The marker frames the read cell and has left the centre.
    const POINT cell = layout.CellOf(read);
    const POINT centreCell = layout.CellOf(frozenAt);
    EXPECT_TRUE(WaitFor([&] {
        ScreenGrab grab = GrabClient(window);
        return grab.Pixel(cell.x, cell.y) == RGB(0, 0, 0) && grab.Pixel(cell.x + 7, cell.y + 7) == RGB(0, 0, 0) &&
               grab.Pixel(cell.x + 1, cell.y + 1) == RGB(255, 255, 255) &&
               grab.Pixel(centreCell.x, centreCell.y) == SceneColor(frozenAt.x, frozenAt.y);
    }));
    // Far beyond the left edge: the read point stops on the first column.
    for (int i = 0; i < 5; ++i) PressWith(VK_SHIFT, VK_LEFT);
    const POINT edge = {layout.SourceOf(0, 0).x, read.y};
    EXPECT_TRUE(WaitFor([&] { return TitleOf(window) == PositionTitle(edge, 8); })) << TitleOf(window);
    // One more to the left does nothing: the step down after it, handled
    // after it, starts from the edge.
    PressKey(VK_LEFT);
    PressKey(VK_DOWN);
    const POINT below = {edge.x, edge.y + 1};
    EXPECT_TRUE(WaitFor([&] { return TitleOf(window) == PositionTitle(below, 8); })) << TitleOf(window);
    // The picture itself stayed as it was frozen.
    EXPECT_TRUE(PictureShows(window, 8, frozenAt, false));
    ASSERT_TRUE(SetCapsLock(false));
    End(process, window);
}

// Show Position from the Options menu: the header grows by one line and the
// picture keeps its cells below it; with the info hidden the title ends
// with the position.
TEST_F(ZoomCopyAndSteps, ShowPositionGrowsTheHeaderByOneLineAndEndsTheTitle) {
    TestScene scene;
    HueglassProcess process;
    HWND window = Start(process, "MAGNIFICATION=4\r\n");
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(ShowsAt(window, 4, SPOT));
    const int threeLines = HeaderHeightOnScreen(window);
    ASSERT_EQ(0, (threeLines - 6) % 3) << threeLines;
    const int step = (threeLines - 6) / 3;

    ASSERT_TRUE(Activate(window));
    ChooseFromMenuBar("OP");
    EXPECT_TRUE(WaitFor([&] { return HeaderHeightOnScreen(window) == threeLines + step; }))
        << HeaderHeightOnScreen(window) << " instead of " << threeLines + step;
    EXPECT_TRUE(ShowsAt(window, 4, SPOT));

    PressKey(VK_SPACE);
    EXPECT_TRUE(WaitFor([&] { return TitleOf(window) == PositionTitle(SPOT, 4); })) << TitleOf(window);
    End(process, window);
    EXPECT_EQ("1", SettingsFileKeys()["SHOW_POSITION"]);
}

}  // namespace
