/*
 * Checks the off-screen drawing surface: its bitmap and bounds, resizing, copying out, and the
 * release of its GDI objects. Pixel tests paint a colour that encodes each position and later read
 * it back, so a shifted or damaged copy shows up as a wrong colour. Bounds may start anywhere,
 * even at negative coordinates, while the surface's DC counts from 0, and several tests rest on
 * that difference. The release tests note the handles while the objects live and ask GDI about
 * them once the owner is gone.
 */
#include <gtest/gtest.h>

#include "foundation/errors.h"
#include "foundation/offscreen_bitmap.h"
#include "test_support.h"

namespace {

BITMAP DescriptionOf(HBITMAP bitmap) {
    BITMAP description = {};
    // EXPECT is used because ASSERT returns without a value and so does not compile in a function
    // that returns one.
    EXPECT_EQ(static_cast<int>(sizeof description), GetObjectA(bitmap, sizeof description, &description));
    return description;
}

// Every pixel of a surface tells its own position.
COLORREF PixelColor(int x, int y) {
    // Red alone tells the column and green the row while they fit a byte, which holds up to x = 84
    // and y = 50. Position (2, 1) gives RGB(7, 7, 93).
    return RGB(3 * x + 1, 5 * y + 2, 90 + x + y);
}

// Paints in the DC's own coordinates, with (0, 0) at the surface's top left corner whatever its
// bounds are.
void PaintPositions(HDC dc, int width, int height) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SetPixel(dc, x, y, PixelColor(x, y));
        }
    }
}

// Compares width x height pixels of dc from (x0, y0) with PixelColour from (px, py).
void ExpectPositions(HDC dc, int x0, int y0, int width, int height, int px, int py) {
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // Ends this helper at the first wrong pixel, so a bad copy gives one message instead
            // of one per pixel; the calling test goes on.
            ASSERT_EQ(PixelColor(px + x, py + y), GetPixel(dc, x0 + x, y0 + y)) << "at " << x << "," << y;
        }
    }
}

// A bitmap that is not selected anywhere, read through a DC of its own.
class SelectedBitmap {
public:
    explicit SelectedBitmap(HBITMAP bitmap) : dc(CreateCompatibleDC(nullptr)), previous(SelectObject(dc, bitmap)) {}
    ~SelectedBitmap() {
        // The bitmap must be out of the DC before the DC goes, because the caller still owns it
        // and GDI does not delete a bitmap that is selected.
        SelectObject(dc, previous);
        DeleteDC(dc);
    }
    SelectedBitmap(const SelectedBitmap&) = delete;
    SelectedBitmap& operator=(const SelectedBitmap&) = delete;
    // Declared before previous, whose initializer already selects into this DC; members are
    // initialized in order of declaration.
    HDC dc;

private:
    HGDIOBJ previous;
};

void ExpectBounds(const RECT& expected, const OffscreenBitmap& image) {
    RECT bounds;
    image.GetBounds(bounds);
    EXPECT_TRUE(EqualRect(&expected, &bounds))
        << bounds.left << "," << bounds.top << "," << bounds.right << "," << bounds.bottom;
}

TEST(OffscreenBitmap, HoldsABitmapOfTheBoundsSizeInTheScreensFormat) {
    ScreenReference screen;
    // 70 - (-30) = 100 wide and 90 - 40 = 50 high, with an origin that is not 0.
    RECT bounds = {-30, 40, 70, 90};
    OffscreenBitmap image(screen.dc, bounds);
    ExpectBounds(bounds, image);
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(image.Handle()));
    EXPECT_EQ(image.GetBitmap(), GetCurrentObject(image.Handle(), OBJ_BITMAP));
    BITMAP description = DescriptionOf(image.GetBitmap());
    EXPECT_EQ(100, description.bmWidth);
    EXPECT_EQ(50, description.bmHeight);
    // A device may spread its colour depth over planes, so the product is compared and not the
    // bits of one plane.
    EXPECT_EQ(GetDeviceCaps(screen.dc, BITSPIXEL), description.bmBitsPixel * description.bmPlanes);
    EXPECT_EQ(image.GetPen(), GetCurrentObject(image.Handle(), OBJ_PEN));
    EXPECT_EQ(image.GetBrush(), GetCurrentObject(image.Handle(), OBJ_BRUSH));
    EXPECT_EQ(0u, image.GetColor());
}

// Gives each resize test a painted 6 x 4 surface whose bounds start at (10, 20), and keeps the
// first bitmap's handle so a test can tell whether it was replaced.
class OffscreenResize : public testing::Test {
protected:
    static constexpr int WIDTH = 6;
    static constexpr int HEIGHT = 4;
    OffscreenResize() : image(screen.dc, RECT{10, 20, 10 + WIDTH, 20 + HEIGHT}) {
        PaintPositions(image.Handle(), WIDTH, HEIGHT);
        original = image.GetBitmap();
    }

    // Must stay above image, which is constructed from this DC and destroyed before it.
    ScreenReference screen;
    OffscreenBitmap image;
    HBITMAP original;
};

TEST_F(OffscreenResize, ToEqualBoundsDoesNothing) {
    RECT same = {10, 20, 10 + WIDTH, 20 + HEIGHT};
    EXPECT_FALSE(image.Resize(same));
    EXPECT_EQ(original, image.GetBitmap());
    ExpectBounds(same, image);
    ExpectPositions(image.Handle(), 0, 0, WIDTH, HEIGHT, 0, 0);
}

TEST_F(OffscreenResize, ToTheSameSizeElsewhereMovesOnlyTheOrigin) {
    RECT moved = {1000, -2000, 1000 + WIDTH, -2000 + HEIGHT};
    EXPECT_TRUE(image.Resize(moved));
    EXPECT_EQ(original, image.GetBitmap());
    ExpectBounds(moved, image);
    ExpectPositions(image.Handle(), 0, 0, WIDTH, HEIGHT, 0, 0);

    // A rectangle in the new coordinates reads the same pixels as before.
    OffscreenBitmap dest(screen.dc, RECT{0, 0, 3, 2});
    // Less the new origin (1000, -2000), the corner (1002, -1999) is pixel (2, 1) of the surface,
    // and the rectangle is 3 x 2.
    RECT from = {1002, -1999, 1005, -1997};
    image.CopyTo(dest, &from, nullptr);
    ExpectPositions(dest.Handle(), 0, 0, 3, 2, 2, 1);
}

TEST_F(OffscreenResize, ToAnotherSizeMakesANewBitmapOfThatSize) {
    RECT larger = {10, 20, 10 + 33, 20 + 17};
    EXPECT_TRUE(image.Resize(larger));
    HBITMAP replaced = image.GetBitmap();
    EXPECT_NE(original, replaced);
    // GetObjectType returns 0 for a handle that no longer names an object.
    EXPECT_EQ(0u, GetObjectType(original)) << "the old bitmap is deleted";
    EXPECT_EQ(replaced, GetCurrentObject(image.Handle(), OBJ_BITMAP));
    ExpectBounds(larger, image);
    BITMAP description = DescriptionOf(replaced);
    EXPECT_EQ(33, description.bmWidth);
    EXPECT_EQ(17, description.bmHeight);
    EXPECT_EQ(GetDeviceCaps(screen.dc, BITSPIXEL), description.bmBitsPixel * description.bmPlanes);
    // Still a working surface.
    image.SetColor(RGB(1, 2, 3));
    // This rectangle counts from the surface's own corner, not from the bounds at (10, 20); pixel
    // (32, 16) is the last one it covers.
    image.FillArea(RECT{0, 0, 33, 17});
    EXPECT_EQ(RGB(1, 2, 3), GetPixel(image.Handle(), 32, 16));
}

TEST_F(OffscreenResize, ThatFailsThrowsAndLeavesTheBitmapAsItWas) {
    // The second rectangle also has another origin, so bounds stored before the failure would be
    // noticed. Both run on the same image, so the second also shows that it survived the first.
    const RECT impossible[] = {
        {0, 0, 200000, 200000},  // far more memory than there is
        {5, 5, 100005, 60005},   // 24 GB at 32 bits
    };
    for (const RECT& rect : impossible) {
        // Stays 0 if nothing is thrown, so the check below fails for a missing exception as well
        // as for an empty code.
        int code = 0;
        try {
            image.Resize(rect);
        } catch (const CException& e) {
            code = e.code;
        }
        EXPECT_NE(0, code) << rect.right << " x " << rect.bottom;
        EXPECT_EQ(original, image.GetBitmap());
        ExpectBounds(RECT{10, 20, 10 + WIDTH, 20 + HEIGHT}, image);
        ExpectPositions(image.Handle(), 0, 0, WIDTH, HEIGHT, 0, 0);
    }
}

TEST(OffscreenCopyBitmap, OfTheBoundsCopiesEveryPixelAndLeavesTheSourceAlone) {
    ScreenReference screen;
    // 5 - (-3) = 8 wide and 3 - (-4) = 7 high, the size painted below.
    RECT bounds = {-3, -4, 5, 3};
    OffscreenBitmap image(screen.dc, bounds);
    PaintPositions(image.Handle(), 8, 7);
    HBITMAP own = image.GetBitmap();

    HBITMAP copy = image.CopyBitmap(bounds);
    ASSERT_NE(nullptr, copy);
    EXPECT_NE(own, copy);
    BITMAP description = DescriptionOf(copy);
    EXPECT_EQ(8, description.bmWidth);
    EXPECT_EQ(7, description.bmHeight);
    EXPECT_EQ(DescriptionOf(own).bmBitsPixel, description.bmBitsPixel);
    {
        // The inner block takes the copy out of its DC again; while it was selected there, the
        // DeleteObject at the end would fail.
        SelectedBitmap selected(copy);
        ExpectPositions(selected.dc, 0, 0, 8, 7, 0, 0);
    }
    EXPECT_EQ(own, image.GetBitmap());
    EXPECT_EQ(own, GetCurrentObject(image.Handle(), OBJ_BITMAP));
    ExpectBounds(bounds, image);
    EXPECT_TRUE(DeleteObject(copy)) << "the copy is the caller's and selected nowhere";
}

TEST(OffscreenCopyBitmap, OfARectangleInBoundsCoordinates) {
    ScreenReference screen;
    OffscreenBitmap image(screen.dc, RECT{50, 60, 60, 70});
    PaintPositions(image.Handle(), 10, 10);
    // Less the origin (50, 60), the corner is pixel (2, 3); the size is 3 x 4.
    HBITMAP copy = image.CopyBitmap(RECT{52, 63, 55, 67});
    ASSERT_NE(nullptr, copy);
    BITMAP description = DescriptionOf(copy);
    EXPECT_EQ(3, description.bmWidth);
    EXPECT_EQ(4, description.bmHeight);
    {
        SelectedBitmap selected(copy);
        ExpectPositions(selected.dc, 0, 0, 3, 4, 2, 3);
    }
    DeleteObject(copy);
}

TEST(OffscreenRelease, DestroyingLeavesNoneOfItsObjectsBehind) {
    ScreenReference screen;
    // Starts out null so that the check inside the block catches a getter that gave no handle; a
    // null handle would otherwise pass as released.
    HGDIOBJ made[6] = {};
    {
        OffscreenBitmap image(screen.dc, RECT{0, 0, 16, 16});
        // Resizing and setting a colour come before the handles are noted, so that objects made
        // along the way are the ones checked.
        image.Resize(RECT{0, 0, 20, 20});
        image.SetColor(RGB(9, 9, 9));
        made[0] = image.Handle();
        made[1] = image.GetBitmap();
        made[2] = image.GetPen();
        made[3] = image.GetBrush();
        made[4] = image.GetFont();
        HBITMAP copy = image.CopyBitmap(RECT{0, 0, 4, 4});
        made[5] = copy;
        DeleteObject(copy);
        for (HGDIOBJ object : made) {
            ASSERT_NE(nullptr, object);
        }
    }
    // Asked right after the block, before anything new is created, because GDI may give a freed
    // handle value to a later object.
    for (HGDIOBJ object : made) {
        EXPECT_EQ(0u, GetObjectType(object)) << object;
    }
}

TEST(OffscreenRelease, TwentyThousandSurfacesAndContextsComeAndGo) {
    // The objects of each round are checked gone; those of the temporary
    // inside CopyBitmap cannot be seen, but four of them left per round
    // would pass the process's GDI handle limit long before the end.
    MemorySurface reference(DibFormat{32, {}});
    const RECT bounds = {0, 0, 8, 8};
    for (int round = 0; round < 20000; ++round) {
        HGDIOBJ made[8] = {};
        {
            OffscreenBitmap image(reference.dc, bounds);
            // The colour changes from round to round, and the mask keeps it within a byte.
            image.SetColor(RGB(round & 0xFF, 0, 0));
            image.FillArea(bounds);
            {
                // Lives in a block of its own, so it lets go of the surface's DC before the
                // surface is copied and destroyed. Its handles are noted while it still exists.
                DrawContext context(image.Handle());
                context.SetColor(RGB(0, round & 0xFF, 0));
                made[0] = context.GetPen();
                made[1] = context.GetBrush();
                made[2] = context.GetFont();
            }
            HBITMAP copy = image.CopyBitmap(bounds);
            ASSERT_NE(nullptr, copy) << "round " << round;
            // The test owns the copy and must delete it in each round, or its own leftovers would
            // use up the handle limit.
            ASSERT_TRUE(DeleteObject(copy)) << "round " << round;
            made[3] = image.Handle();
            made[4] = image.GetBitmap();
            made[5] = image.GetPen();
            made[6] = image.GetBrush();
            made[7] = image.GetFont();
        }
        for (HGDIOBJ object : made) {
            ASSERT_NE(nullptr, object) << "round " << round;
            // ASSERT ends the test at the first leftover object instead of repeating the failure
            // for thousands of rounds.
            ASSERT_EQ(0u, GetObjectType(object)) << "round " << round;
        }
    }
}

}  // namespace
