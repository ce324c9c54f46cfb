// The real Hueglass.exe started on hand-edited INI files: garbage, missing
// or doubled sections, numbers the profile reader chokes on, overlong lines,
// factors and periods that the arithmetic cannot take, and sizes from
// nothing to far beyond the screen. Each start must give a working window
// (shown, answering, at least the minimum client size, a picture of the
// screen round the pointer that follows it) and end with code 0. Positions
// barely on screen and sizes beyond it bring the window up within reach. An
// INI file that cannot be written (read-only, or held open by another
// program) stays as it was, one box says so, and the end is still clean.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/settings.h"
#include "foundation/errors.h"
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

RECT WorkArea() {
    RECT r;
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0);
    return r;
}

bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

std::string Described(const RECT& r) {
    return "(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", " +
           std::to_string(r.bottom) + ")";
}

// The strip above the client area, between the side borders: the caption bar
// and the menu bar, where a user takes hold of the window.
RECT CaptionBarOf(HWND window) {
    RECT client = ClientOnScreen(window);
    return RECT{client.left, OuterRect(window).top, client.right, client.top};
}

std::string Trimmed(const std::string& text) {
    size_t end = text.find_last_not_of(" \r\n");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

// The one box of a save that failed: the system's text for the code and the
// file's path; OK, and the program ends with code 0.
void ExpectSaveFailureBox(HueglassProcess& process, int code) {
    HWND box = WaitForDialog(process.ProcessId(), [](HWND) { return true; });
    ASSERT_NE(nullptr, box) << "no box about the failed save";
    std::string text = MessageBoxText(box);
    EXPECT_NE(std::string::npos, text.find(Trimmed(FormatErrorText(code).Text()))) << text;
    EXPECT_NE(std::string::npos, text.find(SettingsFilePath())) << text;
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, process.WaitForExit());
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

TEST_F(HostileStart, ReadOnlyFileIsKeptAndTheFailedSaveIsSaid) {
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
    ExpectSaveFailureBox(process, ERROR_ACCESS_DENIED);
    EXPECT_TRUE(GetFileAttributesA(SettingsFilePath().c_str()) & FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(original, ReadWholeFile(SettingsFilePath())) << "the read-only file changed";
}

// Another program holds the file open, sharing nothing: the save fails, says
// so, and leaves the file as it was.
TEST_F(HostileStart, FileHeldOpenByAnotherProgramIsKeptAndTheFailedSaveIsSaid) {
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
    ExpectSaveFailureBox(process, ERROR_SHARING_VIOLATION);
    CloseHandle(held);
    EXPECT_EQ(original, ReadWholeFile(SettingsFilePath())) << "the file changed although it could not be written";
}

// Poll periods far beyond a second would leave the view blank that long: the
// first picture comes within a second, and the end stores the default.
TEST_F(HostileStart, LongPollPeriodsStillGiveAPictureWithinASecond) {
    TestScene scene;
    const POINT spot = {900, 700};
    for (const char* timer : {"100000", "2147483647"}) {
        SCOPED_TRACE(timer);
        RemoveSettingsFile();
        WriteWholeFile(SettingsFilePath(), std::string("[OPTIONS]\r\nLEFT=100\r\nTOP=100\r\nTIMER=") + timer + "\r\n");
        MovePointer(spot);
        HueglassProcess process;
        ASSERT_TRUE(process.Start());
        HWND window = process.WaitForWindow();
        ASSERT_NE(nullptr, window);
        EXPECT_TRUE(WaitFor([&] { return PictureShows(window, DEFAULT_MAGNIFICATION, spot, false); }, 1000))
            << PictureShows(window, DEFAULT_MAGNIFICATION, spot, false).message();
        EndByKeyboard(window);
        EXPECT_EQ(0, process.WaitForExit());
        EXPECT_EQ(std::to_string(DEFAULT_TIMER), SettingsFileKeys()["TIMER"]);
    }
}

// A stored position that leaves the caption bar partly off the work area
// would bring the window up out of reach: it opens at the default position
// instead, caption bar on screen, working, and the end stores where it is.
TEST_F(HostileStart, PositionsBarelyOnScreenBringTheCaptionBarOnScreen) {
    TestScene scene;
    const RECT work = WorkArea();
    const struct {
        const char* name;
        int left;
        int top;
    } cases[] = {
        {"bottom right corner", work.right - 1, work.bottom - 1},
        {"above the screen", 100, -190},
        {"caption above the screen", 300, 5},
        {"close box past the right edge", work.right - 60, 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSettingsFile();
        WriteWholeFile(SettingsFilePath(), "[OPTIONS]\r\nLEFT=" + std::to_string(c.left) +
                                               "\r\nTOP=" + std::to_string(c.top) + "\r\n");
        HueglassProcess process;
        HWND window = nullptr;
        ExpectWorkingWindow(process, window);
        if (window == nullptr) continue;
        RECT caption = CaptionBarOf(window);
        EXPECT_TRUE(Inside(caption, work)) << "caption bar at " << Described(caption);
        RECT client = ClientOnScreen(window);
        EndByKeyboard(window);
        EXPECT_EQ(0, process.WaitForExit());
        std::map<std::string, std::string> keys = SettingsFileKeys();
        EXPECT_EQ(std::to_string(client.left), keys["LEFT"]);
        EXPECT_EQ(std::to_string(client.top), keys["TOP"]);
    }
}

// A size beyond the screen, with or without a position: the whole window,
// frame and close box included, inside the work area, and working.
TEST_F(HostileStart, HugeSizesFitTheWholeWindowIntoTheWorkArea) {
    const RECT work = WorkArea();
    const struct {
        const char* name;
        const char* file;
    } cases[] = {
        {"both huge, with a position", "[OPTIONS]\r\nLEFT=700\r\nTOP=560\r\nWIDTH=100000\r\nHEIGHT=2147483647\r\n"},
        {"width huge, with a position", "[OPTIONS]\r\nLEFT=700\r\nTOP=560\r\nWIDTH=100000\r\nHEIGHT=130\r\n"},
        {"height huge, with a position", "[OPTIONS]\r\nLEFT=300\r\nTOP=200\r\nWIDTH=200\r\nHEIGHT=5000\r\n"},
        {"both huge, no position, info hidden", "[OPTIONS]\r\nWIDTH=100000\r\nHEIGHT=100000\r\nHEADER_KIND=1\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSettingsFile();
        WriteWholeFile(SettingsFilePath(), c.file);
        HueglassProcess process;
        ASSERT_TRUE(process.Start());
        HWND window = process.WaitForWindow();
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(Answers(window));
        RECT outer = OuterRect(window);
        EXPECT_TRUE(Inside(outer, work)) << "window at " << Described(outer);
        RECT client = ClientOnScreen(window);
        EXPECT_GE(Width(client), MIN_CLIENT_WIDTH);
        EXPECT_GE(Height(client), MIN_CLIENT_HEIGHT);
        EndByKeyboard(window);
        EXPECT_EQ(0, process.WaitForExit());
        std::map<std::string, std::string> keys = SettingsFileKeys();
        EXPECT_EQ(std::to_string(Width(client)), keys["WIDTH"]);
        EXPECT_EQ(std::to_string(Height(client)), keys["HEIGHT"]);
    }
}

}  // namespace
