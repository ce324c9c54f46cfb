#include <gtest/gtest.h>

#include <cstdlib>

#include "render/capture_geometry.h"

namespace {

// The default window: 150 x 200 client pixels under a 45-pixel header.
const PixelRect CLIENT = {0, 0, 150, 200};
const int HEADER = 45;

void ExpectRect(const PixelRect& expected, const PixelRect& actual, const char* what) {
    EXPECT_EQ(expected.left, actual.left) << what;
    EXPECT_EQ(expected.top, actual.top) << what;
    EXPECT_EQ(expected.right, actual.right) << what;
    EXPECT_EQ(expected.bottom, actual.bottom) << what;
}

TEST(CaptureGeometry, CellsTargetAndSourceAtEachFactor) {
    struct Case {
        int factor;
        int across;
        int down;
    };
    // The area is 150 x 155: the counts round up so a partial cell is filled.
    const Case cases[] = {{1, 150, 155}, {2, 75, 78}, {4, 38, 39}, {8, 19, 20}, {16, 10, 10}, {32, 5, 5}};
    const PixelPoint centre = {300, 400};
    const PixelRect area = MagnifiedArea(CLIENT, HEADER);
    ExpectRect({0, 45, 150, 200}, area, "area");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.factor);
        CaptureGeometry g = ComputeCaptureGeometry(area, c.factor, centre);
        EXPECT_EQ(c.across, g.cellsAcross);
        EXPECT_EQ(c.down, g.cellsDown);
        ExpectRect({0, 45, c.across * c.factor, 45 + c.down * c.factor}, g.target, "target");
        ExpectRect({300 - c.across / 2, 400 - c.down / 2, 300 - c.across / 2 + c.across,
                    400 - c.down / 2 + c.down},
                   g.source, "source");
        ExpectRect({0, 0, c.across * c.factor, 45 + c.down * c.factor}, BitmapBounds(g), "bitmaps");
    }
}

TEST(CaptureGeometry, CentrePixelIsTheMiddleOrTheRightOfTwoMiddles) {
    // 150 x 150 at 4x: 38 cells, T 152 x 152, centre at source column 19;
    // at 32x: 5 cells, T 160 x 160, centre at column 2.
    const PixelRect area = {0, 0, 150, 150};
    CaptureGeometry at4 = ComputeCaptureGeometry(area, 4, {10, 20});
    EXPECT_EQ(38, at4.cellsAcross);
    EXPECT_EQ(152, at4.target.right);
    EXPECT_EQ(19, 10 - at4.source.left);
    EXPECT_EQ(19, 20 - at4.source.top);
    CaptureGeometry at32 = ComputeCaptureGeometry(area, 32, {10, 20});
    EXPECT_EQ(5, at32.cellsAcross);
    EXPECT_EQ(160, at32.target.bottom);
    EXPECT_EQ(2, 10 - at32.source.left);
}

TEST(CaptureGeometry, SourceIsNotClampedAtTheScreenEdge) {
    CaptureGeometry g = ComputeCaptureGeometry(MagnifiedArea(CLIENT, HEADER), 4, {0, 0});
    EXPECT_EQ(-19, g.source.left);
    EXPECT_EQ(-19, g.source.top);
}

TEST(CaptureGeometry, ScreenCopyKeepsToTheScreenAndItsCells) {
    const PixelRect primary = {0, 0, 1280, 1024};
    // A second monitor left of the primary one, and one above it.
    const PixelRect withLeft = {-1024, 0, 1280, 1024};
    const PixelRect withAbove = {0, -768, 1280, 1024};
    struct Case {
        const char* what;
        PixelRect screen;
        int factor;
        PixelPoint centre;
        PixelRect source;  // the part copied
        PixelRect target;
    };
    // The area is 150 x 155 below the header, from client (0, 45).
    const Case cases[] = {
        {"inside", primary, 4, {640, 512}, {621, 493, 659, 532}, {0, 45, 152, 201}},
        {"right edge", primary, 4, {1275, 600}, {1256, 581, 1280, 620}, {0, 45, 96, 201}},
        {"top-left corner", primary, 1, {0, 0}, {0, 0, 75, 78}, {75, 122, 150, 200}},
        {"bottom-right corner", primary, 32, {1279, 1023}, {1277, 1021, 1280, 1024}, {0, 45, 96, 141}},
        {"top-right corner", primary, 32, {1279, 0}, {1277, 0, 1280, 3}, {0, 109, 96, 205}},
        {"bottom-left corner", primary, 4, {0, 1023}, {0, 1004, 19, 1024}, {76, 45, 152, 125}},
        {"left edge of a left monitor", withLeft, 8, {-1024, 300}, {-1024, 290, -1014, 310}, {72, 45, 152, 205}},
        {"crossing into a left monitor", withLeft, 1, {30, 500}, {-45, 423, 105, 578}, {0, 45, 150, 200}},
        {"top edge of a monitor above", withAbove, 4, {100, -766}, {81, -768, 119, -746}, {0, 113, 152, 201}},
    };
    const PixelRect area = MagnifiedArea(CLIENT, HEADER);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CaptureGeometry g = ComputeCaptureGeometry(area, c.factor, c.centre);
        ScreenCopy copy = ClipToScreen(g, c.screen);
        ASSERT_TRUE(copy.any);
        ExpectRect(c.source, copy.source, "source");
        ExpectRect(c.target, copy.target, "target");
        // Each copied pixel lands in its own cell of the whole picture, the
        // centre's among them.
        for (PixelPoint p : {PixelPoint{copy.source.left, copy.source.top},
                            PixelPoint{copy.source.right - 1, copy.source.bottom - 1}, c.centre}) {
            PixelPoint cell = CellOfScreenPoint(g, p);
            EXPECT_EQ(copy.target.left + (p.x - copy.source.left) * c.factor, cell.x);
            EXPECT_EQ(copy.target.top + (p.y - copy.source.top) * c.factor, cell.y);
        }
    }
}

TEST(CaptureGeometry, NothingToCopyOffTheScreen) {
    const PixelRect area = MagnifiedArea(CLIENT, HEADER);
    // A frozen point scrolled beyond the screen: the whole source lies off it.
    for (PixelPoint centre : {PixelPoint{-200, 500}, PixelPoint{1500, 500}, PixelPoint{600, -90}, PixelPoint{600, 1110}}) {
        SCOPED_TRACE(testing::Message() << centre.x << "," << centre.y);
        EXPECT_FALSE(ClipToScreen(ComputeCaptureGeometry(area, 1, centre), {0, 0, 1280, 1024}).any);
    }
    // A source that ends exactly at the screen's left edge touches no pixel of it.
    CaptureGeometry g = ComputeCaptureGeometry(area, 4, {-19, 500});
    ASSERT_EQ(0, g.source.right);
    EXPECT_FALSE(ClipToScreen(g, {0, 0, 1280, 1024}).any);
    EXPECT_TRUE(ClipToScreen(g, {-1024, 0, 1280, 1024}).any);
}

TEST(CaptureGeometry, CentreCellAtEachFactor) {
    const PixelRect area = MagnifiedArea(CLIENT, HEADER);
    const PixelPoint centre = {-7, 1234};
    for (int factor : {1, 2, 4, 8, 16, 32}) {
        SCOPED_TRACE(factor);
        CaptureGeometry g = ComputeCaptureGeometry(area, factor, centre);
        PixelPoint cell = CellOfScreenPoint(g, centre);
        EXPECT_EQ(g.target.left + (g.cellsAcross / 2) * factor, cell.x);
        EXPECT_EQ(g.target.top + (g.cellsDown / 2) * factor, cell.y);
        // Every source pixel has its own cell.
        PixelPoint next = CellOfScreenPoint(g, {centre.x + 1, centre.y - 1});
        EXPECT_EQ(cell.x + factor, next.x);
        EXPECT_EQ(cell.y - factor, next.y);
    }
}

TEST(CaptureGeometry, NoPictureWithoutAreaOrFactor) {
    EXPECT_TRUE(CanMagnify({0, 45, 150, 46}, 1));
    EXPECT_FALSE(CanMagnify({0, 45, 150, 45}, 4));   // header fills the client
    EXPECT_FALSE(CanMagnify({0, 45, 150, 30}, 4));   // header taller than the client
    EXPECT_FALSE(CanMagnify({0, 0, 0, 0}, 4));       // minimised
    EXPECT_FALSE(CanMagnify({0, 45, 150, 200}, 0));
    EXPECT_FALSE(CanMagnify({0, 45, 150, 200}, -3));
}

TEST(CaptureGeometry, GridOnlyAbove2x) {
    EXPECT_FALSE(GridShown(1, 1));
    EXPECT_FALSE(GridShown(1, 2));
    EXPECT_TRUE(GridShown(1, 4));
    EXPECT_TRUE(GridShown(1, 32));
    EXPECT_FALSE(GridShown(0, 8));
}

TEST(CaptureGeometry, MarkerFramesAtEachFactor) {
    struct Case {
        int factor;
        bool grid;
        bool singlePixel;
        bool innerWhite;
        PixelRect white;  // relative to the cell
        PixelRect black;
    };
    const Case cases[] = {
        {1, false, true, false, {0, 0, 0, 0}, {0, 0, 1, 1}},
        {2, false, false, false, {0, 0, 0, 0}, {0, 0, 2, 2}},
        {4, false, false, true, {1, 1, 3, 3}, {0, 0, 4, 4}},
        {4, true, false, true, {1, 1, 2, 2}, {0, 0, 3, 3}},
        {8, false, false, true, {1, 1, 7, 7}, {0, 0, 8, 8}},
        {8, true, false, true, {1, 1, 6, 6}, {0, 0, 7, 7}},
        {16, true, false, true, {1, 1, 14, 14}, {0, 0, 15, 15}},
        {32, false, false, true, {1, 1, 31, 31}, {0, 0, 32, 32}},
        {32, true, false, true, {1, 1, 30, 30}, {0, 0, 31, 31}},
    };
    const PixelPoint cell = {76, 121};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << "x grid " << c.grid);
        MarkerFrames frames = ComputeMarkerFrames(cell, c.factor, c.grid);
        EXPECT_EQ(c.singlePixel, frames.singlePixel);
        EXPECT_EQ(c.innerWhite, frames.innerWhite);
        if (c.innerWhite) {
            ExpectRect({cell.x + c.white.left, cell.y + c.white.top, cell.x + c.white.right, cell.y + c.white.bottom},
                       frames.white, "white");
        }
        ExpectRect({cell.x + c.black.left, cell.y + c.black.top, cell.x + c.black.right, cell.y + c.black.bottom},
                   frames.black, "black");
    }
}

TEST(CaptureGeometry, MarkerFramesTheWholeSampleSquare) {
    struct Case {
        int factor;
        bool grid;
        int size;
        bool innerWhite;
        PixelRect white;  // relative to the centre cell
        PixelRect black;
    };
    const Case cases[] = {
        // At 1x one pixel outside the square: 3 x 3 is framed by 5 x 5.
        {1, false, 3, false, {0, 0, 0, 0}, {-2, -2, 3, 3}},
        {1, false, 7, false, {0, 0, 0, 0}, {-4, -4, 5, 5}},
        // From 2x up round the square's cells, as round one cell.
        {2, false, 3, false, {0, 0, 0, 0}, {-2, -2, 4, 4}},
        {4, false, 5, true, {-7, -7, 11, 11}, {-8, -8, 12, 12}},
        {4, true, 5, true, {-7, -7, 10, 10}, {-8, -8, 11, 11}},
        {8, true, 7, true, {-23, -23, 30, 30}, {-24, -24, 31, 31}},
        {32, false, 3, true, {-31, -31, 63, 63}, {-32, -32, 64, 64}},
    };
    const PixelPoint cell = {76, 121};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << "x grid " << c.grid << " size " << c.size);
        MarkerFrames frames = ComputeMarkerFrames(cell, c.factor, c.grid, c.size);
        EXPECT_FALSE(frames.singlePixel);
        EXPECT_EQ(c.innerWhite, frames.innerWhite);
        if (c.innerWhite) {
            ExpectRect({cell.x + c.white.left, cell.y + c.white.top, cell.x + c.white.right, cell.y + c.white.bottom},
                       frames.white, "white");
        }
        ExpectRect({cell.x + c.black.left, cell.y + c.black.top, cell.x + c.black.right, cell.y + c.black.bottom},
                   frames.black, "black");
    }
}

// Around the pixel: black just outside the square's cells (with the grid on
// the grid lines round them), white just outside the black, at every factor.
TEST(CaptureGeometry, MarkerAroundThePixelLeavesTheSquaresCellsWhole) {
    struct Case {
        int factor;
        bool grid;
        int size;
        PixelRect black;  // relative to the centre cell
    };
    const Case cases[] = {
        {1, false, 1, {-1, -1, 2, 2}},  {2, false, 1, {-1, -1, 3, 3}},   {4, false, 1, {-1, -1, 5, 5}},
        {4, true, 1, {-1, -1, 4, 4}},   {8, true, 1, {-1, -1, 8, 8}},    {32, false, 1, {-1, -1, 33, 33}},
        {1, false, 3, {-2, -2, 3, 3}},  {1, false, 7, {-4, -4, 5, 5}},   {2, false, 3, {-3, -3, 5, 5}},
        {4, true, 3, {-5, -5, 8, 8}},   {8, false, 7, {-25, -25, 33, 33}}, {8, true, 7, {-25, -25, 32, 32}},
    };
    const PixelPoint cell = {76, 121};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.factor << "x grid " << c.grid << " size " << c.size);
        MarkerFrames frames = ComputeMarkerFrames(cell, c.factor, c.grid, c.size, true);
        EXPECT_FALSE(frames.singlePixel);
        EXPECT_TRUE(frames.innerWhite);
        const PixelRect black = {cell.x + c.black.left, cell.y + c.black.top, cell.x + c.black.right,
                                 cell.y + c.black.bottom};
        ExpectRect(black, frames.black, "black");
        ExpectRect({black.left - 1, black.top - 1, black.right + 1, black.bottom + 1}, frames.white, "white");
    }
}

TEST(CaptureGeometry, GridLinesOnTheLastRowAndColumnOfEachCell) {
    // Area 150 x 155 from y 45: lines at 45 + k*M - 1 and k*M - 1 inside the
    // area; the partial last cell's line would lie outside it.
    for (int factor : {4, 8, 32}) {
        SCOPED_TRACE(factor);
        CaptureGeometry g = ComputeCaptureGeometry(MagnifiedArea(CLIENT, HEADER), factor, {500, 500});
        std::vector<int> expectedRows;
        for (int y = 45 + factor - 1; y < 200; y += factor) expectedRows.push_back(y);
        std::vector<int> expectedColumns;
        for (int x = factor - 1; x < 150; x += factor) expectedColumns.push_back(x);
        EXPECT_EQ(expectedRows, GridRows(g));
        EXPECT_EQ(expectedColumns, GridColumns(g));
    }
    CaptureGeometry at4 = ComputeCaptureGeometry(MagnifiedArea(CLIENT, HEADER), 4, {500, 500});
    EXPECT_EQ(48, GridRows(at4).front());
    EXPECT_EQ(196, GridRows(at4).back());
    EXPECT_EQ(3, GridColumns(at4).front());
    EXPECT_EQ(147, GridColumns(at4).back());
    // An area that is a whole number of cells gets its last line on its edge.
    CaptureGeometry whole = ComputeCaptureGeometry({0, 40, 160, 200}, 32, {500, 500});
    EXPECT_EQ((std::vector<int>{71, 103, 135, 167, 199}), GridRows(whole));
    EXPECT_EQ((std::vector<int>{31, 63, 95, 127, 159}), GridColumns(whole));
}

TEST(CaptureGeometry, DragCellsLeftOfAndAboveTheTargetAreWholeCells) {
    const PixelRect target = {0, 45, 152, 201};
    struct Case {
        PixelPoint p;
        PixelPoint cell;
    };
    const Case cases[] = {
        {{0, 45}, {0, 0}},     {{3, 48}, {0, 0}},    {{4, 49}, {1, 1}},     {{151, 200}, {37, 38}},
        {{-1, 44}, {-1, -1}},  {{-3, 42}, {-1, -1}}, {{-4, 41}, {-1, -1}},  {{-5, 40}, {-2, -2}},
        {{-8, 37}, {-2, -2}},  {{160, 10}, {40, -9}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        PixelPoint cell = DragCell(target, 4, c.p);
        EXPECT_EQ(c.cell.x, cell.x);
        EXPECT_EQ(c.cell.y, cell.y);
    }
}

// A drag in the default window that scrolled the view and ends beyond an
// edge: the press is in cell (5, 6) of the picture, the view scrolled by
// scroll screen pixels toward the edge (the anchor moving the other way by
// whole cells), and the pointer ends in a cell beyond the edge. Press and end
// take every pixel of their cells. The span is the number of screen pixels
// from the pressed one to the one under the pointer, both counted, and each
// end cell is drawn where its point is.
TEST(CaptureGeometry, SpansOfDragsEndingBeyondEachEdgeAfterScrolling) {
    struct Edge {
        const char* name;
        PixelPoint scroll;   // the frozen point's move, screen pixels
        PixelPoint endCell;  // the end's cell; past the right or bottom edge counted from the first cell beyond
        bool fromEnd;
    };
    const Edge edges[] = {
        {"left", {-12, 0}, {-3, 6}, false},
        {"right", {12, 0}, {3, 6}, true},
        {"top", {0, -12}, {5, -3}, false},
        {"bottom", {0, 12}, {5, 3}, true},
    };
    const PixelPoint pressCell = {5, 6};
    for (int factor : {4, 8}) {
        const CaptureGeometry g = ComputeCaptureGeometry(MagnifiedArea(CLIENT, HEADER), factor, {600, 500});
        const PixelRect& t = g.target;
        for (const Edge& e : edges) {
            SCOPED_TRACE(testing::Message() << e.name << ", " << factor << "x");
            // The anchor's cell after the scroll, and the end's cell.
            const PixelPoint anchorCell = {pressCell.x - e.scroll.x, pressCell.y - e.scroll.y};
            PixelPoint endCell = e.endCell;
            if (e.fromEnd && e.scroll.x != 0) endCell.x += g.cellsAcross;
            if (e.fromEnd && e.scroll.y != 0) endCell.y += g.cellsDown;
            int cases = 0;
            int wrong = 0;
            testing::Message firstWrong;
            for (int pressAt = 0; pressAt < factor; ++pressAt) {
                for (int endAt = 0; endAt < factor; ++endAt) {
                    const PixelPoint anchor = {t.left + anchorCell.x * factor + pressAt,
                                              t.top + anchorCell.y * factor + (factor - 1 - pressAt)};
                    const PixelPoint current = {t.left + endCell.x * factor + endAt,
                                               t.top + endCell.y * factor + (factor - 1 - endAt)};
                    const DragOverlay o = ComputeDragOverlay(t, factor, false, anchor, current);
                    const int width = std::abs(endCell.x - anchorCell.x) + 1;
                    const int height = std::abs(endCell.y - anchorCell.y) + 1;
                    const bool cellsUnderPoints =
                        o.startCell.left <= anchor.x && anchor.x < o.startCell.left + factor &&
                        o.startCell.top <= anchor.y && anchor.y < o.startCell.top + factor &&
                        o.endCell.left <= current.x && current.x < o.endCell.left + factor &&
                        o.endCell.top <= current.y && current.y < o.endCell.top + factor;
                    ++cases;
                    if (o.span.width != width || o.span.height != height || !cellsUnderPoints) {
                        if (wrong++ == 0) {
                            firstWrong << o.span.width << " x " << o.span.height << " for " << width << " x "
                                       << height << ", press " << anchor.x << "," << anchor.y << ", end "
                                       << current.x << "," << current.y;
                        }
                    }
                }
            }
            EXPECT_EQ(0, wrong) << "of " << cases << " drags; first: " << firstWrong;
        }
    }
}

TEST(CaptureGeometry, DragOverlayInEachDirection) {
    const PixelRect target = {0, 45, 152, 201};
    struct Case {
        const char* what;
        int factor;
        bool grid;
        PixelPoint anchor;
        PixelPoint current;
        PixelRect start;
        PixelRect end;
        SpanSize span;
        bool across;
    };
    const Case cases[] = {
        {"down right", 8, false, {10, 50}, {40, 90}, {8, 45, 16, 53}, {40, 85, 48, 93}, {5, 6}, true},
        {"up left", 8, true, {40, 90}, {10, 50}, {40, 85, 47, 92}, {8, 45, 15, 52}, {5, 6}, true},
        {"straight down", 4, true, {10, 50}, {11, 99}, {8, 49, 11, 52}, {8, 97, 11, 100}, {1, 13}, false},
        {"straight right", 4, false, {10, 50}, {30, 51}, {8, 49, 12, 53}, {28, 49, 32, 53}, {6, 1}, true},
        {"left of and above", 4, false, {10, 50}, {-5, 40}, {8, 49, 12, 53}, {-8, 37, -4, 41}, {5, 4}, true},
        {"just left and above", 4, false, {10, 50}, {-3, 42}, {8, 49, 12, 53}, {-4, 41, 0, 45}, {4, 3}, true},
        {"one cell", 32, true, {5, 50}, {20, 70}, {0, 45, 31, 76}, {0, 45, 31, 76}, {1, 1}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        DragOverlay o = ComputeDragOverlay(target, c.factor, c.grid, c.anchor, c.current);
        ExpectRect(c.start, o.startCell, "start cell");
        ExpectRect(c.end, o.endCell, "end cell");
        EXPECT_EQ(c.span.width, o.span.width);
        EXPECT_EQ(c.span.height, o.span.height);
        int size = c.factor - (c.grid ? 1 : 0);
        int half = (size + 1) / 2;
        EXPECT_EQ(size, o.penWidth);
        // Vertical first from the start cell to the current row, then across.
        EXPECT_EQ(c.start.left + half, o.lineStart.x);
        EXPECT_EQ(c.start.top + half, o.lineStart.y);
        EXPECT_EQ(c.start.left + half, o.corner.x);
        EXPECT_EQ(c.end.top + half, o.corner.y);
        EXPECT_EQ(c.across, o.across);
        EXPECT_EQ(c.end.left + half, o.lineEnd.x);
        EXPECT_EQ(c.end.top + half, o.lineEnd.y);
    }
}

}  // namespace

namespace {

// The screen pixel of a client point, also of points beyond the picture, and
// the nearest shown pixel: at 4x, area (0, 40)-(150, 200), centre (600, 500),
// the picture shows x 581..618 (38 cells, the last one partial) and y 480..519.
TEST(ShownPixels, ClientPointsAndTheirScreenPixels) {
    const CaptureGeometry g = ComputeCaptureGeometry({0, 40, 150, 200}, 4, {600, 500});
    ASSERT_EQ(581, g.source.left);
    ASSERT_EQ(619, g.source.right);
    ASSERT_EQ(480, g.source.top);
    ASSERT_EQ(520, g.source.bottom);
    const struct {
        PixelPoint client;
        PixelPoint pixel;
    } cases[] = {{{0, 40}, {581, 480}}, {{3, 43}, {581, 480}}, {{4, 44}, {582, 481}},   {{149, 199}, {618, 519}},
                 {{-1, 39}, {580, 479}}, {{-4, 36}, {580, 479}}, {{-5, 35}, {579, 478}}, {{152, 200}, {619, 520}}};
    for (const auto& c : cases) {
        PixelPoint p = ScreenPointOfClient(g, c.client);
        EXPECT_EQ(c.pixel.x, p.x) << c.client.x << ", " << c.client.y;
        EXPECT_EQ(c.pixel.y, p.y) << c.client.x << ", " << c.client.y;
        // Its cell is where the point lies.
        PixelPoint cell = CellOfScreenPoint(g, p);
        EXPECT_LE(cell.x, c.client.x);
        EXPECT_GT(cell.x + 4, c.client.x);
    }
    const struct {
        PixelPoint in;
        PixelPoint kept;
    } clamps[] = {{{600, 500}, {600, 500}}, {{570, 500}, {581, 500}}, {{640, 530}, {618, 519}},
                  {{581, 470}, {581, 480}}, {{-5000, 9000}, {581, 519}}};
    for (const auto& c : clamps) {
        PixelPoint p = ClampToShownPixels(g, c.in);
        EXPECT_EQ(c.kept.x, p.x) << c.in.x << ", " << c.in.y;
        EXPECT_EQ(c.kept.y, p.y) << c.in.x << ", " << c.in.y;
    }
}

}  // namespace
