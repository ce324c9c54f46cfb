/*
 * Paints a known pattern into offscreen bitmaps of 8, 24 and 32 bits, writes them with
 * WriteBitmapFile and checks the files byte by byte and through ImageMagick. The pattern is a
 * formula of x and y, so each check computes the colour it expects instead of reading it back from
 * the image. The failure tests compare the returned code with the system's own and look for files
 * left behind. The fixtures own the folders: paths from PathOf are deleted in TearDown, and the
 * full-disk tests add a small mounted file system.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "foundation/offscreen_bitmap.h"
#include "output/bitmap_file.h"
#include "test_support.h"

namespace {

// 256 distinct colours, none of them the system palette's.
std::vector<RGBQUAD> TestPalette() {
    std::vector<RGBQUAD> palette(256);
    for (int i = 0; i < 256; ++i) {
        palette[i].rgbRed = static_cast<BYTE>(i);
        palette[i].rgbGreen = static_cast<BYTE>(255 - i);
        // Wraps at 256: entry 40 gets 280 & 0xFF = 24. Red equals the index, so no two entries are
        // alike whatever the other channels do.
        palette[i].rgbBlue = static_cast<BYTE>((i * 7) & 0xFF);
        palette[i].rgbReserved = 0;
    }
    return palette;
}

// The same formula as in TestPalette, and the two must change together. Index 5 gives (5, 250, 35)
// in both.
COLORREF PaletteColor(int index) {
    return RGB(index, 255 - index, (index * 7) & 0xFF);
}

// Colours that every depth under test can hold exactly: with the palette,
// pixel (x, y) is entry PatternIndex(x, y).
int PatternIndex(int x, int y) {
    // A step to the right adds 37 and a step down adds 101, modulo 256, so shifted or flipped rows
    // show up. Pixel (3, 4) gives 111 + 404 + 5 = 520, which wraps to entry 8.
    return (x * 37 + y * 101 + 5) & 0xFF;
}

COLORREF PatternColor(int x, int y) {
    return PaletteColor(PatternIndex(x, y));
}

// Only the size of the bounds counts; painting starts at (0, 0) even for an image made from a
// rectangle elsewhere, such as the one at (100, 100).
void PaintPattern(OffscreenBitmap& image) {
    RECT bounds;
    image.GetBounds(bounds);
    for (int y = 0; y < bounds.bottom - bounds.top; ++y) {
        for (int x = 0; x < bounds.right - bounds.left; ++x) {
            SetPixel(image.Handle(), x, y, PatternColor(x, y));
        }
    }
}

// The cast keeps bytes from 0x80 up from turning negative. at() throws past the end, so a file
// that is too short fails the test instead of being read out of range.
unsigned U8(const std::string& bytes, size_t at) {
    return static_cast<unsigned char>(bytes.at(at));
}

// Low byte first, as BMP files store their numbers: the bytes 36 04 read as 0x0436, which is 1078.
unsigned U16(const std::string& bytes, size_t at) {
    return U8(bytes, at) | (U8(bytes, at + 1) << 8);
}

unsigned long U32(const std::string& bytes, size_t at) {
    return U16(bytes, at) | (static_cast<unsigned long>(U16(bytes, at + 2)) << 16);
}

bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

class BitmapFileTest : public testing::Test {
protected:
    void SetUp() override {
        char temp[MAX_PATH];
        GetTempPathA(sizeof temp, temp);
        char name[MAX_PATH];
        // The temporary folder already ends with a backslash, and the process id keeps parallel
        // runs apart.
        std::snprintf(name, sizeof name, "%shg-bmp-%lu", temp, GetCurrentProcessId());
        folder = name;
        CreateDirectoryA(folder.c_str(), nullptr);
    }
    void TearDown() override {
        // The files go first, since RemoveDirectoryA removes only an empty folder. Deleting a path
        // that was never created just fails, and that does no harm.
        for (const std::string& path : written) DeleteFileA(path.c_str());
        RemoveDirectoryA(folder.c_str());
    }

    std::string PathOf(const char* name) {
        std::string path = folder + "\\" + name;
        written.push_back(path);
        return path;
    }

    // Writes the image and expects success; returns the file's bytes.
    std::string WriteAndRead(const OffscreenBitmap& image, const char* name) {
        std::string path = PathOf(name);
        // EXPECT and not ASSERT, because a fatal assertion can return only from a void function.
        EXPECT_EQ(0, WriteBitmapFile(image, Wide(path)));
        return ReadWholeFile(path);
    }

    // The headers that every file has, whatever its depth.
    void ExpectHeaders(const std::string& bytes, int width, int height, int bits, unsigned long entries,
                       unsigned long imageSize) {
        // 14 bytes of file header, 40 of info header and 4 for each palette entry: 54 without a
        // palette, 54 + 1024 = 1078 with 256 entries.
        unsigned long offBits = 14 + 40 + 4 * entries;
        // Fatal, because the reads below rely on the headers being there. It leaves only this
        // helper, so callers wrap the call in ASSERT_NO_FATAL_FAILURE to stop as well.
        ASSERT_EQ(offBits + imageSize, bytes.size());
        EXPECT_EQ('B', bytes[0]);
        EXPECT_EQ('M', bytes[1]);
        EXPECT_EQ(bytes.size(), U32(bytes, 2)) << "bfSize";
        EXPECT_EQ(0u, U32(bytes, 6)) << "reserved";
        EXPECT_EQ(offBits, U32(bytes, 10)) << "bfOffBits";
        EXPECT_EQ(40u, U32(bytes, 14)) << "biSize";
        EXPECT_EQ(static_cast<unsigned long>(width), U32(bytes, 18));
        EXPECT_EQ(static_cast<unsigned long>(height), U32(bytes, 22)) << "positive: bottom row first";
        EXPECT_EQ(1u, U16(bytes, 26)) << "biPlanes";
        EXPECT_EQ(static_cast<unsigned>(bits), U16(bytes, 28));
        EXPECT_EQ(0u, U32(bytes, 30)) << "BI_RGB";
        EXPECT_EQ(imageSize, U32(bytes, 34)) << "biSizeImage";
        EXPECT_EQ(0u, U32(bytes, 38));
        EXPECT_EQ(0u, U32(bytes, 42));
        EXPECT_EQ(entries, U32(bytes, 46)) << "biClrUsed";
        EXPECT_EQ(0u, U32(bytes, 50)) << "biClrImportant";
    }

    ScreenReference screen;
    std::string folder;
    std::vector<std::string> written;
};

TEST_F(BitmapFileTest, ScreenBitmapOf10By5Is254BytesWithNoColorTable) {
    // The sizes below hold for 32 bits a pixel only, and the image takes its depth from the screen
    // DC.
    ASSERT_EQ(32, GetDeviceCaps(screen.dc, BITSPIXEL)) << "the screen format under test";
    OffscreenBitmap image(screen.dc, RECT{100, 100, 110, 105});
    PaintPattern(image);
    std::string bytes = WriteAndRead(image, "screen32.bmp");
    // A row is 10 * 4 = 40 bytes and needs no padding; five rows make 200, and with 54 bytes of
    // headers 254.
    ASSERT_NO_FATAL_FAILURE(ExpectHeaders(bytes, 10, 5, 32, 0, 200));
    ASSERT_EQ(254u, bytes.size());
    for (int row = 0; row < 5; ++row) {
        // The file starts with the bottom row, so file row 0 is y = 4 and file row 4 is y = 0.
        int y = 4 - row;
        for (int x = 0; x < 10; ++x) {
            size_t at = 54 + row * 40 + x * 4;
            COLORREF color = PatternColor(x, y);
            // Each pixel is stored as blue, green, red and a fourth byte, which is not checked.
            ASSERT_EQ(GetBValue(color), U8(bytes, at)) << x << "," << y;
            ASSERT_EQ(GetGValue(color), U8(bytes, at + 1)) << x << "," << y;
            ASSERT_EQ(GetRValue(color), U8(bytes, at + 2)) << x << "," << y;
        }
    }
}

TEST_F(BitmapFileTest, TwentyFourBitRowsArePaddedWithZeroBytes) {
    MemorySurface reference(DibFormat{24, {}});
    OffscreenBitmap image(reference.dc, RECT{0, 0, 3, 4});
    PaintPattern(image);
    std::string bytes = WriteAndRead(image, "rgb24.bmp");
    // Three pixels take 9 bytes, and rows are filled up to a multiple of 4, so to 12; four rows
    // make 48.
    ASSERT_NO_FATAL_FAILURE(ExpectHeaders(bytes, 3, 4, 24, 0, 48));
    for (int row = 0; row < 4; ++row) {
        int y = 3 - row;
        size_t start = 54 + row * 12;
        for (int x = 0; x < 3; ++x) {
            COLORREF color = PatternColor(x, y);
            EXPECT_EQ(GetBValue(color), U8(bytes, start + 3 * x)) << x << "," << y;
            EXPECT_EQ(GetGValue(color), U8(bytes, start + 3 * x + 1)) << x << "," << y;
            EXPECT_EQ(GetRValue(color), U8(bytes, start + 3 * x + 2)) << x << "," << y;
        }
        for (int pad = 9; pad < 12; ++pad) {
            EXPECT_EQ(0u, U8(bytes, start + pad)) << "row " << row << " byte " << pad;
        }
    }
}

TEST_F(BitmapFileTest, PaletteBitmapCarriesAll256EntriesBeforeItsIndices) {
    std::vector<RGBQUAD> palette = TestPalette();
    MemorySurface reference(DibFormat{8, palette});
    OffscreenBitmap image(reference.dc, RECT{0, 0, 5, 3});
    PaintPattern(image);
    std::string bytes = WriteAndRead(image, "palette8.bmp");
    // Five one-byte indices are padded to 8, and three rows make 24.
    ASSERT_NO_FATAL_FAILURE(ExpectHeaders(bytes, 5, 3, 8, 256, 24));
    EXPECT_EQ(54u + 1024u, U32(bytes, 10));
    for (int i = 0; i < 256; ++i) {
        size_t at = 54 + 4 * i;
        ASSERT_EQ(palette[i].rgbBlue, U8(bytes, at)) << "entry " << i;
        ASSERT_EQ(palette[i].rgbGreen, U8(bytes, at + 1)) << "entry " << i;
        ASSERT_EQ(palette[i].rgbRed, U8(bytes, at + 2)) << "entry " << i;
        ASSERT_EQ(0u, U8(bytes, at + 3)) << "entry " << i;
    }
    for (int row = 0; row < 3; ++row) {
        int y = 2 - row;
        size_t start = 1078 + row * 8;
        for (int x = 0; x < 5; ++x) {
            // The file holds palette indices here, not colours. Every painted colour is in the
            // palette exactly once, so only one index is right.
            EXPECT_EQ(static_cast<unsigned>(PatternIndex(x, y)), U8(bytes, start + x)) << x << "," << y;
        }
        for (int pad = 5; pad < 8; ++pad) {
            EXPECT_EQ(0u, U8(bytes, start + pad)) << "row " << row << " byte " << pad;
        }
    }
}

// ImageMagick's reading of every pixel, as "x,y #RRGGBB" lines, from lines
// such as "3,4: (5,250,35)  #05FA23  srgb(5,250,35)".
std::vector<std::string> PixelsAsImageMagickReadsThem(const std::string& hostPath, std::string& output) {
    // Without the alpha channel the fourth byte of 32-bit pixels cannot affect the result, and a
    // depth of 8 gives two hex digits a channel. The quotes keep a path with spaces in one piece.
    int status = RunHostCommand("/usr/bin/convert '" + hostPath + "' -alpha off -depth 8 txt:-", output);
    EXPECT_EQ(0, status) << output;
    std::vector<std::string> pixels;
    std::istringstream stream(output);
    for (std::string line; std::getline(stream, line);) {
        size_t colon = line.find(':');
        size_t hash = line.find('#');
        // Skips the heading, which starts with '#', and any line that is not a pixel.
        if (line.empty() || line[0] == '#' || colon == std::string::npos || hash == std::string::npos) continue;
        // Seven characters are the '#' and six digits, so the sample line becomes "3,4 #05FA23".
        pixels.push_back(line.substr(0, colon) + " " + line.substr(hash, 7));
    }
    return pixels;
}

TEST_F(BitmapFileTest, ImageMagickReadsBackEveryPixelAtEveryDepth) {
    std::vector<RGBQUAD> palette = TestPalette();
    MemorySurface rgb24(DibFormat{24, {}});
    MemorySurface indexed(DibFormat{8, palette});
    struct Case {
        const char* name;
        HDC reference;
        int bits;
        int width;
        int height;
    };
    // A width of 37 needs padding at two depths: 111 bytes grow to 112 at 24 bits and 37 to 40 at
    // 8 bits.
    const Case cases[] = {
        {"pattern32.bmp", screen.dc, 32, 37, 23},
        {"pattern24.bmp", rgb24.dc, 24, 37, 23},
        {"pattern8.bmp", indexed.dc, 8, 37, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        OffscreenBitmap image(c.reference, RECT{0, 0, c.width, c.height});
        PaintPattern(image);
        std::string path = PathOf(c.name);
        ASSERT_EQ(0, WriteBitmapFile(image, Wide(path)));
        std::string hostPath = HostPath(path);

        std::string identify;
        EXPECT_EQ(0, RunHostCommand("/usr/bin/identify '" + hostPath + "'", identify)) << identify;
        RecordProperty(c.name, identify);
        // The spaces on both sides keep a longer number, such as 137x23, from matching.
        std::string geometry = " BMP3 " + std::to_string(c.width) + "x" + std::to_string(c.height) + " ";
        EXPECT_NE(std::string::npos, identify.find(geometry)) << identify;

        std::string output;
        std::vector<std::string> pixels = PixelsAsImageMagickReadsThem(hostPath, output);
        // Has to hold before the loop, which indexes pixels without a check of its own.
        ASSERT_EQ(static_cast<size_t>(c.width * c.height), pixels.size()) << output.substr(0, 400);
        for (int y = 0; y < c.height; ++y) {
            for (int x = 0; x < c.width; ++x) {
                COLORREF color = PatternColor(x, y);
                char expected[32];
                std::snprintf(expected, sizeof expected, "%d,%d #%02X%02X%02X", x, y, GetRValue(color),
                              GetGValue(color), GetBValue(color));
                // ImageMagick lists the pixels row by row from the top, so (x, y) is at y * width
                // + x. The text carries the coordinates too, so a different order would fail.
                ASSERT_EQ(expected, pixels[y * c.width + x]);
            }
        }
    }
}

TEST_F(BitmapFileTest, ReplacesAnExistingFileWhole) {
    OffscreenBitmap image(screen.dc, RECT{0, 0, 10, 5});
    PaintPattern(image);
    std::string fresh = WriteAndRead(image, "fresh.bmp");
    std::string path = PathOf("existing.bmp");
    // Longer than the 254 bytes of the new file, so a file that was overwritten but not cut short
    // would show its old tail.
    WriteWholeFile(path, std::string(5000, 'x'));
    ASSERT_EQ(0, WriteBitmapFile(image, Wide(path)));
    EXPECT_EQ(fresh, ReadWholeFile(path));
    EXPECT_EQ(254u, ReadWholeFile(path).size());
}

TEST_F(BitmapFileTest, AnUnwritablePathReturnsTheCodeOfCreateFile) {
    OffscreenBitmap image(screen.dc, RECT{0, 0, 10, 5});
    const std::string paths[] = {
        folder + "\\no such folder\\shot.bmp",
        folder,  // a folder where the file should be
    };
    for (const std::string& path : paths) {
        // Opening the path directly shows which code the system gives here, so none is written
        // into the test. GetLastError must follow at once, before another call can change it.
        HANDLE probe = CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        int expected = static_cast<int>(GetLastError());
        ASSERT_EQ(INVALID_HANDLE_VALUE, probe) << path;
        ASSERT_NE(0, expected);
        EXPECT_EQ(expected, WriteBitmapFile(image, Wide(path))) << path;
    }
    EXPECT_FALSE(FileExists(paths[0]));
    EXPECT_NE(0u, GetFileAttributesA(folder.c_str()) & FILE_ATTRIBUTE_DIRECTORY) << "the folder is left alone";
}

// A bitmap handle that GDI no longer knows: deleted behind the image's back.
class SpareBitmap {
public:
    // One bit a pixel, because a monochrome bitmap can be selected into any memory DC.
    SpareBitmap() : bitmap(CreateBitmap(1, 1, 1, 1, nullptr)) {}
    ~SpareBitmap() { DeleteObject(bitmap); }
    SpareBitmap(const SpareBitmap&) = delete;
    SpareBitmap& operator=(const SpareBitmap&) = delete;
    HBITMAP bitmap;
};

TEST_F(BitmapFileTest, AFailureWithoutALastErrorCodeIsStillAFailureAndLeavesNoFile) {
    // Declared before the image and so destroyed after it: the image's DC has this bitmap
    // selected.
    SpareBitmap spare;
    OffscreenBitmap image(screen.dc, RECT{0, 0, 10, 5});
    HBITMAP lost = image.GetBitmap();
    // A bitmap cannot be deleted while a DC has it selected, so the spare takes its place first.
    SelectObject(image.Handle(), spare.bitmap);
    ASSERT_TRUE(DeleteObject(lost));

    // What the failing call leaves as its code, if anything.
    BITMAP probe;
    // Cleared so that a code found after the call was set by the call. If none was, the writer is
    // expected to return ERROR_CODE_UNSPECIFIED and not 0, which would mean success.
    SetLastError(ERROR_SUCCESS);
    ASSERT_EQ(0, GetObjectA(lost, sizeof probe, &probe));
    int left = static_cast<int>(GetLastError());
    int expected = left != 0 ? left : ERROR_CODE_UNSPECIFIED;

    std::string path = PathOf("older.bmp");
    // Puts a file in the way, so the last check also shows that the older file does not survive
    // the failure under that name.
    WriteWholeFile(path, "an older file of the same name");
    SetLastError(ERROR_SUCCESS);
    EXPECT_EQ(expected, WriteBitmapFile(image, Wide(path)));
    EXPECT_FALSE(FileExists(path));
}

// The bytes committed to this process's own private memory.
SIZE_T CommittedPrivateBytes() {
    // Walks the address space region by region until VirtualQuery fails past the last usable
    // address. Mapped files and loaded modules are not counted.
    SIZE_T total = 0;
    MEMORY_BASIC_INFORMATION region;
    for (const char* at = nullptr; VirtualQuery(at, &region, sizeof region) == sizeof region;
         at = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
        if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) total += region.RegionSize;
    }
    return total;
}

TEST_F(BitmapFileTest, WorkingMemoryIsReleasedOnSuccessAndOnFailure) {
    // 2 MB of pixels a call: forty calls that kept it would hold 80 MB.
    OffscreenBitmap image(screen.dc, RECT{0, 0, 1024, 512});
    std::string good = PathOf("large.bmp");
    std::string bad = folder + "\\no such folder\\large.bmp";
    // One call before the first measurement, so that memory allocated once and then kept counts in
    // the baseline.
    ASSERT_EQ(0, WriteBitmapFile(image, Wide(good)));
    SIZE_T before = CommittedPrivateBytes();
    for (int i = 0; i < 20; ++i) {
        ASSERT_EQ(0, WriteBitmapFile(image, Wide(good)));
        ASSERT_NE(0, WriteBitmapFile(image, Wide(bad)));
    }
    SIZE_T after = CommittedPrivateBytes();
    // The margin of 16 MB allows for ordinary heap growth, yet a leak on just one of the two paths
    // would be caught: 20 calls of 2 MB make 40 MB.
    EXPECT_LT(after, before + 16 * 1024 * 1024) << before << " -> " << after;
}

// A tiny file system that fills up while the pixels are written.
class FullDiskTest : public BitmapFileTest {
protected:
    void SetUp() override {
        // The base comes first because its TearDown runs even when this SetUp skips the test.
        BitmapFileTest::SetUp();
        char name[64];
        std::snprintf(name, sizeof name, "/tmp/hg-full-%lu", GetCurrentProcessId());
        hostFolder = name;
        std::string output;
        int status = RunHostCommand("mkdir -p " + hostFolder + " && mount -t tmpfs -o size=64k tmpfs " + hostFolder,
                                    output);
        // TearDown goes by this flag, since after a failed mount there is nothing to unmount.
        mounted = status == 0;
        if (!mounted) {
            RunHostCommand("rmdir " + hostFolder, output);
            GTEST_SKIP() << "cannot mount a small tmpfs here: " << output;
        }
        // Wine shows the host's root as drive Z:, so /tmp/hg-full-12 becomes Z:\tmp\hg-full-12.
        windowsFolder = "Z:" + hostFolder;
        for (char& c : windowsFolder) {
            if (c == '/') c = '\\';
        }
    }
    void TearDown() override {
        if (mounted) {
            std::string output;
            // Unmounting drops whatever the small file system still holds, and only then can its
            // folder be removed.
            EXPECT_EQ(0, RunHostCommand("umount " + hostFolder + " && rmdir " + hostFolder, output)) << output;
        }
        BitmapFileTest::TearDown();
    }

    std::string hostFolder;
    std::string windowsFolder;
    bool mounted = false;
};

TEST_F(FullDiskTest, ReturnsTheCodeOfTheFailedWriteAndLeavesNoPartialFile) {
    // 80,000 bytes of pixels for 64 KiB of room: the headers fit, the pixels do not.
    OffscreenBitmap image(screen.dc, RECT{0, 0, 200, 100});
    std::string path = windowsFolder + "\\shot.bmp";
    EXPECT_EQ(ERROR_DISK_FULL, WriteBitmapFile(image, Wide(path)));
    EXPECT_FALSE(FileExists(path));
    std::string listing;
    // Listed from the host, with hidden names included, so a partial file under another name would
    // show as well.
    EXPECT_EQ(0, RunHostCommand("ls -A " + hostFolder, listing));
    EXPECT_EQ("", listing);

    // The same disk still takes a file that fits.
    OffscreenBitmap small(screen.dc, RECT{0, 0, 10, 5});
    // The same path again: this would fail if the failed attempt had kept the file open or its
    // space in use.
    EXPECT_EQ(0, WriteBitmapFile(small, Wide(path)));
    EXPECT_EQ(254u, ReadWholeFile(path).size());
    DeleteFileA(path.c_str());
}

}  // namespace
