// The magnified view: the sample, the enlarged copy of the screen round the
// centre, and the grid, marker and drag overlay composed over it.
#include <algorithm>
#include <climits>

#include "app/settings.h"
#include "foundation/errors.h"
#include "foundation/virtual_screen.h"
#include "render/capture_geometry.h"
#include "window/magnifier_window.h"

namespace {

constexpr COLORREF GRID_GREY = RGB(128, 128, 128);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

ViewRect ToViewRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

RECT ToRect(const ViewRect& r) {
    RECT out = {r.left, r.top, r.right, r.bottom};
    return out;
}

ViewPoint ToViewPoint(const POINT& p) {
    return {p.x, p.y};
}

// Pen coordinates are 16-bit. A drag anchor scrolled far out of the picture
// lies beyond that range, and a wrapped coordinate would turn the line round;
// held at the limit, the line still leaves the picture by the same edge.
short PenCoordinate(int v) {
    return static_cast<short>(std::clamp(v, SHRT_MIN, SHRT_MAX));
}

void DrawLine(DrawContext& context, ViewPoint from, ViewPoint to) {
    context.MovePen(PenCoordinate(from.x), PenCoordinate(from.y));
    context.DrawLineTo(PenCoordinate(to.x), PenCoordinate(to.y));
}

// The outline's two columns and two rows, in the current colour. Wine's
// Rectangle paints nothing for a rectangle one pixel wide or high, whose
// outline is the whole rectangle: that one is filled instead.
void OutlineCell(DrawContext& context, const RECT& r) {
    if (r.right - r.left == 1 || r.bottom - r.top == 1) {
        context.FillArea(r);
    } else {
        context.OutlineRect(r);
    }
}

void DrawGrid(DrawContext& context, const CaptureGeometry& g) {
    const ViewRect& t = g.target;
    for (int y : GridRows(g)) {
        DrawLine(context, {t.left, y}, {t.right - 1, y});
    }
    for (int x : GridColumns(g)) {
        DrawLine(context, {x, t.top}, {x, t.bottom - 1});
    }
}

void DrawMarker(DrawContext& context, const MarkerFrames& frames) {
    if (frames.singlePixel) {
        context.SetColour(BLACK);
        DrawLine(context, {frames.black.left, frames.black.top}, {frames.black.right, frames.black.bottom});
        return;
    }
    if (frames.innerWhite) {
        context.SetColour(WHITE);
        OutlineCell(context, ToRect(frames.white));
    }
    context.SetColour(BLACK);
    OutlineCell(context, ToRect(frames.black));
}

void DrawDragOverlay(DrawContext& context, const DragOverlay& overlay) {
    // The colour is black here: the line is drawn with the wide black pen.
    context.SetPenWidth(static_cast<short>(overlay.penWidth));
    DrawLine(context, overlay.lineStart, overlay.corner);
    if (overlay.across) {
        context.DrawLineTo(PenCoordinate(overlay.lineEnd.x), PenCoordinate(overlay.lineEnd.y));
    }
    context.SetPenWidth(1);
    for (const ViewRect& cell : {overlay.startCell, overlay.endCell}) {
        RECT r = ToRect(cell);
        context.FillWhite(r);
        OutlineCell(context, r);
    }
}

}  // namespace

void MagnifierWindow::CaptureView(bool force) {
    using namespace AppSettings;
    if (paintContext == nullptr || !captureBitmap || !displayBitmap) {
        return;
    }

    // Centre, and whether the value is read under the pointer on the frozen
    // picture rather than at the centre.
    bool live = dragging == 0;
    bool byKeys = false;
    bool overPicture = false;
    bool firstFrozen = false;
    POINT centre = pointer;
    RECT client;
    GetClientRect(window, &client);
    if (frozen) {
        if (frozenPoint.x == NO_POINT) {
            // A start with Caps Lock on: there is no frozen picture yet.
            frozenPoint = pointer;
            firstFrozen = true;
            force = true;
        }
        RECT onScreen = ClientRectOnScreen(window);
        onScreen.top += headerHeight;
        centre = frozenPoint;
        if (readPoint.x != NO_POINT && !dragging) {
            // The arrow keys read the frozen picture, pixel by pixel.
            byKeys = true;
            live = false;
        } else if (PtInRect(&onScreen, pointer)) {
            // Over the program's own frozen picture: read single pixels of it.
            overPicture = true;
            live = false;
        }
    }

    HWND desktop = GetDesktopWindow();
    DrawContext screen(desktop, GetWindowDC(desktop));
    const int factor = MAGNIFICATION;
    const ViewRect area = MagnifiedArea(ToViewRect(client), headerHeight);
    if (!CanMagnify(area, factor)) {
        // No room below the header (or a factor no cell can have): there is
        // no picture to make. A live value still follows the pointer; a
        // frozen one stays what it was when the view froze.
        if (!frozen || firstFrozen) {
            sampledColor = GetPixel(screen.Handle(), centre.x, centre.y);
            sampledPixel = centre;
        }
        RefreshInfoValues();
        return;
    }
    const CaptureGeometry g = ComputeCaptureGeometry(area, factor, ToViewPoint(centre));
    if (byKeys) {
        // The read point stops at the picture's edge.
        ViewPoint kept = ClampToShownPixels(g, ToViewPoint(readPoint));
        readPoint = POINT{kept.x, kept.y};
    }
    const bool grid = GridShown(SHOW_GRID, factor);
    const RECT a = ToRect(g.area);

    // A live value is the screen's pixel under the pointer. A frozen one is
    // always read from the frozen picture, which the screen may no longer
    // show: under the pointer over the picture, or in the centre cell, so
    // that header, title and copied values agree with the picture.
    // The arrow keys' read point, once set, is read like the pointer.
    auto takeSample = [&] {
        if (!frozen) {
            sampledColor = GetPixel(screen.Handle(), pointer.x, pointer.y);
            sampledPixel = pointer;
        } else {
            POINT at = pointer;
            ScreenToClient(window, &at);
            if (byKeys || !overPicture) {
                const ViewPoint cell = CellOfScreenPoint(g, ToViewPoint(byKeys ? readPoint : centre));
                at = POINT{cell.x, cell.y};
            }
            sampledColor = GetPixel(captureBitmap->Handle(), at.x, at.y);
            const ViewPoint p = ScreenPointOfClient(g, ToViewPoint(at));
            sampledPixel = POINT{p.x, p.y};
        }
        if (dragging) {
            // The span's moving end, also beyond the picture while it scrolls.
            const ViewPoint p = ScreenPointOfClient(g, ToViewPoint(dragCurrent));
            sampledPixel = POINT{p.x, p.y};
        }
        RefreshInfoValues();
    };

    // The span is known from the geometry alone; setting it before the values
    // are refreshed lets the header show the span that this update draws.
    DragOverlay overlay = {};
    if (dragging) {
        overlay = ComputeDragOverlay(g.target, factor, grid, ToViewPoint(dragAnchor), ToViewPoint(dragCurrent));
        dragSpan = overlay.span;
    }

    bool changed = false;
    try {
        const RECT bounds = ToRect(BitmapBounds(g));
        changed = captureBitmap->Resize(bounds);
        displayBitmap->Resize(bounds);
    } catch (const CException&) {
        // The view goes on with the bitmaps it has.
    }

    // A frozen picture stays as it was taken; it is composed again only to
    // move the read point's marker.
    const bool capture = !frozen || changed || force;
    if (!capture && !byKeys && !composeFrozen) {
        takeSample();
        displayBitmap->CopyTo(*paintContext, &a, &a);
        return;
    }
    composeFrozen = false;

    if (capture) {
        // The plain picture first, so that a sample read from it belongs to
        // the picture this update shows. Cells of pixels off the screen keep
        // the fill.
        const RECT whole = ToRect(g.target);
        captureBitmap->SetColour(GetSysColor(COLOR_BTNFACE));
        captureBitmap->FillArea(whole);
        const ScreenCopy copy = ClipToScreen(g, ToViewRect(VirtualScreenRect()));
        if (copy.any) {
            const RECT source = ToRect(copy.source);
            const RECT target = ToRect(copy.target);
            screen.CopyTo(*captureBitmap, &source, &target);
        }
    }
    takeSample();

    displayBitmap->SetColour(GRID_GREY);
    captureBitmap->CopyTo(*displayBitmap, nullptr, nullptr);
    if (grid) {
        DrawGrid(*displayBitmap, g);
    }
    displayBitmap->SetColour(BLACK);
    displayBitmap->SetBackColour(WHITE);
    if (live || byKeys) {
        POINT marked = byKeys ? readPoint : centre;
        DrawMarker(*displayBitmap, ComputeMarkerFrames(CellOfScreenPoint(g, ToViewPoint(marked)), factor, grid));
    }
    if (dragging) {
        DrawDragOverlay(*displayBitmap, overlay);
    }
    displayBitmap->CopyTo(*paintContext, &a, &a);
}
