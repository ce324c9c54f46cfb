// The view follows the pointer: the pointer hook reports moves as they
// happen, and each tick of timer 1 polls for the moves the hook missed and
// looks for a change of the screen under a still live view. Caps Lock
// freezes the view, and a left-button drag in the frozen view measures a span
// and scrolls the view when the pointer leaves the magnified area. The arrow
// keys step the pointer, or the read point of a frozen view, by pixels.
#include "app/settings.h"
#include "render/capture_geometry.h"
#include "render/source_change_detector.h"
#include "window/drag_math.h"
#include "window/magnifier_window.h"
#include "window/pointer_source.h"

namespace {

int CapsLockToggled() {
    return GetKeyState(VK_CAPITAL) & 1;
}

// Key or button messages wait in the queue.
bool InputWaits() {
    const DWORD kinds = QS_KEY | QS_MOUSEBUTTON;
    return (HIWORD(GetQueueStatus(kinds)) & kinds) != 0;
}

// Shift+arrow moves this many screen pixels.
constexpr int SHIFT_ARROW_STEP = 10;

int ClampToRange(int v, int low, int high) {
    return v < low ? low : v > high ? high : v;
}

PixelRect ToPixelRect(const RECT& r) {
    return PixelRect{r.left, r.top, r.right, r.bottom};
}

}  // namespace

void MagnifierWindow::PollPointer() {
    // A move that the hook reported but whose message has not come yet is
    // the hook's; the poll's point is as new as the hook's or newer.
    POINT reported;
    const bool hookSawMove = pointerSource->TakeHookPoint(reported);
    POINT p;
    if (!GetCursorPos(&p)) {
        // No position to read (e.g. the desktop is locked): keep the last one.
        p = pointer;
    }
    const bool moved = p.x != pointer.x || p.y != pointer.y;
    FollowPointer(p);
    // A moved pointer was drawn afresh just now; a frozen one shows no screen.
    const bool stillLive = !moved && frozen == 0 && pointer.x != NO_POINT;
    const TickPlan plan = pointerSource->Ticked(moved && !hookSawMove, stillLive);
    if (plan.compareScreen) {
        RefreshIfSourceChanged();
    }
}

// The hook's message is a posted one and comes before waiting input. A burst
// of moves would hold up a click or a key: a release injected before its
// press was handled goes to the window under the pointer, and under Wine
// GetKeyState between messages takes the desktop's key state, already past
// the waiting keys (a Ctrl released after Ctrl+C reads as released before the
// C is handled). With input waiting, the move is taken up by a short timer,
// which comes after all input.
void MagnifierWindow::FollowHookPointer() {
    if (InputWaits()) {
        SetTimer(window, CATCH_UP_TIMER_ID, USER_TIMER_MINIMUM, nullptr);
        return;
    }
    KillTimer(window, CATCH_UP_TIMER_ID);
    POINT p;
    // In a drag the ticks move the drag's end, at the fast period.
    if (pointerSource->TakeHookPoint(p) && !dragging) {
        FollowPointer(p);
    }
}

void MagnifierWindow::FollowPointer(POINT p) {
    int caps = CapsLockToggled();
    bool changed = false;
    if (caps != frozen) {
        frozen = caps;
        if (caps) {
            // The position last shown: the point the user saw when pressing
            // Caps Lock, even while the pointer is still moving.
            frozenPoint = pointer;
        } else if (frozenPoint.x != NO_POINT) {
            pointer = frozenPoint;
        }
        changed = true;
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
        if (!frozen) {
            // Copied before the picture is, so that a change in between is
            // seen at the next comparison rather than missed.
            sourceWatch->Changed(LiveSource(), displayBitmap->VirtualScreen());
        }
        UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
    } else if (changed || spanEnds) {
        UpdateView(UPDATE_INFO, false);
    }
}

void MagnifierWindow::RefreshIfSourceChanged() {
    const bool changed = sourceWatch->Changed(LiveSource(), displayBitmap->VirtualScreen());
    pointerSource->ScreenCompared(changed);
    if (changed) {
        UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
    }
}

// The screen pixels that the live view shows round the pointer; only the
// sampled pixel when there is no room for a picture.
RECT MagnifierWindow::LiveSource() const {
    RECT client;
    GetClientRect(window, &client);
    const PixelRect area = MagnifiedArea(PixelRect{client.left, client.top, client.right, client.bottom}, headerHeight);
    const int factor = AppSettings::MAGNIFICATION;
    if (!CanMagnify(area, factor)) {
        RECT pixel = {pointer.x, pointer.y, pointer.x + 1, pointer.y + 1};
        return pixel;
    }
    const PixelRect s = ComputeCaptureGeometry(area, factor, PixelPoint{pointer.x, pointer.y}).source;
    RECT source = {s.left, s.top, s.right, s.bottom};
    return source;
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
    const RECT screen = displayBitmap->VirtualScreen();
    p.x = ClampToRange(p.x + step.x, screen.left, screen.right - 1);
    p.y = ClampToRange(p.y + step.y, screen.top, screen.bottom - 1);
    SetCursorPos(p.x, p.y);
    // The view follows at once: the hook sees no move that SetCursorPos makes.
    FollowPointer(p);
}

void MagnifierWindow::BeginDrag(POINT p) {
    dragging = 1;
    pointerSource->SetDragging(true);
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
    const RECT screen = displayBitmap->VirtualScreen();
    PixelPoint step = {0, 0};
    // A frozen point with no value yet (a press before the first capture)
    // must not be scrolled into a real-looking one.
    if (frozenPoint.x != NO_POINT) {
        step = ScrollStep(PixelPoint{p.x, p.y}, ToPixelRect(area), PixelPoint{frozenPoint.x, frozenPoint.y},
                          GrowRect(ToPixelRect(screen), factor), factor);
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
    pointerSource->SetDragging(false);
    // The span stays in the header until the pointer leaves this pixel.
    spanKept = GetCursorPos(&spanPointer) != 0;
    pointer = frozenPoint;
    RefreshInfoLabels();
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}
