// A whole working session with the real Hueglass.exe over the test scene,
// driven only as a user drives it and read only where a user reads: a first
// start without options, the values of the pixel under the pointer, 8x with
// the grid, a freeze, a pixel read off the frozen picture, a measuring drag
// that scrolls past the edge, the four value formats, Copy Image, a series of
// three snapshots, the values in the title, the end, the INI file, and a
// restart that brings every option back.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/settings.h"
#include "user_at_screen.h"

namespace {

using namespace e2e;

// Where the session puts the window's client area, and how large it makes it.
constexpr POINT CLIENT_PLACE = {96, 120};
constexpr int CLIENT_WIDTH = 200;
constexpr int CLIENT_HEIGHT = 236;

// Pointer positions on the scene, all well away from the window and from
// each other; those the pointer rests on while a dialog is open lie away
// from the middle of the screen, where the dialogs open.
constexpr POINT FIRST_LOOK = {700, 600};
constexpr POINT FORMATS_SPOT = {1050, 200};
constexpr POINT SNAPSHOT_SPOTS[] = {{820, 510}, {1000, 300}, {560, 760}};
constexpr POINT RESTART_SPOT = {900, 820};

std::string CustomHexText(COLORREF c) {
    return "(0x" + HexByteText(GetRValue(c)) + "; 0x" + HexByteText(GetGValue(c)) + "; 0x" +
           HexByteText(GetBValue(c)) + ")";
}

COLORREF WebSafe(COLORREF c) {
    return RGB(SnapToWebPalette(GetRValue(c)), SnapToWebPalette(GetGValue(c)), SnapToWebPalette(GetBValue(c)));
}

std::string DecimalTitle(COLORREF c) {
    return "R: " + std::to_string(GetRValue(c)) + ", G: " + std::to_string(GetGValue(c)) +
           ", B: " + std::to_string(GetBValue(c));
}

std::string HexTitle(COLORREF c) {
    return "R: 0x" + HexByteText(GetRValue(c)) + ", G: 0x" + HexByteText(GetGValue(c)) + ", B: 0x" +
           HexByteText(GetBValue(c));
}

// The header band's pixels, to tell when its values change.
std::vector<COLORREF> HeaderBand(HWND window, int headerHeight) {
    ScreenGrab client = GrabClient(window);
    std::vector<COLORREF> band;
    for (int y = 0; y < headerHeight; ++y) {
        for (int x = 0; x < client.Columns(); ++x) band.push_back(client.Pixel(x, y));
    }
    return band;
}

// Takes hold of a part of the window's frame and drags it by the offset.
testing::AssertionResult DragFrame(HWND window, LRESULT part, int dx, int dy) {
    POINT hold;
    if (!FindFramePart(window, part, hold)) {
        RECT r = OuterRect(window);
        return testing::AssertionFailure() << "no frame part " << part << " on the window at " << r.left << ", "
                                           << r.top << ", " << r.right << ", " << r.bottom;
    }
    RECT before = OuterRect(window);
    if (!XButtonDown(hold)) return testing::AssertionFailure() << "no press";
    if (!WaitFor([&] { return InMoveOrSize(window); })) {
        XDragAndRelease(hold, hold, 1);
        return testing::AssertionFailure() << "the press started no move or size";
    }
    const POINT end = {hold.x + dx, hold.y + dy};
    if (!XDragAndRelease(hold, end)) return testing::AssertionFailure() << "no drag";
    if (!WaitFor([&] { return !InMoveOrSize(window); })) {
        return testing::AssertionFailure() << "the move or size did not end";
    }
    RECT after = OuterRect(window);
    if (EqualRect(&after, &before)) return testing::AssertionFailure() << "the window did not follow";
    return testing::AssertionSuccess();
}

// How far the frozen view scrolled to the right during a drag, told by the
// horizontal span shown with the pointer back inside the picture at 8x: the
// anchor moves left with the picture by one cell for each pixel scrolled.
int ScrollForSpan(int anchorX, int currentX, int span) {
    return anchorX / 8 - (currentX / 8 - span + 1);
}

// Copies the values with Ctrl+C and returns the clipboard's text once it holds one.
std::string CopiedValues(HWND window) {
    EmptyTheClipboard();
    Activate(window);
    PressControl('C');
    WaitFor([] { return ClipboardHolds(CF_TEXT); });
    return ClipboardText();
}

// Opens the Colour Format dialog with Ctrl+F, lets the steps work its
// controls and closes it with OK.
testing::AssertionResult WithColorFormatDialog(HWND window, DWORD processId,
                                               const std::function<void(HWND)>& steps) {
    Activate(window);
    PressControl('F');
    HWND dialog = WaitForDialog(processId, IsColorFormatDialog);
    if (dialog == nullptr) return testing::AssertionFailure() << "Ctrl+F opened no Colour Format dialog";
    steps(dialog);
    ClickClosingButton(dialog, IDOK);
    if (!WaitUntilClosed(dialog)) return testing::AssertionFailure() << "OK did not close the dialog";
    return testing::AssertionSuccess();
}

// Checks the snapshot file against the scene round the spot it was taken at.
void ExpectSnapshotOf(const std::string& path, POINT spot, int width, int height) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(WaitFor([&] { return BitmapFileComplete(path); })) << "no complete file";
    FilePicture picture;
    ASSERT_TRUE(ReadPictureFile(path, picture));
    ASSERT_EQ(width, picture.width);
    ASSERT_EQ(height, picture.height);
    PictureLayout layout = {8, 0, width, height, spot};
    int wrong = 0;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            POINT source = layout.SourceOf(x, y);
            if (picture.Pixel(x, y) != SceneColor(source.x, source.y)) ++wrong;
        }
    }
    EXPECT_EQ(0, wrong) << "pixels that are not the scene magnified 8x round (" << spot.x << ", " << spot.y << ")";
}

class WorkingSession : public UserAtScreenTest {
protected:
    WorkingSession() : UserAtScreenTest("hueglass-session") {}
};

TEST_F(WorkingSession, FromFirstStartToRestart) {
    TestScene scene;
    MovePointer(FIRST_LOOK);
    HueglassProcess process;
    ASSERT_TRUE(process.Start());
    const DWORD pid = process.ProcessId();
    HWND window = process.WaitForWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(Activate(window));

    // First start: the options of a first run, and no INI file until the end.
    EXPECT_EQ(PRODUCT_NAME, TitleOf(window));
    EXPECT_NE(nullptr, GetMenu(window));
    EXPECT_EQ(150, Width(ClientOnScreen(window)));
    EXPECT_EQ(200, Height(ClientOnScreen(window)));
    EXPECT_FALSE(FileExists(SettingsFilePath()));
    ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 4, FIRST_LOOK, false); }))
        << PictureShows(window, 4, FIRST_LOOK, false).message();

    // The user sizes the window by its corner, the width first: the menu bar,
    // two rows at the first width, takes one row at the wider one, which
    // gives the client area that row. Then the height, and a move by the
    // caption.
    RECT client = ClientOnScreen(window);
    ASSERT_TRUE(DragFrame(window, HTBOTTOMRIGHT, CLIENT_WIDTH - Width(client), 0));
    client = ClientOnScreen(window);
    ASSERT_EQ(CLIENT_WIDTH, Width(client));
    if (Height(client) != CLIENT_HEIGHT) {
        ASSERT_TRUE(DragFrame(window, HTBOTTOMRIGHT, 0, CLIENT_HEIGHT - Height(client)));
    }
    client = ClientOnScreen(window);
    ASSERT_TRUE(DragFrame(window, HTCAPTION, CLIENT_PLACE.x - client.left, CLIENT_PLACE.y - client.top));
    ASSERT_TRUE(WaitFor([&] {
        RECT now = ClientOnScreen(window);
        return now.left == CLIENT_PLACE.x && now.top == CLIENT_PLACE.y && Width(now) == CLIENT_WIDTH &&
               Height(now) == CLIENT_HEIGHT;
    })) << "client at " << ClientOnScreen(window).left << ", " << ClientOnScreen(window).top << " "
        << Width(ClientOnScreen(window)) << " x " << Height(ClientOnScreen(window));
    const RECT shownClient = ClientOnScreen(window);
    const RECT outer = OuterRect(window);

    // The header's values are those of the scene pixel under the pointer.
    MovePointer(FIRST_LOOK);
    ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 4, FIRST_LOOK, false); }))
        << PictureShows(window, 4, FIRST_LOOK, false).message();
    EXPECT_EQ(DecimalText(SceneColor(FIRST_LOOK.x, FIRST_LOOK.y)), CopiedValues(window));
    EXPECT_FALSE(HeaderIconShown(window, 0)) << "padlock while live";
    EXPECT_FALSE(HeaderIconShown(window, 1)) << "globe without snapping";

    // 8x by its shortcut, the grid from the Options menu.
    Activate(window);
    PressControl('4');
    ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 8, FIRST_LOOK, false); }))
        << PictureShows(window, 8, FIRST_LOOK, false).message();
    ChooseFromMenuBar("OG");
    ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 8, FIRST_LOOK, true); }))
        << PictureShows(window, 8, FIRST_LOOK, true).message();
    const int headerHeight = HeaderHeightOnScreen(window);
    ASSERT_GT(headerHeight, 0);

    // Caps Lock freezes the view: the padlock shows, and the picture stays
    // while the pointer moves onto it.
    ASSERT_TRUE(SetCapsLock(true));
    ASSERT_TRUE(WaitFor([&] { return HeaderIconShown(window, 0); })) << "no padlock in the header";
    PictureLayout frozen = {8, headerHeight, CLIENT_WIDTH, CLIENT_HEIGHT, FIRST_LOOK};
    // A pixel on a grid line: the screen shows grey there, the frozen picture
    // the scene pixel of its cell.
    const POINT onGridLine = {5 * 8 - 1, headerHeight + 4 * 8 + 3};
    const std::vector<COLORREF> valuesBefore = HeaderBand(window, headerHeight);
    MovePointer(ScreenPointOf(window, onGridLine.x, onGridLine.y));
    ASSERT_EQ(GRID_GREY, GrabClient(window).Pixel(onGridLine.x, onGridLine.y));
    POINT read = frozen.SourceOf(onGridLine.x, onGridLine.y);
    // The user copies once the header shows the pixel's values; the
    // program reads the pointer on its next tick.
    ASSERT_TRUE(WaitFor([&] { return HeaderBand(window, headerHeight) != valuesBefore; }))
        << "the header kept the values of the freeze";
    EXPECT_EQ(DecimalText(SceneColor(read.x, read.y)), CopiedValues(window))
        << "the frozen picture shows scene (" << read.x << ", " << read.y << ")";
    EXPECT_TRUE(PictureShows(window, 8, FIRST_LOOK, true)) << "the frozen picture moved";

    // A measuring drag with the info hidden, so that the title carries the span.
    Activate(window);
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return GetMenu(window) == nullptr && HeaderHeightOnScreen(window) == 0; }));
    const RECT hiddenClient = ClientOnScreen(window);
    const POINT anchor = ScreenPointOf(window, 2 * 8 + 3, 3 * 8 + 3);
    const POINT across = ScreenPointOf(window, 7 * 8 + 3, 9 * 8 + 3);
    LeftButtonDown(anchor);
    DragPointer(anchor, across);
    EXPECT_TRUE(WaitFor([&] { return TitleOf(window) == "H: 6, V: 7"; })) << TitleOf(window);

    // Past the right edge the frozen view scrolls and the span grows; back
    // inside, two rows lower, the span tells how far it scrolled.
    MovePointer(POINT{hiddenClient.right + 40, across.y});
    const int spanAtEdge = (Width(hiddenClient) + 40) / 8 - 2 + 1;
    int span = 0;
    int down = 0;
    EXPECT_TRUE(WaitFor([&] {
        return std::sscanf(TitleOf(window).c_str(), "H: %d, V: %d", &span, &down) == 2 && down == 7 &&
               span >= spanAtEdge + 12;
    })) << TitleOf(window);
    const POINT back = ScreenPointOf(window, 7 * 8 + 3, 11 * 8 + 3);
    MovePointer(back);
    ASSERT_TRUE(WaitFor([&] {
        return std::sscanf(TitleOf(window).c_str(), "H: %d, V: %d", &span, &down) == 2 && down == 9;
    })) << TitleOf(window);
    const int scrolled = ScrollForSpan(2 * 8 + 3, 7 * 8 + 3, span);
    EXPECT_GE(scrolled, 12) << "span " << span;
    LeftButtonUp(back);
    // The span stays after the release while the pointer rests there, and
    // is copied as text.
    const std::string spanTitle = "H: " + std::to_string(span) + ", V: 9";
    EXPECT_EQ(spanTitle, TitleOf(window));
    EXPECT_EQ(std::to_string(span) + " x 9", CopiedValues(window));
    EXPECT_EQ(spanTitle, TitleOf(window));
    // One pixel on, in the same cell, the pointer reads the scrolled picture.
    MovePointer(POINT{back.x + 1, back.y});
    PictureLayout scrolledView = {8, 0, Width(hiddenClient), Height(hiddenClient),
                                  POINT{FIRST_LOOK.x + scrolled, FIRST_LOOK.y}};
    read = scrolledView.SourceOf(7 * 8 + 4, 11 * 8 + 3);
    EXPECT_TRUE(WaitFor([&] { return TitleOf(window) == DecimalTitle(SceneColor(read.x, read.y)); }))
        << TitleOf(window) << " instead of the values of scene (" << read.x << ", " << read.y << ")";
    EXPECT_TRUE(PictureShows(window, 8, scrolledView.centre, true))
        << PictureShows(window, 8, scrolledView.centre, true).message();

    // Info back, Caps Lock off: the view is live again.
    Activate(window);
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return GetMenu(window) != nullptr && TitleOf(window) == PRODUCT_NAME; }));
    ASSERT_TRUE(SetCapsLock(false));
    MovePointerOnScene(FORMATS_SPOT);
    ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 8, FORMATS_SPOT, true); }))
        << PictureShows(window, 8, FORMATS_SPOT, true).message();
    EXPECT_TRUE(WaitFor([&] { return !HeaderIconShown(window, 0); })) << "padlock after the thaw";
    {
        RECT now = ClientOnScreen(window);
        EXPECT_TRUE(EqualRect(&now, &shownClient));
    }

    // The value formats, each chosen in the Colour Format dialog.
    const COLORREF color = SceneColor(FORMATS_SPOT.x, FORMATS_SPOT.y);
    EXPECT_EQ(DecimalText(color), CopiedValues(window));
    ASSERT_TRUE(WithColorFormatDialog(window, pid, [](HWND d) {
        PickListEntry(d, IDC_FORMAT_LIST, 1);
        EXPECT_EQ("0xFF, 0xFF, 0xFF", ControlText(d, IDC_PREVIEW));
    }));
    EXPECT_EQ("0x" + HexByteText(GetRValue(color)) + ", 0x" + HexByteText(GetGValue(color)) + ", 0x" +
                  HexByteText(GetBValue(color)),
              CopiedValues(window));
    ASSERT_TRUE(WithColorFormatDialog(window, pid, [](HWND d) {
        PickListEntry(d, IDC_FORMAT_LIST, 2);
        EXPECT_EQ("#FFFFFF", ControlText(d, IDC_PREVIEW));
        EXPECT_TRUE(SendWithin(GetDlgItem(d, IDC_HEXADECIMAL), BM_GETCHECK, 0, 0) == BST_CHECKED);
    }));
    EXPECT_EQ("#" + HexByteText(GetRValue(color)) + HexByteText(GetGValue(color)) + HexByteText(GetBValue(color)),
              CopiedValues(window));
    ASSERT_TRUE(WithColorFormatDialog(window, pid, [](HWND d) {
        PickListEntry(d, IDC_FORMAT_LIST, 0);
        EXPECT_EQ(", ", ControlText(d, IDC_SEPARATOR));
        TypeIntoField(d, IDC_PREFIX, "(");
        TypeIntoField(d, IDC_SEPARATOR, "; ");
        TypeIntoField(d, IDC_SUFFIX, ")");
        ClickButton(d, IDC_HEXADECIMAL);
        EXPECT_EQ(3, ListSelection(d, IDC_FORMAT_LIST)) << "the list shows Custom";
        EXPECT_EQ("(0xFF; 0xFF; 0xFF)", ControlText(d, IDC_PREVIEW));
    }));
    EXPECT_EQ(CustomHexText(color), CopiedValues(window));

    // Snap To Web Colors from the Options menu: the globe, and snapped values.
    ChooseFromMenuBar("OS");
    ASSERT_TRUE(WaitFor([&] { return HeaderIconShown(window, 1); })) << "no globe in the header";
    EXPECT_EQ(CustomHexText(WebSafe(color)), CopiedValues(window));

    // Copy Image: the picture below the header, the scene magnified 8x with
    // neither grid nor marker.
    EmptyTheClipboard();
    Activate(window);
    PressControl('I');
    ASSERT_TRUE(WaitFor([] { return ClipboardHolds(CF_BITMAP); }));
    ClipboardPicture image;
    ASSERT_TRUE(ReadClipboardBitmap(image));
    ASSERT_EQ(CLIENT_WIDTH, image.width);
    ASSERT_EQ(CLIENT_HEIGHT - headerHeight, image.height);
    EXPECT_EQ(0, PixelsOtherThanTheScene(image, 8, FORMATS_SPOT)) << "pixels of the copied image that are not the scene";

    // A snapshot series: the first named in the save dialog, two more by Ctrl+S.
    const std::string series = folder + "\\Shot";
    for (int i = 0; i < 3; ++i) {
        MovePointerOnScene(SNAPSHOT_SPOTS[i]);
        ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 8, SNAPSHOT_SPOTS[i], true); }));
        Activate(window);
        if (i == 0) {
            PressControl('T');
            HWND save = WaitForDialog(pid, IsSaveDialog);
            ASSERT_NE(nullptr, save) << "Ctrl+T opened no save dialog";
            ASSERT_TRUE(AnswerSaveDialog(save, series));
            ASSERT_TRUE(WaitUntilClosed(save));
        } else {
            PressControl('S');
        }
        char name[32];
        std::snprintf(name, sizeof name, " %03d.BMP", i + 1);
        ExpectSnapshotOf(series + name, SNAPSHOT_SPOTS[i], CLIENT_WIDTH, CLIENT_HEIGHT - headerHeight);
    }
    EXPECT_FALSE(FileExists(series + ".BMP")) << "the chosen name itself stays free";

    // Info hidden: the values in the title, in the custom format's numbers.
    const POINT last = SNAPSHOT_SPOTS[2];
    Activate(window);
    PressKey(VK_SPACE);
    EXPECT_TRUE(WaitFor([&] { return TitleOf(window) == HexTitle(WebSafe(SceneColor(last.x, last.y))); }))
        << TitleOf(window);
    EXPECT_EQ(nullptr, GetMenu(window));
    {
        RECT now = OuterRect(window);
        EXPECT_TRUE(EqualRect(&now, &outer)) << "hiding the info moved the window";
    }
    const RECT endClient = ClientOnScreen(window);

    // No menu bar to reach Exit by: the user closes the window with Alt+F4.
    EndByKeyboard(window);
    ASSERT_EQ(0, process.WaitForExit());

    // The INI file holds every option the session changed.
    std::map<std::string, std::string> keys = SettingsFileKeys();
    // Every key but REFERENCE: the session set none.
    EXPECT_EQ(30u, keys.size());
    EXPECT_EQ(std::to_string(endClient.left), keys["LEFT"]);
    EXPECT_EQ(std::to_string(endClient.top), keys["TOP"]);
    EXPECT_EQ(std::to_string(Width(endClient)), keys["WIDTH"]);
    EXPECT_EQ(std::to_string(Height(endClient)), keys["HEIGHT"]);
    EXPECT_EQ("1", keys["HEADER_KIND"]);
    EXPECT_EQ("8", keys["MAGNIFICATION"]);
    EXPECT_EQ("1", keys["SHOW_GRID"]);
    EXPECT_EQ("1", keys["WEB_SAFE"]);
    EXPECT_EQ("4", keys["FORMAT"]);
    EXPECT_EQ("1", keys["HEX"]);
    EXPECT_EQ("(", keys["PREFIX"]);
    EXPECT_EQ(";\x85", keys["SEPARATOR"]);
    EXPECT_EQ(")", keys["SUFFIX"]);
    EXPECT_EQ("2", keys["TIMER"]);

    // The restart shows them all again: the same client rectangle without the
    // menu bar, the picture at 8x with the grid and no header, the values in
    // the title in the same format.
    MovePointer(RESTART_SPOT);
    HueglassProcess again;
    ASSERT_TRUE(again.Start());
    window = again.WaitForWindow();
    ASSERT_NE(nullptr, window);
    {
        RECT now = ClientOnScreen(window);
        EXPECT_TRUE(EqualRect(&now, &endClient)) << "client at " << now.left << ", " << now.top << " "
                                                 << Width(now) << " x " << Height(now);
    }
    EXPECT_EQ(nullptr, GetMenu(window));
    EXPECT_TRUE(WaitFor([&] { return PictureShows(window, 8, RESTART_SPOT, true); }))
        << PictureShows(window, 8, RESTART_SPOT, true).message();
    EXPECT_EQ(0, HeaderHeightOnScreen(window));
    const COLORREF restartColor = WebSafe(SceneColor(RESTART_SPOT.x, RESTART_SPOT.y));
    EXPECT_TRUE(WaitFor([&] { return TitleOf(window) == HexTitle(restartColor); })) << TitleOf(window);
    EXPECT_EQ(CustomHexText(restartColor), CopiedValues(window));

    // Info shown again, and Exit from the File menu.
    Activate(window);
    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return GetMenu(window) != nullptr && TitleOf(window) == PRODUCT_NAME; }));
    EXPECT_TRUE(WaitFor([&] { return HeaderHeightOnScreen(window) == headerHeight; }));
    EndByKeyboard(window);
    ASSERT_EQ(0, again.WaitForExit());
    keys = SettingsFileKeys();
    EXPECT_EQ("2", keys["HEADER_KIND"]);
    EXPECT_EQ(std::to_string(shownClient.left), keys["LEFT"]);
    EXPECT_EQ(std::to_string(shownClient.top), keys["TOP"]);
    EXPECT_EQ(std::to_string(Width(shownClient)), keys["WIDTH"]);
    EXPECT_EQ(std::to_string(Height(shownClient)), keys["HEIGHT"]);
}

}  // namespace
