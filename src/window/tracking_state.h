// What the user looks at: where the pointer is, whether Caps Lock froze the
// view and where, the pixel the arrow keys read on a frozen picture, and the
// measuring drag with its span. Its one writer is this class; each operation
// says what must be redrawn. No Win32 call here.
#pragma once

#include "color/color_format.h"
#include "foundation/pixel_geometry.h"
#include "render/view_request.h"

// UpdateView flags.
constexpr int UPDATE_INFO = 1;
constexpr int UPDATE_VIEW = 2;
// The window lost its pixels (a paint): what is drawn is shown again.
constexpr int UPDATE_EXPOSED = 4;

// What an operation asks the window to redraw.
struct Redraw {
    int flags = 0;
    // Capture a frozen view afresh.
    bool force = false;
};

class TrackingState {
public:
    explicit TrackingState(int capsLockOn);

    PixelPoint Pointer() const { return pointer; }
    int Frozen() const { return frozen; }
    PixelPoint FrozenPoint() const { return frozenPoint; }
    PixelPoint ReadPoint() const { return readPoint; }
    int Dragging() const { return dragging; }
    PixelPoint DragAnchor() const { return dragAnchor; }
    PixelPoint DragCurrent() const { return dragCurrent; }
    SpanSize DragSpan() const { return dragSpan; }
    bool SpanKept() const { return spanKept; }
    // The span of the last drag is in the header (during the drag, and after
    // it until the pointer moves, Caps Lock changes or a new drag starts).
    bool SpanShown() const { return dragging != 0 || spanKept; }

    // The pointer at p with Caps Lock on or off: freezes or thaws the view,
    // ends a kept span that the pointer left and the arrow keys' reading.
    // Not while a menu of the window is open.
    Redraw Follow(PixelPoint p, int capsLockOn);
    // A menu of the window opened: until the command chosen from it has run,
    // the pointer is not followed, so that the view and the value stay those
    // the menu opened over (the pointer goes onto the menu to choose).
    void MenuOpened();
    // The last open menu closed and its command ran: following goes on from
    // p, with the view drawn afresh.
    Redraw MenuClosed(PixelPoint p, int capsLockOn);
    bool Held() const { return menusOpen > 0; }
    // A frozen view: the read point moves by step over the frozen picture,
    // starting from the pixel the header shows (or the frozen point).
    Redraw StepReadPoint(PixelPoint step, PixelPoint sampledPixel);
    // A drag in the frozen view, its ends in client pixels.
    Redraw BeginDrag(PixelPoint p);
    // A drag's end at p; the view scrolls while p lies beyond the picture
    // (area, in client pixels), the frozen point kept within screen (all
    // monitors) grown by the factor.
    Redraw ContinueDrag(PixelPoint p, const PixelRect& area, const PixelRect& screen, int factor);
    // The button went up, or the capture was lost. The span stays shown
    // while the pointer stays at cursor (when it could be read).
    Redraw EndDrag(bool cursorKnown, PixelPoint cursor);
    // Another sample size: a frozen view averages the pixels it froze, which
    // were kept with its picture, and only draws the marker again.
    Redraw SampleSizeChanged();
    // The picture's colours change, as with another sample size.
    Redraw ColoursChanged() { return SampleSizeChanged(); }

    // The screen pixels the live view shows round the pointer; only the
    // pointer's pixel when there is no room for a picture.
    PixelRect LiveSource(const ViewPlacement& placement, int factor) const;

    // The request of the next update: takes the first frozen point of a start
    // with Caps Lock on, keeps the read point on the picture and measures the
    // drag's span in the picture about to be drawn.
    ViewRequest PrepareUpdate(const ViewPlacement& placement, int factor, bool grid, bool force);

private:
    PixelPoint pointer;
    int frozen;
    PixelPoint frozenPoint;
    int dragging;
    PixelPoint dragAnchor;
    PixelPoint dragCurrent;
    SpanSize dragSpan;
    // A released drag's span stays shown while the pointer is here.
    bool spanKept;
    PixelPoint spanPointer;
    // The pixel of the frozen picture that the arrow keys read (NO_PIXEL
    // when the pointer decides), and whether the picture must be composed
    // again although nothing was captured (the read point's marker went).
    PixelPoint readPoint;
    bool composeFrozen;
    // Menus opened and not yet closed.
    int menusOpen;
};
