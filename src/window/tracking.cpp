// The view follows the pointer: the pointer hook reports moves as they
// happen, and each tick of timer 1 polls for the moves the hook missed and
// looks for a change of the screen under a still live view. Caps Lock (or
// Scroll Lock, as the settings say) freezes the view, and a left-button drag in the frozen view measures a span
// and scrolls the view when the pointer leaves the magnified area. The arrow
// keys step the pointer, or the read point of a frozen view, by pixels. The
// system's side is here (cursor, key state, timers, the hook's messages);
// what it does to the view's state is the tracking state's.
#include "app/settings.h"
#include "foundation/win_geometry.h"
#include "window/magnifier_window.h"
#include "window/pointer_source.h"

namespace {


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

}  // namespace

int FreezeKeyToggled() {
    // Scroll Lock, unlike Caps Lock, changes nothing that other programs type.
    return GetKeyState(AppSettings::FREEZE_KEY == FREEZE_SCROLL_LOCK ? VK_SCROLL : VK_CAPITAL) & 1;
}

void MagnifierWindow::PollPointer(bool cursorNow) {
    // A move that the hook reported but whose message has not come yet is
    // taken here (its message then finds nothing to take) and followed: the
    // cursor position may not have caught up with it yet (a low-level hook
    // runs before the system moves the cursor, and under Wine the position
    // lags an injected move while a hook is installed), and a lagging
    // position would hold the view back until the next tick. A move the hook
    // is blind to is seen by the next tick.
    POINT p;
    const bool hookSawMove = pointerSource->TakeHookPoint(p);
    const PixelPoint before = tracking.Pointer();
    if (!hookSawMove) {
        // A tick of the live refresh alone reads no position (CursorDue); nor
        // is there one to read when the desktop is locked: the last one stays.
        const bool read = (cursorNow || pointerSource->CursorDue()) && GetCursorPos(&p);
        if (!read) {
            p = ToPoint(before);
        }
    }
    const bool moved = ToPixelPoint(p) != before;
    FollowPointer(p);
    // A moved pointer was drawn afresh just now; a frozen one shows no screen.
    const bool stillLive = !moved && tracking.Frozen() == 0 && tracking.Pointer().x != NO_POINT;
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
        pointerSource->CatchUpAfterInput();
        return;
    }
    pointerSource->CaughtUp();
    POINT p;
    // In a drag the ticks move the drag's end, at the fast period.
    if (pointerSource->TakeHookPoint(p) && !tracking.Dragging()) {
        FollowPointer(p);
    }
}

void MagnifierWindow::FollowPointer(POINT p) {
    Apply(tracking.Follow(ToPixelPoint(p), FreezeKeyToggled()));
}

void MagnifierWindow::FollowAfterMenu() {
    POINT p;
    if (!GetCursorPos(&p)) {
        p = ToPoint(tracking.Pointer());
    }
    Apply(tracking.MenuClosed(ToPixelPoint(p), FreezeKeyToggled()));
}

void MagnifierWindow::RefreshIfSourceChanged() {
    // An open menu may lie over the view's source: what it covers is no
    // change of the screen the user looks at.
    const bool changed = !tracking.Held() && renderer->SourceChanged(tracking.LiveSource(Placement(), AppSettings::MAGNIFICATION));
    pointerSource->ScreenCompared(changed);
    if (changed) {
        UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
    }
}

void MagnifierWindow::StepWithArrowKey(int key) {
    if (tracking.Dragging()) {
        return;
    }
    const int distance = (GetKeyState(VK_SHIFT) & 0x8000) != 0 ? SHIFT_ARROW_STEP : 1;
    PixelPoint step = {0, 0};
    if (key == VK_LEFT) step.x = -distance;
    if (key == VK_RIGHT) step.x = distance;
    if (key == VK_UP) step.y = -distance;
    if (key == VK_DOWN) step.y = distance;
    if (tracking.Frozen()) {
        // From the pixel the header shows.
        Apply(tracking.StepReadPoint(step, renderer->Sample().sampledPixel));
        return;
    }
    POINT p;
    if (!GetCursorPos(&p)) {
        return;
    }
    const RECT screen = renderer->VirtualScreen();
    p.x = ClampToRange(p.x + step.x, screen.left, screen.right - 1);
    p.y = ClampToRange(p.y + step.y, screen.top, screen.bottom - 1);
    SetCursorPos(p.x, p.y);
    // The view follows at once: the hook sees no move that SetCursorPos makes.
    FollowPointer(p);
}

void MagnifierWindow::BeginDrag(POINT p) {
    const Redraw redraw = tracking.BeginDrag(ToPixelPoint(p));
    pointerSource->SetDragging(true);
    Apply(redraw);
}

void MagnifierWindow::ContinueDrag(POINT p) {
    RECT area;
    GetClientRect(window, &area);
    area.top += renderer->HeaderHeight();
    // All monitors: a frozen view of one left of or above the primary one
    // scrolls over negative coordinates.
    const PixelRect screen = ToPixelRect(renderer->VirtualScreen());
    Apply(tracking.ContinueDrag(ToPixelPoint(p), ToPixelRect(area), screen, AppSettings::MAGNIFICATION));
}

void MagnifierWindow::EndDrag() {
    POINT cursor = {NO_POINT, NO_POINT};
    const bool known = GetCursorPos(&cursor) != 0;
    const Redraw redraw = tracking.EndDrag(known, ToPixelPoint(cursor));
    pointerSource->SetDragging(false);
    Apply(redraw);
}
