#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "app/settings.h"

namespace {

constexpr char STORED_SPACE = '\x85';

std::string Encoded(std::string text) {
    EncodeProfileText(&text[0]);
    return text;
}

std::string Decoded(std::string text) {
    DecodeProfileText(&text[0]);
    return text;
}

std::string StoredText(const std::string& text) {
    // Exactly the documented size, so that a write past it is caught.
    std::vector<char> out(STORED_TEXT_SIZE, 'x');
    MakeStoredText(CountedString(text.c_str()), out.data());
    return std::string(out.data());
}

TEST(ProfileText, SpacesAndByte85SwapAndNothingElseChanges) {
    EXPECT_EQ(",\x85", Encoded(", "));
    EXPECT_EQ("\x85" "a\x85\x85" "b\x85", Encoded(" a  b "));
    EXPECT_EQ(", ", Decoded(",\x85"));
    // A 0x85 typed by the user comes back as a space.
    EXPECT_EQ("a b", Decoded(Encoded("a\x85" "b")));

    std::string everyByte;
    for (int b = 1; b <= 255; ++b) everyByte += static_cast<char>(b);
    std::string encoded = Encoded(everyByte);
    std::string decoded = Decoded(everyByte);
    for (int b = 1; b <= 255; ++b) {
        char c = static_cast<char>(b);
        EXPECT_EQ(c == ' ' ? STORED_SPACE : c, encoded[b - 1]) << b;
        EXPECT_EQ(c == STORED_SPACE ? ' ' : c, decoded[b - 1]) << b;
    }
}

TEST(ProfileText, StoredFormSurvivesTheReadersTrimmingAndQuoteStripping) {
    const struct {
        const char* text;
        const char* stored;
    } cases[] = {
        {"", ""},
        {" ", "\x85"},
        {", ", ",\x85"},
        {"(", "("},
        {"\"", "\""},
        {"\"x'", "\"x'"},
        // The reader takes a matching pair of quotes off; one more pair keeps them.
        {"\"x\"", "\"\"x\"\""},
        {"''", "''''"},
        {"\", \"", "\"\",\x85\"\""},
        // The reader trims tabs too; inside quotes they stay.
        {"\t", "\"\t\""},
        {"\t;", "\"\t;\""},
        {";\t", "\";\t\""},
        {"a\tb", "a\tb"},
        {"\"x\t", "\"\"x\t\""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.stored, StoredText(c.text)) << "[" << c.text << "]";
    }
}

TEST(ProfileText, StoredFormKeepsAtMost259Characters) {
    EXPECT_EQ(std::string(MAX_TEXT_SETTING, 'a'), StoredText(std::string(300, 'a')));
    std::string quoted = "'" + std::string(MAX_TEXT_SETTING - 2, ' ') + "'";
    EXPECT_EQ("''" + std::string(MAX_TEXT_SETTING - 2, STORED_SPACE) + "''", StoredText(quoted));
    // Cut to 259 first: the quote that ends up last is the one that counts.
    std::string cutToQuote = "\"" + std::string(MAX_TEXT_SETTING - 2, 'q') + "\"tail";
    EXPECT_EQ("\"\"" + std::string(MAX_TEXT_SETTING - 2, 'q') + "\"\"", StoredText(cutToQuote));
}

TEST(ProfileInt, SignedDecimalText) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "0"},       {150, "150"},  {-8, "-8"}, {INT_MAX, "2147483647"}, {INT_MIN, "-2147483648"},
                 {UNSET_POSITION, "-2147483648"}};
    for (const auto& c : cases) {
        char out[16];
        std::memset(out, 'x', sizeof out);
        FormatProfileInt(c.value, out);
        EXPECT_STREQ(c.text, out);
        for (int i = 12; i < 16; ++i) EXPECT_EQ('x', out[i]);
    }
}

TEST(StoredColor, HashAndSixHexadecimalDigits) {
    char out[8];
    FormatStoredColor(0x0080FF, out);
    EXPECT_STREQ("#FF8000", out);
    FormatStoredColor(0xFFFFFF, out);
    EXPECT_STREQ("#FFFFFF", out);
    FormatStoredColor(0x000000, out);
    EXPECT_STREQ("#000000", out);
    const struct {
        const char* text;
        int color;
    } cases[] = {
        {"#FF8000", 0x0080FF}, {"#ff8000", 0x0080FF}, {"#010203", 0x030201}, {"#000000", 0},
        // Anything else is no reference.
        {"", NO_REFERENCE}, {"FF8000", NO_REFERENCE}, {"#FF800", NO_REFERENCE}, {"#FF80001", NO_REFERENCE},
        {"#FF80G0", NO_REFERENCE}, {"# FF8000", NO_REFERENCE}, {"#-FFFFF", NO_REFERENCE},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.color, ParseStoredColor(c.text)) << c.text;
    }
}

// The value format goes to the components as one value and comes back from
// the Colour Format dialog as one: WEB_SAFE goes along but is the menu's to
// change, so a format stored back leaves it alone.
TEST(StoredValueFormat, CarriesTheFormatSettingsBothWays) {
    using namespace AppSettings;
    FORMAT = FORMAT_CUSTOM;
    HEX = 1;
    PREFIX.Assign("(");
    SEPARATOR.Assign("/");
    SUFFIX.Assign(")");
    WEB_SAFE = 1;
    ValueFormat format = StoredValueFormat();
    EXPECT_EQ(FORMAT_CUSTOM, format.kind);
    EXPECT_EQ(1, format.hex);
    EXPECT_STREQ("(", format.prefix.Text());
    EXPECT_STREQ("/", format.separator.Text());
    EXPECT_STREQ(")", format.suffix.Text());
    EXPECT_EQ(1, format.webSafe);

    format.kind = FORMAT_HTML;
    format.hex = 0;
    format.prefix.Assign("#");
    format.separator.Clear();
    format.suffix.Assign(";");
    format.webSafe = 0;
    StoreValueFormat(format);
    EXPECT_EQ(FORMAT_HTML, FORMAT);
    EXPECT_EQ(0, HEX);
    EXPECT_STREQ("#", PREFIX.Text());
    EXPECT_STREQ("", SEPARATOR.Text());
    EXPECT_STREQ(";", SUFFIX.Text());
    EXPECT_EQ(1, WEB_SAFE);

    FORMAT = FORMAT_DECIMAL;
    HEX = 0;
    PREFIX.Clear();
    SEPARATOR.Assign(", ");
    SUFFIX.Clear();
    WEB_SAFE = 0;
}

TEST(PaletteWindowCorrection, SizesWithinTheMinimumAndTheScreen) {
    const struct {
        int width, height, screenWidth, screenHeight, wantWidth, wantHeight;
    } cases[] = {
        {240, 160, 1280, 1024, 240, 160},  // as stored
        {0, -5, 1280, 1024, MIN_PALETTE_WIDTH, MIN_PALETTE_HEIGHT},
        {99999, 99999, 1280, 1024, 1280, 1024},
        {500, 500, 100, 60, MIN_PALETTE_WIDTH, MIN_PALETTE_HEIGHT},  // the minimum wins over a tiny screen
    };
    for (const auto& c : cases) {
        AppSettings::PALETTE_WIDTH = c.width;
        AppSettings::PALETTE_HEIGHT = c.height;
        CorrectLoadedSettings(c.screenWidth, c.screenHeight);
        EXPECT_EQ(c.wantWidth, AppSettings::PALETTE_WIDTH) << c.width;
        EXPECT_EQ(c.wantHeight, AppSettings::PALETTE_HEIGHT) << c.height;
    }
    AppSettings::PALETTE_WIDTH = DEFAULT_PALETTE_WIDTH;
    AppSettings::PALETTE_HEIGHT = DEFAULT_PALETTE_HEIGHT;
}

TEST(SampleSizeCorrection, OnlyTheOfferedSquaresStay) {
    for (int size : {-3, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 49}) {
        AppSettings::SAMPLE_SIZE = size;
        CorrectLoadedSettings(1280, 1024);
        EXPECT_EQ(size == 3 || size == 5 || size == 7 ? size : 1, AppSettings::SAMPLE_SIZE) << size;
    }
    AppSettings::SAMPLE_SIZE = 1;
}

TEST(FreezeKeyCorrection, OnlyCapsLockAndScrollLockStay) {
    for (int key : {-1, 0, 1, 2, 145}) {
        AppSettings::FREEZE_KEY = key;
        CorrectLoadedSettings(1280, 1024);
        EXPECT_EQ(key == FREEZE_SCROLL_LOCK ? FREEZE_SCROLL_LOCK : FREEZE_CAPS_LOCK, AppSettings::FREEZE_KEY) << key;
    }
}

// The values a load can give, before and after the corrections.
struct Loaded {
    int left, top, width, height, headerKind, magnification, timer;
};

Loaded Corrected(const Loaded& read, int screenWidth = 1280, int screenHeight = 1024) {
    using namespace AppSettings;
    LEFT = read.left;
    TOP = read.top;
    WIDTH = read.width;
    HEIGHT = read.height;
    HEADER_KIND = read.headerKind;
    MAGNIFICATION = read.magnification;
    TIMER = read.timer;
    CorrectLoadedSettings(screenWidth, screenHeight);
    return {LEFT, TOP, WIDTH, HEIGHT, HEADER_KIND, MAGNIFICATION, TIMER};
}

void ExpectLoaded(const Loaded& expected, const Loaded& actual) {
    EXPECT_EQ(expected.left, actual.left);
    EXPECT_EQ(expected.top, actual.top);
    EXPECT_EQ(expected.width, actual.width);
    EXPECT_EQ(expected.height, actual.height);
    EXPECT_EQ(expected.headerKind, actual.headerKind);
    EXPECT_EQ(expected.magnification, actual.magnification);
    EXPECT_EQ(expected.timer, actual.timer);
}

class LoadCorrections : public testing::Test {
protected:
    void TearDown() override {
        using namespace AppSettings;
        LEFT = UNSET_POSITION;
        TOP = UNSET_POSITION;
        WIDTH = 150;
        HEIGHT = 200;
        HEADER_KIND = HEADER_SHOWN;
        MAGNIFICATION = 4;
        TIMER = 2;
    }
};

TEST_F(LoadCorrections, OnlyValuesThatWouldBreakTheProgram) {
    const struct {
        Loaded read;
        Loaded corrected;
    } cases[] = {
        // Values the program writes stay as they are.
        {{UNSET_POSITION, UNSET_POSITION, 150, 200, 2, 4, 2}, {UNSET_POSITION, UNSET_POSITION, 150, 200, 2, 4, 2}},
        {{-8, -8, 1280, 1024, 1, 32, 1}, {-8, -8, 1280, 1024, 1, 32, 1}},
        {{5000, -5000, 300, 128, 1, 1, 1000}, {5000, -5000, 300, 128, 1, 1, 1000}},
        // A magnification is a divisor: 0, negatives and more than 32 become 4; 3 is kept.
        {{10, 10, 150, 200, 2, 0, 2}, {10, 10, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, 2, -4, 2}, {10, 10, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, 2, 33, 2}, {10, 10, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, 2, INT_MIN, 2}, {10, 10, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, 2, 3, 2}, {10, 10, 150, 200, 2, 3, 2}},
        // A poll period below 1 would spin or stop the poll.
        {{10, 10, 150, 200, 2, 4, 0}, {10, 10, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, 2, 4, -1}, {10, 10, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, 2, 4, INT_MIN}, {10, 10, 150, 200, 2, 4, 2}},
        // One above a second would leave the view blank that long after a start.
        {{10, 10, 150, 200, 2, 4, 1001}, {10, 10, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, 2, 4, 100000}, {10, 10, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, 2, 4, INT_MAX}, {10, 10, 150, 200, 2, 4, 2}},
        // The window's minimum client size, and no more than the screen holds.
        {{10, 10, 149, 127, 2, 4, 2}, {10, 10, 150, 128, 2, 4, 2}},
        {{10, 10, -300, 0, 2, 4, 2}, {10, 10, 150, 128, 2, 4, 2}},
        {{10, 10, 1281, 1025, 2, 4, 2}, {10, 10, 1280, 1024, 2, 4, 2}},
        {{10, 10, INT_MAX, INT_MAX, 2, 4, 2}, {10, 10, 1280, 1024, 2, 4, 2}},
        // Positions are taken as read; a header kind other than hidden (1) is shown (2), so that
        // the values stand in the header or in the title, and the file gets 2 back.
        {{0, 0, 150, 200, 0, 4, 2}, {0, 0, 150, 200, 2, 4, 2}},
        {{INT_MAX, INT_MIN + 1, 150, 200, -7, 4, 2}, {INT_MAX, INT_MIN + 1, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, 3, 4, 2}, {10, 10, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, -1, 4, 2}, {10, 10, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, INT_MAX, 4, 2}, {10, 10, 150, 200, 2, 4, 2}},
        {{10, 10, 150, 200, INT_MIN, 4, 2}, {10, 10, 150, 200, 2, 4, 2}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "width " << c.read.width << " height " << c.read.height
                                        << " header kind " << c.read.headerKind << " magnification " << c.read.magnification << " timer "
                                        << c.read.timer);
        ExpectLoaded(c.corrected, Corrected(c.read));
    }
}

TEST_F(LoadCorrections, AScreenBelowTheMinimumLeavesTheMinimum) {
    ExpectLoaded({0, 0, 150, 128, 2, 4, 2}, Corrected({0, 0, 2000, 2000, 2, 4, 2}, 100, 100));
    ExpectLoaded({0, 0, 640, 480, 2, 4, 2}, Corrected({0, 0, 640, 480, 2, 4, 2}, 2560, 1440));
}

// Which file a start reads and which the end writes, by the files that
// exist: portable beside the program, per user, or an earlier version's in
// the Windows folder.
TEST(SettingsFiles, ThePortableFileThenThePerUserOneThenTheWindowsFoldersIsRead) {
    const char* const program = "D:\\Tools\\Hueglass";
    const char* const user = "C:\\Users\\ann\\AppData\\Roaming\\Hueglass";
    const char* const windows = "C:\\Windows";
    const std::string portableFile = "D:\\Tools\\Hueglass\\Hueglass.ini";
    const std::string userFile = "C:\\Users\\ann\\AppData\\Roaming\\Hueglass\\Hueglass.ini";
    const std::string windowsFile = "C:\\Windows\\Hueglass.ini";
    // Greek, CJK and an emoji.
    const char* const anyScript = "C:\\Users\\\xCE\xA9\xE5\x86\x99\xF0\x9F\x98\x80\\Hueglass";
    const std::string anyScriptFile = std::string(anyScript) + "\\Hueglass.ini";
    const struct {
        const char* name;
        const char* programFolder;
        bool portable;
        const char* userFolder;
        bool user;
        bool windows;
        std::string readFrom;
        std::string writeTo;
    } cases[] = {
        {"none", program, false, user, false, false, userFile, userFile},
        {"Windows folder only: read, then saved per user", program, false, user, false, true, windowsFile, userFile},
        {"per user only", program, false, user, true, false, userFile, userFile},
        {"per user wins over the Windows folder", program, false, user, true, true, userFile, userFile},
        {"portable", program, true, user, false, false, portableFile, portableFile},
        {"portable wins over both", program, true, user, true, true, portableFile, portableFile},
        {"no per-user folder: the Windows folder as before", program, false, "", false, false, windowsFile,
         windowsFile},
        {"no program folder", "", true, user, false, true, windowsFile, userFile},
        {"a folder given with its backslash", "D:\\Tools\\Hueglass\\", true, user, false, false, portableFile,
         portableFile},
        // A user whose name is no text of the system code page.
        {"a profile folder in any script", program, false, anyScript, true, true, anyScriptFile, anyScriptFile},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SettingsPlaces places;
        places.programFolder = PathFromUtf8(c.programFolder);
        places.portableExists = c.portable;
        places.userFolder = PathFromUtf8(c.userFolder);
        places.userFileExists = c.user;
        places.windowsFolder = PathFromUtf8(windows);
        places.windowsFileExists = c.windows;
        SettingsPaths paths = ChooseSettingsPaths(places);
        EXPECT_EQ(c.readFrom, PathToUtf8(paths.readFrom));
        EXPECT_EQ(c.writeTo, PathToUtf8(paths.writeTo));
    }
}

}  // namespace
