/*
 * Checks the arithmetic that turns a bitmap's width, height, planes and bits into the sizes and
 * offsets of a BMP file, using plain numbers and no window or file. The rounded depth decides the
 * colour table and the padded row; these and the headers add up to the file size. Input that is
 * refused must leave the caller's layout as it was. The last test passes a computed layout on to
 * the file header builder.
 */
#include <gtest/gtest.h>

#include <climits>

#include "output/bmp_layout.h"

namespace {

TEST(BmpLayout, ColorDepthIsRaisedToTheNextStandardDepth) {
    struct Case {
        int planes;
        int bits;
        int depth;
    };
    // The product of planes and bits is rounded: 2 x 1 gives 2, hence 4. Above 32 the depth stays
    // at 32, as 48 shows.
    const Case cases[] = {{1, 1, 1},  {1, 2, 4},  {1, 4, 4},   {1, 5, 8},   {1, 8, 8},  {1, 15, 16},
                          {1, 16, 16}, {1, 17, 24}, {1, 24, 24}, {1, 25, 32}, {1, 32, 32}, {1, 48, 32},
                          {2, 1, 4},  {4, 1, 4},  {3, 8, 24},  {4, 8, 32}};
    for (const Case& c : cases) {
        EXPECT_EQ(c.depth, RoundColorDepth(c.planes, c.bits)) << c.planes << " x " << c.bits;
    }
}

TEST(BmpLayout, SizesAndOffsetsForEachKindOfBitmap) {
    struct Case {
        int width, height, planes, bits;
        // Filled by position, so the rows below depend on the field order of BmpLayout. For 33 x 2
        // at 1 bit, 33 bits take 5 bytes, padded to 8; two rows make 16; 40 + 2 * 4 is 48, 14 more
        // is 62, and the file ends at 78.
        BmpLayout expected;
    };
    const Case cases[] = {
        // A screen bitmap: no colour table, rows already a multiple of 4.
        {10, 5, 1, 32, {32, 0, 40, 200, 40, 54, 254}},
        // 9 pixel bytes and 3 padding bytes a row.
        {3, 2, 1, 24, {24, 0, 12, 24, 40, 54, 78}},
        {4, 1, 1, 24, {24, 0, 12, 12, 40, 54, 66}},
        // A palette bitmap: 256 entries of 4 bytes between the headers and the pixels.
        {5, 3, 1, 8, {8, 256, 8, 24, 40 + 1024, 54 + 1024, 54 + 1024 + 24}},
        {16, 2, 1, 4, {4, 16, 8, 16, 40 + 64, 54 + 64, 54 + 64 + 16}},
        {33, 2, 1, 1, {1, 2, 8, 16, 48, 62, 78}},
        {3, 1, 1, 16, {16, 0, 8, 8, 40, 54, 62}},
        {1, 1, 1, 1, {1, 2, 4, 4, 48, 62, 66}},
    };
    for (const Case& c : cases) {
        BmpLayout layout = {};
        ASSERT_TRUE(ComputeBmpLayout(c.width, c.height, c.planes, c.bits, layout));
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << " at " << c.bits << " bits");
        EXPECT_EQ(c.expected.colorDepth, layout.colorDepth);
        EXPECT_EQ(c.expected.colorEntries, layout.colorEntries);
        EXPECT_EQ(c.expected.rowSize, layout.rowSize);
        EXPECT_EQ(c.expected.imageSize, layout.imageSize);
        EXPECT_EQ(c.expected.headerBlockSize, layout.headerBlockSize);
        EXPECT_EQ(c.expected.pixelOffset, layout.pixelOffset);
        EXPECT_EQ(c.expected.fileSize, layout.fileSize);
    }
}

TEST(BmpLayout, RowSizeCannotWrap) {
    // The product is 8589934588, more than 32 bits hold; ull keeps the expected value itself from
    // overflowing int.
    EXPECT_EQ(4ull * INT_MAX, BmpRowSize(INT_MAX, 32));
    EXPECT_EQ(4u, BmpRowSize(1, 1));
    EXPECT_EQ(8u, BmpRowSize(33, 1));
}

TEST(BmpLayout, RefusesWhatIsNotABitmapOrDoesNotFitTheSizeFields) {
    struct Case {
        int width, height, planes, bits;
    };
    const Case cases[] = {
        {0, 5, 1, 32},      {5, 0, 1, 32},      {-1, 5, 1, 32},          {5, -1, 1, 32},
        {5, 5, 0, 32},      {5, 5, 1, 0},       {65536, 65536, 1, 32},  {INT_MAX, 1, 1, 32},
        {32768, 32768, 1, 32},  // exactly 4 GiB of pixels
    };
    for (const Case& c : cases) {
        // The sevens make any write by a refused call visible.
        BmpLayout layout = {7, 7, 7, 7, 7, 7, 7};
        EXPECT_FALSE(ComputeBmpLayout(c.width, c.height, c.planes, c.bits, layout))
            << c.width << " x " << c.height << " x " << c.planes << " x " << c.bits;
        EXPECT_EQ(7u, layout.fileSize) << "left untouched";
    }
    BmpLayout largest = {};
    // The tallest one-pixel column that fits: one row more passes 4 GiB.
    EXPECT_TRUE(ComputeBmpLayout(1, 1073741810, 1, 32, largest));
    // This is 4294967294, one below the largest 32-bit value.
    EXPECT_EQ(54u + 4u * 1073741810u, largest.fileSize);
}

TEST(BmpLayout, FileHeaderIsLittleEndianWithZeroReservedWords) {
    BmpLayout layout = {};
    ASSERT_TRUE(ComputeBmpLayout(10, 5, 1, 32, layout));
    const std::array<unsigned char, 14> small = {0x42, 0x4D, 254, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0};
    EXPECT_EQ(small, BuildBmpFileHeader(layout));

    // Four different bytes in each field expose a wrong byte order, which the small values above
    // could hide.
    layout.fileSize = 0x12345678;
    layout.pixelOffset = 0x9ABCDEF0;
    const std::array<unsigned char, 14> large = {0x42, 0x4D, 0x78, 0x56, 0x34, 0x12, 0, 0,
                                                 0,    0,    0xF0, 0xDE, 0xBC, 0x9A};
    EXPECT_EQ(large, BuildBmpFileHeader(layout));
}

}  // namespace
