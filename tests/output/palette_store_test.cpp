#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>
#include <windows.h>

#include "output/palette_store.h"
#include "test_support.h"

namespace {

// A folder of its own under the temporary folder, with a name beyond the
// code page, since the store's paths are wide.
class PaletteFolder : public testing::Test {
protected:
    void SetUp() override {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        folder = std::wstring(temp) + L"palette-\u0416\u00E9-" + std::to_wstring(GetCurrentProcessId());
        path = PaletteFileIn(folder + L"\\inner");
    }
    void TearDown() override {
        for (const wchar_t* suffix : {L"", L".new", L".bad"}) DeleteFileW((path + suffix).c_str());
        RemoveDirectoryW((folder + L"\\inner").c_str());
        RemoveDirectoryW(folder.c_str());
    }
    std::string Read(const std::wstring& file) {
        std::string bytes;
        bool truncated;
        return ReadWholeFile(file, MAX_PALETTE_FILE_BYTES, bytes, truncated) == 0 ? bytes : "<none>";
    }
    bool Exists(const std::wstring& file) { return GetFileAttributesW(file.c_str()) != INVALID_FILE_ATTRIBUTES; }

    std::wstring folder;
    std::wstring path;
};

TEST_F(PaletteFolder, WritesWholeIntoMissingFoldersAndReplacesWithoutLeavingTheNewFile) {
    CreateDirectoryW(folder.c_str(), nullptr);
    ASSERT_EQ(0, WriteWholeFile(path, "first"));
    ASSERT_EQ(0, WriteWholeFile(path, "second"));
    EXPECT_EQ("second", Read(path));
    EXPECT_FALSE(Exists(path + L".new"));
    // No folder to write into: the system's code, and nothing left behind.
    EXPECT_EQ(ERROR_PATH_NOT_FOUND, WriteWholeFile(folder + L"\\no\\such\\Palette.gpl", "x"));
}

TEST_F(PaletteFolder, AMissingFileIsAnEmptyPaletteAndADamagedOneIsKeptBeside) {
    PaletteLoad none = LoadPaletteFile(path);
    EXPECT_EQ(0, none.code);
    EXPECT_EQ(0, none.palette.Count());
    EXPECT_TRUE(none.keptAs.empty());

    CreateDirectoryW(folder.c_str(), nullptr);
    const std::string damaged = "GIMP Palette\r\n1 2 3\tok\r\n999 0 0\r\n";
    ASSERT_EQ(0, WriteWholeFile(path, damaged));
    PaletteLoad load = LoadPaletteFile(path);
    EXPECT_EQ(0, load.code);
    EXPECT_EQ(1, load.palette.Count());
    EXPECT_EQ(1, load.skippedLines);
    EXPECT_EQ(path + L".bad", load.keptAs);
    EXPECT_EQ(damaged, Read(path + L".bad"));

    // A file beyond the limit is read up to it; the cut counts as a skipped line.
    std::string huge = "GIMP Palette\n";
    while (huge.size() <= MAX_PALETTE_FILE_BYTES) huge += "  1   2   3\tx\n";
    ASSERT_EQ(0, WriteWholeFile(path, huge));
    PaletteLoad cut = LoadPaletteFile(path);
    EXPECT_EQ(1, cut.palette.Count());
    EXPECT_GT(cut.skippedLines, 1000000);
    EXPECT_TRUE(Exists(path + L".bad"));
}

// What one add costs the program: the palette's file written whole, for a
// history of 64 and a full palette of 256, timed over many writes.
TEST_F(PaletteFolder, AnAddWritesOneSmallFileQuickly) {
    CreateDirectoryW(folder.c_str(), nullptr);
    for (int count : {64, 256}) {
        Palette palette;
        for (int i = 0; i < count; ++i) {
            palette.Add(static_cast<Color>(i * 4099));
            if (count > MAX_UNPINNED_COLORS) palette.TogglePin(palette.PinnedCount());
        }
        const std::string text = WriteGimpPalette(palette.Entries());
        LARGE_INTEGER frequency, start, end;
        QueryPerformanceFrequency(&frequency);
        std::vector<double> times;
        for (int round = 0; round < 40; ++round) {
            QueryPerformanceCounter(&start);
            ASSERT_EQ(0, WriteWholeFile(path, WriteGimpPalette(palette.Entries())));
            QueryPerformanceCounter(&end);
            times.push_back(1000.0 * (end.QuadPart - start.QuadPart) / frequency.QuadPart);
        }
        std::sort(times.begin(), times.end());
        std::printf("[ MEASURED ] an add with %d colours: %zu bytes, median %.3f ms, slowest %.3f ms\n", count,
                    text.size(), times[times.size() / 2], times.back());
        EXPECT_EQ(text, Read(path));
        EXPECT_LT(times[times.size() / 2], 50.0);
    }
}

}  // namespace
