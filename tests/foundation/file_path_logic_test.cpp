// Paths in UTF-16: the conversion from and to UTF-8, taking them apart and
// cutting them, counted in UTF-16 units as Windows counts them.
#include <gtest/gtest.h>

#include <string>

#include "foundation/file_path.h"

namespace {

// Greek, CJK and an emoji: one, one and two UTF-16 units.
const char* const OMEGA = "\xCE\xA9";
// Two characters of three bytes each, which makes two UTF-16 units.
const char* const PHOTO = "\xE5\x86\x99\xE7\x9C\x9F";
// One character of four bytes, which UTF-16 stores as a surrogate pair.
const char* const GRIN = "\xF0\x9F\x98\x80";

std::string Utf8(const FilePath& path) {
    return PathToUtf8(path);
}

TEST(FilePath, Utf8RoundTripsAndCountsUtf16Units) {
    const struct {
        std::string text;
        int units;
    } cases[] = {
        {"C:\\Shots\\Red.BMP", 16},
        {std::string(OMEGA) + "mega", 5},
        {PHOTO, 2},
        {GRIN, 2},
        {std::string("a") + GRIN + PHOTO + OMEGA, 6},
        {"", 0},
    };
    // Units differ from both bytes and characters: "a", the emoji, the two CJK characters and the
    // omega count 1 + 2 + 2 + 1 = 6.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        FilePath path = PathFromUtf8(c.text);
        EXPECT_EQ(c.units, PathLength(path));
        EXPECT_EQ(c.text, Utf8(path));
    }
    // U+1F600 less 0x10000 is 0xF600; its upper ten bits, 0x3D, go onto 0xD800 and its lower ten,
    // 0x200, onto 0xDC00.
    FilePath grin = PathFromUtf8(GRIN);
    EXPECT_EQ(0xD83D, static_cast<int>(grin[0]));
    EXPECT_EQ(0xDE00, static_cast<int>(grin[1]));
}

TEST(FilePath, IllFormedTextBecomesReplacementCharacters) {
    const std::string replacement = "\xEF\xBF\xBD";
    // The literal "a\x80" "b" is split because b is a hex digit and would otherwise be read as
    // part of the escape. The overlong slash expects one replacement per byte, while the surrogate
    // and the too large value expect one for the whole sequence.
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"a lone continuation byte", "a\x80" "b", "a" + replacement + "b"},
        {"a sequence cut short", "a\xE5\x86", "a" + replacement},
        {"an overlong slash", "\xC0\xAF", replacement + replacement},
        {"an encoded surrogate", "\xED\xA0\x80", replacement},
        {"beyond U+10FFFF", "\xF4\x90\x80\x80", replacement},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.expected, Utf8(PathFromUtf8(c.text)));
    }
    // Keeps only the first half of the pair; the x after it cannot complete it.
    FilePath unpaired = PathFromUtf8(GRIN).substr(0, 1) + PathFromUtf8("x");
    EXPECT_EQ(replacement + "x", Utf8(unpaired));
}

TEST(FilePath, SplitsAtTheLastBackslashAndDot) {
    // The extension is cut at the last dot of the whole path, even one in a folder name, hence
    // "old\Red". A dot that begins the file name does not end the title, so ".BMP" is title and
    // extension at once.
    const struct {
        std::string path;
        std::string folder;
        std::string title;
        std::string extension;
    } cases[] = {
        {"C:\\Shots\\Red.BMP", "C:\\Shots", "Red", "BMP"},
        {"C:\\Red.BMP", "C:", "Red", "BMP"},
        {"C:\\Shots\\Red", "C:\\Shots", "Red", ""},
        {"C:\\Shots\\.BMP", "C:\\Shots", ".BMP", "BMP"},
        {"C:\\Shots.old\\Red", "C:\\Shots.old", "Red", "old\\Red"},
        {"Red.BMP", "", "", "BMP"},
        {std::string("C:\\") + PHOTO + "\\" + OMEGA + GRIN + ".bmp", std::string("C:\\") + PHOTO,
         std::string(OMEGA) + GRIN, "bmp"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        FilePath path = PathFromUtf8(c.path);
        EXPECT_EQ(c.folder, Utf8(PathFolder(path)));
        EXPECT_EQ(c.title, Utf8(PathFileTitle(path)));
        EXPECT_EQ(c.extension, Utf8(PathExtension(path)));
    }
}

TEST(FilePath, JoinAddsOneBackslashAtMost) {
    FilePath name = PathFromUtf8("A 001.BMP");
    EXPECT_EQ("C:\\Shots\\A 001.BMP", Utf8(JoinPath(PathFromUtf8("C:\\Shots"), name)));
    EXPECT_EQ("C:\\A 001.BMP", Utf8(JoinPath(PathFromUtf8("C:\\"), name)));
    EXPECT_EQ("A 001.BMP", Utf8(JoinPath(FilePath(), name)));
}

// A cut that would part an emoji's two units keeps one unit less.
TEST(FilePath, PrefixNeverPartsACharacter) {
    // Four units: a, the two halves of the emoji, and the omega. A cut at 2 would fall between the
    // halves and drops back to 1, a cut at 3 falls after them, and 40 is past the end and gives
    // the whole path.
    FilePath path = PathFromUtf8(std::string("a") + GRIN + OMEGA);
    EXPECT_EQ("a", Utf8(PathPrefix(path, 1)));
    EXPECT_EQ("a", Utf8(PathPrefix(path, 2)));
    EXPECT_EQ(std::string("a") + GRIN, Utf8(PathPrefix(path, 3)));
    EXPECT_EQ(std::string("a") + GRIN + OMEGA, Utf8(PathPrefix(path, 4)));
    EXPECT_EQ(std::string("a") + GRIN + OMEGA, Utf8(PathPrefix(path, 40)));
    EXPECT_EQ("", Utf8(PathPrefix(path, 0)));
    EXPECT_EQ("", Utf8(PathPrefix(path, -2)));
}

}  // namespace
