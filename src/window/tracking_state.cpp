#include "window/tracking_state.h"

#include "render/capture_geometry.h"
#include "window/drag_math.h"

namespace {

bool Contains(const PixelRect& r, PixelPoint p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

Redraw Draw(int flags, bool force = false) {
    Redraw redraw;
    redraw.flags = flags;
    redraw.force = force;
    return redraw;
}

}  // namespace

TrackingState::TrackingState(int capsLockOn)
    : pointer(NO_PIXEL),
      frozen(capsLockOn),
      frozenPoint(NO_PIXEL),
      dragging(0),
      dragAnchor(NO_PIXEL),
      dragCurrent(NO_PIXEL),
      dragSpan{0, 0},
      spanKept(false),
      spanPointer(NO_PIXEL),
      readPoint(NO_PIXEL),
      composeFrozen(false),
      menusOpen(0) {}

Redraw TrackingState::Follow(PixelPoint p, int capsLockOn) {
    if (menusOpen > 0) {
        return Redraw();
    }
    bool changed = false;
    if (capsLockOn != frozen) {
        frozen = capsLockOn;
        if (capsLockOn) {
            // The position last shown: the point the user saw when pressing
            // Caps Lock, even while the pointer is still moving.
            frozenPoint = pointer;
        } else if (frozenPoint.x != NO_POINT) {
            pointer = frozenPoint;
        }
        changed = true;
    }
    const bool moved = p != pointer;
    // A kept span belongs to the pixel where the button was let go.
    const bool spanEnds = spanKept && (changed || p != spanPointer);
    if (spanEnds) {
        spanKept = false;
    }
    if ((moved || changed) && readPoint.x != NO_POINT) {
        // The pointer reads again; the read point's marker goes.
        readPoint = NO_PIXEL;
        composeFrozen = true;
    }
    if (moved) {
        pointer = p;
        return Draw(UPDATE_INFO | UPDATE_VIEW);
    }
    return Draw(changed || spanEnds ? UPDATE_INFO : 0);
}

void TrackingState::MenuOpened() {
    ++menusOpen;
}

Redraw TrackingState::MenuClosed(PixelPoint p, int capsLockOn) {
    if (menusOpen > 0) {
        --menusOpen;
    }
    if (menusOpen > 0) {
        return Redraw();
    }
    Redraw redraw = Follow(p, capsLockOn);
    // The screen may have changed while the view stood still.
    redraw.flags |= UPDATE_INFO | UPDATE_VIEW;
    return redraw;
}

Redraw TrackingState::StepReadPoint(PixelPoint step, PixelPoint sampledPixel) {
    if (dragging || !frozen) {
        return Redraw();
    }
    if (readPoint.x == NO_POINT) {
        readPoint = sampledPixel.x != NO_POINT ? sampledPixel : frozenPoint;
    }
    if (readPoint.x == NO_POINT) {
        return Redraw();
    }
    // PrepareUpdate keeps the point on the picture.
    readPoint.x += step.x;
    readPoint.y += step.y;
    spanKept = false;
    return Draw(UPDATE_INFO | UPDATE_VIEW);
}

Redraw TrackingState::BeginDrag(PixelPoint p) {
    dragging = 1;
    spanKept = false;
    readPoint = NO_PIXEL;
    dragCurrent = p;
    dragAnchor = p;
    dragSpan = SpanSize{1, 1};
    return Draw(UPDATE_INFO | UPDATE_VIEW, true);
}

Redraw TrackingState::ContinueDrag(PixelPoint p, const PixelRect& area, const PixelRect& screen, int factor) {
    PixelPoint step = {0, 0};
    // A frozen point with no value yet (a press before the first capture)
    // must not be scrolled into a real-looking one.
    if (frozenPoint.x != NO_POINT) {
        step = ScrollStep(p, area, frozenPoint, GrowRect(screen, factor), factor);
    }
    if (p == dragCurrent && step.x == 0 && step.y == 0) {
        return Redraw();
    }
    frozenPoint.x += step.x;
    frozenPoint.y += step.y;
    dragAnchor.x -= step.x * factor;
    dragAnchor.y -= step.y * factor;
    dragCurrent = p;
    return Draw(UPDATE_INFO | UPDATE_VIEW, true);
}

Redraw TrackingState::EndDrag(bool cursorKnown, PixelPoint cursor) {
    dragging = 0;
    // The span stays in the header until the pointer leaves this pixel.
    spanKept = cursorKnown;
    spanPointer = cursor;
    pointer = frozenPoint;
    return Draw(UPDATE_INFO | UPDATE_VIEW, true);
}

Redraw TrackingState::SampleSizeChanged() {
    composeFrozen = frozen != 0;
    return Draw(UPDATE_INFO | UPDATE_VIEW);
}

PixelRect TrackingState::LiveSource(const ViewPlacement& placement, int factor) const {
    const PixelRect area = MagnifiedArea(placement.client, placement.headerHeight);
    if (!CanMagnify(area, factor)) {
        return PixelRect{pointer.x, pointer.y, pointer.x + 1, pointer.y + 1};
    }
    return ComputeCaptureGeometry(area, factor, pointer).source;
}

ViewRequest TrackingState::PrepareUpdate(const ViewPlacement& placement, int factor, bool grid, bool force) {
    ViewRequest request = {};
    request.pointer = pointer;
    request.centre = pointer;
    request.frozen = frozen;
    request.dragging = dragging;
    request.dragAnchor = dragAnchor;
    request.dragCurrent = dragCurrent;
    if (frozen) {
        if (frozenPoint.x == NO_POINT) {
            // A start with Caps Lock on: there is no frozen picture yet.
            frozenPoint = pointer;
            request.firstFrozen = true;
            force = true;
        }
        request.centre = frozenPoint;
        PixelRect onScreen = placement.client;
        onScreen.left += placement.origin.x;
        onScreen.right += placement.origin.x;
        onScreen.top += placement.origin.y + placement.headerHeight;
        onScreen.bottom += placement.origin.y;
        if (readPoint.x != NO_POINT && !dragging) {
            // The arrow keys read the frozen picture, pixel by pixel.
            request.byKeys = true;
        } else if (Contains(onScreen, pointer)) {
            // Over the program's own frozen picture: read single pixels of it.
            request.overPicture = true;
        }
    }
    request.force = force;
    const PixelRect area = MagnifiedArea(placement.client, placement.headerHeight);
    if (CanMagnify(area, factor)) {
        const CaptureGeometry g = ComputeCaptureGeometry(area, factor, request.centre);
        if (request.byKeys) {
            // The read point stops at the picture's edge.
            readPoint = ClampToShownPixels(g, readPoint);
        }
        if (dragging) {
            // Known from the geometry alone, so that the header shows the
            // span that this update draws.
            dragSpan = ComputeDragOverlay(g.target, factor, grid, dragAnchor, dragCurrent).span;
        }
        request.recompose = composeFrozen;
        composeFrozen = false;
    }
    request.readPoint = readPoint;
    return request;
}
