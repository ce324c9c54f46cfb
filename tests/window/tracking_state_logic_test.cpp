// The tracking state as tables of the user's moves, the ones the tracking
// tests make with the real Caps Lock key and mouse button: freeze and thaw,
// the kept span, the arrow keys' read point, the measuring drag and the
// first frozen point, each with what it asks to redraw. Each operation's
// redraw is carried out as the window's UpdateView does, so that the
// requests are those of the updates the window would make.
#include <gtest/gtest.h>

#include <ostream>
#include <vector>

#include "render/capture_geometry.h"
#include "window/tracking_state.h"

static void PrintTo(const PixelPoint& p, std::ostream* out) {
    *out << "(" << p.x << ", " << p.y << ")";
}

namespace {

constexpr int BOTH = UPDATE_INFO | UPDATE_VIEW;
constexpr int FACTOR = 4;
// The test window's view: client 150 x 200 at (100, 100) on the screen under
// a header of 40 pixels. At 4x the picture shows 38 x 40 screen pixels, from
// 19 left of its centre to 18 right and from 20 above to 19 below.
const ViewPlacement VIEW = {{0, 0, 150, 200}, {100, 100}, 40};
const PixelRect AREA = {0, 40, 150, 200};
const PixelRect SCREEN = {0, 0, 1280, 1024};
const PixelPoint F = {600, 500};

class Driver {
public:
    explicit Driver(int capsLockOn) : state(capsLockOn) {}

    Redraw Follow(PixelPoint p, int capsLockOn) { return Apply(state.Follow(p, capsLockOn)); }
    Redraw Step(PixelPoint step, PixelPoint sampled) { return Apply(state.StepReadPoint(step, sampled)); }
    Redraw Press(PixelPoint client) { return Apply(state.BeginDrag(client)); }
    Redraw DragTo(PixelPoint client) { return Apply(state.ContinueDrag(client, AREA, SCREEN, FACTOR)); }
    // NO_PIXEL: the cursor could not be read.
    Redraw Release(PixelPoint cursor) { return Apply(state.EndDrag(cursor.x != NO_POINT, cursor)); }
    Redraw SampleSizeChanged() { return Apply(state.SampleSizeChanged()); }

    TrackingState state;
    // Whether the last operation's redraw drew a picture, and the request of
    // the last picture drawn.
    bool updated = false;
    ViewRequest request = {};

private:
    // The picture is drawn only for UPDATE_VIEW and once the pointer is known.
    Redraw Apply(const Redraw& redraw) {
        updated = (redraw.flags & UPDATE_VIEW) != 0 && state.Pointer().x != NO_POINT;
        if (updated) request = state.PrepareUpdate(VIEW, FACTOR, false, redraw.force);
        return redraw;
    }
};

// As a user freezes the view: the pointer rests there for one poll, then
// Caps Lock goes on and the next poll sees it.
Driver FrozenAt(PixelPoint at) {
    Driver d(0);
    d.Follow(at, 0);
    d.Follow(at, 1);
    return d;
}

TEST(TrackingState, FreezeAndThawFollowThePointer) {
    const PixelPoint A = {600, 500};
    const PixelPoint B = {640, 530};
    struct Follow {
        PixelPoint p;
        int capsLockOn;
        // After it:
        PixelPoint pointer;
        PixelPoint frozenPoint;
        int flags;
    };
    struct Scenario {
        const char* name;
        int capsLockAtStart;
        std::vector<Follow> steps;
    };
    const Scenario scenarios[] = {
        {"a still pointer draws nothing; one pixel is a move",
         0,
         {{A, 0, A, NO_PIXEL, BOTH},
          {A, 0, A, NO_PIXEL, 0},
          {{601, 500}, 0, {601, 500}, NO_PIXEL, BOTH}}},
        {"freezing while moving holds the position last shown; thawing goes live where the pointer is",
         0,
         {{A, 0, A, NO_PIXEL, BOTH}, {B, 1, B, A, BOTH}, {B, 0, B, A, BOTH}}},
        {"freezing and thawing with the pointer still redraw only the info",
         0,
         {{A, 0, A, NO_PIXEL, BOTH}, {A, 1, A, A, UPDATE_INFO}, {A, 0, A, A, UPDATE_INFO}}},
        {"thawing on the frozen point after a move shows the live picture only at the next move",
         0,
         {{A, 0, A, NO_PIXEL, BOTH},
          {A, 1, A, A, UPDATE_INFO},
          {B, 1, B, A, BOTH},
          {A, 0, A, A, UPDATE_INFO},
          {B, 0, B, A, BOTH}}},
        {"a start with Caps Lock on takes its frozen point with its first picture",
         1,
         {{A, 1, A, A, BOTH}, {B, 1, B, A, BOTH}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Driver d(s.capsLockAtStart);
        for (size_t i = 0; i < s.steps.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "step " << i);
            const Follow& f = s.steps[i];
            const Redraw redraw = d.Follow(f.p, f.capsLockOn);
            EXPECT_EQ(f.flags, redraw.flags);
            EXPECT_FALSE(redraw.force);
            EXPECT_EQ(f.capsLockOn, d.state.Frozen());
            EXPECT_EQ(f.pointer, d.state.Pointer());
            EXPECT_EQ(f.frozenPoint, d.state.FrozenPoint());
            if (d.updated) {
                EXPECT_EQ(f.capsLockOn != 0 ? f.frozenPoint : f.pointer, d.request.centre);
            }
        }
    }
}

TEST(TrackingState, AKeptSpanEndsWhenThePointerLeavesItsPixelOrCapsLockChanges) {
    // Let go over the picture at screen pixel K.
    const PixelPoint K = {175, 240};
    enum Kind { FOLLOW, ARROW_KEY };
    struct Event {
        Kind kind;
        PixelPoint p;
        int capsLockOn;
        // After it:
        bool spanShown;
        int flags;
    };
    struct Scenario {
        const char* name;
        PixelPoint cursorAtRelease;
        std::vector<Event> events;
    };
    const Scenario scenarios[] = {
        {"kept while the pointer rests where it was let go",
         K,
         {{FOLLOW, K, 1, true, BOTH}, {FOLLOW, K, 1, true, 0}, {FOLLOW, {176, 240}, 1, false, BOTH}}},
        {"ends with Caps Lock", K, {{FOLLOW, K, 1, true, BOTH}, {FOLLOW, K, 0, false, BOTH}}},
        {"read at another pixel, the info alone is redrawn", K, {{FOLLOW, F, 1, false, UPDATE_INFO}}},
        {"ends with an arrow key", K, {{ARROW_KEY, {1, 0}, 1, false, BOTH}}},
        {"not kept when the cursor could not be read", NO_PIXEL, {{FOLLOW, K, 1, false, BOTH}}},
    };
    for (const Scenario& s : scenarios) {
        SCOPED_TRACE(s.name);
        Driver d = FrozenAt(F);
        d.Press({75, 140});
        d.Release(s.cursorAtRelease);
        EXPECT_EQ(s.cursorAtRelease.x != NO_POINT, d.state.SpanShown());
        for (const Event& e : s.events) {
            const Redraw redraw = e.kind == FOLLOW ? d.Follow(e.p, e.capsLockOn) : d.Step(e.p, NO_PIXEL);
            EXPECT_EQ(e.flags, redraw.flags);
            EXPECT_EQ(e.spanShown, d.state.SpanShown());
            EXPECT_EQ(e.spanShown, d.state.SpanKept());
        }
    }
}

TEST(TrackingState, ArrowKeysReadTheFrozenPictureFromTheShownPixel) {
    const PixelPoint S = {605, 497};
    enum Setup { FROZEN, LIVE, DRAGGING, FROZEN_START };
    struct Case {
        const char* name;
        Setup setup;
        PixelPoint sampled;
        std::vector<PixelPoint> steps;
        PixelPoint readPoint;  // NO_PIXEL: the keys do nothing
    };
    const Case cases[] = {
        {"from the pixel the header shows", FROZEN, S, {{1, 0}}, {606, 497}},
        {"from the frozen point when the header shows none", FROZEN, NO_PIXEL, {{0, -10}}, {600, 490}},
        {"on from the read point, not the shown pixel", FROZEN, S, {{1, 0}, {0, 1}}, {606, 498}},
        {"held at the picture's left edge, and back in from there", FROZEN, S, {{-100, 0}, {1, 0}}, {582, 497}},
        {"held at the picture's bottom edge", FROZEN, S, {{10, 100}}, {615, 519}},
        {"nothing while live", LIVE, S, {{1, 0}}, NO_PIXEL},
        {"nothing during a drag", DRAGGING, S, {{1, 0}}, NO_PIXEL},
        {"nothing before a frozen start's first picture", FROZEN_START, NO_PIXEL, {{1, 0}}, NO_PIXEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d(c.setup == FROZEN_START ? 1 : 0);
        if (c.setup != FROZEN_START) d.Follow(F, 0);
        if (c.setup == FROZEN || c.setup == DRAGGING) d.Follow(F, 1);
        if (c.setup == DRAGGING) d.Press({75, 140});
        for (PixelPoint step : c.steps) {
            const Redraw redraw = d.Step(step, c.sampled);
            EXPECT_EQ(c.readPoint.x != NO_POINT ? BOTH : 0, redraw.flags);
            EXPECT_FALSE(redraw.force);
        }
        EXPECT_EQ(c.readPoint, d.state.ReadPoint());
        if (c.readPoint.x != NO_POINT) {
            EXPECT_TRUE(d.request.byKeys);
            EXPECT_EQ(c.readPoint, d.request.readPoint);
            EXPECT_EQ(F, d.request.centre);
        }
    }
}

TEST(TrackingState, TheReadPointGoesWhenThePointerReadsAgain) {
    struct Case {
        const char* name;
        bool press;
        PixelPoint p;  // the pointer's screen pixel, or the press's client pixel
        int capsLockOn;
        // After it:
        bool reading;
        int flags;
        // The picture drawn again without its marker.
        bool recompose;
    };
    const Case cases[] = {
        {"a still pointer keeps it", false, F, 1, true, 0, false},
        {"a move", false, {700, 600}, 1, false, BOTH, true},
        {"thawing", false, F, 0, false, UPDATE_INFO, false},
        {"a press", true, {75, 140}, 1, false, BOTH, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d = FrozenAt(F);
        d.Step({1, 0}, NO_PIXEL);
        ASSERT_EQ(PixelPoint({601, 500}), d.state.ReadPoint());
        const Redraw redraw = c.press ? d.Press(c.p) : d.Follow(c.p, c.capsLockOn);
        EXPECT_EQ(c.flags, redraw.flags);
        EXPECT_EQ(c.reading, d.state.ReadPoint().x != NO_POINT);
        EXPECT_EQ(c.flags == BOTH, d.updated);
        if (d.updated) {
            EXPECT_FALSE(d.request.byKeys);
            EXPECT_EQ(c.recompose, d.request.recompose);
        }
    }
}

// The tracking tests' drag beyond each edge, 21 pixels out at 4x: two screen
// pixels a tick until the frozen point is 4 pixels beyond the screen.
TEST(TrackingState, DragPastEachEdgeScrollsUntilTheBound) {
    struct Case {
        const char* edge;
        PixelPoint frozenAt;
        PixelPoint pressAt;  // client, from the area's top-left
        PixelPoint beyond;   // -1 out of the start side, 1 out of the end side
        std::vector<int> path;  // the frozen point along the scrolling axis, tick by tick
        SpanSize span;          // at the bound
    };
    const Case cases[] = {
        {"left", {5, 500}, {75, 60}, {-1, 0}, {3, 1, -1, -3, -4, -4}, {34, 1}},
        {"right", {1275, 500}, {85, 70}, {1, 0}, {1277, 1279, 1281, 1283, 1284, 1284}, {31, 1}},
        {"top", {600, 5}, {65, 70}, {0, -1}, {3, 1, -1, -3, -4, -4}, {1, 33}},
        {"bottom", {600, 1019}, {95, 80}, {0, 1}, {1021, 1023, 1025, 1027, 1028, 1028}, {1, 35}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        Driver d = FrozenAt(c.frozenAt);
        const PixelPoint press = {AREA.left + c.pressAt.x, AREA.top + c.pressAt.y};
        const Redraw pressed = d.Press(press);
        EXPECT_EQ(BOTH, pressed.flags);
        EXPECT_TRUE(pressed.force);
        // The screen pixel under the press.
        const PixelPoint pressedPixel =
            ScreenPointOfClient(ComputeCaptureGeometry(AREA, FACTOR, c.frozenAt), d.state.DragAnchor());

        PixelPoint out = press;
        if (c.beyond.x < 0) out.x = AREA.left - 21;
        if (c.beyond.x > 0) out.x = AREA.right + 21;
        if (c.beyond.y < 0) out.y = AREA.top - 21;
        if (c.beyond.y > 0) out.y = AREA.bottom + 21;
        const bool horizontal = c.beyond.x != 0;
        int previous = horizontal ? c.frozenAt.x : c.frozenAt.y;
        for (size_t i = 0; i < c.path.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "tick " << i);
            const PixelPoint anchorBefore = d.state.DragAnchor();
            const Redraw redraw = d.DragTo(out);
            const PixelPoint f = d.state.FrozenPoint();
            const int step = c.path[i] - previous;
            previous = c.path[i];
            EXPECT_EQ(c.path[i], horizontal ? f.x : f.y);
            EXPECT_EQ(horizontal ? c.frozenAt.y : c.frozenAt.x, horizontal ? f.y : f.x);
            EXPECT_EQ(anchorBefore.x - (horizontal ? step * FACTOR : 0), d.state.DragAnchor().x);
            EXPECT_EQ(anchorBefore.y - (horizontal ? 0 : step * FACTOR), d.state.DragAnchor().y);
            EXPECT_EQ(pressedPixel, ScreenPointOfClient(ComputeCaptureGeometry(AREA, FACTOR, f), d.state.DragAnchor()));
            EXPECT_EQ(out, d.state.DragCurrent());
            // At the bound, with the pointer where it was, nothing is drawn.
            const bool last = i + 1 == c.path.size();
            EXPECT_EQ(last ? 0 : BOTH, redraw.flags);
            EXPECT_EQ(!last, redraw.force);
        }
        EXPECT_EQ(c.span.width, d.state.DragSpan().width);
        EXPECT_EQ(c.span.height, d.state.DragSpan().height);

        const Redraw released = d.Release({0, 0});
        EXPECT_EQ(BOTH, released.flags);
        EXPECT_TRUE(released.force);
        EXPECT_EQ(0, d.state.Dragging());
        EXPECT_EQ(d.state.FrozenPoint(), d.state.Pointer());
    }
}

// Inside the area and its dead zone nothing scrolls; each update measures
// the span it draws, and a still pointer draws nothing.
TEST(TrackingState, ADragMeasuresTheCellsFromThePressToThePointer) {
    enum Kind { PRESS, DRAG, RELEASE };
    struct Event {
        Kind kind;
        PixelPoint p;  // client pixel; the cursor on screen for the release
        int flags;
        SpanSize span;
    };
    // The press is the third cell across and down.
    const Event events[] = {
        {PRESS, {10, 50}, BOTH, {1, 1}},       {DRAG, {10, 50}, 0, {1, 1}},
        {DRAG, {30, 50}, BOTH, {6, 1}},        {DRAG, {30, 90}, BOTH, {6, 11}},
        {DRAG, {5, 41}, BOTH, {2, 3}},         {DRAG, {158, 199}, BOTH, {38, 38}},
        {RELEASE, {140, 180}, BOTH, {38, 38}},
    };
    Driver d = FrozenAt(F);
    for (const Event& e : events) {
        SCOPED_TRACE(testing::Message() << "event " << e.kind << " at " << e.p.x << "," << e.p.y);
        const Redraw redraw = e.kind == PRESS ? d.Press(e.p) : e.kind == DRAG ? d.DragTo(e.p) : d.Release(e.p);
        EXPECT_EQ(e.flags, redraw.flags);
        EXPECT_EQ(e.flags != 0, redraw.force);
        EXPECT_EQ(e.span.width, d.state.DragSpan().width);
        EXPECT_EQ(e.span.height, d.state.DragSpan().height);
        EXPECT_EQ(F, d.state.FrozenPoint());
        EXPECT_EQ(e.kind != RELEASE, d.state.Dragging() != 0);
        EXPECT_TRUE(d.state.SpanShown());
    }
}

TEST(TrackingState, RequestsSayWhatTheUpdateReads) {
    const PixelPoint A = {600, 500};
    struct Follow {
        PixelPoint p;
        int capsLockOn;
    };
    struct Case {
        const char* name;
        int capsLockAtStart;
        std::vector<Follow> moves;
        // The last update's request:
        PixelPoint centre;
        bool firstFrozen;
        bool force;
        bool overPicture;
    };
    // The picture lies from (100, 140) to (250, 300) on the screen.
    const Case cases[] = {
        {"live", 0, {{A, 0}}, A, false, false, false},
        {"live over the window's own picture", 0, {{{120, 200}, 0}}, {120, 200}, false, false, false},
        {"a start with Caps Lock on takes its first frozen point", 1, {{A, 1}}, A, true, true, false},
        {"and then it is frozen as any other", 1, {{A, 1}, {{700, 600}, 1}}, A, false, false, false},
        {"frozen over the picture's first pixel", 0, {{A, 0}, {A, 1}, {{100, 140}, 1}}, A, false, false, true},
        {"frozen over its last pixel", 0, {{A, 0}, {A, 1}, {{249, 299}, 1}}, A, false, false, true},
        {"frozen right of it", 0, {{A, 0}, {A, 1}, {{250, 200}, 1}}, A, false, false, false},
        {"frozen over the header", 0, {{A, 0}, {A, 1}, {{150, 139}, 1}}, A, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driver d(c.capsLockAtStart);
        for (const Follow& m : c.moves) d.Follow(m.p, m.capsLockOn);
        ASSERT_TRUE(d.updated);
        EXPECT_EQ(c.centre, d.request.centre);
        EXPECT_EQ(c.moves.back().p, d.request.pointer);
        EXPECT_EQ(c.moves.back().capsLockOn, d.request.frozen);
        EXPECT_EQ(c.firstFrozen, d.request.firstFrozen);
        EXPECT_EQ(c.force, d.request.force);
        EXPECT_EQ(c.overPicture, d.request.overPicture);
        EXPECT_FALSE(d.request.byKeys);
        if (c.moves.back().capsLockOn) {
            EXPECT_EQ(c.centre, d.state.FrozenPoint());
        }
    }
}

TEST(TrackingState, ADragBeforeTheFirstPictureOfAFrozenStartScrollsNothing) {
    Driver d(1);
    d.Press({75, 100});
    // The header shows the pressed cell's span although no picture measured it.
    EXPECT_EQ(1, d.state.DragSpan().width);
    EXPECT_EQ(1, d.state.DragSpan().height);
    // Beyond the right and the bottom edge: a missing point lies below any
    // bound on the left and the top, so only these steps would be taken.
    const PixelPoint beyond = {AREA.right + 90, AREA.bottom + 40};
    EXPECT_EQ(BOTH, d.DragTo(beyond).flags);
    EXPECT_EQ(0, d.DragTo(beyond).flags);
    EXPECT_EQ(NO_PIXEL, d.state.FrozenPoint());
    d.Release({400, 400});
    EXPECT_FALSE(d.updated) << "no picture before the pointer is known";

    // The first poll then freezes the view where the pointer really is.
    d.Follow(F, 1);
    EXPECT_TRUE(d.request.firstFrozen);
    EXPECT_EQ(F, d.state.FrozenPoint());
    EXPECT_EQ(F, d.request.centre);
}

TEST(TrackingState, ASampleSizeComposesAFrozenPictureAgain) {
    for (int frozen : {0, 1}) {
        SCOPED_TRACE(frozen ? "frozen" : "live");
        Driver d = frozen ? FrozenAt(F) : Driver(0);
        if (!frozen) d.Follow(F, 0);
        const Redraw redraw = d.SampleSizeChanged();
        EXPECT_EQ(BOTH, redraw.flags);
        EXPECT_FALSE(redraw.force);
        EXPECT_EQ(frozen != 0, d.request.recompose);
        // Once: the next update captures or composes as before.
        d.Follow({F.x + 1, F.y}, frozen);
        EXPECT_FALSE(d.request.recompose);
    }
}

}  // namespace

// While a menu is open neither the pointer nor the freeze key is followed;
// only when the last menu has closed does the state take up the pointer and
// the key as they are then, drawing the view afresh.
TEST(TrackingState, AnOpenMenuHoldsThePointerAndTheFreezeUntilItCloses) {
    const PixelPoint A = {600, 500};
    const PixelPoint onMenu = {120, 140};
    Driver d(0);
    d.Follow(A, 0);
    d.state.MenuOpened();
    EXPECT_TRUE(d.state.Held());
    EXPECT_EQ(0, d.Follow(onMenu, 0).flags);
    EXPECT_EQ(0, d.Follow(onMenu, 1).flags);
    EXPECT_EQ(A, d.state.Pointer());
    EXPECT_EQ(0, d.state.Frozen());

    // A second menu opened before the first one's close was taken up.
    d.state.MenuOpened();
    EXPECT_EQ(0, d.state.MenuClosed(onMenu, 0).flags);
    EXPECT_TRUE(d.state.Held());
    EXPECT_EQ(A, d.state.Pointer());

    const Redraw closed = d.state.MenuClosed(onMenu, 0);
    EXPECT_FALSE(d.state.Held());
    EXPECT_EQ(BOTH, closed.flags);
    EXPECT_EQ(onMenu, d.state.Pointer());

    // Closed over the same pixel with the key on: frozen there, drawn afresh.
    Driver still(0);
    still.Follow(A, 0);
    still.state.MenuOpened();
    const Redraw frozen = still.state.MenuClosed(A, 1);
    EXPECT_EQ(BOTH, frozen.flags);
    EXPECT_EQ(1, still.state.Frozen());
    EXPECT_EQ(A, still.state.FrozenPoint());
}
