// The settings through the real profile functions, on the per-user
// Hueglass.ini of the test's own Wine prefix.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include <windows.h>

#include "app/settings.h"
#include "color/color_format.h"
#include "color/color_space.h"
#include "test_support.h"
#include "window/settings_options.h"

namespace {

// ExpectStoredForms walks the first ten names by index beside its own array of ints, so LEFT at
// index 0 to HEX at index 9 must stay in the same order in both places.
const char* const KEYS_IN_WRITE_ORDER[] = {"LEFT",      "TOP",      "WIDTH",  "HEIGHT", "HEADER_KIND",
                                           "MAGNIFICATION", "SHOW_GRID", "WEB_SAFE", "FORMAT", "HEX",
                                           "PREFIX",    "SEPARATOR", "SUFFIX", "TIMER", "GLOBAL_SHORTCUTS",
                                           "SHOW_POSITION", "SAMPLE_SIZE", "SIMULATE", "SEVERITY", "REFERENCE", "SHOW_CONTRAST",
                                           "SHOW_PALETTE", "PALETTE_LEFT", "PALETTE_TOP", "PALETTE_WIDTH",
                                           "PALETTE_HEIGHT", "SHOW_COPY_TEXT", "MARKER_AROUND", "FREEZE_KEY", "COLOR_SPACE",
                                           "MONITOR_PROFILE"};

// Every setting as plain values, to compare a whole load at once.
struct Values {
    // The initialisers are what a load gives when there is no file. A default-built Values is
    // therefore the expected result for defaults, and a test changes only the fields its own file
    // affects.
    int left = UNSET_POSITION;
    int top = UNSET_POSITION;
    int width = 150;
    int height = 200;
    int headerKind = 2;
    int magnification = 4;
    int showGrid = 0;
    int webSafe = 0;
    // The kind that belongs to the defaults of HEX, prefix, separator and suffix below; a test
    // that expects other texts or another HEX usually has to expect another kind too.
    int format = FORMAT_DECIMAL;
    int hex = 0;
    std::string prefix;
    std::string separator = ", ";
    std::string suffix;
    int timer = 2;
    int globalShortcuts = 1;
    int showPosition = 0;
    int sampleSize = 1;
    int simulate = 0;
    int severity = 100;
    // Stands for no reference colour. A save then writes no REFERENCE key at all, where the other
    // settings at their defaults still get a line.
    int reference = NO_REFERENCE;
    int showContrast = 0;
    int showPalette = 0;
    int paletteLeft = UNSET_POSITION;
    int paletteTop = UNSET_POSITION;
    int paletteWidth = DEFAULT_PALETTE_WIDTH;
    int paletteHeight = DEFAULT_PALETTE_HEIGHT;
    int showCopyText = 0;
    int markerAround = 0;
    int freezeKey = 0;
    int colorSpace = 0;
    std::string monitorProfile;
};

// Takes a snapshot of the global settings. The texts are copied into strings of their own, so a
// snapshot taken before ScrambleSettings and LoadSettings still holds the old values to compare
// with.
Values Current() {
    using namespace AppSettings;
    Values v;
    v.left = LEFT;
    v.top = TOP;
    v.width = WIDTH;
    v.height = HEIGHT;
    v.headerKind = HEADER_KIND;
    v.magnification = MAGNIFICATION;
    v.showGrid = SHOW_GRID;
    v.webSafe = WEB_SAFE;
    v.format = FORMAT;
    v.hex = HEX;
    v.prefix = PREFIX.Text();
    v.separator = SEPARATOR.Text();
    v.suffix = SUFFIX.Text();
    v.timer = TIMER;
    v.globalShortcuts = GLOBAL_SHORTCUTS;
    v.showPosition = SHOW_POSITION;
    v.sampleSize = SAMPLE_SIZE;
    v.simulate = SIMULATE;
    v.severity = SEVERITY;
    v.reference = REFERENCE;
    v.showContrast = SHOW_CONTRAST;
    v.showPalette = SHOW_PALETTE;
    v.paletteLeft = PALETTE_LEFT;
    v.paletteTop = PALETTE_TOP;
    v.paletteWidth = PALETTE_WIDTH;
    v.paletteHeight = PALETTE_HEIGHT;
    v.showCopyText = SHOW_COPY_TEXT;
    v.markerAround = MARKER_AROUND;
    v.freezeKey = FREEZE_KEY;
    v.colorSpace = COLOR_SPACE;
    // The setting is a path and Values holds plain strings, so the path is turned into UTF-8,
    // which can carry any script and prints in a failure message.
    v.monitorProfile = PathToUtf8(MONITOR_PROFILE);
    return v;
}

// Checks field by field with EXPECT, so one run reports each setting that differs, and the
// streamed key names it. A new setting has to be added to Values, Current, ScrambleSettings and
// here together; left out of any of them, a load that loses it can go unnoticed.
void ExpectValues(const Values& expected, const Values& actual) {
    EXPECT_EQ(expected.left, actual.left) << "LEFT";
    EXPECT_EQ(expected.top, actual.top) << "TOP";
    EXPECT_EQ(expected.width, actual.width) << "WIDTH";
    EXPECT_EQ(expected.height, actual.height) << "HEIGHT";
    EXPECT_EQ(expected.headerKind, actual.headerKind) << "HEADER_KIND";
    EXPECT_EQ(expected.magnification, actual.magnification) << "MAGNIFICATION";
    EXPECT_EQ(expected.showGrid, actual.showGrid) << "SHOW_GRID";
    EXPECT_EQ(expected.webSafe, actual.webSafe) << "WEB_SAFE";
    EXPECT_EQ(expected.format, actual.format) << "FORMAT";
    EXPECT_EQ(expected.hex, actual.hex) << "HEX";
    EXPECT_EQ(expected.prefix, actual.prefix) << "PREFIX";
    EXPECT_EQ(expected.separator, actual.separator) << "SEPARATOR";
    EXPECT_EQ(expected.suffix, actual.suffix) << "SUFFIX";
    EXPECT_EQ(expected.timer, actual.timer) << "TIMER";
    EXPECT_EQ(expected.globalShortcuts, actual.globalShortcuts) << "GLOBAL_SHORTCUTS";
    EXPECT_EQ(expected.showPosition, actual.showPosition) << "SHOW_POSITION";
    EXPECT_EQ(expected.sampleSize, actual.sampleSize) << "SAMPLE_SIZE";
    EXPECT_EQ(expected.simulate, actual.simulate) << "SIMULATE";
    EXPECT_EQ(expected.severity, actual.severity) << "SEVERITY";
    EXPECT_EQ(expected.reference, actual.reference) << "REFERENCE";
    EXPECT_EQ(expected.showContrast, actual.showContrast) << "SHOW_CONTRAST";
    EXPECT_EQ(expected.showPalette, actual.showPalette) << "SHOW_PALETTE";
    EXPECT_EQ(expected.paletteLeft, actual.paletteLeft) << "PALETTE_LEFT";
    EXPECT_EQ(expected.paletteTop, actual.paletteTop) << "PALETTE_TOP";
    EXPECT_EQ(expected.paletteWidth, actual.paletteWidth) << "PALETTE_WIDTH";
    EXPECT_EQ(expected.paletteHeight, actual.paletteHeight) << "PALETTE_HEIGHT";
    EXPECT_EQ(expected.showCopyText, actual.showCopyText) << "SHOW_COPY_TEXT";
    EXPECT_EQ(expected.markerAround, actual.markerAround) << "MARKER_AROUND";
    EXPECT_EQ(expected.freezeKey, actual.freezeKey) << "FREEZE_KEY";
    EXPECT_EQ(expected.colorSpace, actual.colorSpace) << "COLOR_SPACE";
    EXPECT_EQ(expected.monitorProfile, actual.monitorProfile) << "MONITOR_PROFILE";
}

// Puts junk in every setting, so that a load must set each one itself.
void ScrambleSettings() {
    using namespace AppSettings;
    // 12345 is none of the number defaults spelled out in Values, nor a number the tests expect
    // from a load. A load that skips a key leaves it standing, and the comparison fails.
    LEFT = TOP = WIDTH = HEIGHT = HEADER_KIND = MAGNIFICATION = SHOW_GRID = WEB_SAFE = FORMAT = HEX = TIMER = 12345;
    GLOBAL_SHORTCUTS = SHOW_POSITION = 12345;
    SAMPLE_SIZE = REFERENCE = SHOW_CONTRAST = SIMULATE = SEVERITY = SHOW_COPY_TEXT = MARKER_AROUND = FREEZE_KEY = COLOR_SPACE = 12345;
    SHOW_PALETTE = PALETTE_LEFT = PALETTE_TOP = PALETTE_WIDTH = PALETTE_HEIGHT = 12345;
    MONITOR_PROFILE = PathFromUtf8("junk");
    // The texts are junk as well because they also decide FORMAT: a text left over from before the
    // load would show up as a wrong kind as well as a wrong text.
    PREFIX.Assign("junk");
    SEPARATOR.Assign("junk");
    SUFFIX.Assign("junk");
}

// Puts the bytes down as given, without the profile functions, so a test can load files those
// functions would not write themselves, such as one with two OPTIONS sections or text before any
// section.
void WriteSettingsFile(const std::string& bytes) {
    WriteWholeFile(SettingsFilePath(), bytes);
}

// Returns the file as it stands, with section lines, quote marks and line ends, where StoredValue
// gives only what the profile reader makes of one key.
std::string SettingsFileBytes() {
    // Make the profile functions put everything they hold on disk first.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, SettingsFilePath().c_str());
    return ReadWholeFile(SettingsFilePath());
}

// A key's value as the reader returns it, without decoding; "<missing>" when absent.
std::string StoredValue(const char* key) {
    char text[1024];
    // The reader trims blanks around a value and takes off one matching pair of quote marks, so
    // this is not the exact text of the line; RawValue gives that. The default text tells an
    // absent key from an empty one: "PREFIX=" gives an empty string.
    GetPrivateProfileStringA(SETTINGS_SECTION, key, "<missing>", text, sizeof text, SettingsFilePath().c_str());
    return text;
}

// The key lines of a file, in file order: KEY=value.
std::vector<std::string> KeyLines(const std::string& bytes) {
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < bytes.size()) {
        size_t end = bytes.find("\r\n", start);
        // A last line without a line end runs to the end of the bytes.
        if (end == std::string::npos) end = bytes.size();
        std::string line = bytes.substr(start, end - start);
        // Section lines are dropped but not remembered, so keys of a second section would appear
        // in the same list.
        if (!line.empty() && line[0] != '[') lines.push_back(line);
        // Steps over the two bytes of the line end. After a last line without one, start lands
        // beyond the size, which ends the loop just the same.
        start = end + 2;
    }
    return lines;
}

// A key's value as the file holds it (the first such line); "<missing>" when absent.
std::string RawValue(const std::string& key) {
    for (const std::string& line : KeyLines(SettingsFileBytes())) {
        // The "=" is part of the comparison, so a key cannot match a longer key that merely begins
        // with it. For "PREFIX" seven characters are compared and the rest of the line is
        // returned, empty for "PREFIX=".
        if (line.compare(0, key.size() + 1, key + "=") == 0) return line.substr(key.size() + 1);
    }
    return "<missing>";
}

// The kind that the texts and HEX make, as a load derives it.
void ClassifySettings() {
    // A test that sets the texts or HEX directly calls this before it saves or takes a snapshot.
    // Otherwise FORMAT would keep its old kind, while the next load derives a new one: HEX=1 with
    // the default texts turns kind 1 into 2.
    ValueFormat format = StoredValueFormat();
    ClassifyFormat(format);
    StoreValueFormat(format);
}

std::string StoredInt(int value) {
    // Twelve bytes fit the longest int, "-2147483648", which has 11 characters, and its
    // terminator. That value does occur: it is how an unset position is stored.
    char text[12];
    FormatProfileInt(value, text);
    return text;
}

// Uses the program's own encoder, so a comparison with it shows that the encoded text reached the
// file, not that the encoding is right. The tests that spell out the stored bytes check the
// encoding itself.
std::string StoredText(const CountedString& value) {
    char text[STORED_TEXT_SIZE];
    MakeStoredText(value, text);
    return text;
}

// Every key of the OPTIONS section holds the stored form of the setting in memory.
void ExpectStoredForms() {
    using namespace AppSettings;
    // Same order as the first ten names of KEYS_IN_WRITE_ORDER. The loop below pairs the two by
    // index and has the count 10 written out, so a change to one needs a change to the others.
    const int ints[] = {LEFT, TOP, WIDTH, HEIGHT, HEADER_KIND, MAGNIFICATION, SHOW_GRID, WEB_SAFE, FORMAT, HEX};
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(StoredInt(ints[i]), StoredValue(KEYS_IN_WRITE_ORDER[i])) << KEYS_IN_WRITE_ORDER[i];
    }
    // StoredValue goes through the reader, which takes off an outer pair of matching quote marks.
    // The comparison therefore suits only texts whose stored form has no such pair; texts that
    // need one are checked with RawValue.
    EXPECT_EQ(StoredText(PREFIX), StoredValue("PREFIX")) << "PREFIX";
    EXPECT_EQ(StoredText(SEPARATOR), StoredValue("SEPARATOR")) << "SEPARATOR";
    EXPECT_EQ(StoredText(SUFFIX), StoredValue("SUFFIX")) << "SUFFIX";
    EXPECT_EQ(StoredInt(TIMER), StoredValue("TIMER")) << "TIMER";
    EXPECT_EQ(StoredInt(GLOBAL_SHORTCUTS), StoredValue("GLOBAL_SHORTCUTS")) << "GLOBAL_SHORTCUTS";
    EXPECT_EQ(StoredInt(SHOW_POSITION), StoredValue("SHOW_POSITION")) << "SHOW_POSITION";
    EXPECT_EQ(StoredInt(SAMPLE_SIZE), StoredValue("SAMPLE_SIZE")) << "SAMPLE_SIZE";
    EXPECT_EQ(StoredInt(SIMULATE), StoredValue("SIMULATE")) << "SIMULATE";
    EXPECT_EQ(StoredInt(SEVERITY), StoredValue("SEVERITY")) << "SEVERITY";
    // Room for "#", six hex digits and the terminator, as in "#FF8000".
    char reference[8] = "";
    if (REFERENCE != NO_REFERENCE) FormatStoredColor(REFERENCE, reference);
    // Without a reference the key must be absent from the file; an empty REFERENCE= line would
    // fail here.
    EXPECT_EQ(REFERENCE != NO_REFERENCE ? reference : "<missing>", StoredValue("REFERENCE")) << "REFERENCE";
    EXPECT_EQ(StoredInt(SHOW_CONTRAST), StoredValue("SHOW_CONTRAST")) << "SHOW_CONTRAST";
    // Each key stands beside its value, so unlike the first ten these do not depend on any order.
    const struct {
        const char* key;
        int value;
    } later[] = {{"SHOW_PALETTE", SHOW_PALETTE},   {"PALETTE_LEFT", PALETTE_LEFT},   {"PALETTE_TOP", PALETTE_TOP},
                 {"PALETTE_WIDTH", PALETTE_WIDTH}, {"PALETTE_HEIGHT", PALETTE_HEIGHT}, {"SHOW_COPY_TEXT", SHOW_COPY_TEXT},
                 {"MARKER_AROUND", MARKER_AROUND}, {"FREEZE_KEY", FREEZE_KEY}};
    for (const auto& k : later) {
        EXPECT_EQ(StoredInt(k.value), StoredValue(k.key)) << k.key;
    }
    EXPECT_EQ(StoredInt(COLOR_SPACE), StoredValue("COLOR_SPACE")) << "COLOR_SPACE";
}

// WritePrivateProfileStringW that refuses the seventh key it is given, as a
// disk that fills up part way through a save would.
int keyWrites = 0;
BOOL WINAPI FailingSeventhKey(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR file) {
    typedef BOOL(WINAPI * WriteFunction)(LPCWSTR, LPCWSTR, LPCWSTR, LPCWSTR);
    // Looks the function up in the exports of kernel32.dll on the first call, so the calls passed
    // on do not rely on the import that the test has replaced with this function.
    static WriteFunction real = reinterpret_cast<WriteFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "WritePrivateProfileStringW")));
    // Calls without a key, such as a flush, are passed on uncounted. Only the seventh key fails
    // and an eighth would go through, so a final count of 7 proves that the save stopped at the
    // failure.
    if (key != nullptr && ++keyWrites == 7) {
        // The save is expected to return this same code, so it has to be set before the refusal is
        // reported.
        SetLastError(ERROR_DISK_FULL);
        return FALSE;
    }
    return real(section, key, value, file);
}

// The settings are globals and the file belongs to the user's profile, so both would leak from one
// test into the next. Each test starts without a file and with default settings.
class SettingsStore : public testing::Test {
protected:
    void SetUp() override {
        RemoveSettingsFile();
        ResetSettingsToDefaults();
    }
    // googletest runs this also after a failed ASSERT in the test body, so a test that gives up
    // early leaves no file or changed settings behind.
    void TearDown() override {
        RemoveSettingsFile();
        ResetSettingsToDefaults();
    }
};

// The options the window hands its components, read from the settings:
// a hidden header puts the texts in the title and has no lines.
class SettingsOptions : public SettingsStore {};

// A shown header has three lines, plus one for the position and one for the contrast, so 3 + 1 + 1
// = 5 with both on. A hidden header has 0 lines even with both on, although the two flags are
// still handed over unchanged.
TEST_F(SettingsOptions, OnlyAHiddenHeaderPutsTheTextsInTheTitle) {
    using namespace AppSettings;
    const struct {
        int headerKind;
        int showPosition;
        int showContrast;
        bool inTitle;
        int headerLines;
    } cases[] = {
        {HEADER_SHOWN, 0, 0, false, 3},
        {HEADER_SHOWN, 1, 0, false, 4},
        {HEADER_SHOWN, 1, 1, false, 5},
        {HEADER_HIDDEN, 1, 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "header kind " << c.headerKind << " position " << c.showPosition
                                        << " contrast " << c.showContrast);
        HEADER_KIND = c.headerKind;
        SHOW_POSITION = c.showPosition;
        SHOW_CONTRAST = c.showContrast;
        // These differ from the defaults, so an option that CurrentInfoOptions failed to fill from
        // the settings would show.
        REFERENCE = 0x0080FF;
        FORMAT = FORMAT_HSL;
        WEB_SAFE = 1;
        InfoOptions options = CurrentInfoOptions();
        EXPECT_EQ(c.inTitle, options.inTitle);
        EXPECT_EQ(c.showPosition, options.showPosition);
        EXPECT_EQ(c.showContrast, options.showContrast);
        EXPECT_EQ(0x0080FF, options.reference);
        EXPECT_EQ(FORMAT_HSL, options.format.kind);
        EXPECT_EQ(1, options.format.webSafe);
        EXPECT_EQ(c.headerLines, CurrentHeaderLines(options));
    }
}

// SetUp has removed the file. The junk written first makes sure that the defaults seen afterwards
// were set by the load and are not left over from SetUp.
TEST_F(SettingsStore, NoFileGivesTheDefaults) {
    ScrambleSettings();
    LoadSettings();
    ExpectValues(Values(), Current());
}

TEST_F(SettingsStore, DefaultSaveWritesEveryKeyInOrderInItsStoredForm) {
    SaveSettings();
    // Pins the whole file, order included. The space in the default separator ", " is stored as
    // byte 0x85, since the reader would trim a blank at the end. An unset position is written as
    // the smallest int, and there is no REFERENCE line because no reference is set.
    EXPECT_EQ(std::string("[OPTIONS]\r\n"
                          "LEFT=-2147483648\r\n"
                          "TOP=-2147483648\r\n"
                          "WIDTH=150\r\n"
                          "HEIGHT=200\r\n"
                          "HEADER_KIND=2\r\n"
                          "MAGNIFICATION=4\r\n"
                          "SHOW_GRID=0\r\n"
                          "WEB_SAFE=0\r\n"
                          "FORMAT=1\r\n"
                          "HEX=0\r\n"
                          "PREFIX=\r\n"
                          "SEPARATOR=,\x85\r\n"
                          "SUFFIX=\r\n"
                          "TIMER=2\r\n"
                          "GLOBAL_SHORTCUTS=1\r\n"
                          "SHOW_POSITION=0\r\n"
                          "SAMPLE_SIZE=1\r\n"
                          "SIMULATE=0\r\nSEVERITY=100\r\n"
                          "SHOW_CONTRAST=0\r\n"
                          "SHOW_PALETTE=0\r\nPALETTE_LEFT=-2147483648\r\nPALETTE_TOP=-2147483648\r\nPALETTE_WIDTH=240\r\nPALETTE_HEIGHT=160\r\n"
                          "SHOW_COPY_TEXT=0\r\n"
                          "MARKER_AROUND=0\r\n"
                          "FREEZE_KEY=0\r\n"
                          "COLOR_SPACE=0\r\n"
                          "MONITOR_PROFILE=\r\n"),
              SettingsFileBytes());
    ScrambleSettings();
    LoadSettings();
    ExpectValues(Values(), Current());
}

// A save that stops part way leaves the old file whole, byte for byte, with
// no new file beside it; the next save replaces it whole, keeping a section
// the user added.
TEST_F(SettingsStore, ASaveThatStopsPartWayLeavesTheOldFileWhole) {
    // This file ends its options at TIMER and so lacks the keys that come later in the write
    // order. The second save must add those inside OPTIONS, ahead of the user's section.
    const std::string original =
        "[OPTIONS]\r\nLEFT=10\r\nTOP=20\r\nWIDTH=300\r\nHEIGHT=250\r\nHEADER_KIND=2\r\nMAGNIFICATION=8\r\n"
        "SHOW_GRID=0\r\nWEB_SAFE=0\r\nFORMAT=1\r\nHEX=0\r\nPREFIX=\r\nSEPARATOR=,\x85\r\nSUFFIX=\r\nTIMER=2\r\n"
        "[Mine]\r\nnote=kept\r\n";
    WriteSettingsFile(original);
    LoadSettings();
    using namespace AppSettings;
    LEFT = 40;
    TOP = 50;
    WIDTH = 400;
    HEIGHT = 350;
    MAGNIFICATION = 16;
    SHOW_GRID = 1;
    WEB_SAFE = 1;
    HEX = 1;
    // HEX was just changed without a load, so the kind is derived again; this is why the saved
    // file below has FORMAT=2.
    ClassifySettings();
    {
        // The counter is a global, so it is set back for the case that the test runs more than
        // once in a process.
        keyWrites = 0;
        // The block limits the patch to the failing save; the later save in this test is meant to
        // write for real.
        ImportPatch patch("kernel32.dll", "WritePrivateProfileStringW", reinterpret_cast<void*>(FailingSeventhKey));
        // If the patch did not take, the save would succeed and the checks after it would say
        // nothing about a failure, so the test stops here.
        ASSERT_TRUE(patch.Applied());
        EXPECT_EQ(ERROR_DISK_FULL, SaveSettings());
        EXPECT_EQ(7, keyWrites);
    }
    // Reads the file directly, without the flush in SettingsFileBytes, which would itself call the
    // profile functions and could change what is being checked.
    EXPECT_EQ(original, ReadWholeFile(SettingsFilePath())) << "the file holds part of the new options";
    EXPECT_FALSE(PathExists(SettingsFilePath() + ".new"));

    EXPECT_EQ(0, SaveSettings());
    // The changed values, the keys the old file lacked and the untouched section appear together.
    // This is again read without a flush, so the data must be on disk by the time SaveSettings
    // returns.
    EXPECT_EQ(std::string("[OPTIONS]\r\nLEFT=40\r\nTOP=50\r\nWIDTH=400\r\nHEIGHT=350\r\nHEADER_KIND=2\r\n"
                          "MAGNIFICATION=16\r\nSHOW_GRID=1\r\nWEB_SAFE=1\r\nFORMAT=2\r\nHEX=1\r\nPREFIX=\r\n"
                          "SEPARATOR=,\x85\r\nSUFFIX=\r\nTIMER=2\r\nGLOBAL_SHORTCUTS=1\r\nSHOW_POSITION=0\r\n"
                          "SAMPLE_SIZE=1\r\nSIMULATE=0\r\nSEVERITY=100\r\nSHOW_CONTRAST=0\r\n"
                          "SHOW_PALETTE=0\r\nPALETTE_LEFT=-2147483648\r\nPALETTE_TOP=-2147483648\r\nPALETTE_WIDTH=240\r\nPALETTE_HEIGHT=160\r\n"
                          "SHOW_COPY_TEXT=0\r\nMARKER_AROUND=0\r\nFREEZE_KEY=0\r\nCOLOR_SPACE=0\r\nMONITOR_PROFILE=\r\n"
                          "[Mine]\r\nnote=kept\r\n"),
              ReadWholeFile(SettingsFilePath()));
    EXPECT_FALSE(PathExists(SettingsFilePath() + ".new"));
}

TEST_F(SettingsStore, EveryKeySurvivesASaveAndLoad) {
    using namespace AppSettings;
    // Each value differs from its default, so a key that was not saved or not read shows up. Each
    // is also one that a load accepts unchanged, such as a severity on a step of ten; a corrected
    // value would break the comparison.
    LEFT = -8;
    TOP = 37;
    WIDTH = 640;
    HEIGHT = 480;
    HEADER_KIND = HEADER_HIDDEN;
    MAGNIFICATION = 16;
    SHOW_GRID = 1;
    WEB_SAFE = 1;
    HEX = 1;
    // The three texts begin or end with spaces, which the reader would trim if they were stored as
    // they are. In the file " (" becomes byte 0x85 and "(".
    PREFIX.Assign(" (");
    SEPARATOR.Assign(" / ");
    SUFFIX.Assign(") ");
    TIMER = 50;
    GLOBAL_SHORTCUTS = 0;
    SHOW_POSITION = 1;
    SAMPLE_SIZE = 7;
    SIMULATE = 2;
    SEVERITY = 60;
    // Red is in the low byte: FF red, 80 green and 00 blue make 0x0080FF here, but "#FF8000" in
    // the file.
    REFERENCE = 0x0080FF;
    SHOW_CONTRAST = 1;
    SHOW_PALETTE = 1;
    PALETTE_LEFT = -300;
    PALETTE_TOP = 20;
    PALETTE_WIDTH = 333;
    PALETTE_HEIGHT = 222;
    SHOW_COPY_TEXT = 1;
    MARKER_AROUND = 1;
    FREEZE_KEY = FREEZE_SCROLL_LOCK;
    COLOR_SPACE = SPACE_DISPLAY_P3;
    // A path in any script, through the wide calls as it is.
    MONITOR_PROFILE = PathFromUtf8("C:\\Profile \xce\xb1\xe6\xbc\xa2\\Wide Gamut.icc");
    ClassifySettings();
    Values saved = Current();
    // The file lines below expect FORMAT=4. Stopping here tells a wrong derived kind apart from a
    // fault in saving or loading.
    ASSERT_EQ(FORMAT_CUSTOM, saved.format);
    SaveSettings();
    ScrambleSettings();
    LoadSettings();
    ExpectValues(saved, Current());

    // The key lines of the new file, in the write order, in stored form.
    const std::vector<std::string> expected = {
        "LEFT=-8",     "TOP=37",    "WIDTH=640",           "HEIGHT=480",    "HEADER_KIND=1",
        "MAGNIFICATION=16", "SHOW_GRID=1", "WEB_SAFE=1",   "FORMAT=4",      "HEX=1",
        "PREFIX=\x85(", "SEPARATOR=\x85/\x85", "SUFFIX=)\x85", "TIMER=50", "GLOBAL_SHORTCUTS=0", "SHOW_POSITION=1",
        "SAMPLE_SIZE=7", "SIMULATE=2", "SEVERITY=60", "REFERENCE=#FF8000", "SHOW_CONTRAST=1", "SHOW_PALETTE=1", "PALETTE_LEFT=-300",
        "PALETTE_TOP=20", "PALETTE_WIDTH=333", "PALETTE_HEIGHT=222", "SHOW_COPY_TEXT=1", "MARKER_AROUND=1",
        "FREEZE_KEY=1", "COLOR_SPACE=2"};
    std::vector<std::string> lines = KeyLines(SettingsFileBytes());
    // The one extra line is MONITOR_PROFILE, checked on its own below. A wrong count stops the
    // test before back() is called on a list that might be empty.
    ASSERT_EQ(expected.size() + 1, lines.size());
    // The 16 characters are the key and its "=". Only the name is checked here, since the bytes of
    // the path depend on how the file is encoded; the path itself was compared after the load
    // above.
    EXPECT_EQ("MONITOR_PROFILE=", lines.back().substr(0, 16));
    lines.pop_back();
    EXPECT_EQ(expected, lines);

    // Without a reference the key goes, also from a file that had one.
    REFERENCE = NO_REFERENCE;
    // The file on disk still has the REFERENCE line of the first save, so this save has to take
    // the line out, not merely leave it unwritten.
    SaveSettings();
    EXPECT_EQ("<missing>", RawValue("REFERENCE"));
    LoadSettings();
    EXPECT_EQ(NO_REFERENCE, REFERENCE);
}

// CSS, HSL and HSV are kept as chosen, over texts of any format; and the
// keys of this version in an older file, or hand-edited, read as they should.
TEST_F(SettingsStore, NamedModelsSampleSizeAndReferenceFromTheFile) {
    // A reference needs "#" and six hex digits in either case, with blanks around it allowed:
    // "#123456" becomes 0x563412, its bytes reversed. "#000000" is a real reference, black, with
    // value 0, distinct from none. Sample sizes 4, 9 and -7 fall back to 1, and SHOW_CONTRAST=7
    // becomes 1.
    const struct {
        const char* file;
        int format;
        int sampleSize;
        int reference;
        int showContrast;
    } cases[] = {
        {"[OPTIONS]\r\nFORMAT=5\r\nHEX=1\r\nPREFIX=#\r\nSEPARATOR=\r\n", FORMAT_CSS, 1, NO_REFERENCE, 0},
        {"[OPTIONS]\r\nFORMAT=6\r\nSAMPLE_SIZE=5\r\nREFERENCE=#ff8000\r\nSHOW_CONTRAST=1\r\n", FORMAT_HSL, 5,
         0x0080FF, 1},
        {"[OPTIONS]\r\nFORMAT=7\r\nSAMPLE_SIZE=3\r\nREFERENCE=#000000\r\nSHOW_CONTRAST=7\r\n", FORMAT_HSV, 3, 0,
         1},
        // The models after HSV are kept as chosen, whatever the texts make.
        {"[OPTIONS]\r\nFORMAT=8\r\nHEX=1\r\nPREFIX=#\r\nSEPARATOR=\r\n", FORMAT_OKLCH, 1, NO_REFERENCE, 0},
        {"[OPTIONS]\r\nFORMAT=11\r\n", FORMAT_LCH, 1, NO_REFERENCE, 0},
        {"[OPTIONS]\r\nFORMAT=13\r\nHEX=1\r\n", FORMAT_NAME, 1, NO_REFERENCE, 0},
        // Out of range, or no number of the list: derived from the texts as before.
        {"[OPTIONS]\r\nFORMAT=14\r\nHEX=1\r\nPREFIX=#\r\nSEPARATOR=\r\n", FORMAT_HTML, 1, NO_REFERENCE, 0},
        {"[OPTIONS]\r\nFORMAT=0\r\nHEX=1\r\n", FORMAT_HEXADECIMAL, 1, NO_REFERENCE, 0},
        // Squares that are not offered, and references that are no colour.
        {"[OPTIONS]\r\nSAMPLE_SIZE=4\r\nREFERENCE=FF8000\r\n", FORMAT_DECIMAL, 1, NO_REFERENCE, 0},
        {"[OPTIONS]\r\nSAMPLE_SIZE=9\r\nREFERENCE=#FF80\r\n", FORMAT_DECIMAL, 1, NO_REFERENCE, 0},
        {"[OPTIONS]\r\nSAMPLE_SIZE=-7\r\nREFERENCE=#GG8000\r\n", FORMAT_DECIMAL, 1, NO_REFERENCE, 0},
        {"[OPTIONS]\r\nREFERENCE= #123456 \r\n", FORMAT_DECIMAL, 1, 0x563412, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettingsFile(c.file);
        ScrambleSettings();
        LoadSettings();
        EXPECT_EQ(c.format, AppSettings::FORMAT);
        EXPECT_EQ(c.sampleSize, AppSettings::SAMPLE_SIZE);
        EXPECT_EQ(c.reference, AppSettings::REFERENCE);
        EXPECT_EQ(c.showContrast, AppSettings::SHOW_CONTRAST);
        // Saving what was loaded and loading it again must change nothing: a corrected value is
        // stored in its corrected form, and that form has to read back as itself.
        SaveSettings();
        ExpectStoredForms();
        Values loaded = Current();
        ScrambleSettings();
        LoadSettings();
        ExpectValues(loaded, Current());
    }
}

// The simulation keys as read from a file: the deficiencies offered, and a
// severity rounded to its step, 100 beyond the steps.
TEST_F(SettingsStore, SimulationAndSeverityFromTheFile) {
    // Severity goes to the nearest ten, with halves going up: 64 gives 60 and 65 gives 70. Values
    // outside 10 to 100, here 9, 101 and -50, give 100 and not the nearest end. SIMULATE takes up
    // to 4; 5, -1 and a letter give 0.
    const struct {
        const char* file;
        int simulate;
        int severity;
    } cases[] = {
        {"[OPTIONS]\r\n", 0, 100},
        {"[OPTIONS]\r\nSIMULATE=4\r\nSEVERITY=10\r\n", 4, 10},
        {"[OPTIONS]\r\nSIMULATE=1\r\nSEVERITY=64\r\n", 1, 60},
        {"[OPTIONS]\r\nSIMULATE=3\r\nSEVERITY=65\r\n", 3, 70},
        {"[OPTIONS]\r\nSIMULATE=5\r\nSEVERITY=9\r\n", 0, 100},
        {"[OPTIONS]\r\nSIMULATE=-1\r\nSEVERITY=101\r\n", 0, 100},
        {"[OPTIONS]\r\nSIMULATE=x\r\nSEVERITY=-50\r\n", 0, 100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettingsFile(c.file);
        ScrambleSettings();
        LoadSettings();
        EXPECT_EQ(c.simulate, AppSettings::SIMULATE);
        EXPECT_EQ(c.severity, AppSettings::SEVERITY);
    }
}

TEST_F(SettingsStore, TextsKeepTheirSpacesQuotesAndLength) {
    // A text already in matching quote marks gets another pair, so 'x' is stored as ''x'' and the
    // reader takes off only the outer one. A lone quote mark has no partner and is stored bare. A
    // tab at either end is kept by a pair of double quotes.
    const struct {
        const char* prefix;
        std::string separator;
        const char* suffix;
        const char* storedPrefix;
    } cases[] = {
        // One space is stored as the single byte 0x85.
        {" ", ", ", "", "\x85"},
        {"  a  ", "", " ", "\x85\x85" "a\x85\x85"},
        // Texts in matching quote marks, which the reader would take off.
        {"\"", "\", \"", "\"", "\""},
        {"'x'", "''", "\"\"\"", "''x''"},
        // Tabs at either end, which the reader would trim.
        {"\t(", ";\t", "\t", "\"\t(\""},
        // The longest texts a setting holds, also inside quote marks.
        {"'", "'" + std::string(MAX_TEXT_SETTING - 2, ' ') + "'", "", "'"},
        {"", std::string(MAX_TEXT_SETTING, 's'), "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.storedPrefix);
        AppSettings::PREFIX.Assign(c.prefix);
        AppSettings::SEPARATOR.Assign(c.separator.c_str());
        AppSettings::SUFFIX.Assign(c.suffix);
        SaveSettings();
        // Has to be the raw line, because StoredValue would return the text after the reader has
        // removed the added quote marks.
        EXPECT_EQ(c.storedPrefix, RawValue("PREFIX"));
        ScrambleSettings();
        LoadSettings();
        EXPECT_STREQ(c.prefix, AppSettings::PREFIX.Text());
        EXPECT_EQ(c.separator, AppSettings::SEPARATOR.Text());
        EXPECT_STREQ(c.suffix, AppSettings::SUFFIX.Text());
        // Gives the next case a file written from nothing, so that no line of this case can stand
        // in for one that was not written.
        RemoveSettingsFile();
    }
}

TEST_F(SettingsStore, ATyped85ComesBackAsASpace) {
    // Byte 0x85 is the stored form of a space and has no escape, so a typed one cannot be told
    // from a space on reading. The literal is in two pieces because "b" is a hex digit and would
    // otherwise be taken into the escape.
    AppSettings::PREFIX.Assign("a\x85" "b");
    SaveSettings();
    EXPECT_EQ("a\x85" "b", RawValue("PREFIX"));
    LoadSettings();
    EXPECT_STREQ("a b", AppSettings::PREFIX.Text());
}

TEST_F(SettingsStore, EmptyTextsAreWrittenAsEmptyValues) {
    AppSettings::SEPARATOR.Clear();
    SaveSettings();
    std::vector<std::string> lines = KeyLines(SettingsFileBytes());
    // Ten number keys come before the texts, so PREFIX is at index 10. at() throws on a file with
    // too few lines instead of reading past the end.
    EXPECT_EQ("PREFIX=", lines.at(10));
    EXPECT_EQ("SEPARATOR=", lines.at(11));
    EXPECT_EQ("SUFFIX=", lines.at(12));
    LoadSettings();
    // Read as empty, not as the default separator.
    EXPECT_STREQ("", AppSettings::SEPARATOR.Text());
    // HEX is 0 and the prefix is empty, as for the decimal kind; the missing separator alone makes
    // the texts custom.
    EXPECT_EQ(FORMAT_CUSTOM, AppSettings::FORMAT);
}

TEST_F(SettingsStore, FormatsOfTheTextsAreDerivedNeverRead) {
    // The FORMAT numbers in these files contradict the texts on purpose. A text key that is absent
    // takes its default, so HEX=1 alone gives hexadecimal. "#" with an empty separator gives HTML
    // only together with HEX=1; with HEX=0 the same texts are custom.
    const struct {
        const char* file;
        int format;
    } cases[] = {
        {"[OPTIONS]\r\nFORMAT=3\r\nHEX=0\r\n", FORMAT_DECIMAL},
        {"[OPTIONS]\r\nFORMAT=3\r\nHEX=1\r\nPREFIX=\r\n", FORMAT_HEXADECIMAL},
        {"[OPTIONS]\r\nFORMAT=3\r\nHEX=1\r\nSEPARATOR=;\r\n", FORMAT_CUSTOM},
        {"[OPTIONS]\r\nFORMAT=1\r\nHEX=1\r\nPREFIX=#\r\nSEPARATOR=\r\n", FORMAT_HTML},
        {"[OPTIONS]\r\nFORMAT=2\r\nHEX=0\r\nPREFIX=#\r\nSEPARATOR=\r\n", FORMAT_CUSTOM},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        WriteSettingsFile(c.file);
        LoadSettings();
        EXPECT_EQ(c.format, AppSettings::FORMAT);
        SaveSettings();
        // The derived kind also replaces the contradicting number in the file at the next save.
        EXPECT_EQ(StoredInt(c.format), StoredValue("FORMAT"));
    }
}

TEST_F(SettingsStore, HandWrittenFlagsPositionsAndTimer) {
    WriteSettingsFile(
        "[OPTIONS]\r\nLEFT=-8\r\nTOP=0\r\nSHOW_GRID=5\r\nWEB_SAFE=-1\r\nHEX=-1\r\nTIMER=750\r\n"
        "GLOBAL_SHORTCUTS=0\r\nSHOW_POSITION=7\r\nSHOW_COPY_TEXT=3\r\nMARKER_AROUND=-1\r\nFREEZE_KEY=2\r\n");
    LoadSettings();
    // TOP stays at its unset default although the file says TOP=0, because a stored 0 counts as no
    // position. That is why the save below writes -2147483648 for it.
    Values expected;
    // Any flag's number other than 0 is on; a freeze key of neither kind is Caps Lock.
    expected.showCopyText = 1;
    expected.markerAround = 1;
    expected.globalShortcuts = 0;
    expected.showPosition = 1;
    expected.left = -8;
    expected.showGrid = 1;
    expected.webSafe = 1;
    expected.hex = 1;
    // HEX=-1 counts as on, and with the default texts that makes the kind hexadecimal.
    expected.format = FORMAT_HEXADECIMAL;
    expected.timer = 750;
    ExpectValues(expected, Current());
    SaveSettings();
    EXPECT_EQ("-8", StoredValue("LEFT"));
    EXPECT_EQ("-2147483648", StoredValue("TOP"));
    EXPECT_EQ("1", StoredValue("SHOW_GRID"));
    EXPECT_EQ("1", StoredValue("WEB_SAFE"));
    EXPECT_EQ("1", StoredValue("HEX"));
    EXPECT_EQ("750", StoredValue("TIMER"));
    EXPECT_EQ("0", StoredValue("GLOBAL_SHORTCUTS"));
    EXPECT_EQ("1", StoredValue("SHOW_POSITION"));

    // A client area at x = 0 and y = 0 is placed as if no position were stored.
    AppSettings::LEFT = 0;
    AppSettings::TOP = 0;
    SaveSettings();
    LoadSettings();
    EXPECT_EQ(UNSET_POSITION, AppSettings::LEFT);
    EXPECT_EQ(UNSET_POSITION, AppSettings::TOP);
}

TEST_F(SettingsStore, HostileFilesLoadCorrectedAndSaveBackInStoredForm) {
    // The largest width a load lets through depends on the machine, so the expected value is asked
    // for at run time.
    const int screenWidth = GetSystemMetrics(SM_CXVIRTUALSCREEN);
    std::string garbage;
    // The bytes look random but are the same on each run. The multiplier is odd, so any 256 steps
    // in a row give each byte value once, and 4096 steps give 16 rounds, with nulls, brackets and
    // line ends among them.
    for (int i = 0; i < 4096; ++i) garbage += static_cast<char>((i * 7919 + 13) % 256);
    const std::string longLine(10000, 'p');

    const struct {
        const char* name;
        std::string file;
        // Each case starts from the defaults and changes only what its file should change, so an
        // empty function means that the file must load as if it were not there.
        std::function<void(Values&)> expect;
    } cases[] = {
        {"garbage bytes", garbage, [](Values&) {}},
        {"garbage after a UTF-16 mark", "\xFF\xFE" + garbage, [](Values&) {}},
        {"no section", "LEFT=10\r\nWIDTH=300\r\nMAGNIFICATION=8\r\n", [](Values&) {}},
        {"another section only", "[OTHER]\r\nWIDTH=300\r\n", [](Values&) {}},
        {"duplicated section", "[OPTIONS]\r\nWIDTH=300\r\n[OPTIONS]\r\nWIDTH=400\r\nHEIGHT=500\r\n",
         // The reader sees the first section only.
         [](Values& v) { v.width = 300; }},
        {"numbers with signs",
         "[OPTIONS]\r\nLEFT=+12\r\nTOP=-0\r\nWIDTH=-300\r\nHEIGHT=+400\r\nHEADER_KIND=-2\r\n"
         "MAGNIFICATION=+3\r\nSHOW_GRID=-0\r\nHEX=+1\r\nTIMER=-1\r\n",
         [](Values& v) {
             // A plus sign is accepted. A width of -300 and a timer of -1 are not, and give the
             // defaults 150 and 2. TOP=-0 is 0 and so counts as unset.
             v.left = 12;
             v.height = 400;
             // HEADER_KIND=-2 reads as shown.
             v.magnification = 3;
             v.hex = 1;
             v.format = FORMAT_HEXADECIMAL;
         }},
        {"spaces",
         "[OPTIONS]\r\n  LEFT = 5 \r\nWIDTH=  300  \r\nMAGNIFICATION= 8\r\nTIMER=1 0\r\nPREFIX=  ab  \r\n"
         "SEPARATOR=\t \r\n",
         [](Values& v) {
             v.left = 5;
             v.width = 300;
             v.magnification = 8;
             // Reading a number stops at the first character that is not a digit, so "1 0" is 1.
             v.timer = 1;
             v.prefix = "ab";
             // The tab and the space are trimmed away, which leaves a key with an empty value.
             // That means an empty separator, not the default one.
             v.separator = "";
             v.format = FORMAT_CUSTOM;
         }},
        {"letters",
         "[options]\r\nwidth=abc\r\nHEIGHT=300px\r\nMAGNIFICATION=x8\r\nTIMER=ms\r\nSHOW_GRID=yes\r\n"
         "HEX=true\r\nHEADER_KIND=one\r\nSUFFIX=a=b\r\n",
         [](Values& v) {
             // "300px" gives 300, but "abc" and "x8" have no leading digits and give the defaults.
             // Section and key names match in either case, as "[options]" shows, and only the
             // first "=" of a line divides key from value, so "a=b" is kept whole.
             v.height = 300;
             v.suffix = "a=b";
             v.format = FORMAT_CUSTOM;
         }},
        {"20 digits",
         "[OPTIONS]\r\nWIDTH=99999999999999999999\r\nHEIGHT=-99999999999999999999\r\n"
         "MAGNIFICATION=99999999999999999999\r\nTIMER=-99999999999999999999\r\n",
         [=](Values& v) {
             // Numbers too large for an int must still end in range: the width at the screen's
             // width and the height at 128, while magnification and timer fall back to their
             // defaults.
             v.width = screenWidth;
             v.height = 128;
         }},
        {"values with 0x85 bytes",
         "[OPTIONS]\r\nPREFIX=\x85\x85" "a\x85\r\nSEPARATOR=\x85\r\nSUFFIX=a\x85\x85" "b\r\nWIDTH=\x85" "300\r\n"
         "MAGNIFICATION=8\x85\r\n",
         [](Values& v) {
             // In texts each 0x85 becomes a space, at the ends and in the middle. Numbers are not
             // decoded: 0x85 before the digits leaves the width at its default, and after the 8 it
             // only ends the number.
             v.prefix = "  a ";
             v.separator = " ";
             v.suffix = "a  b";
             v.magnification = 8;
             v.format = FORMAT_CUSTOM;
         }},
        {"quoted texts", "[OPTIONS]\r\nPREFIX=\"(\"\r\nSEPARATOR='; '\r\nSUFFIX=\")\r\n",
         [](Values& v) {
             // One matching pair of either quote mark is removed. The suffix has an opening mark
             // without a partner, so the mark stays part of the text.
             v.prefix = "(";
             v.separator = "; ";
             v.suffix = "\")";
             v.format = FORMAT_CUSTOM;
         }},
        {"a 10,000-character line",
         "[OPTIONS]\r\n" + longLine + "\r\nPREFIX=" + longLine + "\r\nWIDTH=" + longLine + "\r\nHEIGHT=7" + longLine +
             "\r\nTIMER=9\r\n",
         [](Values& v) {
             // The text is cut to the longest a setting holds. "7ppp" reads as 7, which is raised
             // to 128, and TIMER=9 shows that the lines after the long ones are still read.
             v.prefix = std::string(MAX_TEXT_SETTING, 'p');
             v.height = 128;
             v.timer = 9;
             v.format = FORMAT_CUSTOM;
         }},
        {"empty values", "[OPTIONS]\r\nLEFT=\r\nWIDTH=\r\nMAGNIFICATION=\r\nSEPARATOR=\r\n",
         [](Values& v) {
             // An empty value means an empty text for the separator, but for the number keys here
             // it means the default.
             v.separator = "";
             v.format = FORMAT_CUSTOM;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSettingsFile();
        WriteSettingsFile(c.file);
        ScrambleSettings();
        LoadSettings();
        Values expected;
        // Works on a fresh Values for each case, so changes made for one case do not carry over
        // into the next.
        c.expect(expected);
        ExpectValues(expected, Current());

        SaveSettings();
        // Checks the corrected values in the file itself. The load that follows could hide a bad
        // value on disk by correcting it once more.
        ExpectStoredForms();
        // What was saved loads as the same values.
        ScrambleSettings();
        LoadSettings();
        ExpectValues(expected, Current());
    }
}

}  // namespace
