// The palette with the real Hueglass.exe, driven as a user drives it: three
// copies over the scene and a restart that brings them back in order, the
// palette window's keys and an export through the real save dialog, a
// damaged file kept beside, and a kill in the middle of a burst of adds.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "app/settings.h"
#include "resources/resource_ids.h"
#include "user_at_screen.h"

namespace {

using namespace e2e;

constexpr POINT SPOTS[] = {{700, 600}, {1050, 200}, {820, 510}};
constexpr const char* HEADER = "GIMP Palette\r\nName: Hueglass\r\nColumns: 8\r\n#\r\n";
// The swatches at 96 DPI: 22 pixels with a gap of 4.
constexpr int SWATCH_STEP = 26;
constexpr int SWATCH_CENTRE = 4 + 11;

std::string PalettePath() {
    return UserSettingsFolder() + "\\Palette.gpl";
}

// A colour line as GIMP reads it: three right-aligned numbers, a tab, the name.
std::string GimpLine(COLORREF c, const std::string& name) {
    char components[16];
    std::snprintf(components, sizeof components, "%3d %3d %3d\t", GetRValue(c), GetGValue(c), GetBValue(c));
    return components + name + "\r\n";
}

std::string DefaultName(COLORREF c) {
    return "#" + HexByteText(GetRValue(c)) + HexByteText(GetGValue(c)) + HexByteText(GetBValue(c));
}

// Checked line by line against GIMP's format, without the program's reader:
// the four header lines, then colour lines and the "# pinned" comments, every
// line ended by CR LF, nothing but printable text and tabs. The number of
// colour lines, or -1 for a file GIMP would not read as it is.
int GimpColourLines(const std::string& text) {
    if (text.compare(0, std::strlen(HEADER), HEADER) != 0) return -1;
    int colours = 0;
    size_t at = std::strlen(HEADER);
    while (at < text.size()) {
        size_t end = text.find("\r\n", at);
        if (end == std::string::npos) return -1;
        const std::string line = text.substr(at, end - at);
        at = end + 2;
        if (line == "# pinned") continue;
        int r, g, b, used = 0;
        if (line.size() < 13 || std::sscanf(line.c_str(), "%3d %3d %3d%n", &r, &g, &b, &used) != 3 || used != 11 ||
            line[11] != '\t' || r > 255 || g > 255 || b > 255) {
            return -1;
        }
        for (char c : line) {
            if (static_cast<unsigned char>(c) < 0x20 && c != '\t') return -1;
        }
        ++colours;
    }
    return colours;
}

HWND WaitForPaletteWindow(DWORD pid) {
    HWND found = nullptr;
    WaitFor([&] {
        found = FindProcessWindow(pid, "HueglassPalette");
        return found != nullptr && IsWindowVisible(found);
    });
    return found;
}

// The colour of swatch i of the first row, as the screen shows it.
COLORREF SwatchOnScreen(HWND palette, int i) {
    return GrabClient(palette).Pixel(4 + i * SWATCH_STEP + 11, SWATCH_CENTRE);
}

void WriteSettings(const std::string& lines) {
    CreateDirectoryA(UserSettingsFolder().c_str(), nullptr);
    WriteWholeFile(SettingsFilePath(), "[OPTIONS]\r\n" + lines);
}

class PaletteSession : public UserAtScreenTest {
protected:
    PaletteSession() : UserAtScreenTest("hueglass-palette") {}
};

TEST_F(PaletteSession, ThreeCopiesComeBackInOrderAfterARestart) {
    TestScene scene;
    MovePointer(SPOTS[0]);
    HueglassProcess process;
    ASSERT_TRUE(process.Start());
    HWND window = process.WaitForWindow();
    ASSERT_NE(nullptr, window);
    std::string expected = HEADER;
    for (POINT spot : SPOTS) {
        MovePointer(spot);
        ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 4, spot, false); }));
        const COLORREF c = SceneColor(spot.x, spot.y);
        EXPECT_EQ(DecimalText(c), CopiedBy(window, [] { PressControl('C'); }));
        expected.insert(std::strlen(HEADER), GimpLine(c, DefaultName(c)));
        // Written with the copy, not at the end.
        EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(PalettePath()) == expected; })) << ReadWholeFile(PalettePath());
    }
    // The first colour copied again moves to the front instead of standing twice.
    MovePointer(SPOTS[0]);
    ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 4, SPOTS[0], false); }));
    Activate(window);
    PressControl('D');
    const COLORREF first = SceneColor(SPOTS[0].x, SPOTS[0].y);
    const std::string moved = std::string(HEADER) + GimpLine(first, DefaultName(first)) +
                              GimpLine(SceneColor(SPOTS[2].x, SPOTS[2].y), DefaultName(SceneColor(SPOTS[2].x, SPOTS[2].y))) +
                              GimpLine(SceneColor(SPOTS[1].x, SPOTS[1].y), DefaultName(SceneColor(SPOTS[1].x, SPOTS[1].y)));
    EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(PalettePath()) == moved; })) << ReadWholeFile(PalettePath());
    EXPECT_EQ(3, GimpColourLines(ReadWholeFile(PalettePath())));
    EndByKeyboard(window);
    ASSERT_EQ(0, process.WaitForExit());

    HueglassProcess again;
    ASSERT_TRUE(again.Start());
    window = again.WaitForWindow();
    ASSERT_NE(nullptr, window);
    Activate(window);
    PressControl('P');
    HWND palette = WaitForPaletteWindow(again.ProcessId());
    ASSERT_NE(nullptr, palette) << "Ctrl+P showed no palette window";
    const COLORREF order[] = {first, SceneColor(SPOTS[2].x, SPOTS[2].y), SceneColor(SPOTS[1].x, SPOTS[1].y)};
    for (int i = 0; i < 3; ++i) {
        EXPECT_TRUE(WaitFor([&] { return SwatchOnScreen(palette, i) == order[i]; })) << "swatch " << i;
    }
    EXPECT_EQ(window, GetWindow(palette, GW_OWNER)) << "not owned by the magnifier";
    EXPECT_NE(0, GetWindowLongA(palette, GWL_EXSTYLE) & WS_EX_TOPMOST);
    EndByKeyboard(window);
    ASSERT_EQ(0, again.WaitForExit());
    std::map<std::string, std::string> keys = SettingsFileKeys();
    EXPECT_EQ("1", keys["SHOW_PALETTE"]);
}

TEST_F(PaletteSession, KeysOfThePaletteWindowAndAnExportThroughTheSaveDialog) {
    const COLORREF a = RGB(10, 20, 30), b = RGB(200, 100, 0), c = RGB(1, 2, 3);
    CreateDirectoryA(UserSettingsFolder().c_str(), nullptr);
    WriteWholeFile(PalettePath(), std::string(HEADER) + GimpLine(a, "a") + GimpLine(b, "b") + GimpLine(c, "c"));
    WriteSettings("SHOW_PALETTE=1\r\nPALETTE_LEFT=400\r\nPALETTE_TOP=300\r\nPALETTE_WIDTH=300\r\nPALETTE_HEIGHT=160\r\n");
    TestScene scene;
    HueglassProcess process;
    ASSERT_TRUE(process.Start());
    HWND window = process.WaitForWindow();
    ASSERT_NE(nullptr, window);
    HWND palette = WaitForPaletteWindow(process.ProcessId());
    ASSERT_NE(nullptr, palette) << "SHOW_PALETTE=1 showed no palette window";
    {
        RECT r = OuterRect(palette);
        EXPECT_EQ(400, r.left);
        EXPECT_EQ(300, r.top);
        EXPECT_EQ(300, Width(r));
        EXPECT_EQ(160, Height(r));
    }
    // The first arrow takes the first colour, the next one the second; Enter copies it.
    EXPECT_EQ(DecimalText(b), CopiedBy(palette, [] { PressKeys({"Right", "Right", "Return"}); }));
    // Shift extends; Ctrl+C copies the selection one value a line.
    EXPECT_EQ(DecimalText(b) + "\r\n" + DecimalText(c), CopiedBy(palette, [] { PressKeys({"shift+Right", "ctrl+c"}); }));
    // Ctrl+Shift+P pins both: first, in their order, marked.
    Activate(palette);
    PressKeys({"ctrl+shift+p"});
    const std::string pinned = std::string(HEADER) + "# pinned\r\n" + GimpLine(b, "b") + "# pinned\r\n" + GimpLine(c, "c") + GimpLine(a, "a");
    EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(PalettePath()) == pinned; })) << ReadWholeFile(PalettePath());
    // End takes the last one alone; Delete removes it.
    PressKeys({"End", "Delete"});
    const std::string deleted = std::string(HEADER) + "# pinned\r\n" + GimpLine(b, "b") + "# pinned\r\n" + GimpLine(c, "c");
    EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(PalettePath()) == deleted; })) << ReadWholeFile(PalettePath());
    // F2 renames the focused one (now the last, c).
    // The name field takes the typing once it stands in the status line with
    // the focus; keys typed before would go to the swatches.
    PressKeys({"F2"});
    ASSERT_TRUE(WaitFor([&] {
        HWND field = FindWindowExA(palette, nullptr, "Edit", nullptr);
        GUITHREADINFO gui = {};
        gui.cbSize = sizeof gui;
        return field != nullptr && IsWindowVisible(field) &&
               GetGUIThreadInfo(GetWindowThreadProcessId(field, nullptr), &gui) && gui.hwndFocus == field;
    })) << "F2 showed no name field with the focus";
    PressKeys({"s", "k", "y", "Return"});
    const std::string renamed = std::string(HEADER) + "# pinned\r\n" + GimpLine(b, "b") + "# pinned\r\n" + GimpLine(c, "sky");
    EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(PalettePath()) == renamed; })) << ReadWholeFile(PalettePath());
    // Ctrl+R makes it the reference.
    Activate(palette);
    PressKeys({"ctrl+r"});

    // Home and Shift+End select all; Ctrl+E exports them.
    Activate(palette);
    PressKeys({"Home", "shift+End", "ctrl+e"});
    HWND dialog = WaitForDialog(process.ProcessId(), IsSaveDialog);
    ASSERT_NE(nullptr, dialog) << "Ctrl+E opened no save dialog";
    const std::string json = folder + "\\palette.json";
    ASSERT_TRUE(AnswerSaveDialog(dialog, json));
    ASSERT_TRUE(WaitUntilClosed(dialog));
    ASSERT_TRUE(WaitFor([&] { return FileExists(json); }));
    // Parsed by a JSON parser that is not this program's.
    std::string parsed;
    ASSERT_EQ(0, RunHostCommand(std::string("python3 -c 'import json,sys; d=json.load(open(sys.argv[1])); "
                                "print(\";\".join(\"%s %s %s\" % (e[\"name\"], e[\"hex\"], e[\"rgb\"]) for e in d))' ") +
                                    "'" + HostPath(json) + "'",
                                parsed))
        << parsed;
    EXPECT_EQ("b #c86400 [200, 100, 0];sky #010203 [1, 2, 3]\n", parsed);

    // Ctrl+P in the palette window hides it; the main window's menu says so.
    Activate(palette);
    PressKeys({"ctrl+p"});
    EXPECT_TRUE(WaitFor([&] { return !IsWindowVisible(palette); }));
    EndByKeyboard(window);
    ASSERT_EQ(0, process.WaitForExit());
    std::map<std::string, std::string> keys = SettingsFileKeys();
    EXPECT_EQ("0", keys["SHOW_PALETTE"]);
    EXPECT_EQ("#010203", keys["REFERENCE"]);
}

TEST_F(PaletteSession, ADamagedFileIsKeptBesideAndOneBoxCountsTheLinesLeftOut) {
    const std::string damaged = std::string(HEADER) + "1 2 3\tgood\r\n300 0 0\tbad\r\nnot a colour\r\n" +
                                std::string("\x01\x02\x00 binary\r\n", 12) + "4 5 6\tgood too\r\n";
    CreateDirectoryA(UserSettingsFolder().c_str(), nullptr);
    WriteWholeFile(PalettePath(), damaged);
    TestScene scene;
    HueglassProcess process;
    ASSERT_TRUE(process.Start());
    HWND box = WaitForDialog(process.ProcessId(), [](HWND d) { return MessageBoxText(d).find("lines") != std::string::npos; });
    ASSERT_NE(nullptr, box) << "no box about the damaged file";
    EXPECT_EQ(0u, MessageBoxText(box).find("3 lines of the palette file")) << MessageBoxText(box);
    EXPECT_NE(std::string::npos, MessageBoxText(box).find("Palette.gpl.bad")) << MessageBoxText(box);
    EXPECT_EQ(damaged, ReadWholeFile(PalettePath() + ".bad"));
    ClickClosingButton(box, IDOK);
    HWND window = process.WaitForWindow();
    ASSERT_NE(nullptr, window);
    // The next change writes the good lines, the damaged file still beside.
    MovePointer(SPOTS[1]);
    ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 4, SPOTS[1], false); }));
    Activate(window);
    PressControl('D');
    const COLORREF c = SceneColor(SPOTS[1].x, SPOTS[1].y);
    const std::string written = std::string(HEADER) + GimpLine(c, DefaultName(c)) + GimpLine(RGB(1, 2, 3), "good") +
                                GimpLine(RGB(4, 5, 6), "good too");
    EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(PalettePath()) == written; })) << ReadWholeFile(PalettePath());
    EXPECT_EQ(damaged, ReadWholeFile(PalettePath() + ".bad"));
    EndByKeyboard(window);
    ASSERT_EQ(0, process.WaitForExit());
}

// File > Import Palette through the real open dialog; the file is named, its
// box read and closed.
std::string ImportThroughTheDialog(HWND window, DWORD pid, const std::string& file) {
    Activate(window);
    ChooseFromMenuBar("FM");
    HWND dialog = WaitForDialog(pid, IsSaveDialog);
    if (dialog == nullptr || !AnswerSaveDialog(dialog, file) || !WaitUntilClosed(dialog)) return "<no open dialog>";
    HWND box = WaitForDialog(pid, [](HWND d) { return !MessageBoxText(d).empty(); });
    if (box == nullptr) return "<no box>";
    const std::string text = MessageBoxText(box);
    ClickClosingButton(box, IDOK);
    WaitUntilClosed(box);
    return text;
}

TEST_F(PaletteSession, ImportAppendsSwatchesAndRefusesWhatIsNoPalette) {
    CreateDirectoryA(UserSettingsFolder().c_str(), nullptr);
    const std::string start = std::string(HEADER) + GimpLine(RGB(9, 9, 9), "mine");
    WriteWholeFile(PalettePath(), start);
    // Swatches as another program writes them: RGB, Gray, CMYK and a Lab one.
    auto u16 = [](unsigned v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; };
    auto u32 = [&](unsigned long v) { return u16(static_cast<unsigned>(v >> 16)) + u16(v & 0xFFFF); };
    auto entry = [&](const std::string& model, std::vector<float> values) {
        std::string body = u16(2) + u16('s') + u16(0) + model;
        for (float f : values) {
            DWORD raw;
            std::memcpy(&raw, &f, 4);
            body += u32(raw);
        }
        body += u16(0);
        return u16(1) + u32(body.size()) + body;
    };
    const std::string ase = "ASEF" + u16(1) + u16(0) + u32(4) + entry("RGB ", {1.0f, 0.0f, 0.0f}) +
                            entry("Gray", {0.0f}) + entry("CMYK", {0.0f, 0.0f, 1.0f, 0.0f}) +
                            entry("LAB ", {0.5f, 0.0f, 0.0f});
    const std::string aseFile = folder + "\\swatches.ase";
    WriteWholeFile(aseFile, ase);
    const std::string notPalette = folder + "\\notes.gpl";
    WriteWholeFile(notPalette, "GIMP Palette\r\n1 2 3 fine\r\nthis is prose\r\n");

    TestScene scene;
    HueglassProcess process;
    ASSERT_TRUE(process.Start());
    HWND window = process.WaitForWindow();
    ASSERT_NE(nullptr, window);
    const std::string counted = ImportThroughTheDialog(window, process.ProcessId(), aseFile);
    EXPECT_EQ(0u, counted.find("1 colours were not imported")) << counted;
    const std::string imported = start + GimpLine(RGB(255, 0, 0), "s") + GimpLine(RGB(0, 0, 0), "s") +
                                 GimpLine(RGB(255, 255, 0), "s");
    EXPECT_TRUE(WaitFor([&] { return ReadWholeFile(PalettePath()) == imported; })) << ReadWholeFile(PalettePath());

    const std::string refused = ImportThroughTheDialog(window, process.ProcessId(), notPalette);
    EXPECT_NE(std::string::npos, refused.find("notes.gpl")) << refused;
    EXPECT_NE(std::string::npos, refused.find("line 3")) << refused;
    EXPECT_EQ(imported, ReadWholeFile(PalettePath()));
    EndByKeyboard(window);
    ASSERT_EQ(0, process.WaitForExit());
}

TEST_F(PaletteSession, AKillDuringABurstOfAddsLeavesAWholeFile) {
    TestScene scene;
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        HueglassProcess process;
        ASSERT_TRUE(process.Start());
        HWND window = process.WaitForWindow();
        ASSERT_NE(nullptr, window);
        // Every add rewrites the file, also one that only moves a colour to
        // the front; the pointer's steps vary the colours where the view
        // catches up between them.
        DeleteFileA(PalettePath().c_str());
        for (int i = 0; i < 200; ++i) {
            MovePointer(POINT{300 + 3 * i, 400 + round * 40});
            PostMessageA(window, WM_COMMAND, CMD_ADD_TO_PALETTE, 0);
        }
        // Killed in the middle of the burst, once the first write is there.
        ASSERT_TRUE(WaitFor([&] { return FileExists(PalettePath()); }));
        TerminateProcess(process.Handle(), 9);
        ASSERT_NE(-1, process.WaitForExit());
        const std::string text = ReadWholeFile(PalettePath());
        EXPECT_GE(GimpColourLines(text), 1) << text;
        EXPECT_FALSE(FileExists(PalettePath() + ".bad"));
    }
}

}  // namespace
