#include "foundation/offscreen_bitmap.h"

#include "foundation/errors.h"

OffscreenBitmap::OffscreenBitmap(HDC reference, const RECT& bounds)
    : DrawContext(static_cast<HDC>(nullptr)), bitmap(nullptr), bounds(bounds) {
    HDC memoryDc = CreateCompatibleDC(reference);
    ThrowIfNull(memoryDc);
    Attach(memoryDc);
    // Compatible with the reference, not the memory DC, so that the bitmap has
    // the screen's format rather than the memory DC's initial monochrome one.
    bitmap = CreateCompatibleBitmap(reference, bounds.right - bounds.left, bounds.bottom - bounds.top);
    if (bitmap == nullptr) {
        // ~OffscreenBitmap does not run for a constructor that throws: what it
        // made so far is given back here.
        int code = LastErrorOr(ERROR_OUTOFMEMORY);
        ReleaseTools();
        DeleteDC(dc);
        dc = nullptr;
        ThrowError(code);
    }
    SelectObject(dc, bitmap);
}

OffscreenBitmap::~OffscreenBitmap() {
    ReleaseTools();
    if (dc != nullptr) {
        // The bitmap is still selected; deleting the DC frees it from the selection.
        DeleteDC(dc);
        dc = nullptr;
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
        bitmap = nullptr;
    }
}

void OffscreenBitmap::GetBounds(RECT& out) const {
    out = bounds;
}

bool OffscreenBitmap::Resize(const RECT& newBounds) {
    if (EqualRect(&newBounds, &bounds)) {
        return false;
    }
    int width = newBounds.right - newBounds.left;
    int height = newBounds.bottom - newBounds.top;
    if (width == bounds.right - bounds.left && height == bounds.bottom - bounds.top) {
        bounds = newBounds;
        return true;
    }
    // The memory DC holds the current bitmap, so the new one gets its format.
    HBITMAP newBitmap = CreateCompatibleBitmap(dc, width, height);
    ThrowIfNull(newBitmap);
    SelectObject(dc, newBitmap);
    DeleteObject(bitmap);
    bitmap = newBitmap;
    bounds = newBounds;
    return true;
}

HBITMAP OffscreenBitmap::CopyBitmap(const RECT& rect) const {
    OffscreenBitmap copy(dc, rect);
    CopyTo(copy, &rect, &rect);
    HBITMAP result = copy.bitmap;
    copy.bitmap = nullptr;
    return result;
}
