// Tells whether the screen under the view has changed: copies the screen
// rectangle that the view magnifies, one pixel per pixel, into a small
// bitmap and compares it with the copy before. Cheap enough for every slow
// tick of a still view (a few tens of microseconds at the usual sizes).
#pragma once

#include <cstdint>
#include <vector>
#include <windows.h>

#include "foundation/scoped_handles.h"

class SourceChangeDetector {
public:
    SourceChangeDetector();
    SourceChangeDetector(const SourceChangeDetector&) = delete;
    SourceChangeDetector& operator=(const SourceChangeDetector&) = delete;

    // Copies source (screen coordinates; the part off screen, the virtual
    // screen as last read, is left out) and keeps the copy for the next call. True when the pixels
    // differ from the previous copy's, or the rectangle does, or there was
    // none; false when the screen cannot be read.
    bool Changed(const RECT& source, const RECT& screen);

private:
    bool Copy(const RECT& onScreen);

    // Freed in the reverse order: the DC's own bitmap goes back in, then the
    // copy's bitmap, no longer selected, is deleted, then the DC.
    ScopedCreatedDC memory;
    ScopedGdiObject<HBITMAP> bitmap;
    ScopedSelection selection;
    const std::uint32_t* bits;
    int width;
    int height;
    bool hasPrevious;
    RECT previousRect;
    std::vector<std::uint32_t> previous;
};
