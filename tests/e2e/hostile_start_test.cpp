// The real Hueglass.exe started on hand-edited INI files: garbage, missing
// or doubled sections, numbers the profile reader chokes on, overlong lines,
// factors and periods that the arithmetic cannot take, and sizes from
// nothing to far beyond the screen. Each start must give a working window
// (shown, answering, at least the minimum client size, a picture of the
// screen round the pointer that follows it) and end with code 0. An INI file
// that cannot be written (read-only, or held open by another program) must
// not keep Exit from ending cleanly.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settings.h"
#include "user_at_screen.h"

namespace {

using namespace e2e;

struct HostileFile {
    const char* name;
    std::string bytes;
};

std::vector<HostileFile> HostileFiles() {
    std::string garbage;
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
    const std::string longLine(10000, 'p');
    const std::string twentyDigits = "99999999999999999999";
    return {
        {"garbage bytes", garbage},
        {"garbage after a UTF-16 mark", "\xFF\xFE" + garbage},
        {"no section", "LEFT=10\r\nWIDTH=300\r\nMAGNIFICATION=8\r\n"},
        {"another section only", "[OTHER]\r\nWIDTH=300\r\nHEADER_KIND=1\r\n"},
        {"duplicated section", "[OPTIONS]\r\nWIDTH=300\r\n[OPTIONS]\r\nWIDTH=400\r\nHEIGHT=500\r\nHEADER_KIND=1\r\n"},
        {"numbers with signs",
         "[OPTIONS]\r\nLEFT=+12\r\nTOP=-0\r\nWIDTH=-300\r\nHEIGHT=+400\r\nHEADER_KIND=-2\r\n"
         "MAGNIFICATION=+3\r\nSHOW_GRID=-0\r\nHEX=+1\r\nTIMER=-1\r\n"},
        {"spaces",
         "[OPTIONS]\r\n  LEFT = 5 \r\nWIDTH=  300  \r\nMAGNIFICATION= 8\r\nTIMER=1 0\r\nPREFIX=  ab  \r\n"
         "SEPARATOR=\t \r\n"},
        {"letters",
         "[options]\r\nwidth=abc\r\nHEIGHT=300px\r\nMAGNIFICATION=x8\r\nTIMER=ms\r\nSHOW_GRID=yes\r\n"
         "HEX=true\r\nHEADER_KIND=one\r\nSUFFIX=a=b\r\n"},
        {"20 digits",
         "[OPTIONS]\r\nLEFT=" + twentyDigits + "\r\nTOP=-" + twentyDigits + "\r\nWIDTH=" + twentyDigits +
             "\r\nHEIGHT=-" + twentyDigits + "\r\nMAGNIFICATION=" + twentyDigits + "\r\nTIMER=-" + twentyDigits +
             "\r\nHEADER_KIND=" + twentyDigits + "\r\n"},
        {"values with 0x85 bytes",
         "[OPTIONS]\r\nPREFIX=\x85\x85" "a\x85\r\nSEPARATOR=\x85\r\nSUFFIX=a\x85\x85" "b\r\nWIDTH=\x85" "300\r\n"
         "MAGNIFICATION=8\x85\r\n"},
        {"a 10,000-character line",
         "[OPTIONS]\r\n" + longLine + "\r\nPREFIX=" + longLine + "\r\nSEPARATOR=" + longLine + "\r\nWIDTH=" +
             longLine + "\r\nHEIGHT=7" + longLine + "\r\nTIMER=9\r\nHEADER_KIND=1\r\n"},
        {"magnification 0", "[OPTIONS]\r\nMAGNIFICATION=0\r\n"},
        {"magnification -4", "[OPTIONS]\r\nMAGNIFICATION=-4\r\nSHOW_GRID=1\r\n"},
        {"magnification 99", "[OPTIONS]\r\nMAGNIFICATION=99\r\nSHOW_GRID=1\r\nHEADER_KIND=1\r\n"},
        {"timer 0", "[OPTIONS]\r\nTIMER=0\r\n"},
        {"timer -1", "[OPTIONS]\r\nTIMER=-1\r\nHEADER_KIND=1\r\n"},
        {"width and height tiny", "[OPTIONS]\r\nLEFT=300\r\nTOP=200\r\nWIDTH=1\r\nHEIGHT=1\r\n"},
        {"width and height zero, info hidden", "[OPTIONS]\r\nWIDTH=0\r\nHEIGHT=0\r\nHEADER_KIND=1\r\n"},
        {"width and height negative", "[OPTIONS]\r\nWIDTH=-500\r\nHEIGHT=-2147483648\r\n"},
        // Placed so that part of the screen stays uncovered for the pointer.
        {"width and height huge", "[OPTIONS]\r\nLEFT=700\r\nTOP=560\r\nWIDTH=100000\r\nHEIGHT=2147483647\r\n"},
        {"width huge, no position", "[OPTIONS]\r\nWIDTH=100000\r\nHEIGHT=130\r\n"},
    };
}

// Candidate pointer positions spread over the screen.
std::vector<POINT> PointerSpots() {
    const int w = GetSystemMetrics(SM_CXSCREEN);
    const int h = GetSystemMetrics(SM_CYSCREEN);
    std::vector<POINT> spots;
    for (int i = 1; i <= 4; ++i) {
        for (int j = 1; j <= 4; ++j) spots.push_back(POINT{w * i / 5, h * j / 5});
    }
    return spots;
}

// Spots at least a margin away from the window, where the pointer shows the
// scene rather than the window itself.
std::vector<POINT> SpotsAwayFrom(HWND window) {
    RECT around = OuterRect(window);
    InflateRect(&around, 120, 120);
    std::vector<POINT> away;
    for (const POINT& p : PointerSpots()) {
        if (!PtInRect(&around, p)) away.push_back(p);
    }
    return away;
}

// The window shows a picture of the screen round the pointer: a good share
// of its client pixels are scene pixels no farther from the pointer than
// half the client's size (what 1x shows), whatever the magnification, grid,
// header and size.
testing::AssertionResult ShowsSceneRound(HWND window, POINT pointer) {
    ScreenGrab client = GrabClient(window);
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT clientRect = ClientOnScreen(window);
    RECT visible;
    IntersectRect(&visible, &clientRect, &screen);
    int nearby = 0;
    int seen = 0;
    for (int y = visible.top; y < visible.bottom; y += 3) {
        for (int x = visible.left; x < visible.right; x += 3) {
            ++seen;
            POINT p;
            if (SceneCoordinates(client.Pixel(x - clientRect.left, y - clientRect.top), p) &&
                std::abs(p.x - pointer.x) <= client.Columns() / 2 + 2 &&
                std::abs(p.y - pointer.y) <= client.Rows() / 2 + 2) {
                ++nearby;
            }
        }
    }
    if (seen > 0 && nearby * 4 >= seen) return testing::AssertionSuccess();
    return testing::AssertionFailure() << nearby << " of " << seen << " sampled client pixels show the scene round ("
                                       << pointer.x << ", " << pointer.y << ")";
}

bool SystemRefusesWriting(const std::string& path) {
    HANDLE file = CreateFileA(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return true;
    CloseHandle(file);
    return false;
}

class HostileStart : public UserAtScreenTest {
protected:
    HostileStart() : UserAtScreenTest("hueglass-hostile") {}

    void TearDown() override {
        // A read-only INI file would outlast the removal.
        SetFileAttributesA(SettingsFilePath().c_str(), FILE_ATTRIBUTE_NORMAL);
        UserAtScreenTest::TearDown();
    }

    // Starts the program on the file and checks that its window works.
    void ExpectWorkingWindow(HueglassProcess& process, HWND& window) {
        ASSERT_TRUE(process.Start());
        window = process.WaitForWindow();
        ASSERT_NE(nullptr, window) << "no window";
        EXPECT_TRUE(IsWindowVisible(window));
        ASSERT_TRUE(Answers(window));
        RECT client = ClientOnScreen(window);
        EXPECT_GE(Width(client), MIN_CLIENT_WIDTH);
        EXPECT_GE(Height(client), MIN_CLIENT_HEIGHT);
        EXPECT_EQ(nullptr, FindDialog(process.ProcessId())) << "a box came up at the start";

        // The picture follows the pointer to two spots off the window, as far
        // apart as the room allows.
        std::vector<POINT> spots = SpotsAwayFrom(window);
        ASSERT_GE(spots.size(), 2u) << "the window leaves no room for the pointer";
        POINT first = spots.front();
        POINT second = *std::max_element(spots.begin(), spots.end(), [&](const POINT& a, const POINT& b) {
            return std::abs(a.x - first.x) + std::abs(a.y - first.y) < std::abs(b.x - first.x) + std::abs(b.y - first.y);
        });
        for (POINT spot : {first, second}) {
            pointerSpot = spot;
            MovePointer(spot);
            EXPECT_TRUE(WaitFor([&] { return ShowsSceneRound(window, spot); }))
                << ShowsSceneRound(window, spot).message();
        }
        EXPECT_TRUE(Answers(window));
    }

    // Where ExpectWorkingWindow left the pointer.
    POINT pointerSpot = {0, 0};
};

TEST_F(HostileStart, EveryHandEditedFileGivesAWorkingWindowAndACleanEnd) {
    TestScene scene;
    for (const HostileFile& file : HostileFiles()) {
        SCOPED_TRACE(file.name);
        RemoveSettingsFile();
        WriteWholeFile(SettingsFilePath(), file.bytes);
        HueglassProcess process;
        HWND window = nullptr;
        ExpectWorkingWindow(process, window);
        if (window == nullptr) continue;
        EndByKeyboard(window);
        EXPECT_EQ(0, process.WaitForExit()) << "the end was not clean";
    }
}

// A factor the view cannot divide by, or one too large for its arithmetic,
// gives a picture at some factor from 1 to 32, and that factor is what the
// end stores; a factor the menu lacks but the view can use stays as it is.
TEST_F(HostileStart, UnusableMagnificationsGiveAUsableOne) {
    TestScene scene;
    const POINT spot = {900, 700};
    const struct {
        const char* value;
        int kept;  // 0: any usable factor
    } cases[] = {{"0", 0}, {"-4", 0}, {"99", 0}, {"-2147483648", 0}, {"3", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        RemoveSettingsFile();
        WriteWholeFile(SettingsFilePath(),
                       std::string("[OPTIONS]\r\nLEFT=100\r\nTOP=100\r\nMAGNIFICATION=") + c.value + "\r\n");
        MovePointer(spot);
        HueglassProcess process;
        ASSERT_TRUE(process.Start());
        HWND window = process.WaitForWindow();
        ASSERT_NE(nullptr, window);
        int factor = 0;
        EXPECT_TRUE(WaitFor([&] {
            for (int f = 1; f <= 32; ++f) {
                if (PictureShows(window, f, spot, false)) {
                    factor = f;
                    return true;
                }
            }
            return false;
        })) << "no picture at any factor from 1 to 32";
        if (c.kept != 0) {
            EXPECT_EQ(c.kept, factor);
        }
        EndByKeyboard(window);
        EXPECT_EQ(0, process.WaitForExit());
        if (factor != 0) {
            EXPECT_EQ(std::to_string(factor), SettingsFileKeys()["MAGNIFICATION"]);
        }
    }
}

TEST_F(HostileStart, ReadOnlyFileStillEndsCleanly) {
    TestScene scene;
    const std::string original = "[OPTIONS]\r\nLEFT=200\r\nTOP=150\r\nWIDTH=180\r\nHEIGHT=210\r\nMAGNIFICATION=8\r\n";
    WriteWholeFile(SettingsFilePath(), original);
    ASSERT_TRUE(SetFileAttributesA(SettingsFilePath().c_str(), FILE_ATTRIBUTE_READONLY));
    HueglassProcess process;
    HWND window = nullptr;
    ExpectWorkingWindow(process, window);
    ASSERT_NE(nullptr, window);
    RECT client = ClientOnScreen(window);
    EXPECT_EQ(200, client.left);
    EXPECT_EQ(150, client.top);
    // Options changed in the run, which cannot be kept.
    Activate(window);
    PressControl('2');
    ChooseFromMenuBar("OG");
    EXPECT_TRUE(WaitFor([&] { return PictureShows(window, 2, pointerSpot, false); }));
    EndByKeyboard(window);
    EXPECT_EQ(0, process.WaitForExit()) << "Exit on a read-only INI file did not end cleanly";
    EXPECT_EQ(nullptr, FindDialog(process.ProcessId()));
    EXPECT_TRUE(GetFileAttributesA(SettingsFilePath().c_str()) & FILE_ATTRIBUTE_READONLY);
    // Where the system refuses to write a read-only file, the options of the
    // run are lost and the file stays as it was. (Wine run by root writes it.)
    if (SystemRefusesWriting(SettingsFilePath())) {
        EXPECT_EQ(original, ReadWholeFile(SettingsFilePath())) << "the read-only file changed";
    } else {
        std::printf("note: this system writes read-only files; the file's contents were not checked\n");
    }
}

// The write that a read-only file refuses on other systems, made to fail
// here too: another program holds the file open, sharing nothing.
TEST_F(HostileStart, FileHeldOpenByAnotherProgramStillEndsCleanly) {
    TestScene scene;
    const std::string original = "[OPTIONS]\r\nLEFT=240\r\nTOP=180\r\nMAGNIFICATION=16\r\n";
    WriteWholeFile(SettingsFilePath(), original);
    HueglassProcess process;
    HWND window = nullptr;
    ExpectWorkingWindow(process, window);
    ASSERT_NE(nullptr, window);
    Activate(window);
    PressControl('1');
    EXPECT_TRUE(WaitFor([&] { return PictureShows(window, 1, pointerSpot, false); }));
    HANDLE held = CreateFileA(SettingsFilePath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(INVALID_HANDLE_VALUE, held);
    EndByKeyboard(window);
    EXPECT_EQ(0, process.WaitForExit()) << "Exit on an INI file that cannot be written did not end cleanly";
    EXPECT_EQ(nullptr, FindDialog(process.ProcessId()));
    CloseHandle(held);
    EXPECT_EQ(original, ReadWholeFile(SettingsFilePath())) << "the file changed although it could not be written";
}

}  // namespace
