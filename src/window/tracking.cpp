// The view follows the pointer by polling on every tick of timer 1, and a
// still pointer's live view is captured again now and then; Caps Lock
// freezes it, and a left-button drag in the frozen view measures a span and
// scrolls the view when the pointer leaves the magnified area. The arrow
// keys step the pointer, or the read point of a frozen view, by pixels.
#include "app/settings.h"
#include "foundation/virtual_screen.h"
#include "window/drag_math.h"
#include "window/magnifier_window.h"

namespace {

int CapsLockToggled() {
    return GetKeyState(VK_CAPITAL) & 1;
}

// Shift+arrow moves this many screen pixels.
constexpr int SHIFT_ARROW_STEP = 10;

int ClampToRange(int v, int low, int high) {
    return v < low ? low : v > high ? high : v;
}

DragRect ToDragRect(const RECT& r) {
    return DragRect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

void MagnifierWindow::PollPointer() {
    int caps = CapsLockToggled();
    bool changed = false;
    if (caps != frozen) {
        frozen = caps;
        if (caps) {
            // The position of the previous tick: the point the user saw when
            // pressing Caps Lock, even while the pointer is still moving.
            frozenPoint = pointer;
        } else if (frozenPoint.x != NO_POINT) {
            pointer = frozenPoint;
        }
        changed = true;
    }
    POINT p;
    bool readable = GetCursorPos(&p) != 0;
    if (!readable) {
        // No position to read (e.g. the desktop is locked): keep the last one.
        p = pointer;
    }
    bool moved = p.x != pointer.x || p.y != pointer.y;
    // A kept span belongs to the pixel where the button was let go.
    bool spanEnds = spanKept && (changed || p.x != spanPointer.x || p.y != spanPointer.y);
    if (spanEnds) {
        spanKept = false;
        RefreshInfoLabels();
    }
    if ((moved || changed) && readPoint.x != NO_POINT) {
        // The pointer reads again; the read point's marker goes.
        readPoint = POINT{NO_POINT, NO_POINT};
        composeFrozen = true;
    }
    if (moved) {
        pointer = p;
        UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
        liveRefresh.Captured(GetTickCount());
    } else if (changed || spanEnds) {
        UpdateView(UPDATE_INFO, false);
    } else if (!frozen && readable && liveRefresh.Due(GetTickCount())) {
        // The screen under a still pointer may have changed.
        UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
        liveRefresh.Captured(GetTickCount());
    }
}

bool MagnifierWindow::SpanShown() const {
    return dragging != 0 || spanKept;
}

void MagnifierWindow::StepWithArrowKey(int key) {
    if (dragging) {
        return;
    }
    const int distance = (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? SHIFT_ARROW_STEP : 1;
    POINT step = {0, 0};
    if (key == VK_LEFT) step.x = -distance;
    if (key == VK_RIGHT) step.x = distance;
    if (key == VK_UP) step.y = -distance;
    if (key == VK_DOWN) step.y = distance;
    if (frozen) {
        // From the pixel the header shows; CaptureView keeps the point on
        // the picture.
        if (readPoint.x == NO_POINT) {
            readPoint = sampledPixel.x != NO_POINT ? sampledPixel : frozenPoint;
        }
        if (readPoint.x == NO_POINT) {
            return;
        }
        readPoint.x += step.x;
        readPoint.y += step.y;
        if (spanKept) {
            spanKept = false;
            RefreshInfoLabels();
        }
        UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
        return;
    }
    POINT p;
    if (!GetCursorPos(&p)) {
        return;
    }
    const RECT screen = VirtualScreenRect();
    p.x = ClampToRange(p.x + step.x, screen.left, screen.right - 1);
    p.y = ClampToRange(p.y + step.y, screen.top, screen.bottom - 1);
    SetCursorPos(p.x, p.y);
    // The view follows at once, whatever else reports pointer moves.
    PollPointer();
}

void MagnifierWindow::BeginDrag(POINT p) {
    dragging = 1;
    spanKept = false;
    readPoint = POINT{NO_POINT, NO_POINT};
    dragCurrent = p;
    dragAnchor = p;
    dragSpan = SpanSize{1, 1};
    RefreshInfoLabels();
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::ContinueDrag(POINT p) {
    const int factor = AppSettings::MAGNIFICATION;
    RECT area;
    GetClientRect(window, &area);
    area.top += headerHeight;
    // All monitors: a frozen view of one left of or above the primary one
    // scrolls over negative coordinates.
    const RECT screen = VirtualScreenRect();
    DragPoint step = {0, 0};
    // A frozen point with no value yet (a press before the first capture)
    // must not be scrolled into a real-looking one.
    if (frozenPoint.x != NO_POINT) {
        step = ScrollStep(DragPoint{p.x, p.y}, ToDragRect(area), DragPoint{frozenPoint.x, frozenPoint.y},
                          GrowRect(ToDragRect(screen), factor), factor);
    }
    if (p.x == dragCurrent.x && p.y == dragCurrent.y && step.x == 0 && step.y == 0) return;
    frozenPoint.x += step.x;
    frozenPoint.y += step.y;
    dragAnchor.x -= step.x * factor;
    dragAnchor.y -= step.y * factor;
    dragCurrent = p;
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::EndDrag() {
    dragging = 0;
    // The span stays in the header until the pointer leaves this pixel.
    spanKept = GetCursorPos(&spanPointer) != 0;
    pointer = frozenPoint;
    RefreshInfoLabels();
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}
