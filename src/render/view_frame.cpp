#include "render/view_frame.h"

#include <cstring>
#include <utility>

#include "foundation/errors.h"
#include "foundation/scoped_handles.h"
#include "foundation/virtual_screen.h"

namespace {

RECT ToRect(const PixelRect& r) {
    RECT out = {r.left, r.top, r.right, r.bottom};
    return out;
}

PixelRows RowsOf(const OffscreenBitmap& bitmap) {
    return PixelRows{bitmap.Pixels(), bitmap.Width(), bitmap.Height(), bitmap.Width()};
}

constexpr RECT ONE_PIXEL = {0, 0, 1, 1};

}  // namespace

ViewFrame::ViewFrame(HWND window, const RECT& bounds)
    : OffscreenBitmap(ScopedGetDC(window).Get(), bounds, BitmapKind::Pixels32),
      window(window),
      screen(GetDesktopWindow(), GetWindowDC(GetDesktopWindow())),
      windowContext(window, GetDC(window)),
      source(new OffscreenBitmap(screen.Handle(), ONE_PIXEL, BitmapKind::Pixels32)),
      sampleArea(new OffscreenBitmap(screen.Handle(), ONE_PIXEL, BitmapKind::Pixels32)),
      spare(new OffscreenBitmap(screen.Handle(), ONE_PIXEL, BitmapKind::Pixels32)),
      sourceRead(false),
      sampleAreaRead(false),
      spareFresh(false),
      virtualScreen(VirtualScreenRect()),
      picture(),
      pictureVision(),
      pictureCount(0),
      headerKept(false),
      marked{0, 0, 0, 0} {}

ViewFrame::~ViewFrame() {}

void ViewFrame::DisplaysChanged() {
    virtualScreen = VirtualScreenRect();
    patch.ReadMonitors();
}

bool ViewFrame::Fit(const RECT& bounds) {
    const int width = Width();
    const int height = Height();
    const bool changed = Resize(bounds);
    if (Width() != width || Height() != height) {
        ForgetHeader();
    }
    return changed;
}

void ViewFrame::CaptureAndCompose(const MagnifyJob& job) {
    picture = job;
    pictureVision = job.vision != nullptr ? job.vision->Choice() : VisionChoice();
    ++pictureCount;
    // The copy holds the picture's copy.source whenever it holds anything:
    // both are cut to the same screen.
    sourceRead = CopyScreen(source, SampleReach(job.geometry));
    if (!sourceRead) {
        // Nothing to show (e.g. the desktop is locked): the whole view shows
        // the fill.
        picture.copy.any = false;
    }
    scaler.Magnify(PictureRows(), RowsOf(*this), picture);
}

void ViewFrame::CaptureSampleArea(const PixelRect& area) {
    sampleAreaRead = CopyScreen(sampleArea, area);
}

bool ViewFrame::ReadIfChanged(const PixelRect& reach) {
    spareFresh = false;
    const RECT wanted = ToRect(reach);
    RECT r;
    if (!IntersectRect(&r, &wanted, &virtualScreen) || !ReadScreen(*spare, r)) {
        // Nothing seen: no redraw now.
        return false;
    }
    auto holds = [&r](const OffscreenBitmap& copy, bool read) {
        RECT bounds;
        copy.GetBounds(bounds);
        return read && EqualRect(&bounds, &r);
    };
    const OffscreenBitmap* kept = holds(*source, sourceRead) ? source.get()
                                  : holds(*sampleArea, sampleAreaRead) ? sampleArea.get()
                                                                       : nullptr;
    const size_t bytes = static_cast<size_t>(spare->Width()) * spare->Height() * sizeof(std::uint32_t);
    // Only a change is drawn at once; a read that found none would be out of
    // date by the time anything else draws.
    spareFresh = kept == nullptr || std::memcmp(kept->Pixels(), spare->Pixels(), bytes) != 0;
    return spareFresh;
}

bool ViewFrame::ReadScreen(OffscreenBitmap& copy, const RECT& onScreen) {
    bool copied = false;
    try {
        copy.Resize(onScreen);
        copied = BitBlt(copy.Handle(), 0, 0, onScreen.right - onScreen.left, onScreen.bottom - onScreen.top,
                        screen.Handle(), onScreen.left, onScreen.top, SRCCOPY) != FALSE;
    } catch (const CException&) {
        // No bitmap of that size: nothing copied.
    }
    // GDI may still be drawing into the bitmap.
    GdiFlush();
    return copied;
}

bool ViewFrame::CopyScreen(std::unique_ptr<OffscreenBitmap>& copy, const PixelRect& wanted) {
    // A copy whose source crosses the screen's edge copies nothing.
    const RECT w = ToRect(wanted);
    RECT r;
    bool copied = false;
    if (IntersectRect(&r, &w, &virtualScreen)) {
        RECT spareBounds;
        spare->GetBounds(spareBounds);
        if (spareFresh && EqualRect(&spareBounds, &r)) {
            // Read just now by the comparison.
            std::swap(copy, spare);
            copied = true;
        } else {
            copied = ReadScreen(*copy, r);
        }
    }
    spareFresh = false;
    if (copied) {
        patch.Take(RowsOf(*copy), {r.left, r.top, r.right, r.bottom});
    } else {
        patch.Clear();
    }
    return copied;
}

PixelRows ViewFrame::PictureRows() const {
    PixelRows rows = RowsOf(*source);
    if (picture.copy.any) {
        RECT bounds;
        source->GetBounds(bounds);
        const PixelRect& s = picture.copy.source;
        rows.pixels = rows.Row(s.top - bounds.top) + (s.left - bounds.left);
        rows.width = s.right - s.left;
        rows.height = s.bottom - s.top;
    }
    return rows;
}

void ViewFrame::Recompose(const MagnifyJob& job) {
    MagnifyJob again = job;
    // The source copy holds only the pixels captured for the kept picture, so geometry, copy and
    // fill come from that job and just the rest from the new one.
    again.geometry = picture.geometry;
    again.copy = picture.copy;
    again.fill = picture.fill;
    const VisionChoice vision = again.vision != nullptr ? again.vision->Choice() : VisionChoice();
    if (vision != pictureVision) {
        // The same pixels in other colours: a plain picture made before
        // shows the old ones.
        picture.vision = again.vision;
        pictureVision = vision;
        ++pictureCount;
    }
    GdiFlush();
    scaler.Magnify(PictureRows(), RowsOf(*this), again);
}

COLORREF ViewFrame::PictureColorAt(POINT client) const {
    const PixelRect& t = picture.geometry.target;
    if (pictureCount == 0 || client.x < t.left || client.x >= t.right || client.y < t.top || client.y >= t.bottom) {
        return CLR_INVALID;
    }
    const PixelPoint p = ScreenPixelOfCell(picture.geometry, PixelPoint{client.x, client.y});
    return SourceColor(POINT{p.x, p.y});
}

COLORREF ViewFrame::SourceColor(POINT screenPixel) const {
    return ColorOfPixel(SourcePixel(PictureRows(), picture.copy, picture.fill, PixelPoint{screenPixel.x, screenPixel.y}));
}

Color ViewFrame::MeanAround(POINT screenPixel, int size) const {
    return patch.MeanAround(screenPixel.x, screenPixel.y, size);
}

void ViewFrame::DrawPlainPicture(OffscreenBitmap& out) const {
    const CaptureGeometry& g = picture.geometry;
    out.Resize(ToRect(BitmapBounds(g)));
    out.SetColor(ColorOfPixel(picture.fill));
    out.FillArea(ToRect(g.target));
    if (!picture.copy.any) {
        return;
    }
    const RECT shown = ToRect(picture.copy.source);
    const RECT target = ToRect(picture.copy.target);
    if (picture.vision == nullptr || !picture.vision->Active()) {
        source->CopyTo(out, &shown, &target);
        return;
    }
    // The colours as the view shows them, from a simulated copy of the
    // pixels the picture shows.
    OffscreenBitmap simulated(screen.Handle(), shown, BitmapKind::Pixels32);
    const PixelRows from = PictureRows();
    const PixelRows to = RowsOf(simulated);
    for (int y = 0; y < from.height; ++y) {
        picture.vision->Pixels(from.Row(y), to.Row(y), from.width);
    }
    simulated.CopyTo(out, &shown, &target);
}

void ViewFrame::ForgetHeader() {
    headerKept = false;
}

void ViewFrame::Show(const RECT& client) {
    if (IsRectEmpty(&client)) {
        return;
    }
    if (IsRectEmpty(&marked)) {
        marked = client;
    } else {
        // Marks of (0, 0, 300, 40) and (0, 60, 300, 200) become (0, 0, 300, 200), with the
        // unmarked rows between them.
        UnionRect(&marked, &marked, &client);
    }
}

void ViewFrame::Present() {
    // A read that this update did not take is out of date for the next one.
    spareFresh = false;
    if (!IsRectEmpty(&marked)) {
        CopyTo(windowContext, &marked, &marked);
    }
    SetRectEmpty(&marked);
}
