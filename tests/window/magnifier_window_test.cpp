// The main window built in process as WinMain builds it: its class, styles,
// size and place, menus, the context menu as the real TrackPopupMenu shows
// it, the minimum size, the command table, and what becomes of the window
// after its object is gone.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/settings.h"
#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "foundation/string_resources.h"
#include "live_view_fixture.h"
#include "magnifier_harness.h"
#include "resources/resource_ids.h"
#include "test_support.h"

namespace {

// In the order of the factors. CheckedMagnifications keeps this order, so comparing its result
// with a vector of one id proves both that this item is checked and that the other five are not.
const int MAGNIFICATION_COMMANDS[] = {CMD_MAGNIFY_1, CMD_MAGNIFY_2, CMD_MAGNIFY_4,
                                      CMD_MAGNIFY_8, CMD_MAGNIFY_16, CMD_MAGNIFY_32};

// Reads through the program's own GetMenuItemText and copies the result into a std::string, which
// the expectations can compare and print. An id that the menu lacks gives an empty string.
std::string ItemText(HMENU menu, int id) {
    CountedString text;
    GetMenuItemText(menu, id, text);
    return text.Text();
}

// Takes the expected wording from the string resources, so that a test names the id of a text and
// not a copy of it.
std::string ResourceText(int id) {
    return LoadResourceString(id).Text();
}

// For an id that the menu lacks, GetMenuState returns a value with all bits set, so a missing item
// reads as grayed and, in IsChecked, as checked. An EXPECT_FALSE on either therefore proves as
// well that the item exists.
bool IsGrayed(HMENU menu, int id) {
    return (GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_GRAYED) != 0;
}

// MF_BYCOMMAND finds the item in whatever submenu it sits, so the handle of the whole menu is
// enough for an item of Options > Magnification.
bool IsChecked(HMENU menu, int id) {
    return (GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND) & MF_CHECKED) != 0;
}

// The magnification items that carry a check mark.
std::vector<int> CheckedMagnifications(HMENU menu) {
    std::vector<int> checked;
    for (int id : MAGNIFICATION_COMMANDS) {
        if (IsChecked(menu, id)) checked.push_back(id);
    }
    return checked;
}

// A client rectangle has its top left corner at (0, 0), so its right and bottom are the width and
// the height.
SIZE ClientSize(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    SIZE s = {client.right, client.bottom};
    return s;
}

// The settings a command could change, to tell that one changed none.
struct SettingsSnapshot {
    // These are the settings that the commands of the command test change. A further setting needs
    // a field here, a value in Take and a comparison in operator==, or a change to it goes
    // unnoticed.
    int headerKind, magnification, showGrid, webSafe;
    static SettingsSnapshot Take() {
        using namespace AppSettings;
        // The initialiser goes by position, so its order has to be that of the fields; all are
        // int, and the compiler would not notice two exchanged.
        return SettingsSnapshot{HEADER_KIND, MAGNIFICATION, SHOW_GRID, WEB_SAFE};
    }
    bool operator==(const SettingsSnapshot& o) const {
        return headerKind == o.headerKind && magnification == o.magnification && showGrid == o.showGrid &&
               webSafe == o.webSafe;
    }
};

// Takes the WM_QUIT out of the queue while looking for it, so a second call returns false unless
// another one was posted. The filter leaves other posted messages waiting.
bool QuitPosted() {
    MSG msg;
    return PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != 0;
}

// The settings are global and Caps Lock belongs to the whole session, so both outlive a test; the
// fixture puts them back. It builds no window itself, because the tests first write the settings
// that a construction reads.
class MainWindow : public testing::Test {
protected:
    void SetUp() override { ResetSettingsToDefaults(); }
    void TearDown() override {
        // A window built with Caps Lock on starts frozen, so a test that ended early with the key
        // on would change the start of the next one.
        EXPECT_TRUE(SetCapsLock(false));
        ResetSettingsToDefaults();
    }
};

TEST_F(MainWindow, FirstStartWithDefaults) {
    LiveMagnifier magnifier;
    HWND window = magnifier.Window();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(window, GetMainWindow());
    // Slot 0 of the window's extra bytes holds the object's address, which is what the class's
    // extra bytes, checked below, are for. Later tests read the same slot to tell whether the
    // window is tied to its object.
    EXPECT_EQ(reinterpret_cast<LONG_PTR>(&*magnifier), GetWindowLongPtrA(window, 0));

    SIZE client = ClientSize(window);
    EXPECT_EQ(150, client.cx);
    EXPECT_EQ(200, client.cy);

    HMENU menu = GetMenu(window);
    ASSERT_NE(nullptr, menu) << "menu bar attached";
    EXPECT_EQ(menu, magnifier->MenuHandle());
    EXPECT_TRUE(IsGrayed(menu, CMD_TAKE_NEXT_SNAPSHOT));
    EXPECT_FALSE(IsGrayed(menu, CMD_TAKE_FIRST_SNAPSHOT));
    EXPECT_FALSE(IsGrayed(menu, CMD_COPY_VALUES));
    EXPECT_FALSE(IsChecked(menu, CMD_WEB_SAFE));
    EXPECT_EQ(std::vector<int>{CMD_MAGNIFY_4}, CheckedMagnifications(menu));
    // The toggle items say what choosing them would do, not what is on: with the grid off the item
    // reads as the offer to show it. The wording carries the state, so neither item has a check
    // mark.
    EXPECT_EQ(ResourceText(STR_SHOW_GRID), ItemText(menu, CMD_TOGGLE_GRID));
    EXPECT_EQ(ResourceText(STR_HIDE_INFO), ItemText(menu, CMD_TOGGLE_INFO));
    EXPECT_FALSE(IsChecked(menu, CMD_TOGGLE_GRID));
    EXPECT_FALSE(IsChecked(menu, CMD_TOGGLE_INFO));

    char title[64] = "";
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(PRODUCT_NAME, title);
    // The mask also names styles that must be absent, so the equality proves that there is no
    // minimise or maximise box and that the window is neither a pop-up nor a child. Bits outside
    // the mask, such as WS_VISIBLE, are left open.
    EXPECT_EQ(static_cast<LONG>(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME),
              GetWindowLongA(window, GWL_STYLE) & (WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX |
                                                    WS_MAXIMIZEBOX | WS_POPUP | WS_CHILD));
    // WS_EX_APPWINDOW is in the mask but not in the expected value: it would put the window on the
    // taskbar, which a tool window stays off.
    EXPECT_EQ(static_cast<LONG>(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE),
              GetWindowLongA(window, GWL_EXSTYLE) & (WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE |
                                                      WS_EX_APPWINDOW));
    // Double clicks, and a DC of each window's own that the view keeps.
    EXPECT_EQ(static_cast<ULONG_PTR>(CS_DBLCLKS | CS_OWNDC), GetClassLongPtrA(window, GCL_STYLE));
    // One pointer's worth of extra bytes, exactly what slot 0 needs on 32-bit and 64-bit builds
    // alike.
    EXPECT_EQ(static_cast<ULONG_PTR>(sizeof(LONG_PTR)), GetClassLongPtrA(window, GCL_CBWNDEXTRA));
    EXPECT_EQ(reinterpret_cast<ULONG_PTR>(LoadCursorA(nullptr, IDC_CROSS)), GetClassLongPtrA(window, GCLP_HCURSOR));

    // Timer 1 runs: the first poll reads the pointer.
    EXPECT_TRUE(WaitFor([&] { return magnifier->Tracking().Pointer().x != NO_POINT; }));
}

TEST_F(MainWindow, InitialMenuStatesFollowTheSettings) {
    struct Case {
        int showGrid, webSafe, magnification, headerKind;
        int gridText, infoText, checkedMagnification;
    };
    // A setting of 1 pairs with the text that offers to hide, 0 with the one that offers to show.
    // The last row has the grid on and web-safe off, so the two cannot be mistaken for each other.
    const Case cases[] = {
        {1, 1, 16, HEADER_SHOWN, STR_HIDE_GRID, STR_HIDE_INFO, CMD_MAGNIFY_16},
        {0, 0, 1, HEADER_HIDDEN, STR_SHOW_GRID, STR_SHOW_INFO, CMD_MAGNIFY_1},
        {1, 0, 32, HEADER_HIDDEN, STR_HIDE_GRID, STR_SHOW_INFO, CMD_MAGNIFY_32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "grid " << c.showGrid << ", web-safe " << c.webSafe << ", "
                                        << c.magnification << "x, header kind " << c.headerKind);
        ResetSettingsToDefaults();
        AppSettings::SHOW_GRID = c.showGrid;
        AppSettings::WEB_SAFE = c.webSafe;
        AppSettings::MAGNIFICATION = c.magnification;
        AppSettings::HEADER_KIND = c.headerKind;
        // Built only after the settings are written, since the states checked here are those that
        // the construction gives the menu. It goes at the end of each pass, before the next row
        // resets the settings.
        LiveMagnifier magnifier;
        HMENU menu = magnifier->MenuHandle();
        ASSERT_NE(nullptr, menu);
        EXPECT_EQ(c.webSafe != 0, IsChecked(menu, CMD_WEB_SAFE));
        EXPECT_EQ(std::vector<int>{c.checkedMagnification}, CheckedMagnifications(menu));
        EXPECT_EQ(ResourceText(c.gridText), ItemText(menu, CMD_TOGGLE_GRID));
        EXPECT_EQ(ResourceText(c.infoText), ItemText(menu, CMD_TOGGLE_INFO));
        EXPECT_TRUE(IsGrayed(menu, CMD_TAKE_NEXT_SNAPSHOT));
    }
}

TEST_F(MainWindow, HiddenHeaderDetachesTheMenuAndKeepsTheClientSize) {
    AppSettings::HEADER_KIND = HEADER_HIDDEN;
    AppSettings::WIDTH = 180;
    AppSettings::HEIGHT = 140;
    LiveMagnifier magnifier;
    HWND window = magnifier.Window();
    EXPECT_EQ(nullptr, GetMenu(window)) << "no menu bar";
    // GetMenu returns null while the menu is detached, so the handle must come from the object.
    // Windows destroys a menu together with its window only while it is attached.
    HMENU detached = magnifier->MenuHandle();
    ASSERT_NE(nullptr, detached);
    EXPECT_TRUE(IsMenu(detached));
    SIZE client = ClientSize(window);
    EXPECT_EQ(180, client.cx);
    EXPECT_EQ(140, client.cy);
    // The texts and states went to the detached menu.
    EXPECT_EQ(ResourceText(STR_SHOW_GRID), ItemText(detached, CMD_TOGGLE_GRID));
    EXPECT_EQ(ResourceText(STR_SHOW_INFO), ItemText(detached, CMD_TOGGLE_INFO));
    EXPECT_TRUE(IsGrayed(detached, CMD_TAKE_NEXT_SNAPSHOT));
    EXPECT_EQ(std::vector<int>{CMD_MAGNIFY_4}, CheckedMagnifications(detached));
}

// The client area is exactly WIDTH x HEIGHT, wherever the menu bar wraps, and
// a stored position puts the client's corner exactly there.
TEST_F(MainWindow, ClientAreaIsExactlyTheStoredRectangle) {
    struct Case {
        int left, top, width, height, headerKind;
    };
    // A menu bar that wraps takes a second row off the client area. A frame reckoned with one row
    // would leave the narrow clients a row too low in height, which is why rows with one and with
    // two menu lines stand here.
    const Case cases[] = {
        {200, 150, 150, 200, HEADER_SHOWN},  // menu bar on two rows
        {40, 60, 151, 128, HEADER_SHOWN},
        {300, 90, 420, 333, HEADER_SHOWN},  // menu bar on one row
        {200, 150, 150, 200, HEADER_HIDDEN},
        {640, 500, 377, 261, HEADER_HIDDEN},
        {1000, 760, 200, 160, HEADER_SHOWN},  // near the bottom right corner, wholly on screen
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "client (" << c.left << ", " << c.top << ") " << c.width << " x "
                                        << c.height << ", header kind " << c.headerKind);
        ResetSettingsToDefaults();
        AppSettings::LEFT = c.left;
        AppSettings::TOP = c.top;
        AppSettings::WIDTH = c.width;
        AppSettings::HEIGHT = c.height;
        AppSettings::HEADER_KIND = c.headerKind;
        LiveMagnifier magnifier;
        RECT client = ClientOnScreen(magnifier.Window());
        EXPECT_EQ(c.left, client.left);
        EXPECT_EQ(c.top, client.top);
        EXPECT_EQ(c.width, client.right - client.left);
        EXPECT_EQ(c.height, client.bottom - client.top);
    }
}

TEST_F(MainWindow, StoredPositionOnNoMonitorOpensOnScreen) {
    // Beyond the right and bottom, to the left, above, and finally 647 below the largest int,
    // where adding any larger offset would overflow.
    const POINT positions[] = {{5000, 4000}, {-4000, 300}, {300, -3000}, {2147483000, 2147483000}};
    // This is the primary monitor alone, so the window has to open wholly on that one and not just
    // on some monitor.
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    for (POINT p : positions) {
        SCOPED_TRACE(testing::Message() << "stored position " << p.x << ", " << p.y);
        ResetSettingsToDefaults();
        AppSettings::LEFT = p.x;
        AppSettings::TOP = p.y;
        LiveMagnifier magnifier;
        RECT client = ClientOnScreen(magnifier.Window());
        RECT visible;
        EXPECT_TRUE(IntersectRect(&visible, &client, &screen));
        // The intersection equals the client area only if no part of it sticks out of the screen;
        // the check before it would accept a window that is just partly visible.
        EXPECT_TRUE(EqualRect(&visible, &client)) << "client at " << client.left << ", " << client.top;
        EXPECT_EQ(150, client.right - client.left);
        EXPECT_EQ(200, client.bottom - client.top);
    }
}

// What FrameMetrics reports is what the platform drew, with the menu bar
// attached, detached, or on two rows.
TEST_F(MainWindow, FrameMetricsAreTheDrawnThicknesses) {
    // Compares FrameMetrics with the gaps between the window's outer and client rectangles as they
    // are at that moment, and returns it, so that the thicknesses of different states can be
    // compared afterwards.
    auto expectMeasured = [](MagnifierWindow& view) {
        RECT outer;
        GetWindowRect(view.Handle(), &outer);
        RECT client = ClientOnScreen(view.Handle());
        FrameThickness f = view.FrameMetrics();
        EXPECT_EQ(client.left - outer.left, f.left);
        EXPECT_EQ(client.top - outer.top, f.top);
        EXPECT_EQ(outer.right - client.right, f.right);
        EXPECT_EQ(outer.bottom - client.bottom, f.bottom);
        return f;
    };
    AppSettings::LEFT = 100;
    AppSettings::TOP = 100;
    LiveMagnifier magnifier;
    FrameThickness narrow = expectMeasured(*magnifier);
    // 600 x 400 is the outer size, frame included. SWP_NOMOVE makes the two zeros before it
    // meaningless.
    SetWindowPos(magnifier.Window(), nullptr, 0, 0, 600, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    FrameThickness wide = expectMeasured(*magnifier);
    // At least as thick and not strictly thicker, since the number of rows that a narrow bar takes
    // depends on the system's menu font.
    EXPECT_GE(narrow.top, wide.top) << "a narrow menu bar is never thinner";
    // Asking for the minimum size leaves the menu bar laid out for the real width.
    MINMAXINFO info = {};
    // The answer depends on the bar's height at the minimum width, while the window is 600 wide.
    // The checks below show that finding it left no trace in the real layout.
    SendMessageA(magnifier.Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    HMENU bar = GetMenu(magnifier.Window());
    RECT first, last;
    ASSERT_TRUE(GetMenuItemRect(magnifier.Window(), bar, 0, &first));
    ASSERT_TRUE(GetMenuItemRect(magnifier.Window(), bar, GetMenuItemCount(bar) - 1, &last));
    // The first and the last item share a top edge only if the bar did not wrap between them.
    EXPECT_EQ(first.top, last.top) << "one row at 600 pixels";
    EXPECT_EQ(wide.top, expectMeasured(*magnifier).top);
    // Hiding the info also detaches the menu bar, which gives the third state to measure: a frame
    // of caption and borders alone.
    SendMessageA(magnifier.Window(), WM_COMMAND, CMD_TOGGLE_INFO, 0);
    ASSERT_EQ(nullptr, GetMenu(magnifier.Window()));
    FrameThickness bare = expectMeasured(*magnifier);
    EXPECT_GT(wide.top, bare.top) << "the menu bar counts while attached";
    EXPECT_EQ(wide.left, bare.left);
    EXPECT_EQ(wide.bottom, bare.bottom);
}

TEST_F(MainWindow, MinimumTrackingSizeKeepsTheClientAt150By128) {
    for (int headerKind : {HEADER_SHOWN, HEADER_HIDDEN}) {
        SCOPED_TRACE(testing::Message() << "header kind " << headerKind);
        ResetSettingsToDefaults();
        AppSettings::HEADER_KIND = headerKind;
        AppSettings::LEFT = 100;
        AppSettings::TOP = 100;
        LiveMagnifier magnifier;
        HWND window = magnifier.Window();
        // Measured while the client has its default width of 150, which is also the minimum width.
        // So f.top counts the menu bar's rows as they are at the minimum, and can be used for the
        // expected height below; taken from a wider window it could be a row short.
        FrameThickness f = magnifier->FrameMetrics();
        MINMAXINFO info = {};
        EXPECT_EQ(0, SendMessageA(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info)));
        // The minimum is given as an outer size, so the frame on both sides is added to the 150 x
        // 128 client.
        EXPECT_EQ(f.left + 150 + f.right, info.ptMinTrackSize.x);
        EXPECT_EQ(f.top + 128 + f.bottom, info.ptMinTrackSize.y);

        // The platform applies it to a resize far below the minimum, also
        // from a width where the menu bar takes one row to the minimum width,
        // where it takes two.
        for (SIZE from : {SIZE{150, 200}, SIZE{600, 400}}) {
            // The frame added is the one measured at a width of 150. At 600 the bar may need fewer
            // rows, and the client then comes out higher than 400; that does no harm, as only the
            // size after the next call is checked.
            SetWindowPos(window, nullptr, 0, 0, from.cx + f.left + f.right, from.cy + f.top + f.bottom,
                         SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            // SetWindowPos asks a window with a sizing frame for its limits too, so 20 x 20 is
            // raised to the minimum. The bar goes from one row to two during this call, and the
            // client must still end 128 high.
            SetWindowPos(window, nullptr, 0, 0, 20, 20, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
            SIZE client = ClientSize(window);
            EXPECT_EQ(150, client.cx) << "from a client width of " << from.cx;
            EXPECT_EQ(128, client.cy) << "from a client width of " << from.cx;
        }
    }
}

TEST_F(MainWindow, MinimisedWindowGetsNoMinimumSize) {
    LiveMagnifier magnifier;
    ShowWindow(magnifier.Window(), SW_MINIMIZE);
    ASSERT_TRUE(IsIconic(magnifier.Window()));
    MINMAXINFO info = {};
    // Two marks that no real minimum would have. SendMessage hands the structure over as it is,
    // without system defaults filled in first, so the marks survive only if the handler leaves the
    // fields alone.
    info.ptMinTrackSize.x = 7;
    info.ptMinTrackSize.y = 9;
    SendMessageA(magnifier.Window(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    EXPECT_EQ(7, info.ptMinTrackSize.x);
    EXPECT_EQ(9, info.ptMinTrackSize.y);
}

// The command table, for the commands that open no window: each reaches the
// operation that owns it; ids outside the table and characters other than
// the space do nothing.
TEST_F(MainWindow, CommandsReachTheirOperationsAndOthersDoNothing) {
    LiveMagnifier magnifier;
    magnifier.StopTimer();
    HWND window = magnifier.Window();
    struct Case {
        int id;
        // Names the one field that the command may change; every other field of the snapshot has
        // to stay as it was.
        int SettingsSnapshot::*changed;
        int expected;
    };
    // The order matters, because each row starts from the settings the previous one left. 4x comes
    // last among the factors: it is the default, and as the first row it would change nothing. The
    // info is toggled twice, so that the header is shown again for the checks after the loop.
    const Case cases[] = {
        {CMD_MAGNIFY_1, &SettingsSnapshot::magnification, 1},
        {CMD_MAGNIFY_2, &SettingsSnapshot::magnification, 2},
        {CMD_MAGNIFY_8, &SettingsSnapshot::magnification, 8},
        {CMD_MAGNIFY_16, &SettingsSnapshot::magnification, 16},
        {CMD_MAGNIFY_32, &SettingsSnapshot::magnification, 32},
        {CMD_MAGNIFY_4, &SettingsSnapshot::magnification, 4},
        {CMD_TOGGLE_GRID, &SettingsSnapshot::showGrid, 1},
        {CMD_WEB_SAFE, &SettingsSnapshot::webSafe, 1},
        {CMD_TOGGLE_INFO, &SettingsSnapshot::headerKind, HEADER_HIDDEN},
        {CMD_TOGGLE_INFO, &SettingsSnapshot::headerKind, HEADER_SHOWN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "command " << c.id);
        SettingsSnapshot expected = SettingsSnapshot::Take();
        // In the second row, for example, the snapshot holds magnification 1 from the row before;
        // only that field becomes 2, and the comparison after the command covers the other three
        // unchanged.
        expected.*c.changed = c.expected;
        // The high word (menu or accelerator) is not looked at.
        EXPECT_EQ(0, SendMessageA(window, WM_COMMAND, MAKEWPARAM(c.id, 1), 0));
        EXPECT_TRUE(expected == SettingsSnapshot::Take());
    }

    SettingsSnapshot before = SettingsSnapshot::Take();
    // Mostly the neighbours of the ids in use: 99 and 103 lie round 100 to 102, 199 and 202 round
    // 200 and 201, 299 and 304 round 300 to 303, 399 and 406 round 400 to 405, 499 and 501 round
    // 500. 0xFFFF is the largest id the low word can hold.
    for (int id : {0, 1, 99, 103, 199, 202, 299, 304, 399, 406, 499, 501, 0xFFFF}) {
        EXPECT_EQ(0, SendMessageA(window, WM_COMMAND, static_cast<WPARAM>(id), 0)) << "command " << id;
        EXPECT_TRUE(before == SettingsSnapshot::Take()) << "command " << id;
    }
    // 0xA0 is the no-break space of the Western code page, which must not pass for the space that
    // toggles the info.
    for (int c : {int('a'), int('x'), int('\r'), 0x7F, 0xA0}) {
        EXPECT_EQ(0, SendMessageA(window, WM_CHAR, static_cast<WPARAM>(c), 0)) << "character " << c;
        EXPECT_TRUE(before == SettingsSnapshot::Take()) << "character " << c;
    }
    // An attached menu bar shows that none of these messages toggled the info.
    EXPECT_NE(nullptr, GetMenu(window));
    // This also empties the queue of any earlier quit, so the one found at the end can only come
    // from CMD_EXIT.
    EXPECT_FALSE(QuitPosted());

    // The space and a double click toggle the info.
    SendMessageA(window, WM_CHAR, ' ', 0);
    // The space hides the info and the double click after it shows it again, so each is seen to
    // toggle and not to set one fixed state.
    EXPECT_EQ(HEADER_HIDDEN, AppSettings::HEADER_KIND);
    SendMessageA(window, WM_LBUTTONDBLCLK, 0, MAKELPARAM(10, 50));
    EXPECT_EQ(HEADER_SHOWN, AppSettings::HEADER_KIND);

    // Exit ends the loop with code 0.
    SendMessageA(window, WM_COMMAND, CMD_EXIT, 0);
    MSG msg;
    // Removed and not just looked at: a quit left in the queue would end the message loop of a
    // later test.
    ASSERT_TRUE(PeekMessageA(&msg, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, msg.wParam);
}

// The context menu as the real TrackPopupMenu shows it, read while it is
// open by a thread timer that the menu's own loop dispatches.
struct PopupSeen {
    // Stays false if the timer gave up waiting. Callers assert it first, because the other fields
    // then hold only their initial values.
    bool open = false;
    RECT place = {};
    bool copyValuesGrayed = false;
    bool copyImageGrayed = false;
    bool webSafeChecked = false;
    std::vector<int> checkedMagnifications;
    std::string gridText;
    std::string infoText;
    std::string positionText;
    bool shortcutsChecked = false;
    // The one input among these fields: a character to choose an item by its mnemonic, or 0 to
    // close the menu without a choice.
    WPARAM keyToChoose = 0;
    // Counts the polls that found no menu. At 10 ms each, the 401st ends the wait after about four
    // seconds.
    int ticks = 0;
};

// Leads the timer procedure to the record of the current OpenContextMenu call, since a timer
// procedure gets no pointer of the caller's. It points to a local variable there and is null
// between calls.
PopupSeen* probe = nullptr;

// Polls until a menu window is visible, then stops the timer, copies the menu's state into the
// record and ends the menu, by a key or by EndMenu. It runs inside the SendMessage of
// OpenContextMenu, which returns only after that.
void CALLBACK ReadOpenPopup(HWND, UINT, UINT_PTR timer, DWORD) {
    // #32768 is the window class that the system gives pop-up menus. The search covers the whole
    // desktop, so no other menu may be open while these tests run.
    HWND popupWindow = FindWindowA("#32768", nullptr);
    HMENU popup = nullptr;
    if (popupWindow != nullptr && IsWindowVisible(popupWindow)) {
        // The menu window itself tells which menu it shows, so what is read below is the menu on
        // the screen and not one the object merely holds.
        popup = reinterpret_cast<HMENU>(SendMessageA(popupWindow, MN_GETHMENU, 0, 0));
    }
    if (popup == nullptr) {
        // Never hang the test inside the menu loop.
        if (++probe->ticks > 400) {
            KillTimer(nullptr, timer);
            EndMenu();
        }
        return;
    }
    // Stopped before anything is read, so that the record is filled once and the key is posted
    // once.
    KillTimer(nullptr, timer);
    probe->open = true;
    GetWindowRect(popupWindow, &probe->place);
    probe->copyValuesGrayed = IsGrayed(popup, CMD_COPY_VALUES);
    probe->copyImageGrayed = IsGrayed(popup, CMD_COPY_IMAGE);
    probe->webSafeChecked = IsChecked(popup, CMD_WEB_SAFE);
    probe->checkedMagnifications = CheckedMagnifications(popup);
    probe->gridText = ItemText(popup, CMD_TOGGLE_GRID);
    probe->infoText = ItemText(popup, CMD_TOGGLE_INFO);
    probe->positionText = ItemText(popup, CMD_TOGGLE_POSITION);
    probe->shortcutsChecked = IsChecked(popup, CMD_GLOBAL_SHORTCUTS);
    if (probe->keyToChoose != 0) {
        // Posted and not sent, so that the menu's loop handles the key after this procedure has
        // returned. The choice closes the menu, which is why EndMenu is left to the other branch.
        PostMessageA(popupWindow, WM_CHAR, probe->keyToChoose, 0);
    } else {
        EndMenu();
    }
}

// Opens the context menu at a screen position and returns what was on it. The SendMessage blocks
// while the menu is open, so the record is complete when it returns.
PopupSeen OpenContextMenu(HWND window, int x, int y, WPARAM keyToChoose = 0) {
    PopupSeen seen;
    seen.keyToChoose = keyToChoose;
    probe = &seen;
    // Both probe and the timer have to be set before the message is sent, as nothing after it runs
    // until the menu has closed. Without a window the system picks the timer's id itself; the
    // procedure receives it and uses it for KillTimer.
    SetTimer(nullptr, 0, 10, ReadOpenPopup);
    SendMessageA(window, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(window), MAKELPARAM(x, y));
    probe = nullptr;
    return seen;
}

TEST_F(MainWindow, ContextMenuGraysCopyWhileLiveAndCopiesTheMainMenuTexts) {
    struct Case {
        int frozen, webSafe, showGrid, headerKind, magnification, showPosition, globalShortcuts;
    };
    // Web-safe, grid, header and position each occur in both states with a live and with a frozen
    // view, so graying that followed one of them instead of the freezing would show.
    const Case cases[] = {
        {0, 0, 0, HEADER_SHOWN, 4, 0, 1},
        {1, 1, 1, HEADER_SHOWN, 8, 1, 0},
        {0, 1, 1, HEADER_HIDDEN, 32, 1, 1},
        {1, 0, 0, HEADER_HIDDEN, 1, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "frozen " << c.frozen << ", web-safe " << c.webSafe << ", grid "
                                        << c.showGrid << ", header kind " << c.headerKind << ", "
                                        << c.magnification << "x");
        ResetSettingsToDefaults();
        AppSettings::LEFT = 100;
        AppSettings::TOP = 100;
        AppSettings::WEB_SAFE = c.webSafe;
        AppSettings::SHOW_GRID = c.showGrid;
        AppSettings::HEADER_KIND = c.headerKind;
        AppSettings::MAGNIFICATION = c.magnification;
        AppSettings::SHOW_POSITION = c.showPosition;
        AppSettings::GLOBAL_SHORTCUTS = c.globalShortcuts;
        // A window built with Caps Lock on starts frozen.
        ASSERT_TRUE(SetCapsLock(c.frozen != 0));
        LiveMagnifier magnifier;
        magnifier.StopTimer();
        // Makes sure that the construction took up the key's state; otherwise the graying checks
        // below would test the wrong case.
        ASSERT_EQ(c.frozen, magnifier->Tracking().Frozen());

        PopupSeen seen = OpenContextMenu(magnifier.Window(), 180, 140);
        ASSERT_TRUE(seen.open) << "the context menu did not open";
        // The menu's corner lies exactly at the point sent, since (180, 140) leaves room to the
        // right and below and the system need not shift the menu.
        EXPECT_EQ(180, seen.place.left);
        EXPECT_EQ(140, seen.place.top);
        EXPECT_EQ(c.frozen == 0, seen.copyValuesGrayed);
        EXPECT_EQ(c.frozen == 0, seen.copyImageGrayed);
        EXPECT_EQ(c.webSafe != 0, seen.webSafeChecked);
        EXPECT_EQ(std::vector<int>{MagnificationCommand(c.magnification)}, seen.checkedMagnifications);
        EXPECT_EQ(ResourceText(c.showGrid ? STR_HIDE_GRID : STR_SHOW_GRID), seen.gridText);
        EXPECT_EQ(ResourceText(c.headerKind == HEADER_SHOWN ? STR_HIDE_INFO : STR_SHOW_INFO), seen.infoText);
        EXPECT_EQ(ResourceText(c.showPosition ? STR_HIDE_POSITION : STR_SHOW_POSITION), seen.positionText);
        EXPECT_EQ(c.globalShortcuts != 0, seen.shortcutsChecked);

        // The main menu's own copy items stay enabled.
        EXPECT_FALSE(IsGrayed(magnifier->MenuHandle(), CMD_COPY_VALUES));
        EXPECT_FALSE(IsGrayed(magnifier->MenuHandle(), CMD_COPY_IMAGE));
    }
}

TEST_F(MainWindow, ContextMenuChoiceComesBackAsItsCommand) {
    LiveMagnifier magnifier;
    magnifier.StopTimer();
    // "&2x": its mnemonic chooses it.
    PopupSeen seen = OpenContextMenu(magnifier.Window(), 200, 200, '2');
    ASSERT_TRUE(seen.open);
    // WaitFor pumps messages, so the choice counts whether it is carried out before the menu call
    // returns or arrives as a posted command afterwards.
    EXPECT_TRUE(WaitFor([] { return AppSettings::MAGNIFICATION == 2; }));
    // The check mark has moved from the default 4x in the main menu as well, not only in the
    // pop-up that was clicked.
    EXPECT_EQ(std::vector<int>{CMD_MAGNIFY_2}, CheckedMagnifications(magnifier->MenuHandle()));
}

TEST_F(MainWindow, KeyboardContextMenuOpensAtTheClientArea) {
    AppSettings::LEFT = 300;
    AppSettings::TOP = 250;
    LiveMagnifier magnifier;
    magnifier.StopTimer();
    // Shift+F10 and the Apps key come with no position: x and y are both -1.
    PopupSeen seen = OpenContextMenu(magnifier.Window(), -1, -1);
    ASSERT_TRUE(seen.open);
    // The corner of the client area, not of the window: the menu opens below the caption and the
    // menu bar.
    const RECT client = ClientOnScreen(magnifier.Window());
    EXPECT_EQ(client.left, seen.place.left);
    EXPECT_EQ(client.top, seen.place.top);
}

// The window goes with the object, and its destruction reaches the object no
// more: it would store the rectangle and post a quit, which would close a box
// about a failed save at once.
TEST_F(MainWindow, TheWindowGoesWithTheObjectWithoutReachingIt) {
    // Held by pointer so that the object can be destroyed in the middle of the test and its
    // window, settings and message queue looked at afterwards.
    std::unique_ptr<MagnifierWindow> object(new MagnifierWindow());
    HWND window = object->Handle();
    ASSERT_TRUE(IsWindow(window));
    // Shows that the window was tied to its object until now. Without that, the checks below would
    // hold for a window that never reached an object at all.
    ASSERT_NE(0, GetWindowLongPtrA(window, 0));
    const SettingsSnapshot before = SettingsSnapshot::Take();
    object.reset();
    EXPECT_FALSE(IsWindow(window));
    EXPECT_TRUE(before == SettingsSnapshot::Take());
    // The reset in SetUp left the position unset; storing the rectangle would have replaced it
    // with a real coordinate.
    EXPECT_EQ(UNSET_POSITION, AppSettings::LEFT) << "the destruction stored the rectangle";
    EXPECT_FALSE(QuitPosted()) << "the destruction reached QuitApplication";
    // Runs only if the check above failed. The class cannot be unregistered while a window of it
    // exists.
    if (IsWindow(window)) DestroyWindow(window);
    // A class left registered would make the next registration of the same name in this module
    // fail, as ClassRegistrationFailureThrowsItsCode shows.
    UnregisterClassA(WINDOW_CLASS_NAME, GetAppInstance());
}

// A construction that fails once the window exists (no drawing surface can be
// made: the process is out of GDI handles) reports the failure and leaves no
// window; its destruction reached nothing of the half-built object.
std::vector<HGDIOBJ>* exhaustion = nullptr;

// Sees each message sent on this thread before its window procedure does. At the first one for a
// main window already tied to its object, it creates pens until the process can get no more; the
// filled vector then keeps it from running again.
LRESULT CALLBACK ExhaustGdiOnceForwarding(int code, WPARAM wParam, LPARAM lParam) {
    const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
    char className[32] = "";
    // The class name is checked before slot 0 is read, because the thread's other windows may have
    // no extra bytes or use them for something else. A non-zero slot means that the half-built
    // object would now receive messages.
    if (code == HC_ACTION && exhaustion != nullptr && exhaustion->empty() &&
        GetClassNameA(message->hwnd, className, sizeof className) && lstrcmpA(className, WINDOW_CLASS_NAME) == 0 &&
        GetWindowLongPtrA(message->hwnd, 0) != 0) {
        for (;;) {
            HGDIOBJ pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
            if (pen == nullptr) break;
            // Every pen is kept, since deleting one would give its handle back. The test that owns
            // the vector frees them.
            exhaustion->push_back(pen);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

TEST_F(MainWindow, FailedConstructionLeavesNoWindow) {
    // The detached menu bar makes the window handle messages after it began
    // forwarding, before the drawing surfaces are made.
    AppSettings::HEADER_KIND = HEADER_HIDDEN;
    const SettingsSnapshot before = SettingsSnapshot::Take();
    std::vector<HGDIOBJ> pens;
    exhaustion = &pens;
    // Set before the construction and for this thread only, so that it sees the messages the
    // window gets while it is being built.
    HHOOK hook = SetWindowsHookExA(WH_CALLWNDPROC, ExhaustGdiOnceForwarding, nullptr, GetCurrentThreadId());
    ASSERT_NE(nullptr, hook);
    bool thrown = false;
    int code = 0;
    try {
        // When the constructor throws, the destructor of the object does not run, so the window
        // has to be taken down while the construction unwinds.
        MagnifierWindow object;
    } catch (const CException& e) {
        thrown = true;
        code = e.code;
    }
    // Hook, pointer and pens are cleared away before the first check that can leave the test. An
    // early return would otherwise leave the process without GDI handles and the hook with a
    // pointer to a vector that is gone.
    UnhookWindowsHookEx(hook);
    exhaustion = nullptr;
    for (HGDIOBJ pen : pens) DeleteObject(pen);
    // Without pens the handles were never used up, and an exception would have had some other
    // cause.
    ASSERT_FALSE(pens.empty()) << "the hook never ran";

    EXPECT_TRUE(thrown);
    // A failed GDI call need not set an error code, yet the exception must not carry 0, which
    // would read as success.
    EXPECT_NE(0, code);
    // The global may still hold the old handle, so what counts is whether that handle names an
    // existing window.
    EXPECT_FALSE(IsWindow(GetMainWindow()));
    EXPECT_TRUE(before == SettingsSnapshot::Take());
    EXPECT_EQ(UNSET_POSITION, AppSettings::LEFT) << "the destruction stored the rectangle";
    EXPECT_FALSE(QuitPosted()) << "the destruction reached QuitApplication";
    if (IsWindow(GetMainWindow())) DestroyWindow(GetMainWindow());
    UnregisterClassA(WINDOW_CLASS_NAME, GetAppInstance());
}

TEST_F(MainWindow, ClassRegistrationFailureThrowsItsCode) {
    // A class of that name already registered by this module: registering
    // again fails, and the failure carries the platform's code.
    WNDCLASSA taken = {};
    taken.lpfnWndProc = DefWindowProcA;
    taken.hInstance = GetAppInstance();
    taken.lpszClassName = WINDOW_CLASS_NAME;
    // The name is now taken for this module. That it was registered through the older call makes
    // no difference to the program's own registration.
    ASSERT_NE(0, RegisterClassA(&taken));
    int code = 0;
    try {
        MagnifierWindow object;
    } catch (const CException& e) {
        code = e.code;
    }
    // Removes the class registered above before the checks, so that the following tests can
    // register theirs.
    UnregisterClassA(WINDOW_CLASS_NAME, GetAppInstance());
    EXPECT_EQ(ERROR_CLASS_ALREADY_EXISTS, code);
    // FindWindowA looks at the top-level windows of all processes, so this needs a desktop on
    // which no other copy of the program is running.
    EXPECT_EQ(nullptr, FindWindowA(WINDOW_CLASS_NAME, nullptr));
}

// Called in place of RegisterClassExA, so its signature and calling convention must be the same.
// It clears the last error, because a code left by an earlier call would be reported instead and
// the case would not arise.
ATOM WINAPI RegisterFailingWithoutCode(const WNDCLASSEXA*) {
    SetLastError(0);
    return 0;
}

TEST_F(MainWindow, ClassRegistrationFailureWithoutACodeIsNoSuccess) {
    int code = 0;
    bool thrown = false;
    {
        // The inner block ends the patch before the checks, and later tests get the real function
        // back.
        ImportPatch patch("user32.dll", "RegisterClassExA", reinterpret_cast<void*>(RegisterFailingWithoutCode));
        ASSERT_TRUE(patch.Applied());
        try {
            MagnifierWindow object;
        } catch (const CException& e) {
            thrown = true;
            code = e.code;
        }
    }
    EXPECT_TRUE(thrown);
    // With no code from the platform, the exception carries this one in place of 0.
    EXPECT_EQ(ERROR_CODE_UNSPECIFIED, code);
    EXPECT_EQ(nullptr, FindWindowA(WINDOW_CLASS_NAME, nullptr));
}

// The digits number the magnification steps and are not the factors: Ctrl+3 chooses 4x and Ctrl+6
// chooses 32x.
TEST(MainWindowResources, ShortcutTable) {
    struct Entry {
        WORD key;
        WORD command;
        BYTE modifiers;
    };
    const BYTE ctrl = FCONTROL;
    const BYTE ctrlShift = FCONTROL | FSHIFT;
    // Ctrl+Plus on the main keyboard is Ctrl+= or, as printed on the key,
    // Ctrl+Shift+=; the keypad has keys of its own.
    const Entry expected[] = {{'T', CMD_TAKE_FIRST_SNAPSHOT, ctrl}, {'S', CMD_TAKE_NEXT_SNAPSHOT, ctrl},
                              {'C', CMD_COPY_VALUES, ctrl},         {'I', CMD_COPY_IMAGE, ctrl},
                              {'F', CMD_COLOR_FORMAT, ctrl},        {'R', CMD_SET_REFERENCE, ctrl},
                              {'R', CMD_ENTER_REFERENCE, ctrlShift},
                              {'1', CMD_MAGNIFY_1, ctrl},
                              {'2', CMD_MAGNIFY_2, ctrl},           {'3', CMD_MAGNIFY_4, ctrl},
                              {'4', CMD_MAGNIFY_8, ctrl},           {'5', CMD_MAGNIFY_16, ctrl},
                              {'6', CMD_MAGNIFY_32, ctrl},          {VK_OEM_PLUS, CMD_ZOOM_IN, ctrl},
                              {VK_OEM_PLUS, CMD_ZOOM_IN, ctrlShift}, {VK_ADD, CMD_ZOOM_IN, ctrl},
                              {VK_OEM_MINUS, CMD_ZOOM_OUT, ctrl},   {VK_SUBTRACT, CMD_ZOOM_OUT, ctrl},
                              {'D', CMD_ADD_TO_PALETTE, ctrl},      {'P', CMD_SHOW_PALETTE, ctrl},
                              {'E', CMD_EXPORT_PALETTE, ctrl}};
    // The system frees a table loaded from a resource by itself, so nothing destroys it here.
    HACCEL table = LoadAcceleratorsA(GetAppInstance(), MAKEINTRESOURCEA(IDR_ACCELERATORS));
    ASSERT_NE(nullptr, table);
    // Room for more than the 21 expected entries, so that an added shortcut shows up in the count
    // and is not cut off.
    ACCEL entries[32];
    int count = CopyAcceleratorTableA(table, entries, 32);
    ASSERT_EQ(static_cast<int>(sizeof expected / sizeof expected[0]), count);
    for (int i = 0; i < count; ++i) {
        EXPECT_EQ(expected[i].key, entries[i].key) << "entry " << i;
        EXPECT_EQ(expected[i].command, entries[i].cmd) << "entry " << i;
        // FALT is in the mask but never expected, so a shortcut that also needs Alt fails.
        // FVIRTKEY matters because the keys are given as virtual key codes and not as characters.
        EXPECT_EQ(FVIRTKEY | FNOINVERT | expected[i].modifiers,
                  entries[i].fVirt & (FVIRTKEY | FCONTROL | FNOINVERT | FSHIFT | FALT))
            << "entry " << i;
    }
}

// Every item of a menu resource as "popup/text=id", "popup/-" for a
// separator, with submenus as further popups, and a check or gray state that
// the resource sets marked (the window sets them).
void DescribeMenu(HMENU menu, const std::string& popup, std::vector<std::string>& out) {
    // Goes depth first: the items of a submenu follow its own line at once. They are headed by
    // that submenu's text alone and not by the whole path, so "&Options/&Magnification>" is
    // followed by "&Magnification/&1x\tCtrl+1=400".
    for (int i = 0, n = GetMenuItemCount(menu); i < n; ++i) {
        char text[128] = "";
        // Filled in anew for each item, because GetMenuItemInfoA overwrites cch with the length of
        // the text it found, and the next call would take that for the size of the buffer.
        MENUITEMINFOA item = {};
        item.cbSize = sizeof item;
        item.fMask = MIIM_FTYPE | MIIM_ID | MIIM_STATE | MIIM_STRING | MIIM_SUBMENU;
        item.dwTypeData = text;
        item.cch = sizeof text;
        ASSERT_TRUE(GetMenuItemInfoA(menu, i, TRUE, &item));
        std::string line = popup + "/";
        if (item.fType & MFT_SEPARATOR) {
            line += "-";
        } else if (item.hSubMenu != nullptr) {
            line += text;
            line += ">";
        } else {
            line += std::string(text) + "=" + std::to_string(item.wID);
        }
        // (Separators come out of the resource compiler grayed, as always.)
        if (!(item.fType & MFT_SEPARATOR) && (item.fState & (MFS_CHECKED | MFS_GRAYED))) line += " (state set)";
        // Added before the descent, so that a submenu's line comes ahead of its items.
        out.push_back(line);
        if (item.hSubMenu != nullptr) DescribeMenu(item.hSubMenu, text, out);
    }
}

TEST(MainWindowResources, MenusHoldTheirItemsInOrder) {
    // The context and the palette menu have a single heading with everything below it: the top
    // level of a menu resource is a bar, and what TrackPopupMenu shows is a submenu of it.
    const struct {
        int id;
        std::vector<std::string> items;
    } menus[] = {
        {IDR_MAIN_MENU,
         {"/&File>", "&File/Take First Snapshot...\tCtrl+T=100", "&File/Take Next Snapshot\tCtrl+S=101", "&File/-",
          "&File/&Export Palette...\tCtrl+E=110", "&File/I&mport Palette...=111", "&File/-",
          "&File/E&xit=102", "/&Edit>", "&Edit/&Copy Values\tCtrl+C=200", "&Edit/Copy &Image\tCtrl+I=201",
          "&Edit/&Add to Palette\tCtrl+D=220", "&Edit/-", "&Edit/Set &Reference Color\tCtrl+R=210",
          "&Edit/&Enter Reference Color...\tCtrl+Shift+R=212", "&Edit/C&lear Reference Color=330",
          "&Edit/Copy Co&ntrast=211", "/&Options>",
          "&Options/&Color Format...\tCtrl+F=300", "&Options/&Snap To Web Colors=301",
          "&Options/C&olor Space>", "C&olor Space/As &Displayed=350", "C&olor Space/&sRGB=351",
          "C&olor Space/Display &P3=352", "C&olor Space/-", "C&olor Space/&Monitor Profile...=353",
          "C&olor Space/Use the S&ystem's Profile=354", "&Options/-",
          "&Options/&Magnification>", "&Magnification/&1x\tCtrl+1=400", "&Magnification/&2x\tCtrl+2=401",
          "&Magnification/&4x\tCtrl+3=402", "&Magnification/&8x\tCtrl+4=403", "&Magnification/1&6x\tCtrl+5=404",
          "&Magnification/&32x\tCtrl+6=405", "&Options/Sample Si&ze>", "Sample Si&ze/&1 x 1=420",
          "Sample Si&ze/&3 x 3=421", "Sample Si&ze/&5 x 5=422", "Sample Si&ze/&7 x 7=423",
          "&Options/S&imulate>", "S&imulate/&Normal Vision=370", "S&imulate/&Protanopia=371",
          "S&imulate/&Deuteranopia=372", "S&imulate/&Tritanopia=373", "S&imulate/&Achromatopsia=374",
          "&Options/Se&verity>", "Se&verity/&10 %=380", "Se&verity/&20 %=381", "Se&verity/&30 %=382",
          "Se&verity/&40 %=383", "Se&verity/&50 %=384", "Se&verity/&60 %=385", "Se&verity/&70 %=386",
          "Se&verity/&80 %=387", "Se&verity/&90 %=388", "Se&verity/10&0 %=389", "&Options/-",
          "&Options/Show &Grid=302", "&Options/Marker &Around the Pixel=332", "&Options/-",
          "&Options/Show In&fo=303", "&Options/Show &Position=321",
          "&Options/Show Con&trast=322", "&Options/Show Copied Te&xt=331", "&Options/-",
          "&Options/Freeze &With>", "Freeze &With/&Caps Lock=333", "Freeze &With/&Scroll Lock=334",
          "&Options/Glo&bal Shortcuts=320", "&Options/Show Pa&lette\tCtrl+P=323", "/&Help>",
          "&Help/&About Hueglass=500"}},
        {IDR_CONTEXT_MENU,
         {"/&Context>", "&Context/&Copy Value=200", "&Context/Copy &Image=201", "&Context/&Add to Palette=220",
          "&Context/Set &Reference Color=210", "&Context/&Enter Reference Color...=212", "&Context/Copy Co&ntrast=211", "&Context/-",
          "&Context/&Color Format...=300", "&Context/&Snap To Web Colors=301", "&Context/-", "&Context/&1x=400",
          "&Context/&2x=401", "&Context/&4x=402", "&Context/&8x=403", "&Context/1&6x=404", "&Context/&32x=405",
          "&Context/Sample Si&ze>", "Sample Si&ze/&1 x 1=420", "Sample Si&ze/&3 x 3=421",
          "Sample Si&ze/&5 x 5=422", "Sample Si&ze/&7 x 7=423", "&Context/-", "&Context/Show &Grid=302",
          "&Context/-", "&Context/Show In&fo=303", "&Context/Show &Position=321", "&Context/Show Con&trast=322",
          "&Context/-", "&Context/Glo&bal Shortcuts=320"}},
        {IDR_PALETTE_MENU,
         {"/&Palette>", "&Palette/&Copy Value\tEnter=600", "&Palette/Copy &Selection\tCtrl+C=601",
          "&Palette/Re&name\tF2=602", "&Palette/&Pin or Unpin\tCtrl+Shift+P=604",
          "&Palette/Set &Reference Color\tCtrl+R=605", "&Palette/&Delete\tDel=603", "&Palette/-",
          "&Palette/&Export Palette...\tCtrl+E=110", "&Palette/I&mport Palette...=111"}},
    };
    for (const auto& m : menus) {
        HMENU menu = LoadMenuA(GetAppInstance(), MAKEINTRESOURCEA(m.id));
        ASSERT_NE(nullptr, menu) << m.id;
        std::vector<std::string> items;
        DescribeMenu(menu, "", items);
        // A loaded menu that is attached to no window has to be destroyed by its owner; its
        // submenus go with it.
        DestroyMenu(menu);
        EXPECT_EQ(m.items, items) << "menu " << m.id;
    }
}

TEST(MagnificationCommand, FactorsAndOthers) {
    // A factor that has no menu item gives 0, which is the id of no command in the menus above.
    const struct {
        int factor;
        int command;
    } cases[] = {{1, CMD_MAGNIFY_1}, {2, CMD_MAGNIFY_2}, {4, CMD_MAGNIFY_4}, {8, CMD_MAGNIFY_8}, {16, CMD_MAGNIFY_16},
                 {32, CMD_MAGNIFY_32}, {0, 0}, {3, 0}, {64, 0}, {-4, 0}};
    for (const auto& c : cases) {
        EXPECT_EQ(c.command, MagnificationCommand(c.factor)) << "factor " << c.factor;
    }
}

TEST(MenuFunctions, NullMenuIsIgnoredAndAMissingItemReadsEmpty) {
    // Filled beforehand, so that an empty result proves that the text was cleared and not just
    // left alone.
    CountedString text("stale");
    GetMenuItemText(nullptr, CMD_TOGGLE_GRID, text);
    EXPECT_EQ(0, text.Length());
    // These four calls have no result to check; they have to return without touching anything.
    SetMenuItemText(nullptr, CMD_TOGGLE_GRID, text);
    SetMenuCheck(nullptr, CMD_WEB_SAFE, 1);
    EnableMenuCommand(nullptr, CMD_COPY_VALUES);
    GrayMenuCommand(nullptr, CMD_COPY_VALUES);

    HMENU menu = LoadMenuA(GetAppInstance(), MAKEINTRESOURCEA(IDR_MAIN_MENU));
    ASSERT_NE(nullptr, menu);
    text.Assign("stale");
    GetMenuItemText(menu, 9999, text);
    EXPECT_EQ(0, text.Length());
    // Items are found by command id in any submenu.
    SetMenuItemText(menu, CMD_TOGGLE_INFO, CountedString("Other &text"));
    // The ampersand comes back as well: the mark of the mnemonic is part of the text and is not
    // stripped.
    EXPECT_EQ("Other &text", ItemText(menu, CMD_TOGGLE_INFO));
    // This item lies two levels down, in Options > Magnification, and is reached through the
    // handle of the top menu.
    GrayMenuCommand(menu, CMD_MAGNIFY_16);
    EXPECT_TRUE(IsGrayed(menu, CMD_MAGNIFY_16));
    EnableMenuCommand(menu, CMD_MAGNIFY_16);
    EXPECT_FALSE(IsGrayed(menu, CMD_MAGNIFY_16));
    // Any non-zero value means checked. 5 lacks the bit of MF_CHECKED (8), so a value passed on as
    // menu flags would leave the item without its mark.
    SetMenuCheck(menu, CMD_MAGNIFY_16, 5);
    EXPECT_TRUE(IsChecked(menu, CMD_MAGNIFY_16));
    SetMenuCheck(menu, CMD_MAGNIFY_16, 0);
    EXPECT_FALSE(IsChecked(menu, CMD_MAGNIFY_16));
    DestroyMenu(menu);
}

}  // namespace
