// The magnified view: the sample, the enlarged copy of the screen round the
// centre with its grid and marker, made by the frame, and the drag overlay
// drawn over it.
#include <algorithm>
#include <climits>

#include "foundation/errors.h"
#include "foundation/win_geometry.h"
#include "render/capture_geometry.h"
#include "render/view_renderer.h"

namespace {

constexpr COLORREF GRID_GREY = RGB(128, 128, 128);
constexpr COLORREF BLACK = RGB(0, 0, 0);
constexpr COLORREF WHITE = RGB(255, 255, 255);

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

const ViewSample& ViewRenderer::CaptureView(const ViewRequest& request, const ViewOptions& options,
                                            const ViewPlacement& placement) {
    ViewFrame& frame = *displayBitmap;
    const PixelPoint centre = request.centre;
    const bool byKeys = request.byKeys;
    // The marker shows what is read: the pointer's pixel live, the read point
    // of the arrow keys; the frozen pointer reads the picture unmarked.
    const bool live = !request.dragging && !byKeys && !request.overPicture;
    const int sampleSize = options.sampleSize;
    if (vision.Choice() != options.vision) {
        vision = VisionSimulation(options.vision);
    }

    const int factor = options.magnification;
    const PixelRect area = MagnifiedArea(placement.client, placement.headerHeight);
    if (!CanMagnify(area, factor)) {
        // No room below the header (or a factor no cell can have): there is
        // no picture to make. A live value still follows the pointer; a
        // frozen one stays what it was when the view froze.
        if (!request.frozen || request.firstFrozen) {
            // The widest square's reach, whatever the size: the pixels that a
            // still view compares.
            frame.CaptureSampleArea(SampleReach(PixelRect{centre.x, centre.y, centre.x + 1, centre.y + 1}));
            sample.sampledColor = frame.MeanAround(ToPoint(centre), sampleSize);
            sample.sampledPixel = centre;
        }
        return sample;
    }
    const CaptureGeometry g = ComputeCaptureGeometry(area, factor, centre);
    const bool grid = GridShown(options.showGrid, factor);
    const RECT a = ToRect(g.area);

    // A live value is the screen's pixel under the pointer, as this update's
    // source copy holds it. A frozen one is always read from the frozen
    // picture, which the screen may no longer show: under the pointer over the
    // picture, or in the centre cell, so that header, title and copied values
    // agree with the picture. The arrow keys' read point, once set, is read
    // like the pointer.
    auto takeSample = [&] {
        if (!request.frozen) {
            sample.sampledColor = frame.SourceColor(ToPoint(request.pointer));
            sample.sampledPixel = request.pointer;
        } else {
            PixelPoint at = {request.pointer.x - placement.origin.x, request.pointer.y - placement.origin.y};
            if (byKeys || !request.overPicture) {
                at = CellOfScreenPoint(g, byKeys ? request.readPoint : centre);
            }
            sample.sampledColor = frame.PictureColorAt(ToPoint(at));
            sample.sampledPixel = ScreenPointOfClient(g, at);
        }
        if (sampleSize > 1) {
            // The mean of the square round the pixel just read, out of the
            // copy taken with the picture.
            sample.sampledColor = frame.MeanAround(ToPoint(sample.sampledPixel), sampleSize);
        }
        if (request.dragging) {
            // The span's moving end, also beyond the picture while it scrolls.
            sample.sampledPixel = ScreenPointOfClient(g, request.dragCurrent);
        }
    };

    DragOverlay overlay = {};
    if (request.dragging) {
        overlay = ComputeDragOverlay(g.target, factor, grid, request.dragAnchor, request.dragCurrent);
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
    const bool capture = !request.frozen || changed || request.force;
    if (!capture && !byKeys && !request.recompose) {
        takeSample();
        frame.Show(a);
        return sample;
    }

    // Cells of pixels off the screen get the fill.
    MagnifyJob job = {};
    job.geometry = g;
    job.copy = ClipToScreen(g, ToPixelRect(frame.VirtualScreen()));
    job.fill = PixelOfColor(GetSysColor(COLOR_BTNFACE));
    job.grid = grid;
    job.gridPixel = PixelOfColor(GRID_GREY);
    job.marker = live || byKeys;
    if (job.marker) {
        const PixelPoint marked = byKeys ? request.readPoint : centre;
        job.markerFrames =
            ComputeMarkerFrames(CellOfScreenPoint(g, marked), factor, grid, sampleSize, options.markerAround != 0);
    }
    job.markerBlack = PixelOfColor(BLACK);
    job.markerWhite = PixelOfColor(WHITE);
    job.vision = &vision;
    if (capture) {
        frame.CaptureAndCompose(job);
    } else {
        frame.Recompose(job);
    }
    takeSample();

    if (request.dragging) {
        frame.SetColor(BLACK);
        frame.SetBackColor(WHITE);
        DrawDragOverlay(frame, overlay);
    }
    frame.Show(a);
    return sample;
}
