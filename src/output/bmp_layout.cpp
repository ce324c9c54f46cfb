/*
 * Works out the sizes and offsets of an uncompressed BMP and packs its file header.
 * ComputeBmpLayout takes the colour depth, table and row size from the helpers above it and adds
 * them up in file order: file header, info header with colour table, pixels. BuildBmpFileHeader
 * then needs only the filled layout.
 */
#include "output/bmp_layout.h"

#include <limits>

int RoundColorDepth(int planes, int bitsPerPixel) {
    long long depth = static_cast<long long>(planes) * bitsPerPixel;
    if (depth == 1) return 1;
    if (depth <= 4) return 4;
    if (depth <= 8) return 8;
    if (depth <= 16) return 16;
    if (depth <= 24) return 24;
    return 32;
}

std::uint32_t ColorTableEntries(int colorDepth) {
    // From 16 bits up the pixels hold their colours themselves, so there is no table; 8 bits gives
    // 256 entries.
    if (colorDepth < 0 || colorDepth >= 16) return 0;
    return std::uint32_t(1) << colorDepth;
}

std::uint64_t BmpRowSize(std::int64_t width, int bitsPerPixel) {
    // Adding 31 rounds up to whole 32-bit words: 3 pixels of 24 bits are 72 bits, 103 / 32 = 3
    // words, 12 bytes.
    return (static_cast<std::uint64_t>(width) * static_cast<std::uint64_t>(bitsPerPixel) + 31) / 32 * 4;
}

bool ComputeBmpLayout(int width, int height, int planes, int bitsPerPixel, BmpLayout& out) {
    if (width <= 0 || height <= 0 || planes <= 0 || bitsPerPixel <= 0) {
        return false;
    }
    const std::uint64_t limit = std::numeric_limits<std::uint32_t>::max();
    int depth = RoundColorDepth(planes, bitsPerPixel);
    std::uint64_t entries = ColorTableEntries(depth);
    std::uint64_t rowSize = BmpRowSize(width, bitsPerPixel);
    std::uint64_t imageSize = rowSize * static_cast<std::uint64_t>(height);
    std::uint64_t headerBlockSize = BMP_INFO_HEADER_SIZE + BMP_COLOR_ENTRY_SIZE * entries;
    std::uint64_t pixelOffset = BMP_FILE_HEADER_SIZE + headerBlockSize;
    std::uint64_t fileSize = pixelOffset + imageSize;
    // The other sizes are parts of this sum, so one check covers the narrowing casts below. 100 x
    // 100 at 24 bits gives 54 + 30000 = 30054.
    if (fileSize > limit) {
        return false;
    }
    out.colorDepth = depth;
    out.colorEntries = static_cast<std::uint32_t>(entries);
    out.rowSize = static_cast<std::uint32_t>(rowSize);
    out.imageSize = static_cast<std::uint32_t>(imageSize);
    out.headerBlockSize = static_cast<std::uint32_t>(headerBlockSize);
    out.pixelOffset = static_cast<std::uint32_t>(pixelOffset);
    out.fileSize = static_cast<std::uint32_t>(fileSize);
    return true;
}

namespace {

void PutLittleEndian(unsigned char* at, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // Lowest byte first, whatever the machine's byte order: 54 in 4 bytes becomes 36 00 00 00
        // in hex.
        at[i] = static_cast<unsigned char>(value >> (8 * i));
    }
}

}  // namespace

std::array<unsigned char, BMP_FILE_HEADER_SIZE> BuildBmpFileHeader(const BmpLayout& layout) {
    std::array<unsigned char, BMP_FILE_HEADER_SIZE> header{};
    PutLittleEndian(&header[0], BMP_SIGNATURE, 2);
    PutLittleEndian(&header[2], layout.fileSize, 4);
    // bytes 6 to 9: bfReserved1 and bfReserved2, zero
    PutLittleEndian(&header[10], layout.pixelOffset, 4);
    return header;
}
