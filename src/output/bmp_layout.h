// The layout of an uncompressed BMP file: the sizes and offsets of its parts
// and the bytes of its file header. No Win32 call.
#pragma once

#include <array>
#include <cstdint>

constexpr std::uint32_t BMP_FILE_HEADER_SIZE = 14;
constexpr std::uint32_t BMP_INFO_HEADER_SIZE = 40;
constexpr std::uint32_t BMP_COLOR_ENTRY_SIZE = 4;
// The letters "BM", read as a little-endian word.
constexpr std::uint16_t BMP_SIGNATURE = 0x4D42;

struct BmpLayout {
    int colorDepth;                // planes x bits, raised to 1, 4, 8, 16, 24 or 32
    std::uint32_t colorEntries;    // biClrUsed: 2^depth below 16 bits, else 0
    std::uint32_t rowSize;          // bytes of one pixel row, padded to a multiple of 4
    std::uint32_t imageSize;        // biSizeImage: height x rowSize
    std::uint32_t headerBlockSize;  // the info header and the colour table
    std::uint32_t pixelOffset;      // bfOffBits
    std::uint32_t fileSize;         // bfSize
};

// 1 stays 1; up to 4 gives 4, up to 8 gives 8, up to 16 gives 16, up to 24
// gives 24, anything larger 32.
int RoundColorDepth(int planes, int bitsPerPixel);
std::uint32_t ColorTableEntries(int colorDepth);
// ((width x bits + 31) div 32) x 4, in 64 bits so that it cannot wrap.
std::uint64_t BmpRowSize(std::int64_t width, int bitsPerPixel);

// Fills out for a bitmap of that description. False, and out untouched, when
// the description is not a bitmap (sizes or bits not positive) or the file
// would not fit the 32-bit size fields.
bool ComputeBmpLayout(int width, int height, int planes, int bitsPerPixel, BmpLayout& out);

// bfType, bfSize, two reserved zero words and bfOffBits, little-endian.
std::array<unsigned char, BMP_FILE_HEADER_SIZE> BuildBmpFileHeader(const BmpLayout& layout);
