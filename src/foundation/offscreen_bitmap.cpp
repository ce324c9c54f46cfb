#include "foundation/offscreen_bitmap.h"

#include "foundation/errors.h"

BITMAPINFO Pixels32Info(int width, int height) {
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    return info;
}

OffscreenBitmap::OffscreenBitmap(HDC reference, const RECT& bounds, BitmapKind kind)
    : DrawContext(static_cast<HDC>(nullptr)), kind(kind), pixels(nullptr), bounds(bounds) {
    HDC memoryDc = CreateCompatibleDC(reference);
    ThrowIfNull(memoryDc);
    Attach(memoryDc);
    // Compatible with the reference, not the memory DC, so that the bitmap has
    // the screen's format rather than the memory DC's initial monochrome one.
    bitmap.Reset(MakeBitmap(reference, bounds.right - bounds.left, bounds.bottom - bounds.top));
    if (!bitmap.IsValid()) {
        // ~OffscreenBitmap does not run for a constructor that throws: what it
        // made so far is given back here.
        int code = LastErrorOr(ERROR_OUTOFMEMORY);
        ReleaseTools();
        DeleteDC(dc);
        dc = nullptr;
        ThrowError(code);
    }
    SelectObject(dc, bitmap.Get());
}

OffscreenBitmap::~OffscreenBitmap() {
    ReleaseTools();
    if (dc != nullptr) {
        // The bitmap is still selected; deleting the DC frees it from the
        // selection, and the bitmap's owner deletes it after this body.
        DeleteDC(dc);
        dc = nullptr;
    }
}

HBITMAP OffscreenBitmap::MakeBitmap(HDC reference, int width, int height) {
    if (kind == BitmapKind::ScreenFormat) {
        return CreateCompatibleBitmap(reference, width, height);
    }
    const BITMAPINFO info = Pixels32Info(width, height);
    void* bits = nullptr;
    HBITMAP made = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    // The old pixels stay valid until the new bitmap exists.
    if (made != nullptr) {
        pixels = static_cast<std::uint32_t*>(bits);
    }
    return made;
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
    HBITMAP newBitmap = MakeBitmap(dc, width, height);
    ThrowIfNull(newBitmap);
    SelectObject(dc, newBitmap);
    bitmap.Reset(newBitmap);
    bounds = newBounds;
    return true;
}

HBITMAP OffscreenBitmap::CopyBitmap(const RECT& rect) const {
    OffscreenBitmap copy(dc, rect);
    CopyTo(copy, &rect, &rect);
    return copy.bitmap.Release();
}
