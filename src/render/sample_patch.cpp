#include "render/sample_patch.h"

#include <algorithm>

#include "foundation/virtual_screen.h"

SamplePatch::SamplePatch()
    : dc(nullptr), bitmap(nullptr), original(nullptr), bits(nullptr), width(0), height(0), area{}, readable{} {
    ReadMonitors();
}

SamplePatch::~SamplePatch() {
    if (dc != nullptr) {
        SelectObject(dc, original);
        DeleteDC(dc);
    }
    if (bitmap != nullptr) {
        DeleteObject(bitmap);
    }
}

// A top-down 32-bit DIB section of at least width x height, so that the
// pixels are read from memory rather than one call each.
bool SamplePatch::Fit(int newWidth, int newHeight) {
    if (bitmap != nullptr && newWidth <= width && newHeight <= height) {
        return true;
    }
    if (dc == nullptr) {
        HDC screen = GetDC(nullptr);
        dc = CreateCompatibleDC(screen);
        ReleaseDC(nullptr, screen);
        if (dc == nullptr) {
            return false;
        }
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = newWidth;
    info.bmiHeader.biHeight = -newHeight;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void* pixels = nullptr;
    HBITMAP made = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    if (made == nullptr) {
        return false;
    }
    HGDIOBJ previous = SelectObject(dc, made);
    if (bitmap == nullptr) {
        original = previous;
    } else {
        DeleteObject(bitmap);
    }
    bitmap = made;
    bits = static_cast<const std::uint32_t*>(pixels);
    width = newWidth;
    height = newHeight;
    return true;
}

void SamplePatch::ReadMonitors() {
    monitors.clear();
    for (const RECT& r : MonitorRects()) {
        monitors.push_back({r.left, r.top, r.right, r.bottom});
    }
}

void SamplePatch::Capture(HDC screen, const PixelArea& wanted) {
    area = wanted;
    readable.clear();
    if (!Fit(wanted.right - wanted.left, wanted.bottom - wanted.top)) {
        return;
    }
    // A copy whose source crosses the screen's edge copies nothing, so each
    // monitor's part is copied by itself.
    for (const PixelArea& m : monitors) {
        PixelArea part = {std::max(wanted.left, m.left), std::max(wanted.top, m.top), std::min(wanted.right, m.right),
                          std::min(wanted.bottom, m.bottom)};
        if (part.left < part.right && part.top < part.bottom &&
            BitBlt(dc, part.left - area.left, part.top - area.top, part.right - part.left, part.bottom - part.top,
                   screen, part.left, part.top, SRCCOPY)) {
            readable.push_back(part);
        }
    }
    GdiFlush();
}

Colour SamplePatch::MeanAround(int x, int y, int size) const {
    return MeanOfSquare(x, y, size, readable, [this](int px, int py) {
        // 0x00RRGGBB in the DIB; a colour is 0x00BBGGRR.
        std::uint32_t p = bits[(py - area.top) * width + (px - area.left)];
        return static_cast<Colour>(((p >> 16) & 0xFF) | (p & 0xFF00) | ((p & 0xFF) << 16));
    });
}
