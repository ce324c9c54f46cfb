#include "render/source_change_detector.h"

#include <cstring>

#include "foundation/offscreen_bitmap.h"

SourceChangeDetector::SourceChangeDetector()
    : memory(CreateCompatibleDC(nullptr)),
      bitmap(nullptr),
      originalBitmap(nullptr),
      bits(nullptr),
      width(0),
      height(0),
      hasPrevious(false),
      previousRect{0, 0, 0, 0} {}

SourceChangeDetector::~SourceChangeDetector() {
    if (originalBitmap != nullptr) {
        SelectObject(memory, originalBitmap);
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
    if (memory != nullptr) {
        DeleteDC(memory);
    }
}

bool SourceChangeDetector::Changed(const RECT& source, const RECT& screen) {
    // The platform copies nothing from a rectangle that crosses the screen's edge.
    RECT onScreen = {0, 0, 0, 0};
    IntersectRect(&onScreen, &source, &screen);
    if (IsRectEmpty(&onScreen) || !Copy(onScreen)) {
        // Nothing seen (e.g. the desktop is locked): no redraw now, and the
        // first copy that works again counts as a change.
        hasPrevious = false;
        return false;
    }
    const size_t count = static_cast<size_t>(width) * height;
    const bool same = hasPrevious && EqualRect(&onScreen, &previousRect) && previous.size() == count &&
                      std::memcmp(previous.data(), bits, count * sizeof(std::uint32_t)) == 0;
    if (!same) {
        previous.assign(bits, bits + count);
        previousRect = onScreen;
        hasPrevious = true;
    }
    return !same;
}

bool SourceChangeDetector::Copy(const RECT& onScreen) {
    if (memory == nullptr) {
        return false;
    }
    const int w = onScreen.right - onScreen.left;
    const int h = onScreen.bottom - onScreen.top;
    if (bitmap == nullptr || w != width || h != height) {
        BITMAPINFO info = Pixels32Info(w, h);
        void* newBits = nullptr;
        HBITMAP newBitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &newBits, nullptr, 0);
        if (newBitmap == nullptr) {
            return false;
        }
        HGDIOBJ old = SelectObject(memory, newBitmap);
        if (originalBitmap == nullptr) {
            originalBitmap = old;
        }
        if (bitmap != nullptr) {
            DeleteObject(bitmap);
        }
        bitmap = newBitmap;
        bits = static_cast<const std::uint32_t*>(newBits);
        width = w;
        height = h;
    }
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return false;
    }
    const BOOL copied = BitBlt(memory, 0, 0, w, h, screen, onScreen.left, onScreen.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    return copied != FALSE;
}
