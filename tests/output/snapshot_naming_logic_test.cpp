// The names of a snapshot series, from the path chosen for its first picture.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "output/snapshot_naming.h"

namespace {

struct NamingCase {
    const char* seriesPath;
    int number;
    const char* expected;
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
};

TEST(SnapshotNaming, NumberedPathsOfASeries) {
    for (const NamingCase& c : NAMING_CASES) {
        EXPECT_STREQ(SnapshotPath(c.seriesPath, c.number).Text(), c.expected) << c.seriesPath << " #" << c.number;
    }
}

TEST(SnapshotNaming, FolderJoinAddsOneBackslashAtMost) {
    EXPECT_STREQ(JoinSnapshotFolder("C:\\Shots", "A 001.BMP").Text(), "C:\\Shots\\A 001.BMP");
    EXPECT_STREQ(JoinSnapshotFolder("C:\\", "A 001.BMP").Text(), "C:\\A 001.BMP");
    EXPECT_STREQ(JoinSnapshotFolder("", "A 001.BMP").Text(), "A 001.BMP");
}

TEST(SnapshotNaming, TitleShorteningStopsAtTheLimit) {
    CountedString bmp("BMP");
    EXPECT_EQ(ShortenSnapshotTitle(std::string(24, 'x').c_str(), bmp).Length(), 24);
    EXPECT_EQ(ShortenSnapshotTitle(std::string(25, 'x').c_str(), bmp).Length(), 24);
    EXPECT_EQ(ShortenSnapshotTitle(std::string(200, 'x').c_str(), bmp).Length(), 24);
    EXPECT_EQ(ShortenSnapshotTitle(std::string(200, 'x').c_str(), "").Length(), 27);
    EXPECT_EQ(ShortenSnapshotTitle("Red", std::string(40, 'e').c_str()).Length(), 0);
}

// The buffers hold 259 characters and the NUL; a longer path is refused
// whole, and nothing is written past the buffer (the sanitizer watches the
// exact-size heap block).
TEST(SnapshotNaming, PathsBeyondTheBufferAreRefused) {
    std::vector<char> out(SNAPSHOT_PATH_SIZE, 'z');
    std::string fits(SNAPSHOT_PATH_SIZE - 1, 'a');
    ASSERT_TRUE(CopySnapshotPath(fits.c_str(), out.data(), SNAPSHOT_PATH_SIZE));
    EXPECT_EQ(std::string(out.data()), fits);

    std::string tooLong(SNAPSHOT_PATH_SIZE, 'b');
    EXPECT_FALSE(CopySnapshotPath(tooLong.c_str(), out.data(), SNAPSHOT_PATH_SIZE));
    EXPECT_STREQ(out.data(), "");

    // A 244-character folder: its chosen path fits, its numbered names do not.
    std::string folder = "C:\\" + std::string(241, 'f');
    CountedString chosen((folder + "\\Snapshot.BMP").c_str());
    ASSERT_LT(chosen.Length(), SNAPSHOT_PATH_SIZE);
    CountedString numbered = SnapshotPath(chosen, 1);
    EXPECT_EQ(numbered.Length(), 261);
    EXPECT_FALSE(CopySnapshotPath(numbered, out.data(), SNAPSHOT_PATH_SIZE));

    // Number 1000 adds a digit: a name that just fitted at 999 no longer does.
    CountedString edge((std::string("C:\\") + std::string(239, 'g') + "\\Snapshot.BMP").c_str());
    EXPECT_EQ(SnapshotPath(edge, 999).Length(), 259);
    EXPECT_TRUE(CopySnapshotPath(SnapshotPath(edge, 999), out.data(), SNAPSHOT_PATH_SIZE));
    EXPECT_FALSE(CopySnapshotPath(SnapshotPath(edge, 1000), out.data(), SNAPSHOT_PATH_SIZE));
}

// The longest path the name field takes, typed without an extension, still
// numbers to 1000 within the buffer once the dialog has added ".BMP"; a
// series is refused when its first name or its temporary file cannot fit.
TEST(SnapshotNaming, SeriesFitTheirBuffersAndTemporaryFiles) {
    EXPECT_STREQ(SnapshotFolder("C:\\Shots\\Snapshot.BMP").Text(), "C:\\Shots\\");
    EXPECT_STREQ(SnapshotFolder("C:\\Snapshot.BMP").Text(), "C:\\");
    EXPECT_STREQ(SnapshotFolder("Snapshot.BMP").Text(), "");

    std::string typed = "C:\\" + std::string(SNAPSHOT_SERIES_PATH_LIMIT - 8, 'f') + "\\Shot";
    ASSERT_EQ(static_cast<int>(typed.size()), SNAPSHOT_SERIES_PATH_LIMIT);
    CountedString chosen((typed + ".BMP").c_str());
    EXPECT_TRUE(SnapshotSeriesFits(chosen));
    EXPECT_EQ(SnapshotPath(chosen, 1000).Length(), SNAPSHOT_PATH_SIZE - 1);

    std::string deepest(SNAPSHOT_TEMPORARY_FOLDER_LIMIT - 1, 'd');
    EXPECT_TRUE(SnapshotSeriesFits((deepest + "\\S.BMP").c_str()));
    EXPECT_FALSE(SnapshotSeriesFits((deepest + "d\\S.BMP").c_str()));
    EXPECT_FALSE(SnapshotSeriesFits(("C:\\" + std::string(241, 'f') + "\\Snapshot.BMP").c_str()));
}

}  // namespace
