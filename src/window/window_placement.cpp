/*
 * Decides whether a window can be reached on a set of work areas and, if not, computes a client
 * rectangle that fits one of them. Coverage is tested by cutting away what each area covers, so a
 * rectangle spanning several monitors can pass. Fitting adds the frame to get the outer rectangle,
 * picks a work area for it, limits the size, moves it inside and takes the frame off again.
 * Nothing is kept between calls.
 */
#include "window/window_placement.h"

#include <cstddef>

#include "app/settings.h"

namespace {

bool IsEmpty(const PixelRect& r) {
    return r.right <= r.left || r.bottom <= r.top;
}

int Larger(int a, int b) {
    return a > b ? a : b;
}

int Smaller(int a, int b) {
    return a < b ? a : b;
}

// Rectangles that do not meet give crossed edges, which IsEmpty recognises, so test the result
// before using its sides.
PixelRect Intersection(const PixelRect& a, const PixelRect& b) {
    return PixelRect{Larger(a.left, b.left), Larger(a.top, b.top), Smaller(a.right, b.right),
                      Smaller(a.bottom, b.bottom)};
}

long long AreaOf(const PixelRect& r) {
    // Without the test, a rectangle crossed in both directions would multiply two negative sides
    // into a positive area.
    return IsEmpty(r) ? 0 : static_cast<long long>(r.right - r.left) * (r.bottom - r.top);
}

// The gap between two rectangles, 0 when they touch or overlap.
long long Distance(const PixelRect& a, const PixelRect& b) {
    long long dx = Larger(Larger(b.left - a.right, a.left - b.right), 0);
    long long dy = Larger(Larger(b.top - a.bottom, a.top - b.bottom), 0);
    return dx + dy;
}

// r is covered by areas[from...]: the parts of r outside the first area that
// meets it must be covered by the areas after that one.
bool CoveredFrom(const PixelRect& r, const std::vector<PixelRect>& areas, std::size_t from) {
    if (IsEmpty(r)) return true;
    for (std::size_t i = from; i < areas.size(); ++i) {
        const PixelRect& a = areas[i];
        PixelRect common = Intersection(r, a);
        if (IsEmpty(common)) continue;
        // The strips above and below take the full width, those at the sides only the middle band,
        // so none overlap. For r {0,0,10,10} and common {4,2,10,8} they are {0,0,10,2},
        // {0,8,10,10}, {0,2,4,8} and an empty one.
        const PixelRect outside[] = {
            {r.left, r.top, r.right, common.top},
            {r.left, common.bottom, r.right, r.bottom},
            {r.left, common.top, common.left, common.bottom},
            {common.right, common.top, r.right, common.bottom},
        };
        for (const PixelRect& piece : outside) {
            // Areas before i missed r entirely, so they cannot cover a piece of it either.
            if (!CoveredFrom(piece, areas, i + 1)) return false;
        }
        return true;
    }
    return false;
}

// The start of a span of the given length placed at start and moved into
// [low, high): the low edge wins when it does not fit.
int MovedInto(int start, int length, int low, int high) {
    if (start + length > high) start = high - length;
    if (start < low) start = low;
    return start;
}

}  // namespace

bool CoveredByAreas(const PixelRect& r, const std::vector<PixelRect>& areas) {
    return CoveredFrom(r, areas, 0);
}

PixelRect OuterOfClient(const PixelRect& client, const FrameThickness& frame) {
    return PixelRect{client.left - frame.left, client.top - frame.top, client.right + frame.right,
                      client.bottom + frame.bottom};
}

PixelRect CaptionBar(const PixelRect& client, const FrameThickness& frame) {
    return PixelRect{client.left, client.top - frame.top, client.right, client.top};
}

bool CaptionOnWorkAreas(const PixelRect& client, const FrameThickness& frame,
                        const std::vector<PixelRect>& workAreas) {
    return CoveredByAreas(CaptionBar(client, frame), workAreas);
}

PixelRect WorkAreaOf(const PixelRect& window, const std::vector<PixelRect>& workAreas) {
    std::size_t best = 0;
    for (std::size_t i = 1; i < workAreas.size(); ++i) {
        long long overlap = AreaOf(Intersection(window, workAreas[i]));
        long long bestOverlap = AreaOf(Intersection(window, workAreas[best]));
        // Distance counts only while neither area overlaps the window; on a tie the earlier area
        // stays.
        if (overlap > bestOverlap ||
            (overlap == 0 && bestOverlap == 0 && Distance(window, workAreas[i]) < Distance(window, workAreas[best]))) {
            best = i;
        }
    }
    return workAreas[best];
}

PixelRect FitClientToWorkAreas(const PixelRect& client, const FrameThickness& frame,
                                const std::vector<PixelRect>& workAreas) {
    // Side and bottom borders are left out, so they may hang over an edge without the window being
    // moved.
    PixelRect reachable = {client.left, client.top - frame.top, client.right, client.bottom};
    if (workAreas.empty() || CoveredByAreas(reachable, workAreas)) {
        return client;
    }
    PixelRect outer = OuterOfClient(client, frame);
    PixelRect area = WorkAreaOf(outer, workAreas);
    int width = Smaller(client.right - client.left, area.right - area.left - frame.left - frame.right);
    int height = Smaller(client.bottom - client.top, area.bottom - area.top - frame.top - frame.bottom);
    // Applied after the shrinking, so the minimum wins over a small work area.
    width = Larger(width, MIN_CLIENT_WIDTH);
    height = Larger(height, MIN_CLIENT_HEIGHT);
    int outerWidth = width + frame.left + frame.right;
    int outerHeight = height + frame.top + frame.bottom;
    int left = MovedInto(outer.left, outerWidth, area.left, area.right) + frame.left;
    int top = MovedInto(outer.top, outerHeight, area.top, area.bottom) + frame.top;
    return PixelRect{left, top, left + width, top + height};
}
