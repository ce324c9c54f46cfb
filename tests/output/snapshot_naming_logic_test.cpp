// The names of a snapshot series, from the path chosen for its first picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/snapshot_naming.h"

namespace {

// Greek, CJK and an emoji: one, one and two UTF-16 units.
const std::string OMEGA = "\xCE\xA9";
const std::string PHOTO = "\xE5\x86\x99\xE7\x9C\x9F";
const std::string GRIN = "\xF0\x9F\x98\x80";

FilePath Path(const std::string& utf8) {
    return PathFromUtf8(utf8);
}

std::string Repeated(const std::string& text, int times) {
    std::string all;
    for (int i = 0; i < times; ++i) all += text;
    return all;
}

struct NamingCase {
    std::string seriesPath;
    int number;
    std::string expected;
};

const NamingCase NAMING_CASES[] = {
    {"C:\\Shots\\Snapshot.BMP", 1, "C:\\Shots\\Snapshot 001.BMP"},
    {"C:\\Shots\\Snapshot.BMP", 4, "C:\\Shots\\Snapshot 004.BMP"},
    {"C:\\Shots\\Snapshot.BMP", 999, "C:\\Shots\\Snapshot 999.BMP"},
    {"C:\\Shots\\Snapshot.BMP", 1000, "C:\\Shots\\Snapshot 1000.BMP"},
    // 35 characters of title with BMP keep 24: the name is 32 characters long.
    {"C:\\Shots\\ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghi.BMP", 1, "C:\\Shots\\ABCDEFGHIJKLMNOPQRSTUVWX 001.BMP"},
    // 24 characters is just short enough to stay whole.
    {"C:\\Shots\\ABCDEFGHIJKLMNOPQRSTUVWX.BMP", 2, "C:\\Shots\\ABCDEFGHIJKLMNOPQRSTUVWX 002.BMP"},
    // Without an extension the limit still counts the number's four characters.
    {"C:\\Shots\\ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghi", 1, "C:\\Shots\\ABCDEFGHIJKLMNOPQRSTUVWXYZa 001"},
    {"C:\\Shots\\Red", 1, "C:\\Shots\\Red 001"},
    // The dot of a folder is no extension of the file.
    {"C:\\Shots.old\\Red", 3, "C:\\Shots.old\\Red 003"},
    {"C:\\Red.BMP", 1, "C:\\Red 001.BMP"},
    {"C:\\Shots\\.BMP", 1, "C:\\Shots\\.BMP 001.BMP"},
    {"C:\\Shots\\a.b.BMP", 1, "C:\\Shots\\a.b 001.BMP"},
    // An extension that leaves no room for the title leaves none of it.
    {"C:\\Shots\\Red.ABCDEFGHIJKLMNOPQRSTUVWXYZ0", 1, "C:\\Shots\\ 001.ABCDEFGHIJKLMNOPQRSTUVWXYZ0"},
    {"C:\\Shots\\Red.ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 1, "C:\\Shots\\ 001.ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
    // No folder: no backslash is put before the name.
    {"Red.BMP", 1, " 001.BMP"},
    // Names in any script, their lengths in UTF-16 units: 30 Greek letters
    // keep 24; 13 emoji (26 units) keep 12; after one letter, the twelfth
    // emoji would be cut in half, and goes.
    {"C:\\" + PHOTO + "\\" + OMEGA + "mega.BMP", 7, "C:\\" + PHOTO + "\\" + OMEGA + "mega 007.BMP"},
    {"C:\\Shots\\" + Repeated(OMEGA, 30) + ".BMP", 1, "C:\\Shots\\" + Repeated(OMEGA, 24) + " 001.BMP"},
    {"C:\\Shots\\" + Repeated(GRIN, 13) + ".BMP", 1, "C:\\Shots\\" + Repeated(GRIN, 12) + " 001.BMP"},
    {"C:\\Shots\\a" + Repeated(GRIN, 12) + ".BMP", 1, "C:\\Shots\\a" + Repeated(GRIN, 11) + " 001.BMP"},
};

TEST(SnapshotNaming, NumberedPathsOfASeries) {
    for (const NamingCase& c : NAMING_CASES) {
        EXPECT_EQ(PathToUtf8(SnapshotPath(Path(c.seriesPath), c.number)), c.expected)
            << c.seriesPath << " #" << c.number;
    }
}

// The chosen name as Windows stores it: the dots and spaces at its end go,
// and a name without an extension gets .BMP, in capitals.
TEST(SnapshotNaming, ChosenNamesAreStoredAsWindowsStoresThem) {
    const struct {
        std::string chosen;
        std::string stored;
    } cases[] = {
        {"C:\\Shots\\Shot", "C:\\Shots\\Shot.BMP"},
        {"C:\\Shots\\Shot.", "C:\\Shots\\Shot.BMP"},
        {"C:\\Shots\\Shot ", "C:\\Shots\\Shot.BMP"},
        {"C:\\Shots\\Shot . .", "C:\\Shots\\Shot.BMP"},
        {"C:\\Shots\\Shot.bmp", "C:\\Shots\\Shot.bmp"},
        {"C:\\Shots\\Shot.bmp. ", "C:\\Shots\\Shot.bmp"},
        {"C:\\Shots\\Shot .png", "C:\\Shots\\Shot .png"},
        {"C:\\Shots.old\\Red", "C:\\Shots.old\\Red.BMP"},
        {"C:\\Shots.\\Red.", "C:\\Shots.\\Red.BMP"},
        {"C:\\" + PHOTO, "C:\\" + PHOTO + ".BMP"},
        {"C:\\" + GRIN + " ", "C:\\" + GRIN + ".BMP"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PathToUtf8(StoredSeriesPath(Path(c.chosen))), c.stored) << c.chosen;
    }
    EXPECT_EQ(PathToUtf8(SnapshotPath(StoredSeriesPath(Path("C:\\Shots\\shot.")), 1)), "C:\\Shots\\shot 001.BMP");
    EXPECT_EQ(PathToUtf8(SnapshotPath(StoredSeriesPath(Path("C:\\Shots\\shot ")), 1)), "C:\\Shots\\shot 001.BMP");
}

TEST(SnapshotNaming, TitleShorteningStopsAtTheLimit) {
    FilePath bmp = Path("BMP");
    EXPECT_EQ(PathLength(ShortenSnapshotTitle(Path(std::string(24, 'x')), bmp)), 24);
    EXPECT_EQ(PathLength(ShortenSnapshotTitle(Path(std::string(25, 'x')), bmp)), 24);
    EXPECT_EQ(PathLength(ShortenSnapshotTitle(Path(std::string(200, 'x')), bmp)), 24);
    EXPECT_EQ(PathLength(ShortenSnapshotTitle(Path(std::string(200, 'x')), FilePath())), 27);
    EXPECT_EQ(PathLength(ShortenSnapshotTitle(Path("Red"), Path(std::string(40, 'e')))), 0);
}

// The buffers hold 259 units and the NUL; a longer path is refused whole,
// and nothing is written past the buffer (the sanitizer watches the
// exact-size heap block).
TEST(SnapshotNaming, PathsBeyondTheBufferAreRefused) {
    std::vector<PathUnit> out(SNAPSHOT_PATH_SIZE, 'z');
    FilePath fits(SNAPSHOT_PATH_SIZE - 1, 'a');
    ASSERT_TRUE(CopySnapshotPath(fits, out.data(), SNAPSHOT_PATH_SIZE));
    EXPECT_EQ(FilePath(out.data()), fits);

    FilePath tooLong(SNAPSHOT_PATH_SIZE, 'b');
    EXPECT_FALSE(CopySnapshotPath(tooLong, out.data(), SNAPSHOT_PATH_SIZE));
    EXPECT_EQ(FilePath(out.data()), FilePath());

    // A 244-character folder: its chosen path fits, its numbered names do not.
    FilePath chosen = Path("C:\\" + std::string(241, 'f') + "\\Snapshot.BMP");
    ASSERT_LT(PathLength(chosen), SNAPSHOT_PATH_SIZE);
    FilePath numbered = SnapshotPath(chosen, 1);
    EXPECT_EQ(PathLength(numbered), 261);
    EXPECT_FALSE(CopySnapshotPath(numbered, out.data(), SNAPSHOT_PATH_SIZE));

    // Number 1000 adds a digit: a name that just fitted at 999 no longer does.
    FilePath edge = Path("C:\\" + std::string(239, 'g') + "\\Snapshot.BMP");
    EXPECT_EQ(PathLength(SnapshotPath(edge, 999)), 259);
    EXPECT_TRUE(CopySnapshotPath(SnapshotPath(edge, 999), out.data(), SNAPSHOT_PATH_SIZE));
    EXPECT_FALSE(CopySnapshotPath(SnapshotPath(edge, 1000), out.data(), SNAPSHOT_PATH_SIZE));

    // Emoji count two units each, as the system counts them: 120 of them
    // and a 3-unit drive fill 243 units, which leave no room for the number.
    FilePath wide = Path("C:\\" + Repeated(GRIN, 120) + "\\Snapshot.BMP");
    EXPECT_EQ(PathLength(SnapshotPath(wide, 1)), 3 + 240 + 1 + 16);
    EXPECT_FALSE(SnapshotSeriesFits(wide));
    EXPECT_TRUE(SnapshotSeriesFits(Path("C:\\" + Repeated(GRIN, 119) + "\\Snapshot.BMP")));
}

// The longest path the name field takes, typed without an extension, still
// numbers to 1000 within the buffer once it has got ".BMP"; a series is
// refused when its first name or its temporary file cannot fit.
TEST(SnapshotNaming, SeriesFitTheirBuffersAndTemporaryFiles) {
    EXPECT_EQ(PathToUtf8(SnapshotFolder(Path("C:\\Shots\\Snapshot.BMP"))), "C:\\Shots\\");
    EXPECT_EQ(PathToUtf8(SnapshotFolder(Path("C:\\Snapshot.BMP"))), "C:\\");
    EXPECT_EQ(PathToUtf8(SnapshotFolder(Path("Snapshot.BMP"))), "");

    std::string typed = "C:\\" + std::string(SNAPSHOT_SERIES_PATH_LIMIT - 8, 'f') + "\\Shot";
    ASSERT_EQ(static_cast<int>(typed.size()), SNAPSHOT_SERIES_PATH_LIMIT);
    FilePath chosen = StoredSeriesPath(Path(typed));
    EXPECT_TRUE(SnapshotSeriesFits(chosen));
    EXPECT_EQ(PathLength(SnapshotPath(chosen, 1000)), SNAPSHOT_PATH_SIZE - 1);

    std::string deepest(SNAPSHOT_TEMPORARY_FOLDER_LIMIT - 1, 'd');
    EXPECT_TRUE(SnapshotSeriesFits(Path(deepest + "\\S.BMP")));
    EXPECT_FALSE(SnapshotSeriesFits(Path(deepest + "d\\S.BMP")));
    EXPECT_FALSE(SnapshotSeriesFits(Path("C:\\" + std::string(241, 'f') + "\\Snapshot.BMP")));
}

}  // namespace
