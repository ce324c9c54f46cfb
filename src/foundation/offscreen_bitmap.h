// A DrawContext over a memory DC holding a bitmap in the screen's format, or
// a 32-bit DIB section whose pixels the program reads and writes itself, plus
// the rectangle that the bitmap stands for.
#pragma once

#include <cstdint>

#include "foundation/draw_context.h"
#include "foundation/scoped_handles.h"

enum class BitmapKind {
    ScreenFormat,
    // Top-down rows of 0x00RRGGBB pixels, width pixels to a row.
    Pixels32,
};

// The header of a top-down 32-bit DIB of width x height pixels.
BITMAPINFO Pixels32Info(int width, int height);

class OffscreenBitmap : public DrawContext {
public:
    OffscreenBitmap(HDC reference, const RECT& bounds, BitmapKind kind = BitmapKind::ScreenFormat);
    ~OffscreenBitmap() override;
    void GetBounds(RECT& out) const override;

    // False when newBounds equals the current bounds; keeps the bitmap when
    // only the origin moves. Throws CException, unchanged, if a new bitmap
    // cannot be made.
    bool Resize(const RECT& newBounds);
    // A new bitmap with a copy of rect (in bounds coordinates); the caller owns it.
    HBITMAP CopyBitmap(const RECT& rect) const;

    HBITMAP GetBitmap() const { return bitmap.Get(); }
    // The pixels of a Pixels32 bitmap, null for one in the screen's format.
    // GDI may still be drawing into them: GdiFlush() before reading.
    std::uint32_t* Pixels() const { return pixels; }
    int Width() const { return bounds.right - bounds.left; }
    int Height() const { return bounds.bottom - bounds.top; }

private:
    HBITMAP MakeBitmap(HDC reference, int width, int height);

    BitmapKind kind;
    // Deleted after the destructor has deleted the DC it is selected into.
    ScopedGdiObject<HBITMAP> bitmap;
    std::uint32_t* pixels;
    RECT bounds;
};
