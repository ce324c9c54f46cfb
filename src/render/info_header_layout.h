// The info header band as last drawn, piece by piece: each text with where
// it stands, the width it was measured at and the box its ink stays in, and
// the swatches and icons. A new state is laid out against it: with the same
// layout (band, lines, labels, columns, options, icons) and other values,
// only the boxes of the pieces that differ are drawn again, each the union
// of the piece's old and new box; anything else draws the whole band.
#pragma once

#include <windows.h>

#include "color/info_texts.h"

class DrawContext;
class InfoFonts;

// What one header draw is asked to show.
struct HeaderState {
    const InfoTexts& texts;
    const InfoOptions& options;
    int frozen;
    // The band in client pixels, and its lines' top and step.
    RECT band;
    int textTop;
    int lineHeight;
    // The copied text's swatch: the value as shown.
    COLORREF swatch;
};

// A text with the width it was last measured at in its font.
class MeasuredText {
public:
    // Takes text, measuring it only when it differs from the one held; true
    // when it did.
    bool Set(const CountedString& text, DrawContext& dc, HFONT font);
    const CountedString& Text() const { return text; }
    int Width() const { return width; }
    bool Same(const CountedString& other) const;

private:
    CountedString text;
    int width = 0;
};

// One text of the band: where it is drawn and the box that holds its ink.
struct HeaderText {
    MeasuredText text;
    POINT at = {0, 0};
    RECT box = {0, 0, 0, 0};
};

struct HeaderLine {
    HeaderText label;
    HeaderText value;
    // A value without a label: one text from the labels' left edge.
    bool wholeLine = false;
};

// What a new state changed in the band.
enum class HeaderChange { None, Some, All };

// The rectangles a partial draw fills and draws again.
class DirtyArea {
public:
    void Clear() { count = 0; }
    void Add(const RECT& r);
    bool Touches(const RECT& box) const;
    int Count() const { return count; }
    const RECT& operator[](int i) const { return rects[i]; }

private:
    // A piece of each line and the three pieces below the lines, at most.
    static constexpr int MAX_RECTS = MAX_INFO_LINES + 3;
    RECT rects[MAX_RECTS] = {};
    int count = 0;
};

class InfoHeaderLayout {
public:
    // Lays out state against the band as last drawn, measuring only the
    // texts that differ. All when nothing was drawn yet, when the layout
    // differs or when the band is not kept (e.g. a new bitmap); Some with
    // the boxes to draw again in Dirty(); None when it shows state already.
    HeaderChange Update(const HeaderState& state, DrawContext& dc, const InfoFonts& fonts, bool bandKept);

    const DirtyArea& Dirty() const { return dirty; }

    const RECT& Band() const { return band; }
    // The sunken frame's corners (the lines run through them) and its four
    // edges, one pixel wide.
    const RECT& Frame() const { return frame; }
    const RECT& FrameEdge(int i) const { return frameEdges[i]; }
    int LineCount() const { return lineCount; }
    const HeaderLine& Line(int i) const { return lines[i]; }

    bool ShowsCopyLine() const { return showCopyLine; }
    const RECT& CopySwatch() const { return copySwatch; }
    COLORREF CopySwatchColor() const { return copySwatchColor; }
    // Drawn with DrawText into CopyRect (cut with an ellipsis there), when
    // that is not empty; its box is that of the text as drawn.
    const HeaderText& CopyText() const { return copyText; }
    const RECT& CopyRect() const { return copyRect; }

    bool ShowsContrastLine() const { return showContrastLine; }
    bool ShowsReference() const { return reference != NO_REFERENCE; }
    COLORREF Reference() const { return static_cast<COLORREF>(reference); }
    const RECT& ReferenceSwatch() const { return referenceSwatch; }
    // Clipped to ContrastClip, which keeps it inside the frame.
    const HeaderText& ContrastText() const { return contrastText; }
    const RECT& ContrastClip() const { return contrastClip; }

    bool Frozen() const { return frozen != 0; }
    bool WebSafe() const { return webSafe != 0; }
    const RECT& FrozenIcon() const { return frozenIcon; }
    const RECT& WebSafeIcon() const { return webSafeIcon; }
    // Right of the texts and the icons' room.
    int TextRight() const { return textRight; }

private:
    // Whether state has this layout: everything but the values, the copied
    // text and its swatch and the contrast text (and the icons' place, which
    // a whole-line value's width can move).
    bool SameLayout(const HeaderState& state) const;
    // Whether state shows what the band shows.
    bool SameTexts(const HeaderState& state) const;
    // Takes every text of state, measuring those that differ; true for each
    // changed text in changed.
    void Take(const HeaderState& state, DrawContext& dc, const InfoFonts& fonts, bool (&changed)[MAX_INFO_LINES + 2]);
    // The positions and boxes of everything from the texts' widths.
    void Place(const InfoFonts& fonts);

    bool drawn = false;
    RECT band = {0, 0, 0, 0};
    int textTop = 0;
    int lineHeight = 0;
    MeasuredText labelSample;
    MeasuredText valueSample;
    int lineCount = 0;
    HeaderLine lines[MAX_INFO_LINES];
    RECT frame = {0, 0, 0, 0};
    RECT frameEdges[4] = {};

    bool showCopyLine = false;
    RECT copySwatch = {0, 0, 0, 0};
    COLORREF copySwatchColor = 0;
    HeaderText copyText;
    RECT copyRect = {0, 0, 0, 0};

    bool showContrastLine = false;
    int reference = NO_REFERENCE;
    RECT referenceSwatch = {0, 0, 0, 0};
    HeaderText contrastText;
    RECT contrastClip = {0, 0, 0, 0};

    int frozen = 0;
    int webSafe = 0;
    RECT frozenIcon = {0, 0, 0, 0};
    RECT webSafeIcon = {0, 0, 0, 0};
    int textRight = 0;

    DirtyArea dirty;
};
