// The view follows the pointer by polling on every tick of timer 1, and a
// still pointer's live view is captured again now and then; Caps Lock
// freezes it, and a left-button drag in the frozen view measures a span and
// scrolls the view when the pointer leaves the magnified area.
#include "app/settings.h"
#include "foundation/virtual_screen.h"
#include "window/drag_math.h"
#include "window/magnifier_window.h"

namespace {

int CapsLockToggled() {
    return GetKeyState(VK_CAPITAL) & 1;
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
    if (p.x != pointer.x || p.y != pointer.y) {
        pointer = p;
        UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
        liveRefresh.Captured(GetTickCount());
    } else if (changed) {
        UpdateView(UPDATE_INFO, false);
    } else if (!frozen && readable && liveRefresh.Due(GetTickCount())) {
        // The screen under a still pointer may have changed.
        UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
        liveRefresh.Captured(GetTickCount());
    }
}

void MagnifierWindow::BeginDrag(POINT p) {
    dragging = 1;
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
    pointer = frozenPoint;
    RefreshInfoLabels();
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}
