#include "render/source_change_detector.h"

#include <cstring>

#include "foundation/offscreen_bitmap.h"

SourceChangeDetector::SourceChangeDetector()
    : memory(CreateCompatibleDC(nullptr)),
      bits(nullptr),
      width(0),
      height(0),
      hasPrevious(false),
      previousRect{0, 0, 0, 0} {}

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
    if (!memory.IsValid()) {
        return false;
    }
    const int w = onScreen.right - onScreen.left;
    const int h = onScreen.bottom - onScreen.top;
    if (!bitmap.IsValid() || w != width || h != height) {
        BITMAPINFO info = Pixels32Info(w, h);
        void* newBits = nullptr;
        HBITMAP newBitmap = CreateDIBSection(memory.Get(), &info, DIB_RGB_COLORS, &newBits, nullptr, 0);
        if (newBitmap == nullptr) {
            return false;
        }
        // The new bitmap takes the old one's place in the DC before the old one is deleted.
        selection.Select(memory.Get(), newBitmap);
        bitmap.Reset(newBitmap);
        bits = static_cast<const std::uint32_t*>(newBits);
        width = w;
        height = h;
    }
    HDC screen = GetDC(nullptr);
    if (screen == nullptr) {
        return false;
    }
    const BOOL copied = BitBlt(memory.Get(), 0, 0, w, h, screen, onScreen.left, onScreen.top, SRCCOPY);
    ReleaseDC(nullptr, screen);
    GdiFlush();
    return copied != FALSE;
}
