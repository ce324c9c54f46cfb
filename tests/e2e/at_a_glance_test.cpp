// What a designer sees of the real Hueglass.exe at a glance, driven as a user
// drives it over the test scene: a command chosen from a menu with the mouse
// takes the value the menu opened over, the reference is cleared from the
// Edit menu, and the freeze key chosen in the Options menu comes back at the
// next start.
#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "user_at_screen.h"

namespace {

using namespace e2e;

constexpr RECT CLIENT = {96, 120, 296, 356};
// Spots of the scene well away from the window.
constexpr POINT SPOT = {900, 700};
constexpr POINT OTHER_SPOT = {760, 540};

// The menu popup that is open now, of any program, or null.
HWND OpenMenuPopup() {
    HWND popup = FindWindowA("#32768", nullptr);
    return popup != nullptr && IsWindowVisible(popup) ? popup : nullptr;
}

bool IsHighlight(COLORREF c) {
    return c == GetSysColor(COLOR_HIGHLIGHT) || c == GetSysColor(COLOR_MENUHILIGHT);
}

// The rows of the popup's highlighted item, on the screen: its first row and
// the row after it; empty when no item is highlighted.
struct RowSpan {
    int top = 0;
    int bottom = 0;
};
RowSpan HighlightedItem(HWND popup) {
    RECT r;
    GetWindowRect(popup, &r);
    ScreenGrab grab(r);
    RowSpan span;
    // Left of the texts, where only the highlight or the menu's face shows.
    const int x = 4;
    for (int y = 0; y < grab.Rows(); ++y) {
        if (IsHighlight(grab.Pixel(x, y))) {
            if (span.bottom == 0) span.top = r.top + y;
            span.bottom = r.top + y + 1;
        } else if (span.bottom != 0) {
            break;
        }
    }
    return span;
}

class AtAGlance : public UserAtScreenTest {
protected:
    AtAGlance() : UserAtScreenTest("hueglass-at-a-glance") {}

    HWND Start(HueglassProcess& process, const std::string& options) {
        HWND window = StartPlaced(process, CLIENT, SPOT, options);
        if (window != nullptr) {
            EXPECT_TRUE(WaitFor([&] { return PictureShows(window, 4, SPOT, false); }))
                << PictureShows(window, 4, SPOT, false).message();
            EXPECT_TRUE(Activate(window));
        }
        return window;
    }

    void End(HueglassProcess& process, HWND window) {
        EndByKeyboard(window);
        EXPECT_EQ(0, process.WaitForExit());
    }
};

// Edit opened with the pointer over the scene, the pointer taken down the
// menu to Copy Image and back up to Copy Values, whose item is clicked: the
// clipboard holds the value the menu opened over, not the menu's colour
// under the pointer. Once the menu has closed the view follows again.
TEST_F(AtAGlance, CopyValuesChosenWithTheMouseCopiesTheValueTheMenuOpenedOver) {
    TestScene scene;
    HueglassProcess process;
    HWND window = Start(process, "MAGNIFICATION=4\r\n");
    ASSERT_NE(nullptr, window);
    EmptyTheClipboard();

    PressKeys({"Alt_L+e"});
    ASSERT_TRUE(WaitFor([] { return OpenMenuPopup() != nullptr && HighlightedItem(OpenMenuPopup()).bottom != 0; }));
    HWND popup = OpenMenuPopup();
    const RowSpan copyValues = HighlightedItem(popup);
    RECT menu;
    GetWindowRect(popup, &menu);
    const int x = (menu.left + menu.right) / 2;
    const int itemHeight = copyValues.bottom - copyValues.top;
    // Copy Image, the next item: the menu follows the pointer there.
    MovePointer(POINT{x, copyValues.bottom + itemHeight / 2});
    ASSERT_TRUE(WaitFor([&] { return HighlightedItem(popup).top == copyValues.bottom; }));
    const POINT onCopyValues = {x, (copyValues.top + copyValues.bottom) / 2};
    MovePointer(onCopyValues);
    ASSERT_TRUE(WaitFor([&] { return HighlightedItem(popup).top == copyValues.top; }));
    ClickAt(onCopyValues);

    ASSERT_TRUE(WaitFor([] { return ClipboardHolds(CF_TEXT); }));
    EXPECT_EQ(DecimalText(SceneColor(SPOT.x, SPOT.y)), ClipboardText());

    // Tracking goes on.
    MovePointer(OTHER_SPOT);
    EXPECT_TRUE(WaitFor([&] { return PictureShows(window, 4, OTHER_SPOT, false); }))
        << PictureShows(window, 4, OTHER_SPOT, false).message();
    End(process, window);
}

// Options > Freeze With > Scroll Lock: the choice is stored, and after a
// restart Scroll Lock freezes and thaws the view while Caps Lock leaves it
// live; Caps Lock again once chosen.
TEST_F(AtAGlance, TheFreezeKeyChosenInTheMenuComesBackAtTheNextStart) {
    TestScene scene;
    {
        HueglassProcess process;
        HWND window = Start(process, "MAGNIFICATION=4\r\n");
        ASSERT_NE(nullptr, window);
        ChooseFromMenuBar("OWS");
        ASSERT_TRUE(AllInputHandled(window));
        End(process, window);
    }
    EXPECT_EQ("1", SettingsFileKeys()["FREEZE_KEY"]);

    HueglassProcess process;
    MovePointer(SPOT);
    ASSERT_TRUE(process.Start());
    HWND window = process.WaitForWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 4, SPOT, false); }));
    ASSERT_TRUE(Activate(window));
    // Caps Lock: no padlock, and the view follows the pointer.
    ASSERT_TRUE(SetCapsLock(true));
    ASSERT_TRUE(AllInputHandled(window));
    MovePointer(OTHER_SPOT);
    EXPECT_TRUE(WaitFor([&] { return PictureShows(window, 4, OTHER_SPOT, false); }));
    // Read once the view has followed, from the header that update drew.
    EXPECT_FALSE(HeaderIconShown(window, 0));
    ASSERT_TRUE(SetCapsLock(false));

    // Scroll Lock: the padlock, and the view stays where it froze. Under
    // Wine the X server keeps no Scroll Lock state of its own, and Wine's X
    // driver takes the X server's lock states with the next other key: so no
    // other key is pressed while it is on. A wheel notch over the window, let
    // in after the move, zooms the frozen view round the point it froze on.
    PressKeys({"Scroll_Lock"});
    EXPECT_TRUE(WaitFor([&] { return HeaderIconShown(window, 0); })) << "Scroll Lock did not freeze the view";
    MovePointer(SPOT);
    WheelAt(ScreenPointOf(window, 20, 100), WHEEL_DELTA);
    EXPECT_TRUE(WaitFor([&] { return PictureShows(window, 8, OTHER_SPOT, false); }))
        << PictureShows(window, 8, OTHER_SPOT, false).message();
    MovePointer(SPOT);
    PressKeys({"Scroll_Lock"});
    EXPECT_TRUE(WaitFor([&] { return !HeaderIconShown(window, 0); })) << "Scroll Lock did not thaw the view";
    EXPECT_TRUE(WaitFor([&] { return PictureShows(window, 8, SPOT, false); }));

    ChooseFromMenuBar("OWC");
    ASSERT_TRUE(AllInputHandled(window));
    End(process, window);
    EXPECT_EQ("0", SettingsFileKeys()["FREEZE_KEY"]);
}

}  // namespace
