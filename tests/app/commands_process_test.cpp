// The real Hueglass.exe driven as a user drives it: shortcuts, the space key,
// a double click, the File menu from the keyboard and the close box; what it
// shows is read off the screen and what it keeps is read from its INI file.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "app/settings.h"
#include "magnifier_harness.h"
#include "render/vision_simulation.h"
#include "resources/resource_ids.h"
#include "test_support.h"

namespace {

struct ClientPlacement {
    int left;
    int top;
    int width;
    int height;
};

bool operator==(const ClientPlacement& a, const ClientPlacement& b) {
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

std::ostream& operator<<(std::ostream& out, const ClientPlacement& r) {
    return out << "(" << r.left << ", " << r.top << ") " << r.width << " x " << r.height;
}

ClientPlacement ClientOf(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return ClientPlacement{origin.x, origin.y, client.right, client.bottom};
}

RECT OuterOf(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

ClientPlacement StoredClient() {
    std::map<std::string, std::string> keys = SettingsFileKeys();
    return ClientPlacement{std::atoi(keys["LEFT"].c_str()), std::atoi(keys["TOP"].c_str()),
                          std::atoi(keys["WIDTH"].c_str()), std::atoi(keys["HEIGHT"].c_str())};
}

void WriteSettings(const ClientPlacement& r, int headerKind, int magnification) {
    RemoveSettingsFile();
    char text[512];
    std::snprintf(text, sizeof text,
                  "[OPTIONS]\r\nLEFT=%d\r\nTOP=%d\r\nWIDTH=%d\r\nHEIGHT=%d\r\nHEADER_KIND=%d\r\nMAGNIFICATION=%d\r\n",
                  r.left, r.top, r.width, r.height, headerKind, magnification);
    WriteWholeFile(SettingsFilePath(), text);
}

void PressKey(BYTE key) {
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), 0, 0);
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), KEYEVENTF_KEYUP, 0);
}

void PressWith(BYTE modifier, BYTE key) {
    keybd_event(modifier, static_cast<BYTE>(MapVirtualKeyA(modifier, 0)), 0, 0);
    PressKey(key);
    keybd_event(modifier, static_cast<BYTE>(MapVirtualKeyA(modifier, 0)), KEYEVENTF_KEYUP, 0);
}

void ClickAt(POINT screen, int clicks) {
    SetCursorPos(screen.x, screen.y);
    for (int i = 0; i < clicks; ++i) {
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    }
}

// The width of the cells on one row of the window's picture, read off the
// screen: the scene changes colour with every pixel across, so each run of
// one colour is one magnified pixel. 0 when the runs disagree.
int CellWidthOnScreen(HWND window) {
    ClientPlacement client = ClientOf(window);
    const int y = client.top + client.height - 10;
    // One copy of the row rather than a screen read per pixel.
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, client.width, 1);
    HGDIOBJ saved = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, client.width, 1, screen, client.left, y, SRCCOPY);
    std::vector<COLORREF> row;
    for (int x = 0; x < client.width; ++x) row.push_back(GetPixel(memory, x, 0));
    SelectObject(memory, saved);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // The first and the last run may be cut by the window's edges, so only
    // the runs between them count.
    std::vector<int> runs;
    int length = 1;
    for (size_t i = 1; i < row.size(); ++i) {
        if (row[i] == row[i - 1]) {
            ++length;
        } else {
            runs.push_back(length);
            length = 1;
        }
    }
    if (runs.size() < 3) return 0;
    for (size_t i = 2; i < runs.size(); ++i) {
        if (runs[i] != runs[1]) return 0;
    }
    return runs[1];
}

// Hueglass.exe started from a given INI file and brought to the front, so
// that key presses reach it.
class RealProgram : public testing::Test {
protected:
    void TearDown() override {
        if (GetKeyState(VK_LBUTTON) & 0x8000) mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        RemoveSettingsFile();
    }

    HWND Start(HueglassProcess& process) {
        EXPECT_TRUE(process.Start());
        HWND window = process.WaitForWindow();
        EXPECT_NE(nullptr, window);
        if (window == nullptr) return nullptr;
        SetForegroundWindow(window);
        EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == window; }));
        return window;
    }

    // Exit from the File menu, by the keyboard.
    void ExitByMenu(HueglassProcess& process, HWND window) {
        SetForegroundWindow(window);
        PressWith(VK_MENU, 'F');
        PressKey('X');
        EXPECT_EQ(0, process.WaitForExit());
    }

    // A click on the close box, found by asking the window where it is.
    void CloseByCloseBox(HueglassProcess& process, HWND window) {
        RECT outer = OuterOf(window);
        POINT closeBox = {0, 0};
        for (int y = outer.top; y < outer.top + 30 && closeBox.x == 0; y += 2) {
            for (int x = outer.right - 1; x > outer.right - 40; --x) {
                LRESULT hit = SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(x, y));
                if (hit == HTCLOSE) {
                    closeBox = POINT{x - 3, y + 3};
                    break;
                }
            }
        }
        ASSERT_NE(0, closeBox.x) << "no close box found";
        ClickAt(closeBox, 1);
        EXPECT_EQ(0, process.WaitForExit());
    }
};

TEST_F(RealProgram, ControlDigitsSetTheMagnification) {
    WriteSettings(ClientPlacement{100, 100, 150, 200}, HEADER_SHOWN, 4);
    TestScene scene;
    SetCursorPos(700, 600);
    HueglassProcess process;
    HWND window = Start(process);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitFor([&] { return CellWidthOnScreen(window) == 4; }));
    const struct {
        BYTE key;
        int factor;
    } cases[] = {{'1', 1}, {'2', 2}, {'3', 4}, {'4', 8}, {'5', 16}, {'6', 32}};
    for (const auto& c : cases) {
        PressWith(VK_CONTROL, c.key);
        EXPECT_TRUE(WaitFor([&] { return CellWidthOnScreen(window) == c.factor; }))
            << "Ctrl+" << c.key << ": cells " << CellWidthOnScreen(window) << " wide";
    }
    ExitByMenu(process, window);
    EXPECT_EQ("32", SettingsFileKeys()["MAGNIFICATION"]);
}

TEST_F(RealProgram, SpaceAndDoubleClickToggleInfoAndMenuBarInTheSameWindowRect) {
    WriteSettings(ClientPlacement{100, 100, 150, 200}, HEADER_SHOWN, 4);
    SetCursorPos(700, 600);
    HueglassProcess process;
    HWND window = Start(process);
    ASSERT_NE(nullptr, window);
    const RECT outer = OuterOf(window);
    const ClientPlacement shown = ClientOf(window);
    ASSERT_NE(nullptr, GetMenu(window));
    ASSERT_EQ(PRODUCT_NAME, TitleOf(window));

    PressKey(VK_SPACE);
    ASSERT_TRUE(WaitFor([&] { return GetMenu(window) == nullptr && ClientOf(window).height > shown.height; }));
    EXPECT_TRUE(WaitFor([&] { return TitleOf(window).compare(0, 3, "R: ") == 0; })) << TitleOf(window);
    RECT now = OuterOf(window);
    EXPECT_TRUE(EqualRect(&outer, &now));
    const ClientPlacement hidden = ClientOf(window);
    EXPECT_EQ(shown.left, hidden.left);
    EXPECT_EQ(shown.width, hidden.width);
    EXPECT_EQ(shown.top + shown.height, hidden.top + hidden.height);
    EXPECT_GT(hidden.height, shown.height);

    ClickAt(POINT{hidden.left + 40, hidden.top + 60}, 2);
    ASSERT_TRUE(WaitFor([&] { return GetMenu(window) != nullptr && ClientOf(window).height == shown.height; }));
    EXPECT_TRUE(WaitFor([&] { return TitleOf(window) == PRODUCT_NAME; })) << TitleOf(window);
    now = OuterOf(window);
    EXPECT_TRUE(EqualRect(&outer, &now));
    EXPECT_EQ(shown, ClientOf(window));

    ExitByMenu(process, window);
    EXPECT_EQ("2", SettingsFileKeys()["HEADER_KIND"]);
    EXPECT_EQ(shown, StoredClient());
}

TEST_F(RealProgram, ExitAndCloseBoxStoreTheClientAndARestartRestoresIt) {
    const ClientPlacement original = {200, 150, 180, 220};
    WriteSettings(original, HEADER_SHOWN, 4);
    SetCursorPos(700, 600);

    // With the info shown: Exit, then the close box, each after a restart
    // from what the previous run stored.
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(original, ClientOf(window));
        ExitByMenu(process, window);
        EXPECT_EQ(original, StoredClient());
    }
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(original, ClientOf(window));
        CloseByCloseBox(process, window);
        EXPECT_EQ(original, StoredClient());
    }

    // Hiding the info keeps the window where it is and stores the taller
    // client area; a restart without the menu bar restores exactly that.
    ClientPlacement hidden = {};
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        PressKey(VK_SPACE);
        // The menu goes first, then the frame follows.
        ASSERT_TRUE(WaitFor([&] { return GetMenu(window) == nullptr && ClientOf(window).height > original.height; }));
        hidden = ClientOf(window);
        // No menu bar to open: Exit as the menu command.
        PostMessageA(window, WM_COMMAND, CMD_EXIT, 0);
        EXPECT_EQ(0, process.WaitForExit());
        EXPECT_EQ(hidden, StoredClient());
        EXPECT_EQ("1", SettingsFileKeys()["HEADER_KIND"]);
    }
    EXPECT_EQ(original.left, hidden.left);
    EXPECT_EQ(original.top + original.height, hidden.top + hidden.height);
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(nullptr, GetMenu(window));
        EXPECT_EQ(hidden, ClientOf(window));
        CloseByCloseBox(process, window);
        EXPECT_EQ(hidden, StoredClient());
    }

    // Showing the info again returns to the first rectangle.
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        PressKey(VK_SPACE);
        ASSERT_TRUE(WaitFor([&] { return GetMenu(window) != nullptr && ClientOf(window).height < hidden.height; }));
        EXPECT_EQ(original, ClientOf(window));
        ExitByMenu(process, window);
        EXPECT_EQ(original, StoredClient());
        EXPECT_EQ("2", SettingsFileKeys()["HEADER_KIND"]);
    }
}

// Whether a row of the window's picture, read off the screen, is a row of the
// scene as the simulation shows it: runs of factor pixels, each the simulated
// colour of the next scene pixel across, from some scene pixel near the
// pointer at the row's first whole cell.
bool RowIsSimulatedScene(HWND window, POINT pointer, int factor, const VisionSimulation& vision) {
    const ClientPlacement client = ClientOf(window);
    const int y = client.top + client.height - 3;
    ScopedGetDC screen(nullptr);
    std::vector<COLORREF> row;
    for (int x = client.left; x < client.left + client.width; ++x) row.push_back(GetPixel(screen.Get(), x, y));
    // The first whole cell starts where the colour first changes.
    size_t start = 1;
    while (start < row.size() && row[start] == row[start - 1]) ++start;
    const int cells = static_cast<int>((row.size() - start) / factor);
    for (int sy = pointer.y - 150; sy <= pointer.y + 150; ++sy) {
        for (int sx = pointer.x - 100; sx <= pointer.x + 100; ++sx) {
            int k = 0;
            while (k < cells && row[start + k * factor] == vision.Color(SceneColor(sx + k, sy)) &&
                   row[start + k * factor + factor - 1] == vision.Color(SceneColor(sx + k, sy))) {
                ++k;
            }
            if (k == cells) return true;
        }
    }
    return false;
}

// Options > Simulate and Severity from the keyboard: each item changes the
// picture to the scene in its colours, and the choice is stored at the exit
// and back after a restart.
TEST_F(RealProgram, SimulateAndSeverityItemsChangeThePictureAndAreKept) {
    WriteSettings(ClientPlacement{100, 100, 150, 200}, HEADER_SHOWN, 4);
    TestScene scene;
    const POINT pointer = {700, 600};
    SetCursorPos(pointer.x, pointer.y);
    auto shows = [&](HWND window, Deficiency d, int severity) {
        const VisionSimulation vision(VisionChoice{d, severity});
        return WaitFor([&] { return RowIsSimulatedScene(window, pointer, 4, vision); });
    };
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(shows(window, Deficiency::Normal, 100));
        const struct {
            BYTE key;
            Deficiency deficiency;
        } items[] = {{'P', Deficiency::Protanopia}, {'D', Deficiency::Deuteranopia}, {'T', Deficiency::Tritanopia},
                     {'A', Deficiency::Achromatopsia}, {'N', Deficiency::Normal}, {'D', Deficiency::Deuteranopia}};
        for (const auto& item : items) {
            PressWith(VK_MENU, 'O');
            PressKey('I');
            PressKey(item.key);
            EXPECT_TRUE(shows(window, item.deficiency, 100)) << "Simulate item " << item.key;
        }
        PressWith(VK_MENU, 'O');
        PressKey('V');
        PressKey('6');
        EXPECT_TRUE(shows(window, Deficiency::Deuteranopia, 60)) << "Severity 60 %";
        ExitByMenu(process, window);
    }
    EXPECT_EQ("2", SettingsFileKeys()["SIMULATE"]);
    EXPECT_EQ("60", SettingsFileKeys()["SEVERITY"]);
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        EXPECT_TRUE(shows(window, Deficiency::Deuteranopia, 60)) << "after a restart";
        ExitByMenu(process, window);
    }
}

}  // namespace
