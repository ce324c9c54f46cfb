// The view commands through the window's own dispatch: their settings, the
// main menu's checks and texts, and what they redraw.
#include <gtest/gtest.h>

#include <string>

#include "foundation/string_resources.h"
#include "live_view_fixture.h"
#include "resources/resource_ids.h"

namespace {

std::string WindowTitle(HWND window) {
    char text[256] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

class ViewCommands : public LiveViewTest {
protected:
    void Command(int id) { SendMessageA(Window(), WM_COMMAND, id, 0); }

    bool Checked(int id) { return (GetMenuState(View().MenuHandle(), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

    std::string ItemText(int id) {
        CountedString text;
        GetMenuItemText(View().MenuHandle(), id, text);
        return text.Text();
    }

    // What the plain and the shown picture hold at the cell of screen pixel p.
    void ExpectCellShows(POINT centre, POINT p, COLORREF color) {
        POINT cell = CellOf(centre, p);
        EXPECT_EQ(color, GetPixel(PlainPicture(), cell.x, cell.y))
            << AppSettings::MAGNIFICATION << "x, plain picture";
        EXPECT_EQ(color, ClientPixel(Window(), cell)) << AppSettings::MAGNIFICATION << "x, window";
    }
};

TEST_F(ViewCommands, MagnificationChecksItsItemAndCapturesAtTheFactor) {
    Tick();
    const int factors[] = {1, 2, 8, 16, 32, 4};
    for (int factor : factors) {
        MarkWindow();
        Command(MagnificationCommand(factor));
        EXPECT_EQ(factor, AppSettings::MAGNIFICATION);
        for (int id = CMD_MAGNIFY_1; id <= CMD_MAGNIFY_32; ++id) {
            EXPECT_EQ(id == MagnificationCommand(factor), Checked(id)) << factor << "x, item " << id;
        }
        ExpectWindowShowsPictureAround(START);
        EXPECT_TRUE(HeaderRedrawn());
    }

    // The factor already chosen: nothing changes and nothing is drawn.
    MarkWindow();
    Command(CMD_MAGNIFY_4);
    EXPECT_EQ(4, AppSettings::MAGNIFICATION);
    EXPECT_TRUE(Checked(CMD_MAGNIFY_4));
    EXPECT_FALSE(AreaRedrawn());
    EXPECT_FALSE(HeaderRedrawn());
}

// Zoom in and out step along the six factors from a hand-edited one, with
// the checks of the Magnification items following.
TEST_F(ViewCommands, ZoomInAndOutStepTheFactorAndItsCheck) {
    AppSettings::MAGNIFICATION = 3;
    Tick();
    const struct {
        int command;
        int factor;
    } steps[] = {{CMD_ZOOM_IN, 4}, {CMD_ZOOM_IN, 8}, {CMD_ZOOM_OUT, 4}, {CMD_ZOOM_OUT, 2},
                 {CMD_ZOOM_OUT, 1}, {CMD_ZOOM_OUT, 1}};
    for (const auto& step : steps) {
        Command(step.command);
        EXPECT_EQ(step.factor, AppSettings::MAGNIFICATION);
        for (int id = CMD_MAGNIFY_1; id <= CMD_MAGNIFY_32; ++id) {
            EXPECT_EQ(id == MagnificationCommand(step.factor), Checked(id)) << step.factor << "x, item " << id;
        }
        ExpectWindowShowsPictureAround(START);
    }
}

TEST_F(ViewCommands, PositionSwitchesItsTextAndTheHeadersLines) {
    Tick();
    const int threeLines = HeaderHeight();
    EXPECT_EQ("Show &Position", ItemText(CMD_TOGGLE_POSITION));
    Command(CMD_TOGGLE_POSITION);
    EXPECT_EQ(1, AppSettings::SHOW_POSITION);
    EXPECT_EQ("Hide &Position", ItemText(CMD_TOGGLE_POSITION));
    EXPECT_EQ(threeLines + View().Renderer().LineHeight(), HeaderHeight());
    EXPECT_EQ("X: " + std::to_string(START.x) + "  Y: " + std::to_string(START.y) + "  " +
                  std::to_string(AppSettings::MAGNIFICATION) + "x",
              Texts().values[POSITION_LINE].Text());
    ExpectWindowShowsPictureAround(START);
    Command(CMD_TOGGLE_POSITION);
    EXPECT_EQ(0, AppSettings::SHOW_POSITION);
    EXPECT_EQ("Show &Position", ItemText(CMD_TOGGLE_POSITION));
    EXPECT_EQ(threeLines, HeaderHeight());
}

// Whether another window could take the shortcut now.
bool ShortcutFree(UINT key) {
    if (!RegisterHotKey(nullptr, 7, MOD_WIN | MOD_SHIFT, key)) return false;
    UnregisterHotKey(nullptr, 7);
    return true;
}

TEST_F(ViewCommands, GlobalShortcutsTurnOffAndOnAndSayWhenHeldElsewhere) {
    ASSERT_TRUE(Checked(CMD_GLOBAL_SHORTCUTS));
    EXPECT_EQ("Glo&bal Shortcuts", ItemText(CMD_GLOBAL_SHORTCUTS));
    EXPECT_FALSE(ShortcutFree('C'));
    EXPECT_FALSE(ShortcutFree('I'));

    Command(CMD_GLOBAL_SHORTCUTS);
    EXPECT_EQ(0, AppSettings::GLOBAL_SHORTCUTS);
    EXPECT_FALSE(Checked(CMD_GLOBAL_SHORTCUTS));
    EXPECT_TRUE(ShortcutFree('C'));
    EXPECT_TRUE(ShortcutFree('I'));

    // Another window takes Win+Shift+C: turning them on fails for both,
    // without a box, and the item says why.
    ASSERT_TRUE(RegisterHotKey(nullptr, 8, MOD_WIN | MOD_SHIFT, 'C'));
    Command(CMD_GLOBAL_SHORTCUTS);
    EXPECT_EQ(1, AppSettings::GLOBAL_SHORTCUTS) << "the wish is kept for the next start";
    EXPECT_FALSE(Checked(CMD_GLOBAL_SHORTCUTS));
    EXPECT_EQ("Glo&bal Shortcuts (in use)", ItemText(CMD_GLOBAL_SHORTCUTS));
    EXPECT_TRUE(ShortcutFree('I')) << "one shortcut kept without the other";
    EXPECT_EQ(nullptr, FindWindowA("#32770", nullptr));
    UnregisterHotKey(nullptr, 8);

    // Once it is free, the item takes both.
    Command(CMD_GLOBAL_SHORTCUTS);
    EXPECT_TRUE(Checked(CMD_GLOBAL_SHORTCUTS));
    EXPECT_EQ("Glo&bal Shortcuts", ItemText(CMD_GLOBAL_SHORTCUTS));
    EXPECT_FALSE(ShortcutFree('C'));
    EXPECT_FALSE(ShortcutFree('I'));
}

TEST_F(ViewCommands, GridSwitchesItsTextAndTheLines) {
    Tick();
    // The grid column of the first cell at 4x, on a row of the second cell.
    const POINT gridPixel = {Area().left + 3, Area().top + 5};
    EXPECT_NE(RGB(128, 128, 128), ClientPixel(Window(), gridPixel));

    Command(CMD_TOGGLE_GRID);
    EXPECT_EQ(1, AppSettings::SHOW_GRID);
    EXPECT_EQ("Hide &Grid", ItemText(CMD_TOGGLE_GRID));
    EXPECT_EQ(RGB(128, 128, 128), ClientPixel(Window(), gridPixel));
    // The plain picture never carries the grid.
    EXPECT_NE(RGB(128, 128, 128), GetPixel(PlainPicture(), gridPixel.x, gridPixel.y));

    Command(CMD_TOGGLE_GRID);
    EXPECT_EQ(0, AppSettings::SHOW_GRID);
    EXPECT_EQ("Show &Grid", ItemText(CMD_TOGGLE_GRID));
    EXPECT_NE(RGB(128, 128, 128), ClientPixel(Window(), gridPixel));
    ExpectWindowShowsPictureAround(START);
}

TEST_F(ViewCommands, InfoMovesMenuBarTitleAndLabelsWithinTheSameWindowRect) {
    Tick();
    RECT outer;
    GetWindowRect(Window(), &outer);
    const RECT client = Client();
    const HMENU menu = GetMenu(Window());
    ASSERT_NE(nullptr, menu);
    // The scene's pixel at (600, 500): red 600 & 255, green 500 & 255, blue
    // the high nibbles 2 and 1.
    ASSERT_EQ(RGB(88, 244, 0x12), Sampled());

    Command(CMD_TOGGLE_INFO);
    EXPECT_EQ(HEADER_HIDDEN, AppSettings::HEADER_KIND);
    EXPECT_EQ(nullptr, GetMenu(Window()));
    EXPECT_EQ(menu, View().MenuHandle()) << "kept while detached";
    EXPECT_EQ("Show In&fo", ItemText(CMD_TOGGLE_INFO));
    EXPECT_EQ("R: 88, G: 244, B: 18", WindowTitle(Window()));
    EXPECT_STREQ("R:", Texts().labels[0].Text());
    EXPECT_EQ(0, HeaderHeight());
    RECT now;
    GetWindowRect(Window(), &now);
    EXPECT_TRUE(EqualRect(&outer, &now));
    EXPECT_EQ(client.right, Client().right);
    EXPECT_GT(Client().bottom, client.bottom);
    // The picture now fills the client area from its top.
    ExpectWindowShowsPictureAround(START);

    // The space key toggles it back.
    SendMessageA(Window(), WM_CHAR, ' ', 0);
    EXPECT_EQ(HEADER_SHOWN, AppSettings::HEADER_KIND);
    EXPECT_EQ(menu, GetMenu(Window()));
    EXPECT_EQ(menu, View().MenuHandle());
    EXPECT_EQ("Hide In&fo", ItemText(CMD_TOGGLE_INFO));
    EXPECT_EQ(PRODUCT_NAME, WindowTitle(Window()));
    EXPECT_STREQ("Red:", Texts().labels[0].Text());
    EXPECT_GT(HeaderHeight(), 0);
    GetWindowRect(Window(), &now);
    EXPECT_TRUE(EqualRect(&outer, &now));
    const RECT clientAgain = Client();
    EXPECT_TRUE(EqualRect(&client, &clientAgain));
    ExpectWindowShowsPictureAround(START);

    // So does a double click; any other character does nothing.
    SendMessageA(Window(), WM_LBUTTONDBLCLK, 0, MAKELPARAM(20, 80));
    EXPECT_EQ(HEADER_HIDDEN, AppSettings::HEADER_KIND);
    SendMessageA(Window(), WM_CHAR, 'x', 0);
    EXPECT_EQ(HEADER_HIDDEN, AppSettings::HEADER_KIND);
}

TEST_F(ViewCommands, WebSafeChangesCheckAndValuesWithoutANewPicture) {
    // Red 100, green 30, blue 0x21: snapped 102, 51 and 51.
    const POINT p = {256 + 100, 512 + 30};
    MoveTo(p);
    Tick();
    ASSERT_STREQ("100", Texts().values[0].Text());
    MarkWindow();

    Command(CMD_WEB_SAFE);
    EXPECT_EQ(1, AppSettings::WEB_SAFE);
    EXPECT_TRUE(Checked(CMD_WEB_SAFE));
    EXPECT_STREQ("102", Texts().values[0].Text());
    EXPECT_STREQ("51", Texts().values[1].Text());
    EXPECT_STREQ("51", Texts().values[2].Text());
    EXPECT_EQ(SceneColor(p.x, p.y), Sampled());
    EXPECT_TRUE(HeaderRedrawn());
    EXPECT_FALSE(AreaRedrawn());

    MarkWindow();
    Command(CMD_WEB_SAFE);
    EXPECT_EQ(0, AppSettings::WEB_SAFE);
    EXPECT_FALSE(Checked(CMD_WEB_SAFE));
    EXPECT_STREQ("100", Texts().values[0].Text());
    EXPECT_STREQ("30", Texts().values[1].Text());
    EXPECT_STREQ("33", Texts().values[2].Text());
    EXPECT_TRUE(HeaderRedrawn());
    EXPECT_FALSE(AreaRedrawn());
}

TEST_F(ViewCommands, FrozenViewIsCapturedAfreshByMagnificationGridAndInfoNotByWebSafe) {
    Tick();
    ASSERT_TRUE(SetCapsLock(true));
    Tick();
    ASSERT_EQ(1, State().Frozen());
    const POINT watched = {START.x + 1, START.y + 1};

    // Colours the scene never shows.
    PaintScenePatch(START, RGB(0, 255, 255));
    Command(CMD_WEB_SAFE);
    ExpectCellShows(START, watched, SceneColor(watched.x, watched.y));
    Command(CMD_WEB_SAFE);
    ExpectCellShows(START, watched, SceneColor(watched.x, watched.y));

    Command(CMD_MAGNIFY_8);
    ExpectCellShows(START, watched, RGB(0, 255, 255));

    PaintScenePatch(START, RGB(10, 20, 0xF0));
    Command(CMD_TOGGLE_GRID);
    ExpectCellShows(START, watched, RGB(10, 20, 0xF0));

    PaintScenePatch(START, RGB(200, 100, 0x4F));
    Command(CMD_TOGGLE_INFO);
    ExpectCellShows(START, watched, RGB(200, 100, 0x4F));

    EXPECT_EQ(START.x, State().FrozenPoint().x);
    EXPECT_EQ(START.y, State().FrozenPoint().y);

    RestoreScene(START);
}

TEST_F(ViewCommands, SampleSizeContrastAndReferenceKeepTheirItemsInStep) {
    Tick();
    auto grayed = [&](int id) { return (GetMenuState(View().MenuHandle(), id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    EXPECT_TRUE(Checked(CMD_SAMPLE_1));
    EXPECT_FALSE(Checked(CMD_SHOW_CONTRAST));
    EXPECT_TRUE(grayed(CMD_COPY_CONTRAST)) << "no reference yet";
    EXPECT_TRUE(grayed(CMD_CLEAR_REFERENCE));

    const int items[] = {CMD_SAMPLE_1, CMD_SAMPLE_3, CMD_SAMPLE_5, CMD_SAMPLE_7};
    for (int size : {7, 3, 5, 1}) {
        Command(SampleSizeCommand(size));
        EXPECT_EQ(size, AppSettings::SAMPLE_SIZE);
        for (int id : items) {
            EXPECT_EQ(id == SampleSizeCommand(size), Checked(id)) << size << " x " << size << ", item " << id;
        }
    }
    EXPECT_EQ(0, SampleSizeCommand(2));

    const int threeLines = HeaderHeight();
    Command(CMD_SHOW_CONTRAST);
    EXPECT_EQ(1, AppSettings::SHOW_CONTRAST);
    EXPECT_TRUE(Checked(CMD_SHOW_CONTRAST));
    EXPECT_EQ(threeLines + View().Renderer().LineHeight(), HeaderHeight());
    ExpectWindowShowsPictureAround(START);

    // Ctrl+R: the value becomes the reference, and Copy Contrast can be used.
    Command(CMD_SET_REFERENCE);
    EXPECT_EQ(static_cast<int>(SceneColor(START.x, START.y)), AppSettings::REFERENCE);
    EXPECT_FALSE(grayed(CMD_COPY_CONTRAST));
    EXPECT_FALSE(grayed(CMD_CLEAR_REFERENCE));
    const CountedString hint = LoadResourceString(STR_SET_REFERENCE_HINT);
    EXPECT_NE(0, View().Texts().contrastText.Compare(hint));

    // Edit > Clear Reference Color: the hint again, and both items grayed.
    Command(CMD_CLEAR_REFERENCE);
    EXPECT_EQ(NO_REFERENCE, AppSettings::REFERENCE);
    EXPECT_EQ(0, View().Texts().contrastText.Compare(hint)) << View().Texts().contrastText.Text();
    EXPECT_TRUE(grayed(CMD_COPY_CONTRAST));
    EXPECT_TRUE(grayed(CMD_CLEAR_REFERENCE));

    Command(CMD_SHOW_CONTRAST);
    EXPECT_EQ(0, AppSettings::SHOW_CONTRAST);
    EXPECT_FALSE(Checked(CMD_SHOW_CONTRAST));
    EXPECT_EQ(threeLines, HeaderHeight());

    // Show Copied Text: a line more, with what Copy Values copies.
    EXPECT_FALSE(Checked(CMD_SHOW_COPY_TEXT));
    Command(CMD_SHOW_COPY_TEXT);
    EXPECT_EQ(1, AppSettings::SHOW_COPY_TEXT);
    EXPECT_TRUE(Checked(CMD_SHOW_COPY_TEXT));
    EXPECT_EQ(threeLines + View().Renderer().LineHeight(), HeaderHeight());
    EXPECT_STREQ(FormatColorValue(SceneColor(START.x, START.y), StoredValueFormat()).Text(),
                 View().Texts().copyText.Text());
    ExpectWindowShowsPictureAround(START);
    Command(CMD_SHOW_COPY_TEXT);
    EXPECT_EQ(0, AppSettings::SHOW_COPY_TEXT);
    EXPECT_EQ(threeLines, HeaderHeight());

    // Marker Around the Pixel: checked, and the marked cell shows its own
    // colour where the marker covered it.
    auto centreShown = [&] {
        HDC dc = GetDC(Window());
        const POINT cell = CellOf(START, START);
        const COLORREF shown = GetPixel(dc, cell.x, cell.y);
        ReleaseDC(Window(), dc);
        return shown;
    };
    EXPECT_NE(SceneColor(START.x, START.y), centreShown());
    EXPECT_FALSE(Checked(CMD_MARKER_AROUND));
    Command(CMD_MARKER_AROUND);
    EXPECT_EQ(1, AppSettings::MARKER_AROUND);
    EXPECT_TRUE(Checked(CMD_MARKER_AROUND));
    EXPECT_EQ(SceneColor(START.x, START.y), centreShown());
    Command(CMD_MARKER_AROUND);
    EXPECT_EQ(0, AppSettings::MARKER_AROUND);
    EXPECT_FALSE(Checked(CMD_MARKER_AROUND));
}

TEST_F(ViewCommands, ExitAndCloseStoreTheClientRectangle) {
    // Straight after the start the stored rectangle is the one the window
    // was built from.
    Command(CMD_EXIT);
    EXPECT_EQ(100, AppSettings::LEFT);
    EXPECT_EQ(100, AppSettings::TOP);
    EXPECT_EQ(150, AppSettings::WIDTH);
    EXPECT_EQ(200, AppSettings::HEIGHT);
    MSG quit;
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, quit.wParam);

    // With the info hidden the client area keeps its bottom and grows upward
    // by the menu bar: the window's outer rectangle does not move.
    Command(CMD_TOGGLE_INFO);
    const int grown = Client().bottom - 200;
    ASSERT_GT(grown, 0);
    Command(CMD_EXIT);
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(100, AppSettings::LEFT);
    EXPECT_EQ(100 - grown, AppSettings::TOP);
    EXPECT_EQ(150, AppSettings::WIDTH);
    EXPECT_EQ(200 + grown, AppSettings::HEIGHT);

    // Closing the window stores the same.
    AppSettings::LEFT = AppSettings::TOP = AppSettings::WIDTH = AppSettings::HEIGHT = 0;
    SendMessageA(Window(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(Window()));
    ASSERT_TRUE(PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(0u, quit.wParam);
    EXPECT_EQ(100, AppSettings::LEFT);
    EXPECT_EQ(100 - grown, AppSettings::TOP);
    EXPECT_EQ(150, AppSettings::WIDTH);
    EXPECT_EQ(200 + grown, AppSettings::HEIGHT);
}

}  // namespace
