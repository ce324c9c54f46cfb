// A DrawContext over a memory DC holding a bitmap in the screen's format,
// plus the rectangle that the bitmap stands for.
#pragma once

#include "foundation/draw_context.h"

class OffscreenBitmap : public DrawContext {
public:
    OffscreenBitmap(HDC reference, const RECT& bounds);
    ~OffscreenBitmap() override;
    void GetBounds(RECT& out) const override;

    // False when newBounds equals the current bounds; keeps the bitmap when
    // only the origin moves. Throws CException, unchanged, if a new bitmap
    // cannot be made.
    bool Resize(const RECT& newBounds);
    // A new bitmap with a copy of rect (in bounds coordinates); the caller owns it.
    HBITMAP CopyBitmap(const RECT& rect) const;

    HBITMAP GetBitmap() const { return bitmap; }

private:
    HBITMAP bitmap;
    RECT bounds;
};
