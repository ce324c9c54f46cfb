// The magnified view: the sample, the enlarged copy of the screen round the
// centre with its grid and marker, made by the frame, and the drag overlay
// drawn over it.
#include <algorithm>
#include <climits>

#include "app/settings.h"
#include "foundation/errors.h"
#include "render/capture_geometry.h"
#include "render/view_frame.h"
#include "window/magnifier_window.h"

namespace {

constexpr COLORREF GRID_GREY = RGB(128, 128, 128);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

PixelRect ToPixelRect(const RECT& r) {
    return {r.left, r.top, r.right, r.bottom};
}

RECT ToRect(const PixelRect& r) {
    RECT out = {r.left, r.top, r.right, r.bottom};
    return out;
}

PixelPoint ToPixelPoint(const POINT& p) {
    return {p.x, p.y};
}

// Pen coordinates are 16-bit. A drag anchor scrolled far out of the picture
// lies beyond that range, and a wrapped coordinate would turn the line round;
// held at the limit, the line still leaves the picture by the same edge.
short PenCoordinate(int v) {
    return static_cast<short>(std::clamp(v, SHRT_MIN, SHRT_MAX));
}

void DrawLine(DrawContext& context, PixelPoint from, PixelPoint to) {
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

void DrawDragOverlay(DrawContext& context, const DragOverlay& overlay) {
    // The colour is black here: the line is drawn with the wide black pen.
    context.SetPenWidth(static_cast<short>(overlay.penWidth));
    DrawLine(context, overlay.lineStart, overlay.corner);
    if (overlay.across) {
        context.DrawLineTo(PenCoordinate(overlay.lineEnd.x), PenCoordinate(overlay.lineEnd.y));
    }
    context.SetPenWidth(1);
    for (const PixelRect& cell : {overlay.startCell, overlay.endCell}) {
        RECT r = ToRect(cell);
        context.FillWhite(r);
        OutlineCell(context, r);
    }
}

}  // namespace

void MagnifierWindow::CaptureView(bool force) {
    using namespace AppSettings;
    if (!displayBitmap) {
        return;
    }
    ViewFrame& frame = *displayBitmap;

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

    const int factor = MAGNIFICATION;
    const PixelRect area = MagnifiedArea(ToPixelRect(client), headerHeight);
    if (!CanMagnify(area, factor)) {
        // No room below the header (or a factor no cell can have): there is
        // no picture to make. A live value still follows the pointer; a
        // frozen one stays what it was when the view froze.
        if (!frozen || firstFrozen) {
            sampledColor = frame.ScreenPixel(centre);
            sampledPixel = centre;
            if (SAMPLE_SIZE > 1) {
                const int r = SampleRadius(SAMPLE_SIZE);
                frame.CaptureSampleArea({centre.x - r, centre.y - r, centre.x + r + 1, centre.y + r + 1});
                sampledColor = frame.MeanAround(centre, SAMPLE_SIZE);
            }
        }
        RefreshInfoValues();
        return;
    }
    const CaptureGeometry g = ComputeCaptureGeometry(area, factor, ToPixelPoint(centre));
    if (byKeys) {
        // The read point stops at the picture's edge.
        PixelPoint kept = ClampToShownPixels(g, ToPixelPoint(readPoint));
        readPoint = POINT{kept.x, kept.y};
    }
    const bool grid = GridShown(SHOW_GRID, factor);
    const RECT a = ToRect(g.area);

    // A live value is the screen's pixel under the pointer, as this update's
    // source copy holds it. A frozen one is always read from the frozen
    // picture, which the screen may no longer show: under the pointer over the
    // picture, or in the centre cell, so that header, title and copied values
    // agree with the picture. The arrow keys' read point, once set, is read
    // like the pointer.
    auto takeSample = [&] {
        if (!frozen) {
            sampledColor = frame.SourceColor(pointer);
            sampledPixel = pointer;
        } else {
            POINT at = pointer;
            ScreenToClient(window, &at);
            if (byKeys || !overPicture) {
                const PixelPoint cell = CellOfScreenPoint(g, ToPixelPoint(byKeys ? readPoint : centre));
                at = POINT{cell.x, cell.y};
            }
            sampledColor = frame.PictureColorAt(at);
            const PixelPoint p = ScreenPointOfClient(g, ToPixelPoint(at));
            sampledPixel = POINT{p.x, p.y};
        }
        if (SAMPLE_SIZE > 1) {
            // The mean of the square round the pixel just read, out of the
            // copy taken with the picture.
            sampledColor = frame.MeanAround(sampledPixel, SAMPLE_SIZE);
        }
        if (dragging) {
            // The span's moving end, also beyond the picture while it scrolls.
            const PixelPoint p = ScreenPointOfClient(g, ToPixelPoint(dragCurrent));
            sampledPixel = POINT{p.x, p.y};
        }
        RefreshInfoValues();
    };

    // The span is known from the geometry alone; setting it before the values
    // are refreshed lets the header show the span that this update draws.
    DragOverlay overlay = {};
    if (dragging) {
        overlay = ComputeDragOverlay(g.target, factor, grid, ToPixelPoint(dragAnchor), ToPixelPoint(dragCurrent));
        dragSpan = overlay.span;
    }

    bool changed = false;
    try {
        changed = frame.Fit(ToRect(BitmapBounds(g)));
    } catch (const CException&) {
        // The view goes on with the bitmap it has.
    }

    // A frozen picture stays as it was taken; it is composed again only to
    // move the read point's marker or to draw a marker of another sample
    // size.
    const bool capture = !frozen || changed || force;
    if (!capture && !byKeys && !composeFrozen) {
        takeSample();
        frame.Show(a);
        return;
    }
    composeFrozen = false;

    // Cells of pixels off the screen get the fill.
    MagnifyJob job = {};
    job.geometry = g;
    job.copy = ClipToScreen(g, ToPixelRect(frame.VirtualScreen()));
    job.fill = PixelOfColor(GetSysColor(COLOR_BTNFACE));
    job.grid = grid;
    job.gridPixel = PixelOfColor(GRID_GREY);
    job.marker = live || byKeys;
    if (job.marker) {
        const POINT marked = byKeys ? readPoint : centre;
        job.markerFrames = ComputeMarkerFrames(CellOfScreenPoint(g, ToPixelPoint(marked)), factor, grid, SAMPLE_SIZE);
    }
    job.markerBlack = PixelOfColor(BLACK);
    job.markerWhite = PixelOfColor(WHITE);
    if (capture) {
        frame.CaptureAndCompose(job);
    } else {
        frame.Recompose(job);
    }
    takeSample();

    if (dragging) {
        frame.SetColor(BLACK);
        frame.SetBackColor(WHITE);
        DrawDragOverlay(frame, overlay);
    }
    frame.Show(a);
}
