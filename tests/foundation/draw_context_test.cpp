/*
 * Draws through DrawContext into small memory surfaces and reads the results back with plain GDI
 * calls, as pixels, selected objects and object types. The central rule is ownership: a context
 * selects its own pen and brush into the DC, replaces them when the colour changes, and on
 * destruction deletes what it made and puts the DC's original tools back. The copy tests build on
 * this with offscreen bitmaps, whose bounds need not start at zero, and with ScopedBlit, which
 * copies when its scope ends. The last part reads a wave resource chunk by chunk and measures its
 * samples.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include <windows.h>
#include <mmsystem.h>

#include "foundation/app_handles.h"
#include "foundation/draw_context.h"
#include "foundation/offscreen_bitmap.h"
#include "resources/resource_ids.h"
#include "test_support.h"

namespace {

const COLORREF BLACK = RGB(0, 0, 0);
const COLORREF WHITE = RGB(255, 255, 255);
const COLORREF RED = RGB(255, 0, 0);
const COLORREF TEAL = RGB(10, 120, 130);

LOGPEN PenOf(HGDIOBJ pen) {
    // GetObjectA returns the number of bytes it wrote, so a deleted or wrong handle fails the
    // check and the caller gets a zeroed description.
    LOGPEN description = {};
    EXPECT_EQ(static_cast<int>(sizeof description), GetObjectA(pen, sizeof description, &description));
    return description;
}

LOGBRUSH BrushOf(HGDIOBJ brush) {
    LOGBRUSH description = {};
    EXPECT_EQ(static_cast<int>(sizeof description), GetObjectA(brush, sizeof description, &description));
    return description;
}

// Expects the context's own pen and brush in its DC, both solid in colour,
// the pen width wide, and the text colour the same.
void ExpectTools(const DrawContext& context, COLORREF color, int width) {
    HDC dc = context.Handle();
    // The handles the context reports must be the ones selected in the DC; otherwise GDI would
    // draw with other tools than the getters describe.
    EXPECT_EQ(context.GetPen(), GetCurrentObject(dc, OBJ_PEN));
    EXPECT_EQ(context.GetBrush(), GetCurrentObject(dc, OBJ_BRUSH));
    LOGPEN pen = PenOf(context.GetPen());
    EXPECT_EQ(static_cast<UINT>(PS_SOLID), pen.lopnStyle);
    EXPECT_EQ(width, pen.lopnWidth.x);
    EXPECT_EQ(color, pen.lopnColor);
    LOGBRUSH brush = BrushOf(context.GetBrush());
    EXPECT_EQ(static_cast<UINT>(BS_SOLID), brush.lbStyle);
    EXPECT_EQ(color, brush.lbColor);
    EXPECT_EQ(color, GetTextColor(dc));
    EXPECT_EQ(color, context.GetColor());
}

TEST(DrawContextTools, NewContextDrawsBlackWithAThinPenAndKeepsArial9Aside) {
    MemorySurface surface(8, 8);
    // Taken before the context exists, so that the last check can tell whether the constructor
    // left the DC's font alone.
    HGDIOBJ dcFont = GetCurrentObject(surface.dc, OBJ_FONT);
    DrawContext context(surface.dc);
    EXPECT_EQ(surface.dc, context.Handle());
    ExpectTools(context, BLACK, 1);

    LOGFONTA font = {};
    ASSERT_EQ(static_cast<int>(sizeof font), GetObjectA(context.GetFont(), sizeof font, &font));
    // A positive height asks GDI for the cell height; a negative one would ask for the character
    // height and give larger text.
    EXPECT_EQ(9, font.lfHeight);
    EXPECT_STREQ("Arial", font.lfFaceName);
    EXPECT_EQ(FW_DONTCARE, font.lfWeight);
    EXPECT_EQ(DEFAULT_CHARSET, font.lfCharSet);
    EXPECT_EQ(OUT_TT_PRECIS, font.lfOutPrecision);
    EXPECT_EQ(CLIP_CHARACTER_PRECIS, font.lfClipPrecision);
    EXPECT_EQ(DEFAULT_QUALITY, font.lfQuality);
    // Selected only around text calls.
    EXPECT_EQ(dcFont, GetCurrentObject(surface.dc, OBJ_FONT));
}

TEST(DrawContextTools, SetColorReplacesPenAndBrushOnlyForANewColor) {
    MemorySurface surface(8, 8);
    DrawContext context(surface.dc);
    HGDIOBJ pen = GetCurrentObject(surface.dc, OBJ_PEN);
    HGDIOBJ brush = GetCurrentObject(surface.dc, OBJ_BRUSH);

    // Black is already the current colour, so the same handles must stay selected.
    context.SetColor(BLACK);
    EXPECT_EQ(pen, GetCurrentObject(surface.dc, OBJ_PEN));
    EXPECT_EQ(brush, GetCurrentObject(surface.dc, OBJ_BRUSH));

    context.SetColor(TEAL);
    EXPECT_NE(pen, GetCurrentObject(surface.dc, OBJ_PEN));
    EXPECT_NE(brush, GetCurrentObject(surface.dc, OBJ_BRUSH));
    // GetObjectType gives 0 for a handle that names no object. Windows may hand out a freed handle
    // value again, so creating more GDI objects before these checks could disturb them.
    EXPECT_EQ(0u, GetObjectType(pen)) << "the old pen was deleted";
    EXPECT_EQ(0u, GetObjectType(brush)) << "the old brush was deleted";
    ExpectTools(context, TEAL, 1);

    pen = GetCurrentObject(surface.dc, OBJ_PEN);
    brush = GetCurrentObject(surface.dc, OBJ_BRUSH);
    context.SetColor(TEAL);
    EXPECT_EQ(pen, GetCurrentObject(surface.dc, OBJ_PEN));
    EXPECT_EQ(brush, GetCurrentObject(surface.dc, OBJ_BRUSH));
}

TEST(DrawContextTools, ANewColorBringsThePenBackToWidthOne) {
    MemorySurface surface(8, 8);
    DrawContext context(surface.dc);
    context.SetColor(TEAL);
    context.SetPenWidth(3);
    ExpectTools(context, TEAL, 3);
    context.SetColor(TEAL);
    EXPECT_EQ(3, PenOf(context.GetPen()).lopnWidth.x) << "the same colour keeps the wide pen";
    context.SetColor(RED);
    ExpectTools(context, RED, 1);
}

TEST(DrawContextTools, FillWhitePaintsWhiteAndKeepsTheColor) {
    MemorySurface surface(8, 8);
    DrawContext context(surface.dc);
    RECT all = {0, 0, 8, 8};
    // A new context has a black brush, so this makes the whole surface black as the ground for the
    // white square.
    context.FillArea(all);
    context.SetColor(RED);
    context.SetPenWidth(2);
    // Right and bottom are exclusive: pixels 2 to 4 turn white, while 5 stays black.
    RECT inner = {2, 2, 5, 5};
    context.FillWhite(inner);
    EXPECT_EQ(WHITE, GetPixel(surface.dc, 2, 2));
    EXPECT_EQ(WHITE, GetPixel(surface.dc, 4, 4));
    EXPECT_EQ(BLACK, GetPixel(surface.dc, 5, 5));
    EXPECT_EQ(BLACK, GetPixel(surface.dc, 1, 1));
    // The red is back but the width of 2 is not: going to white and back makes new pens, and a new
    // colour comes with width one.
    ExpectTools(context, RED, 1);

    // Already white: nothing to re-create.
    context.SetColor(WHITE);
    HGDIOBJ pen = GetCurrentObject(surface.dc, OBJ_PEN);
    HGDIOBJ brush = GetCurrentObject(surface.dc, OBJ_BRUSH);
    context.FillWhite(all);
    EXPECT_EQ(pen, GetCurrentObject(surface.dc, OBJ_PEN));
    EXPECT_EQ(brush, GetCurrentObject(surface.dc, OBJ_BRUSH));
    EXPECT_EQ(WHITE, GetPixel(surface.dc, 7, 7));
}

TEST(DrawContextTools, AttachTakesOnlyTheFirstDeviceContext) {
    MemorySurface first(4, 4);
    MemorySurface second(4, 4);
    HGDIOBJ secondPen = GetCurrentObject(second.dc, OBJ_PEN);
    HGDIOBJ secondBrush = GetCurrentObject(second.dc, OBJ_BRUSH);

    DrawContext context(static_cast<HDC>(nullptr));
    // Attaching null does not use up the single chance to attach, so the first surface below is
    // still accepted.
    context.Attach(nullptr);
    EXPECT_EQ(nullptr, context.Handle());
    // Filled with other values first, so the zeros below must have been written by GetBounds.
    RECT bounds = {1, 2, 3, 4};
    context.GetBounds(bounds);
    // IsRectEmpty also accepts a rectangle such as 1, 2, 1, 2, hence the separate look at left and
    // top.
    EXPECT_TRUE(IsRectEmpty(&bounds) && bounds.left == 0 && bounds.top == 0) << "no window, no surface";
    context.Attach(first.dc);
    EXPECT_EQ(first.dc, context.Handle());
    context.SetColor(TEAL);
    HPEN pen = context.GetPen();
    HBRUSH brush = context.GetBrush();
    HFONT font = context.GetFont();

    context.Attach(second.dc);
    EXPECT_EQ(first.dc, context.Handle());
    EXPECT_EQ(pen, context.GetPen());
    EXPECT_EQ(brush, context.GetBrush());
    EXPECT_EQ(font, context.GetFont());
    ExpectTools(context, TEAL, 1);
    // The refused DC must not have received the context's tools either, since nobody would later
    // take them out again.
    EXPECT_EQ(secondPen, GetCurrentObject(second.dc, OBJ_PEN));
    EXPECT_EQ(secondBrush, GetCurrentObject(second.dc, OBJ_BRUSH));
}

// Each handle that a context made, kept past its destruction.
struct MadeTools {
    // For pens and brushes, index 0 is from the attached context and index 1 from the detached
    // one. Both fonts are from the attached context: the one it began with and the one that
    // replaced it.
    HGDIOBJ pens[2];
    HGDIOBJ brushes[2];
    HGDIOBJ fonts[2];
};

TEST(DrawContextRelease, PutsTheDcsOwnToolsBackAndDeletesEveryToolItMade) {
    MemorySurface surface(4, 4);
    HGDIOBJ ownPen = GetCurrentObject(surface.dc, OBJ_PEN);
    HGDIOBJ ownBrush = GetCurrentObject(surface.dc, OBJ_BRUSH);
    HGDIOBJ ownFont = GetCurrentObject(surface.dc, OBJ_FONT);
    MadeTools made = {};
    {
        // The contexts live in an inner scope, so they are destroyed while the surface still
        // exists: the destructor has to select the original tools back into its DC. GDI does not
        // delete a pen or brush that is still selected, so that step must come before the
        // deletion.
        DrawContext context(surface.dc);
        // Read before SetFont, after which the context no longer knows this handle.
        made.fonts[0] = context.GetFont();
        context.SetFont("Courier", 10);
        // Drawing text selects the font for a moment, so the font check at the end also covers a
        // context that has used its font.
        context.DrawString("x", 0, 0);
        context.SetColor(TEAL);
        context.SetPenWidth(2);
        made.pens[0] = context.GetPen();
        made.brushes[0] = context.GetBrush();
        made.fonts[1] = context.GetFont();
        // A colour set on a context that never had a DC still makes objects.
        DrawContext detached(static_cast<HDC>(nullptr));
        detached.SetColor(RED);
        detached.SetFont("Courier", 10);
        made.pens[1] = detached.GetPen();
        made.brushes[1] = detached.GetBrush();
        ASSERT_NE(nullptr, made.pens[1]);
        ASSERT_NE(nullptr, made.brushes[1]);
    }
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(0u, GetObjectType(made.pens[i])) << "pen " << i;
        EXPECT_EQ(0u, GetObjectType(made.brushes[i])) << "brush " << i;
        EXPECT_EQ(0u, GetObjectType(made.fonts[i])) << "font " << i;
    }
    EXPECT_EQ(ownPen, GetCurrentObject(surface.dc, OBJ_PEN));
    EXPECT_EQ(ownBrush, GetCurrentObject(surface.dc, OBJ_BRUSH));
    EXPECT_EQ(ownFont, GetCurrentObject(surface.dc, OBJ_FONT));
    EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(surface.dc)) << "the caller's DC stays";
}

TEST(DrawContextRelease, AContextWithItsWindowReleasesTheDcAndOneWithoutDoesNot) {
    CachedDcWindow plain;
    ASSERT_NE(nullptr, plain.window);

    HDC windowDc = GetDC(plain.window);
    ASSERT_NE(nullptr, windowDc);
    {
        // Passing the window along with the DC hands over the duty to release it. The bounds then
        // come from the window and start at zero.
        DrawContext context(plain.window, windowDc);
        RECT bounds;
        context.GetBounds(bounds);
        EXPECT_EQ(0, bounds.left);
        EXPECT_EQ(0, bounds.top);
        EXPECT_EQ(120, bounds.right);
        EXPECT_EQ(80, bounds.bottom);
    }
    EXPECT_EQ(0, ReleaseDC(plain.window, windowDc)) << "already released by the context";

    // Here the context gets the DC alone, so it may restore the tools but must leave the release
    // to the caller.
    HDC borrowed = GetDC(plain.window);
    { DrawContext context(borrowed); }
    EXPECT_EQ(1, ReleaseDC(plain.window, borrowed)) << "still the caller's to release";
}

TEST(DrawContextDrawing, LinesOutlinesAndTextUseTheCurrentColor) {
    MemorySurface surface(40, 20);
    DrawContext context(surface.dc);
    context.FillWhite(RECT{0, 0, 40, 20});

    context.SetColor(RED);
    context.MovePen(0, 0);
    context.DrawLineTo(5, 0);
    EXPECT_EQ(RED, GetPixel(surface.dc, 0, 0));
    EXPECT_EQ(RED, GetPixel(surface.dc, 4, 0));
    EXPECT_EQ(WHITE, GetPixel(surface.dc, 5, 0)) << "the end point is not drawn";

    // A hollow outline: the interior keeps what was there.
    context.SetColor(TEAL);
    // Right and bottom are exclusive here as well: the outline runs from 2 to 7 and pixel 8 keeps
    // its white.
    context.OutlineRect(RECT{2, 2, 8, 8});
    EXPECT_EQ(TEAL, GetPixel(surface.dc, 2, 2));
    EXPECT_EQ(TEAL, GetPixel(surface.dc, 7, 7));
    EXPECT_EQ(WHITE, GetPixel(surface.dc, 4, 4));
    EXPECT_EQ(WHITE, GetPixel(surface.dc, 8, 8));
    // A hollow brush left in the DC would make later fills paint nothing, so the context's own
    // brush must be selected again.
    EXPECT_EQ(context.GetBrush(), GetCurrentObject(surface.dc, OBJ_BRUSH));

    // Text cells are filled with the background colour (opaque mode).
    HGDIOBJ dcFont = GetCurrentObject(surface.dc, OBJ_FONT);
    context.SetBackColor(RGB(0, 0, 255));
    EXPECT_EQ(TEAL, context.GetColor());
    // The underscore sits at the bottom of its cell, so the cell's top left pixel shows the
    // background and not the glyph.
    context.DrawString("_", 20, 2);
    EXPECT_EQ(RGB(0, 0, 255), GetPixel(surface.dc, 20, 2));
    EXPECT_EQ(dcFont, GetCurrentObject(surface.dc, OBJ_FONT));
}

TEST(DrawContextDrawing, TextIsMeasuredInTheContextsFont) {
    MemorySurface surface(4, 4);
    DrawContext context(surface.dc);
    HGDIOBJ dcFont = GetCurrentObject(surface.dc, OBJ_FONT);
    context.SetFont("Courier", 30);
    int wide = context.TextWidth("MMMM");
    int height = context.LineHeight();
    EXPECT_EQ(0, context.TextWidth(""));

    // The same text is measured with GDI directly as the reference. The previous font goes back in
    // afterwards, or the last check would see the font selected here.
    HGDIOBJ previous = SelectObject(surface.dc, context.GetFont());
    SIZE extent = {};
    GetTextExtentPoint32A(surface.dc, "MMMM", 4, &extent);
    TEXTMETRICA metrics = {};
    GetTextMetricsA(surface.dc, &metrics);
    SelectObject(surface.dc, previous);
    EXPECT_EQ(extent.cx, wide);
    // The line height includes the external leading, the extra space the font asks for between
    // lines.
    EXPECT_EQ(metrics.tmAscent + metrics.tmDescent + metrics.tmExternalLeading, height);
    EXPECT_GT(height, 20) << "measured in the 30-unit font, not the DC's own";
    EXPECT_EQ(dcFont, GetCurrentObject(surface.dc, OBJ_FONT));
}

TEST(DrawContextDrawing, LentFontIsUsedAndLeftToItsOwner) {
    MemorySurface surface(4, 4);
    HFONT lent = CreateFontA(30, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Courier");
    HGDIOBJ previous = SelectObject(surface.dc, lent);
    // This width serves as a fingerprint of the lent font: the context matches it while it uses
    // that font and differs once it has switched to Arial.
    SIZE extent = {};
    GetTextExtentPoint32A(surface.dc, "MMMM", 4, &extent);
    SelectObject(surface.dc, previous);
    {
        DrawContext context(surface.dc);
        context.UseFont(lent);
        EXPECT_EQ(extent.cx, context.TextWidth("MMMM"));
        // Taking a font of its own in its place leaves the lent one alone.
        context.SetFont("Arial", 9);
        EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(lent));
        EXPECT_NE(extent.cx, context.TextWidth("MMMM"));
        // Lent a second time so that the context is destroyed while using it. Replacing and
        // destroying are the two ways to let go of a font, and neither may delete this one.
        context.UseFont(lent);
    }
    EXPECT_EQ(static_cast<DWORD>(OBJ_FONT), GetObjectType(lent)) << "the context deleted a font it does not own";
    DeleteObject(lent);
}

// Offscreen surfaces in the screen's format, with a given colour per pixel.
COLORREF PatternColor(int x, int y) {
    // Neighbouring pixels get different colours, so a copy shifted by one pixel shows. Red and
    // green stay within a byte up to coordinate 6 (40 * 6 + 11 = 251); at 7 they would wrap round.
    return RGB(40 * x + 7, 40 * y + 11, 200 - 13 * (x + y));
}

// Pixels are addressed from zero whatever the bounds are: with bounds starting at 100, 200 the
// pattern's 0, 0 is the point 100, 200.
void PaintPattern(OffscreenBitmap& surface) {
    RECT bounds;
    surface.GetBounds(bounds);
    for (int y = 0; y < bounds.bottom - bounds.top; ++y) {
        for (int x = 0; x < bounds.right - bounds.left; ++x) {
            SetPixel(surface.Handle(), x, y, PatternColor(x, y));
        }
    }
}

TEST(DrawContextCopy, WholeOntoWholeStretchesToTheDestination) {
    ScreenReference screen;
    OffscreenBitmap source(screen.dc, RECT{0, 0, 2, 2});
    PaintPattern(source);
    OffscreenBitmap dest(screen.dc, RECT{0, 0, 4, 6});
    // Null rectangles stand for the whole of each surface.
    source.CopyTo(dest, nullptr, nullptr);
    for (int y = 0; y < 6; ++y) {
        for (int x = 0; x < 4; ++x) {
            // Two columns become four and two rows become six, so each source pixel covers 2 by 3:
            // pixel 3, 5 comes from 1, 1.
            EXPECT_EQ(PatternColor(x / 2, y / 3), GetPixel(dest.Handle(), x, y)) << x << "," << y;
        }
    }
}

TEST(DrawContextCopy, RectanglesAreInEachSurfacesBoundsCoordinates) {
    ScreenReference screen;
    OffscreenBitmap source(screen.dc, RECT{100, 200, 106, 206});
    PaintPattern(source);
    OffscreenBitmap dest(screen.dc, RECT{-5, -5, 5, 5});
    // FillWhite takes pixel coordinates, unlike the rectangles of CopyTo: 0 to 10 covers the whole
    // surface although its bounds start at -5.
    dest.FillWhite(RECT{0, 0, 10, 10});
    // Less the source's origin 100, 200 this starts at pixel 2, 3. The target 0, 0 less its origin
    // -5, -5 is pixel 5, 5.
    RECT from = {102, 203, 104, 205};
    RECT to = {0, 0, 2, 2};
    source.CopyTo(dest, &from, &to);
    for (int y = 0; y < 2; ++y) {
        for (int x = 0; x < 2; ++x) {
            EXPECT_EQ(PatternColor(2 + x, 3 + y), GetPixel(dest.Handle(), 5 + x, 5 + y)) << x << "," << y;
        }
    }
    EXPECT_EQ(WHITE, GetPixel(dest.Handle(), 4, 5));
    EXPECT_EQ(WHITE, GetPixel(dest.Handle(), 7, 7));
}

TEST(ScopedBlit, CopiesWhatWasDrawnWhenTheScopeEnds) {
    ScreenReference screen;
    OffscreenBitmap source(screen.dc, RECT{10, 10, 20, 20});
    OffscreenBitmap dest(screen.dc, RECT{10, 10, 20, 20});
    source.FillWhite(RECT{0, 0, 10, 10});
    dest.FillArea(RECT{0, 0, 10, 10});
    // Less the origin 10, 10 the band is pixels 2 to 4 of row 3.
    RECT band = {12, 13, 15, 14};
    {
        // The blit works on both surfaces when it is destroyed, so they must outlive it; here they
        // are declared outside its scope.
        ScopedBlit blit(source, &dest, &band, nullptr);
        source.SetColor(RED);
        source.FillArea(RECT{0, 0, 10, 10});
        EXPECT_EQ(BLACK, GetPixel(dest.Handle(), 2, 3)) << "nothing copied before the scope ends";
    }
    // Only the band, and at the same place: the destination rectangle defaults to the source's.
    EXPECT_EQ(RED, GetPixel(dest.Handle(), 2, 3));
    EXPECT_EQ(RED, GetPixel(dest.Handle(), 4, 3));
    EXPECT_EQ(BLACK, GetPixel(dest.Handle(), 5, 3));
    EXPECT_EQ(BLACK, GetPixel(dest.Handle(), 2, 4));
    EXPECT_EQ(BLACK, GetPixel(dest.Handle(), 1, 3));
}

TEST(ScopedBlit, WithoutADestinationCopiesNothing) {
    ScreenReference screen;
    OffscreenBitmap source(screen.dc, RECT{0, 0, 4, 4});
    PaintPattern(source);
    { ScopedBlit blit(source, nullptr, nullptr, nullptr); }
    // Giving rectangles must not make a difference when there is no surface to copy to.
    RECT band = {1, 1, 3, 3};
    { ScopedBlit blit(source, nullptr, &band, &band); }
    EXPECT_EQ(PatternColor(1, 2), GetPixel(source.Handle(), 1, 2));
}

TEST(PlaySoundResource, AnIdWithoutAWaveResourceReturnsAtOnce) {
    // IDI_FROZEN names an icon: there is a resource of that id, but no wave.
    DWORD start = GetTickCount();
    PlaySoundResource(IDI_FROZEN);
    PlaySoundResource(12345);
    // The unsigned difference stays right even if the tick count wraps round to zero between the
    // two readings.
    EXPECT_LT(GetTickCount() - start, 1000u) << "no default sound stands in";
}

// The snapshot sound, read from this program's own resources as the
// program reads it.
struct WaveSound {
    WORD formatTag = 0;
    WORD channels = 0;
    DWORD samplesPerSecond = 0;
    WORD bitsPerSample = 0;
    // Points into the resource data without a copy, so it is usable only while the module stays
    // loaded. The type assumes 16-bit samples, which the test checks separately.
    const short* samples = nullptr;
    DWORD dataBytes = 0;
};

// Puts a little-endian number together byte by byte, so the address needs no alignment: 22 56 00
// 00 in hex gives 0x5622, or 22050. The top byte is widened first because shifting a value of 128
// or more by 24 would overflow an int.
DWORD ReadU32(const unsigned char* at) {
    return at[0] | (at[1] << 8) | (at[2] << 16) | (static_cast<DWORD>(at[3]) << 24);
}

WORD ReadU16(const unsigned char* at) {
    return static_cast<WORD>(at[0] | (at[1] << 8));
}

// Walks the chunks after the 12-byte RIFF header, each an id of four bytes, a size of four bytes
// and a body. Chunks other than the format and the data are stepped over, and the two may come in
// either order. On false, out may already be partly filled.
bool ParseWave(const unsigned char* data, DWORD size, WaveSound& out) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0) return false;
    DWORD pos = 12;
    bool haveFormat = false;
    while (pos + 8 <= size) {
        const unsigned char* chunk = data + pos;
        DWORD chunkSize = ReadU32(chunk + 4);
        // The loop condition guarantees that the subtraction cannot go below zero. Adding a huge
        // chunkSize to pos instead could wrap round and pass.
        if (chunkSize > size - pos - 8) return false;
        // The fields read below end at offset 23, that is 8 bytes of chunk header and 16 of body,
        // so a shorter format chunk is not read at all.
        if (std::memcmp(chunk, "fmt ", 4) == 0 && chunkSize >= 16) {
            out.formatTag = ReadU16(chunk + 8);
            out.channels = ReadU16(chunk + 10);
            out.samplesPerSecond = ReadU32(chunk + 12);
            out.bitsPerSample = ReadU16(chunk + 22);
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            out.samples = reinterpret_cast<const short*>(chunk + 8);
            out.dataBytes = chunkSize;
        }
        // Chunks start at even offsets, so an odd size has a padding byte after it: a body of 5
        // bytes moves on by 8 + 5 + 1 = 14.
        pos += 8 + chunkSize + (chunkSize & 1);
    }
    return haveFormat && out.samples != nullptr;
}

TEST(ShutterSound, IsAShortStereoClickInTheProgramsResources) {
    HMODULE module = GetAppInstance();
    HRSRC found = FindResourceA(module, MAKEINTRESOURCEA(IDW_SHUTTER), "WAVE");
    ASSERT_NE(nullptr, found);
    HGLOBAL loaded = LoadResource(module, found);
    ASSERT_NE(nullptr, loaded);
    const unsigned char* data = static_cast<const unsigned char*>(LockResource(loaded));
    WaveSound sound;
    ASSERT_TRUE(ParseWave(data, SizeofResource(module, found), sound));
    EXPECT_EQ(WAVE_FORMAT_PCM, sound.formatTag);
    EXPECT_EQ(2, sound.channels);
    EXPECT_EQ(22050u, sound.samplesPerSecond);
    EXPECT_EQ(16, sound.bitsPerSample);
    // The length must be right before going on, since the code below divides by sample counts and
    // indexes back from the end.
    ASSERT_EQ(29732u, sound.dataBytes);

    // A click: loud at once, then quiet. Silence, a steady tone or noise fail.
    const int count = static_cast<int>(sound.dataBytes / 2);
    // Left and right samples alternate, so 29732 bytes are 14866 samples or 7433 frames, about a
    // third of a second.
    const int frames = count / 2;
    int peak = 0;
    int peakFrame = 0;
    for (int i = 0; i < count; ++i) {
        // Widened to int first, because the magnitude of -32768 does not fit a short.
        int level = std::abs(static_cast<int>(sound.samples[i]));
        if (level > peak) {
            peak = level;
            peakFrame = i / 2;
        }
    }
    EXPECT_GT(peak, 8000) << "not silence";
    EXPECT_LT(peakFrame, frames / 4) << "loudest near the start";
    double tailSquares = 0;
    // The tail is the last three tenths: 7433 * 7 / 10 gives frame 5203, so samples 10406 to 14865
    // are summed, 4460 in all.
    int tailStart = frames * 7 / 10;
    for (int i = tailStart * 2; i < count; ++i) {
        // Summed as double, since a few squares of loud samples would already overflow an int.
        tailSquares += static_cast<double>(sound.samples[i]) * sound.samples[i];
    }
    double tailRms = std::sqrt(tailSquares / (count - tailStart * 2));
    // Two percent of full scale is a level of about 655.
    EXPECT_LT(tailRms, 0.02 * 32767) << "the tail dies away";
    // The last two samples are the final frame's two channels. Ending on zero avoids a jump in
    // level when playback stops.
    EXPECT_EQ(0, sound.samples[count - 1]);
    EXPECT_EQ(0, sound.samples[count - 2]);
}

}  // namespace
