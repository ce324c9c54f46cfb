// Snapshot series driven as a user drives them: the window's commands, the
// real save dialog answered from a second thread, and every file written read
// back by ImageMagick and compared with the picture the view showed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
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

// Greek, CJK and an emoji (one, one and two UTF-16 units), none of them a
// character of the system code page.
const std::string OMEGA = "\xCE\xA9";
const std::string PHOTO = "\xE5\x86\x99\xE7\x9C\x9F";
const std::string GRIN = "\xF0\x9F\x98\x80";

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

// The names in a folder, exactly as the system stores them, in UTF-8.
std::set<std::string> FolderContents(const std::string& folder) {
    std::set<std::string> names;
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return names;
    do {
        std::string name = Utf8(found.cFileName);
        if (name == "." || name == "..") continue;
        names.insert(name);
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return names;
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
    GetClientRect(view.Handle(), &client);
    const int headerHeight = view.Renderer().HeaderHeight();
    Picture picture;
    picture.width = client.right;
    picture.height = client.bottom - headerHeight;
    BITMAPINFO info = TopDownInfo(picture.width, picture.height);
    void* bits = nullptr;
    HBITMAP section = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, section);
    BitBlt(dc, 0, 0, picture.width, picture.height, view.Renderer().Picture()->Handle(), 0, headerHeight, SRCCOPY);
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
    ASSERT_TRUE(PathExists(path));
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

// The shutter sounds played, counted instead of played.
int shutters = 0;

BOOL WINAPI CountShutter(LPCSTR, HMODULE, DWORD) {
    ++shutters;
    return TRUE;
}

// The program looks PlaySoundA up in winmm, which it loads at the first
// sound: the lookup gives the counter instead.
FARPROC(WINAPI* systemGetProcAddress)(HMODULE, LPCSTR) = nullptr;

FARPROC WINAPI FindCountingShutter(HMODULE module, LPCSTR name) {
    if (HIWORD(reinterpret_cast<ULONG_PTR>(name)) != 0 && lstrcmpA(name, "PlaySoundA") == 0) {
        return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(CountShutter));
    }
    return systemGetProcAddress(module, name);
}

// Files put into a folder before a command: name, then bytes.
typedef std::map<std::string, std::string> Files;

void PutFiles(const std::string& folder, const Files& files) {
    for (const auto& file : files) WriteWholeFile(folder + "\\" + file.first, file.second);
}

std::set<std::string> Names(const Files& files, std::set<std::string> more = {}) {
    for (const auto& file : files) more.insert(file.first);
    return more;
}

// Empty files under the names 002 to 999 of the series title in folder, so
// that the picture after number 001 goes to 1000, past the names taken;
// returns the names.
std::set<std::string> TakeNumbersUpTo999(const std::string& folder, const std::string& title) {
    Files taken;
    for (int number = 2; number <= 999; ++number) {
        char name[64];
        std::snprintf(name, sizeof name, "%s %03d.BMP", title.c_str(), number);
        taken[name] = "";
    }
    PutFiles(folder, taken);
    return Names(taken);
}

void ExpectFilesKept(const std::string& folder, const Files& files) {
    for (const auto& file : files) {
        std::string now = ReadWholeFile(folder + "\\" + file.first);
        EXPECT_TRUE(now == file.second) << file.first << " now holds " << now.size() << " bytes: " << now.substr(0, 20);
    }
}

// The box of a snapshot that was not stored: the system's reason, then the
// numbered path that the picture was going to.
std::string NotSavedBox(int code, const std::string& path) {
    std::string reason = FormatErrorText(code).Text();
    while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
    return reason + "\r\n\r\n" + LoadResourceString(STR_SNAPSHOT_NOT_SAVED).Text() + "\r\n" + path;
}

class SnapshotTest : public testing::Test {
protected:
    void SetUp() override {
        shutters = 0;
        systemGetProcAddress = reinterpret_cast<decltype(systemGetProcAddress)>(
            reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "GetProcAddress")));
        sound.reset(new ImportPatch("kernel32.dll", "GetProcAddress", reinterpret_cast<void*>(FindCountingShutter)));
        ASSERT_TRUE(sound->Applied());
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
        magnifier.reset(new LiveMagnifier(LiveMagnifier::TICKS_BY_HAND));
        magnifier->StopTimer();
        PointAt(300, 500);
    }

    void TearDown() override {
        magnifier.reset();
        scene.reset();
        SetCurrentDirectoryA(startFolder);
        RemoveTree(root);
        EXPECT_FALSE(PathExists(root));
        ResetSettingsToDefaults();
        sound.reset();
    }

    MagnifierWindow& View() { return **magnifier; }

    std::string Folder(const std::string& name) {
        std::string folder = root + "\\" + name;
        CreateDirectoryW(Wide(folder).c_str(), nullptr);
        return folder;
    }

    // Moves the pointer, so that each picture of a series differs.
    void PointAt(int x, int y) {
        SetCursorPos(x, y);
        magnifier->Tick();
        ASSERT_EQ(View().Tracking().Pointer().x, x);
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
    std::unique_ptr<ImportPatch> sound;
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
    EXPECT_EQ(View().Snapshots().Count(), 1);
    EXPECT_EQ(Utf8(View().Snapshots().Path()), folder + "\\Snapshot.BMP");
    ExpectFileShows(folder + "\\Snapshot 001.BMP", first);
    EXPECT_EQ(shutters, 1);

    const char* next[] = {"Snapshot 002.BMP", "Snapshot 003.BMP", "Snapshot 004.BMP"};
    for (int i = 0; i < 3; ++i) {
        PointAt(310 + 40 * i, 480 - 30 * i);
        Picture picture = ShownPicture(View());
        shown = Run(CMD_TAKE_NEXT_SNAPSHOT);
        EXPECT_TRUE(shown.dialogs.empty());
        EXPECT_TRUE(shown.boxes.empty());
        ExpectFileShows(folder + "\\" + next[i], picture);
    }
    EXPECT_EQ(View().Snapshots().Count(), 4);
    EXPECT_EQ(shutters, 4);
    EXPECT_EQ(FolderContents(folder), (std::set<std::string>{"Snapshot 001.BMP", "Snapshot 002.BMP",
                                                             "Snapshot 003.BMP", "Snapshot 004.BMP"}));
}

TEST_F(SnapshotTest, NumberThousandHasFourDigitsAndTakeFirstStartsOver) {
    std::string folder = Folder("shots");
    ASSERT_TRUE(Run(CMD_TAKE_FIRST_SNAPSHOT, folder + "\\Snapshot.BMP").boxes.empty());
    std::set<std::string> names = TakeNumbersUpTo999(folder, "Snapshot");
    PointAt(420, 600);
    Picture thousandth = ShownPicture(View());
    EXPECT_TRUE(Run(CMD_TAKE_NEXT_SNAPSHOT).boxes.empty());
    EXPECT_EQ(View().Snapshots().Count(), 1000);
    ExpectFileShows(folder + "\\Snapshot 1000.BMP", thousandth);

    // A new series, even in the middle of one, asks again and starts at 001.
    std::string other = Folder("again");
    PointAt(200, 300);
    Picture restart = ShownPicture(View());
    Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT, other + "\\Again.BMP");
    EXPECT_EQ(shown.dialogs.size(), 1u);
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_EQ(View().Snapshots().Count(), 1);
    ExpectFileShows(other + "\\Again 001.BMP", restart);
    EXPECT_TRUE(Run(CMD_TAKE_NEXT_SNAPSHOT).boxes.empty());
    EXPECT_EQ(FolderContents(other), (std::set<std::string>{"Again 001.BMP", "Again 002.BMP"}));
    names.insert({"Snapshot 001.BMP", "Snapshot 1000.BMP"});
    EXPECT_EQ(FolderContents(folder), names);
}

struct NameCase {
    const char* name;
    std::string typed;
    Files existing;        // files there before, each kept byte for byte
    std::string expected;  // the file the picture goes to, exactly as stored
    int number;
};

const NameCase NAME_CASES[] = {
    {"typed without an extension", "Shot", {}, "Shot 001.BMP", 1},
    // Windows drops the dots and spaces at the end of a name.
    {"ending in a dot", "shot.", {}, "shot 001.BMP", 1},
    {"ending in a space", "shot ", {}, "shot 001.BMP", 1},
    {"with its own extension", "Shot.bmp", {}, "Shot 001.bmp", 1},
    {"a 35-character title", "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghi.BMP", {}, "ABCDEFGHIJKLMNOPQRSTUVWX 001.BMP", 1},
    // Neither the chosen file nor one of the series' names is replaced.
    {"existing files", "Old.BMP", {{"Old.BMP", "the chosen name"}, {"Old 001.BMP", "an older number one"}},
     "Old 002.BMP", 2},
    // A long title that already ends in its own number names a file that
    // the first picture would otherwise go to.
    {"the numbered name itself", "ABCDEFGHIJKLMNOPQRSTUVWX 001.BMP",
     {{"ABCDEFGHIJKLMNOPQRSTUVWX 001.BMP", "chosen and numbered"}}, "ABCDEFGHIJKLMNOPQRSTUVWX 002.BMP", 2},
    // Names in any script, as typed; the title's 24 count UTF-16 units, and
    // an emoji that would be cut in half goes whole.
    {"Greek", OMEGA + "mega.BMP", {}, OMEGA + "mega 001.BMP", 1},
    {"CJK, without an extension", PHOTO, {}, PHOTO + " 001.BMP", 1},
    {"an emoji", GRIN + " shot.BMP", {{GRIN + " shot 001.BMP", "older"}}, GRIN + " shot 002.BMP", 2},
    {"a long title of emoji", "a" + Repeated(GRIN, 12) + ".BMP", {}, "a" + Repeated(GRIN, 11) + " 001.BMP", 1},
};

TEST_F(SnapshotTest, ChosenNamesAndTheirNumberedForms) {
    int n = 0;
    for (const NameCase& c : NAME_CASES) {
        SCOPED_TRACE(c.name);
        std::string folder = Folder("case" + std::to_string(++n));
        PutFiles(folder, c.existing);
        PointAt(250 + 30 * n, 450);
        Picture picture = ShownPicture(View());
        Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT, folder + "\\" + c.typed);
        EXPECT_EQ(shown.dialogs.size(), 1u);
        EXPECT_TRUE(shown.boxes.empty()) << (shown.boxes.empty() ? "" : shown.boxes[0]);
        EXPECT_EQ(FolderContents(folder), Names(c.existing, {c.expected}));
        ExpectFilesKept(folder, c.existing);
        ExpectFileShows(folder + "\\" + c.expected, picture);
        EXPECT_EQ(View().Snapshots().Count(), c.number);
    }
}

// An older series in the folder, with a folder standing in for one of its
// files: the new series goes round all of them.
TEST_F(SnapshotTest, TakeNextPassesOverTheNamesTaken) {
    std::string folder = Folder("shots");
    Files older = {{"Snapshot 002.BMP", "older two"}, {"Snapshot 003.BMP", "older three"}};
    PutFiles(folder, older);
    ASSERT_TRUE(CreateDirectoryW(Wide(folder + "\\Snapshot 005.BMP").c_str(), nullptr));

    const char* expected[] = {"Snapshot 001.BMP", "Snapshot 004.BMP", "Snapshot 006.BMP"};
    const int numbers[] = {1, 4, 6};
    for (int i = 0; i < 3; ++i) {
        PointAt(280 + 50 * i, 420 + 20 * i);
        Picture picture = ShownPicture(View());
        Shown shown = i == 0 ? Run(CMD_TAKE_FIRST_SNAPSHOT, folder + "\\Snapshot.BMP") : Run(CMD_TAKE_NEXT_SNAPSHOT);
        EXPECT_TRUE(shown.boxes.empty()) << shown.boxes[0];
        EXPECT_EQ(View().Snapshots().Count(), numbers[i]);
        ExpectFileShows(folder + "\\" + expected[i], picture);
    }
    ExpectFilesKept(folder, older);
    EXPECT_EQ(FolderContents(folder), Names(older, {"Snapshot 001.BMP", "Snapshot 004.BMP", "Snapshot 005.BMP",
                                                    "Snapshot 006.BMP"}));
    EXPECT_EQ(shutters, 3);
}

TEST_F(SnapshotTest, CancelledDialogLeavesNoSeriesAndSaysNothing) {
    Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT);
    EXPECT_EQ(shown.dialogs.size(), 1u);
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_TRUE(NextSnapshotGrayed());
    EXPECT_EQ(View().Snapshots().Count(), 0);

    // Take Next with no series asks for a name like Take First.
    shown = Run(CMD_TAKE_NEXT_SNAPSHOT);
    EXPECT_EQ(shown.dialogs.size(), 1u);
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_EQ(shutters, 0);

    // Cancelling a new series ends the old one.
    std::string folder = Folder("shots");
    ASSERT_TRUE(Run(CMD_TAKE_FIRST_SNAPSHOT, folder + "\\Snapshot.BMP").boxes.empty());
    ASSERT_FALSE(NextSnapshotGrayed());
    shown = Run(CMD_TAKE_FIRST_SNAPSHOT);
    EXPECT_TRUE(shown.boxes.empty());
    EXPECT_TRUE(NextSnapshotGrayed());
    EXPECT_EQ(View().Snapshots().Count(), 0);
    EXPECT_EQ(FolderContents(folder), std::set<std::string>{"Snapshot 001.BMP"});
    EXPECT_EQ(shutters, 1);
}

// A folder that even root cannot write to: the system's reason and the
// path in one box, no file.
TEST_F(SnapshotTest, UnwritableFolderIsReportedAndLeavesNoFile) {
    const std::string chosen = "Z:\\sys\\Snapshot.BMP";
    HANDLE probe = CreateFileW(Wide(chosen).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                               nullptr);
    ASSERT_EQ(probe, INVALID_HANDLE_VALUE);
    const std::string expected = NotSavedBox(static_cast<int>(GetLastError()), "Z:\\sys\\Snapshot 001.BMP");

    Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT, chosen);
    EXPECT_EQ(shown.dialogs.size(), 1u);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0], expected);
    EXPECT_FALSE(PathExists(chosen));
    EXPECT_FALSE(PathExists("Z:\\sys\\Snapshot 001.BMP"));
    EXPECT_EQ(View().Snapshots().Count(), 0);
    EXPECT_EQ(Utf8(View().Snapshots().Path()), chosen);
    EXPECT_TRUE(NextSnapshotGrayed());
    EXPECT_EQ(shutters, 0);
}

// A folder of exactly `length` characters under base.
std::string DeepFolder(const std::string& base, int length) {
    CreateDirectoryW(Wide(base).c_str(), nullptr);
    std::string folder = base;
    while (static_cast<int>(folder.size()) < length) {
        int room = length - static_cast<int>(folder.size()) - 1;
        folder += "\\" + std::string(std::min(room, 100), 'd');
        CreateDirectoryW(Wide(folder).c_str(), nullptr);
    }
    return folder;
}

// The name field takes the longest path whose numbered names all fit, the
// extension that the dialog adds and four-digit numbers included; a longer
// one, however long it was typed, is refused with the system's text while
// the dialog is open, and the user can go on.
TEST_F(SnapshotTest, NameFieldTakesTheLongestPathThatCanBeNumbered) {
    const std::string tooLong = FormatErrorText(ERROR_FILENAME_EXCED_RANGE).Text();
    std::string deep = DeepFolder(root + "\\long", SNAPSHOT_SERIES_PATH_LIMIT - 5);
    ASSERT_TRUE(PathExists(deep));

    std::string longest = deep + "\\Shot";
    ASSERT_EQ(static_cast<int>(longest.size()), SNAPSHOT_SERIES_PATH_LIMIT);
    Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT, longest);
    ASSERT_EQ(shown.dialogs.size(), 1u);
    EXPECT_EQ(shown.dialogs[0].typedName, longest);
    ASSERT_TRUE(shown.boxes.empty()) << shown.boxes[0];
    std::set<std::string> series = TakeNumbersUpTo999(deep, "Shot");
    series.insert({"Shot 001.BMP", "Shot 1000.BMP"});
    shown = Run(CMD_TAKE_NEXT_SNAPSHOT);
    ASSERT_TRUE(shown.boxes.empty()) << shown.boxes[0];
    EXPECT_EQ(View().Snapshots().Count(), 1000);
    EXPECT_EQ(FolderContents(deep), series);
    EXPECT_EQ(static_cast<int>((deep + "\\Shot 1000.BMP").size()), SNAPSHOT_PATH_SIZE - 1);
    EXPECT_EQ(shutters, 2);

    struct Refused {
        const char* name;
        std::string typed;
    };
    std::string shallow = Folder("short");
    const Refused refused[] = {
        {"one character too long", deep + "\\Shot5"},
        {"263 characters", deep + "\\" + std::string(262 - deep.size(), 'n')},
        {"300 characters", deep + "\\" + std::string(299 - deep.size(), 'n')},
        // Short enough to number, but with no room for the temporary file.
        {"too deep a folder", DeepFolder(root + "\\t", SNAPSHOT_TEMPORARY_FOLDER_LIMIT) + "\\S"},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.name);
        shown = Run(CMD_TAKE_FIRST_SNAPSHOT, r.typed);
        ASSERT_EQ(shown.dialogs.size(), 1u);
        EXPECT_EQ(shown.dialogs[0].typedName, r.typed.substr(0, SNAPSHOT_SERIES_PATH_LIMIT + 1));
        EXPECT_EQ(shown.boxes, std::vector<std::string>{tooLong});
        EXPECT_EQ(View().Snapshots().Count(), 0);
        EXPECT_TRUE(NextSnapshotGrayed());
        EXPECT_EQ(FolderContents(deep), series);

        // The program goes on: the next series is stored.
        EXPECT_TRUE(Run(CMD_TAKE_FIRST_SNAPSHOT, shallow + "\\After.BMP").boxes.empty());
        EXPECT_EQ(View().Snapshots().Count(), 1);
        RemoveTree(shallow);
        CreateDirectoryW(Wide(shallow).c_str(), nullptr);
    }
    EXPECT_EQ(shutters, 6);
}

// A file system of its own, mounted over a folder for the length of a test:
// a disk that can be filled up.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& folder) : host(ShellQuote(HostPath(folder))) {
        std::string output;
        mounted = RunHostCommand("mount -t tmpfs -o size=1m hueglass-test " + host, output) == 0;
        EXPECT_TRUE(mounted) << output;
    }
    ~SmallDisk() {
        // Detached at once: the save dialog's folder view leaves the folder
        // it showed open for the rest of the process.
        std::string output;
        if (mounted) {
            EXPECT_EQ(RunHostCommand("umount --lazy " + host, output), 0) << output;
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;

    // Fills the disk but for a few kilobytes, far less than any picture.
    bool Fill() {
        std::string output;
        return RunHostCommand("dd if=/dev/zero of=" + host + "/filler bs=64k 2>/dev/null; truncate -s -8K " + host +
                                  "/filler",
                              output) == 0;
    }
    bool Free() {
        std::string output;
        return RunHostCommand("rm " + host + "/filler", output) == 0;
    }

    bool mounted;

private:
    std::string host;
};

// A full disk, in a folder named in any script: each failure says so with
// the numbered path the picture was going to, shown as it is named, and
// every file stays as it was.
TEST_F(SnapshotTest, FullDiskLeavesEveryFileAsItWas) {
    std::string disk = Folder("disk");
    SmallDisk small(disk);
    ASSERT_TRUE(small.mounted);
    std::string folder = disk + "\\shots " + OMEGA + " " + PHOTO + " " + GRIN;
    ASSERT_TRUE(CreateDirectoryW(Wide(folder).c_str(), nullptr));
    Files files = {{"Snapshot.BMP", "the chosen name"}, {"Snapshot 001.BMP", "an older number one"}};
    PutFiles(folder, files);

    ASSERT_TRUE(small.Fill());
    Shown shown = Run(CMD_TAKE_FIRST_SNAPSHOT, folder + "\\Snapshot.BMP");
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0], NotSavedBox(ERROR_DISK_FULL, folder + "\\Snapshot 002.BMP"));
    EXPECT_EQ(FolderContents(folder), Names(files));
    ExpectFilesKept(folder, files);
    EXPECT_EQ(View().Snapshots().Count(), 0);
    EXPECT_TRUE(NextSnapshotGrayed());

    // With room again the series starts; full again, Take Next fails the
    // same way and takes no number.
    ASSERT_TRUE(small.Free());
    ASSERT_TRUE(Run(CMD_TAKE_FIRST_SNAPSHOT, folder + "\\Snapshot.BMP").boxes.empty());
    EXPECT_EQ(View().Snapshots().Count(), 2);
    ASSERT_TRUE(small.Fill());
    shown = Run(CMD_TAKE_NEXT_SNAPSHOT);
    ASSERT_EQ(shown.boxes.size(), 1u);
    EXPECT_EQ(shown.boxes[0], NotSavedBox(ERROR_DISK_FULL, folder + "\\Snapshot 003.BMP"));
    EXPECT_EQ(FolderContents(folder), Names(files, {"Snapshot 002.BMP"}));
    ExpectFilesKept(folder, files);
    EXPECT_EQ(View().Snapshots().Count(), 2);
    EXPECT_EQ(shutters, 1);

    ASSERT_TRUE(small.Free());
    PointAt(500, 400);
    Picture third = ShownPicture(View());
    EXPECT_TRUE(Run(CMD_TAKE_NEXT_SNAPSHOT).boxes.empty());
    ExpectFileShows(folder + "\\Snapshot 003.BMP", third);
    ExpectFilesKept(folder, files);
}

}  // namespace
