// Snapshot series driven as a user drives them: the window's commands, the
// real save dialog answered from a second thread, and every file written read
// back by ImageMagick and compared with the picture the view showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/settings.h"
#include "foundation/errors.h"
#include "foundation/string_resources.h"
#include "magnifier_harness.h"
#include "output/snapshot_naming.h"
#include "resources/resource_ids.h"
#include "test_support.h"
#include "window_answerer.h"

namespace {

constexpr int WINDOW_LEFT = 760;
constexpr int WINDOW_TOP = 300;

std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return quoted + "'";
}

bool Exists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// The names in a folder, upper-cased (the dialog may add "bmp" or "BMP").
std::set<std::string> FolderContents(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = found.cFileName;
        if (name == "." || name == "..") continue;
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(toupper(c)); });
        names.insert(name);
    } while (FindNextFileA(search, &found));
    FindClose(search);
    return names;
}

void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = found.cFileName;
            if (name == "." || name == "..") continue;
            std::string path = folder + "\\" + name;
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(path);
            } else {
                DeleteFileA(path.c_str());
            }
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    RemoveDirectoryA(folder.c_str());
}

// A picture as rows of 0x00BBGGRR values, top row first.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
};

// What the view shows below its header: the plain magnified picture.
Picture ShownPicture(MagnifierWindow& view) {
    RECT client;
    GetClientRect(view.window, &client);
    Picture picture;
    picture.width = client.right;
    picture.height = client.bottom - view.headerHeight;
    BITMAPINFO info = TopDownInfo(picture.width, picture.height);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    BitBlt(dc, 0, 0, picture.width, picture.height, view.captureBitmap->Handle(), 0, view.headerHeight, SRCCOPY);
    GdiFlush();
    const DWORD* raw = static_cast<const DWORD*>(bits);
    for (int i = 0; i < picture.width * picture.height; ++i) {
        picture.pixels.push_back(RGB((raw[i] >> 16) & 0xFF, (raw[i] >> 8) & 0xFF, raw[i] & 0xFF));
    }
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(section);
    return picture;
}

void ExpectFileShows(const std::string& path, const Picture& picture) {
    SCOPED_TRACE(path);
    ASSERT_TRUE(Exists(path));
    std::string host = ShellQuote(HostPath(path));
    std::string geometry;
    ASSERT_EQ(RunHostCommand("/usr/bin/identify -format '%m %w %h' " + host, geometry), 0) << geometry;
    EXPECT_EQ(geometry, "BMP3 " + std::to_string(picture.width) + " " + std::to_string(picture.height));

    std::string rgb;
    ASSERT_EQ(RunHostCommand("/usr/bin/convert " + host + " -alpha off -depth 8 rgb:-", rgb), 0);
    ASSERT_EQ(rgb.size(), picture.pixels.size() * 3);
    int wrong = 0;
    for (size_t i = 0; i < picture.pixels.size(); ++i) {
        COLORREF read = RGB(static_cast<BYTE>(rgb[3 * i]), static_cast<BYTE>(rgb[3 * i + 1]),
                            static_cast<BYTE>(rgb[3 * i + 2]));
        if (read != picture.pixels[i] && wrong++ < 5) {
            ADD_FAILURE() << "pixel " << i % picture.width << ", " << i / picture.width << " reads " << std::hex
                          << read << ", the view showed " << picture.pixels[i];
        }
    }
    EXPECT_EQ(wrong, 0);
}

// What a command showed: the save dialogs and the message boxes.
struct Shown {
    std::vector<WindowAnswerer::DialogSeen> dialogs;
    std::vector<std::string> boxes;
};

class SnapshotTest : public testing::Test {
protected:
    void SetUp() override {
        ResetSettingsToDefaults();
        AppSettings::LEFT = WINDOW_LEFT;
        AppSettings::TOP = WINDOW_TOP;
        // The grid is drawn on the view, never into the files.
        AppSettings::SHOW_GRID = 1;
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        static int counter = 0;
        root = std::string(temp) + "hueglass-snapshots-" + std::to_string(GetCurrentProcessId()) + "-" +
               std::to_string(++counter);
        RemoveTree(root);
        ASSERT_TRUE(CreateDirectoryA(root.c_str(), nullptr));
        // The save dialog makes the chosen folder the current one.
        GetCurrentDirectoryA(sizeof startFolder, startFolder);
        scene.reset(new TestScene());
        magnifier.reset(new LiveMagnifier());
        magnifier->StopTimer();
        PointAt(300, 500);
    }

    void TearDown() override {
        magnifier.reset();
        scene.reset();
        SetCurrentDirectoryA(startFolder);
        RemoveTree(root);
        EXPECT_FALSE(Exists(root));
        ResetSettingsToDefaults();
    }

    MagnifierWindow& View() { return **magnifier; }

    std::string Folder(const std::string& name) {
        std::string folder = root + "\\" + name;
        CreateDirectoryA(folder.c_str(), nullptr);
        return folder;
    }

    // Moves the pointer, so that each picture of a series differs.
    void PointAt(int x, int y) {
        SetCursorPos(x, y);
        magnifier->Tick();
        ASSERT_EQ(View().pointer.x, x);
    }

    // Runs a command; typed is what the save dialog gets, empty for Cancel.
    Shown Run(int command, const std::string& typed = std::string()) {
        WindowAnswerer answerer(typed);
        SendMessageA(magnifier->Window(), WM_COMMAND, command, 0);
        answerer.Finish();
        return Shown{answerer.dialogs, answerer.boxes};
    }

    bool NextSnapshotGrayed() {
        return (GetMenuState(View().MenuHandle(), CMD_TAKE_NEXT_SNAPSHOT, MF_BYCOMMAND) & MF_GRAYED) != 0;
    }

    std::string root;
    char startFolder[MAX_PATH];
    std::unique_ptr<TestScene> scene;
    std::unique_ptr<LiveMagnifier> magnifier;
};

TEST_F(SnapshotTest, SeriesOfFourIsNumberedFromTheChosenName) {
    std::string folder = Folder("shots");
    EXPECT_TRUE(NextSnapshotGrayed());

    Picture first = ShownPicture(View());
    Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT, folder + "\\Snapshot.BMP");
    ASSERT_EQ(shown.dialogs.size(), 1u);
    EXPECT_EQ(shown.dialogs[0].title, LoadResourceString(STR_SAVE_SNAPSHOT_TITLE).Text());
    EXPECT_EQ(shown.dialogs[0].initialName, LoadResourceString(STR_SNAPSHOT_NAME).Text());
    EXPECT_EQ(shown.dialogs[0].fileType, LoadResourceString(STR_BITMAP_FILTER).Text());
    EXPECT_FALSE(shown.dialogs[0].readOnlyBoxVisible);
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_FALSE(NextSnapshotGrayed());
    EXPECT_EQ(View().snapshotCount, 1);
    EXPECT_STREQ(View().snapshotPath.Text(), (folder + "\\Snapshot.BMP").c_str());
    ExpectFileShows(folder + "\\Snapshot 001.BMP", first);

    const char* next[] = {"Snapshot 002.BMP", "Snapshot 003.BMP", "Snapshot 004.BMP"};
    for (int i = 0; i < 3; ++i) {
        PointAt(310 + 40 * i, 480 - 30 * i);
        Picture picture = ShownPicture(View());
        shown = Run(CMD_TAKE_NEXT_SNAPSHOT);
        EXPECT_TRUE(shown.dialogs.empty());
        EXPECT_TRUE(shown.boxes.empty());
        ExpectFileShows(folder + "\\" + next[i], picture);
    }
    EXPECT_EQ(View().snapshotCount, 4);
    EXPECT_EQ(FolderContents(folder), (std::set<std::string>{"SNAPSHOT 001.BMP", "SNAPSHOT 002.BMP",
                                                             "SNAPSHOT 003.BMP", "SNAPSHOT 004.BMP"}));
}

TEST_F(SnapshotTest, NumberThousandHasFourDigitsAndTakeFirstStartsOver) {
    std::string folder = Folder("shots");
    ASSERT_TRUE(Run(CMD_TAKE_FIRST_SNAPSHOT, folder + "\\Snapshot.BMP").boxes.empty());
    View().snapshotCount = 999;
    PointAt(420, 600);
    Picture thousandth = ShownPicture(View());
    EXPECT_TRUE(Run(CMD_TAKE_NEXT_SNAPSHOT).boxes.empty());
    ExpectFileShows(folder + "\\Snapshot 1000.BMP", thousandth);

    // A new series, even in the middle of one, asks again and starts at 001.
    std::string other = Folder("again");
    PointAt(200, 300);
    Picture restart = ShownPicture(View());
    Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT, other + "\\Again.BMP");
    EXPECT_EQ(shown.dialogs.size(), 1u);
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_EQ(View().snapshotCount, 1);
    ExpectFileShows(other + "\\Again 001.BMP", restart);
    EXPECT_TRUE(Run(CMD_TAKE_NEXT_SNAPSHOT).boxes.empty());
    EXPECT_EQ(FolderContents(other), (std::set<std::string>{"AGAIN 001.BMP", "AGAIN 002.BMP"}));
    EXPECT_EQ(FolderContents(folder), (std::set<std::string>{"SNAPSHOT 001.BMP", "SNAPSHOT 1000.BMP"}));
}

struct NameCase {
    const char* name;
    const char* typed;
    const char* existing;  // files there before, or null
    const char* expected;  // the one file there afterwards, upper-cased
};

const NameCase NAME_CASES[] = {
    {"typed without an extension", "Shot", nullptr, "SHOT 001.BMP"},
    {"a 35-character title", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghi.BMP", nullptr,
     "ABCDEFGHIJKLMNOPQRSTUVWX 001.BMP"},
    // The chosen file and its numbered name are replaced without a prompt.
    {"existing files", "Old.BMP", "Old.BMP|Old 001.BMP", "OLD 001.BMP"},
    // A long title that already ends in its own number names the file that
    // the picture was written to; it must not be deleted as "the old one".
    {"the numbered name itself", "ABCDEFGHIJKLMNOPQRSTUVWX 001.BMP", "ABCDEFGHIJKLMNOPQRSTUVWX 001.BMP",
     "ABCDEFGHIJKLMNOPQRSTUVWX 001.BMP"},
};

TEST_F(SnapshotTest, ChosenNamesAndTheirNumberedForms) {
    int n = 0;
    for (const NameCase& c : NAME_CASES) {
        SCOPED_TRACE(c.name);
        std::string folder = Folder("case" + std::to_string(++n));
        if (c.existing != nullptr) {
            std::string list = c.existing;
            for (size_t start = 0; start <= list.size();) {
                size_t end = std::min(list.find('|', start), list.size());
                WriteWholeFile(folder + "\\" + list.substr(start, end - start), "not a picture");
                start = end + 1;
            }
        }
        PointAt(250 + 30 * n, 450);
        Picture picture = ShownPicture(View());
        Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT, folder + "\\" + c.typed);
        EXPECT_EQ(shown.dialogs.size(), 1u);
        EXPECT_TRUE(shown.boxes.empty()) << (shown.boxes.empty() ? "" : shown.boxes[0]);
        EXPECT_EQ(FolderContents(folder), std::set<std::string>{c.expected});
        ExpectFileShows(folder + "\\" + c.expected, picture);
        EXPECT_EQ(View().snapshotCount, 1);
    }
}

TEST_F(SnapshotTest, CancelledDialogLeavesNoSeriesAndSaysNothing) {
    Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT);
    EXPECT_EQ(shown.dialogs.size(), 1u);
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_TRUE(NextSnapshotGrayed());
    EXPECT_EQ(View().snapshotCount, 0);

    // Take Next with no series asks for a name like Take First.
    shown = Run(CMD_TAKE_NEXT_SNAPSHOT);
    EXPECT_EQ(shown.dialogs.size(), 1u);
    EXPECT_TRUE(shown.boxes.empty());

    // Cancelling a new series ends the old one.
    std::string folder = Folder("shots");
    ASSERT_TRUE(Run(CMD_TAKE_FIRST_SNAPSHOT, folder + "\\Snapshot.BMP").boxes.empty());
    ASSERT_FALSE(NextSnapshotGrayed());
    shown = Run(CMD_TAKE_FIRST_SNAPSHOT);
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_TRUE(NextSnapshotGrayed());
    EXPECT_EQ(View().snapshotCount, 0);
    EXPECT_EQ(FolderContents(folder), std::set<std::string>{"SNAPSHOT 001.BMP"});
}

// A folder that even root cannot write to: the writer's own error, no file.
TEST_F(SnapshotTest, UnwritableFolderIsReportedAndLeavesNoFile) {
    const std::string chosen = "Z:\\sys\\Snapshot.BMP";
    HANDLE probe = CreateFileA(chosen.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_EQ(probe, INVALID_HANDLE_VALUE);
    std::string expected = FormatErrorText(static_cast<int>(GetLastError())).Text();

    Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT, chosen);
    EXPECT_EQ(shown.dialogs.size(), 1u);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0], expected);
    EXPECT_FALSE(Exists(chosen));
    EXPECT_EQ(View().snapshotCount, 0);
    EXPECT_STREQ(View().snapshotPath.Text(), chosen.c_str());
    EXPECT_TRUE(NextSnapshotGrayed());
}

// A folder of exactly `length` characters under the test's root.
std::string DeepFolder(const std::string& base, int length) {
    CreateDirectoryA(base.c_str(), nullptr);
    std::string folder = base;
    while (static_cast<int>(folder.size()) < length) {
        int room = length - static_cast<int>(folder.size()) - 1;
        folder += "\\" + std::string(std::min(room, 100), 'd');
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    return folder;
}

// Paths beyond the 260-byte buffers are refused with the system's text for
// ERROR_FILENAME_EXCED_RANGE, and nothing is written.
TEST_F(SnapshotTest, PathsTooLongForTheBuffersAreRefused) {
    std::string tooLong = FormatErrorText(ERROR_FILENAME_EXCED_RANGE).Text();

    // 244 + "\Snapshot.BMP" fits the dialog; 244 + "\Snapshot 001.BMP" is 261.
    std::string deep = DeepFolder(root, 244);
    ASSERT_TRUE(Exists(deep));
    std::string chosen = deep + "\\Snapshot.BMP";
    Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT, chosen);
    ASSERT_EQ(shown.dialogs.size(), 1u);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0], tooLong);
    EXPECT_TRUE(FolderContents(deep).empty());
    EXPECT_EQ(View().snapshotCount, 0);
    EXPECT_TRUE(NextSnapshotGrayed());

    // 242 characters: every name up to number 999 fits, 1000 is one too long.
    std::string edge = DeepFolder(root + "\\e", 242);
    ASSERT_EQ(static_cast<int>(edge.size()), 242);
    shown = Run(CMD_TAKE_FIRST_SNAPSHOT, edge + "\\Snapshot.BMP");
    ASSERT_TRUE(shown.boxes.empty()) << shown.boxes[0];
    View().snapshotCount = 998;
    EXPECT_TRUE(Run(CMD_TAKE_NEXT_SNAPSHOT).boxes.empty());
    shown = Run(CMD_TAKE_NEXT_SNAPSHOT);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0], tooLong);
    EXPECT_EQ(View().snapshotCount, 1000);
    EXPECT_EQ(FolderContents(edge), (std::set<std::string>{"SNAPSHOT 001.BMP", "SNAPSHOT 999.BMP"}));
}

// A folder standing where a numbered file should go can be neither deleted
// nor replaced: the rename of the first picture fails, then a next write.
TEST_F(SnapshotTest, FailedNumbersAreReportedAndSkipped) {
    std::string folder = Folder("shots");
    ASSERT_TRUE(CreateDirectoryA((folder + "\\Snapshot 001.BMP").c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryA((folder + "\\Snapshot 002.BMP").c_str(), nullptr));

    Picture first = ShownPicture(View());
    Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT, folder + "\\Snapshot.BMP");
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0], FormatErrorText(-1).Text());
    EXPECT_EQ(View().snapshotCount, 1);
    EXPECT_FALSE(NextSnapshotGrayed());
    ExpectFileShows(folder + "\\Snapshot.BMP", first);

    HANDLE probe = CreateFileA((folder + "\\Snapshot 002.BMP").c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_EQ(probe, INVALID_HANDLE_VALUE);
    std::string cannotWrite = FormatErrorText(static_cast<int>(GetLastError())).Text();
    shown = Run(CMD_TAKE_NEXT_SNAPSHOT);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0], cannotWrite);
    EXPECT_EQ(View().snapshotCount, 2);

    PointAt(350, 550);
    Picture third = ShownPicture(View());
    EXPECT_TRUE(Run(CMD_TAKE_NEXT_SNAPSHOT).boxes.empty());
    EXPECT_EQ(View().snapshotCount, 3);
    ExpectFileShows(folder + "\\Snapshot 003.BMP", third);
}

}  // namespace
