#include "render/info_header_layout.h"

#include <algorithm>
#include <cstring>

#include "foundation/draw_context.h"
#include "render/info_fonts.h"
#include "render/info_header.h"

namespace {

constexpr int ICON_SIZE = 16;
constexpr int ICON_MARGIN = 2;
// Between the frozen and the web-safe indicator.
constexpr int ICON_STEP = 18;
// Room right of the text columns for the icons.
constexpr int ICON_ROOM = 38;
// The first line's top: inside the frame's top edge and one row of margin.
constexpr int TEXT_TOP = 2;
// The labels' left edge, inside the frame's left edge.
constexpr int TEXT_LEFT = 4;
// Below the last line: a row of margin, the frame's bottom edge and the two
// rows that part the band from the picture.
constexpr int BELOW_TEXT = 4;
// The reference's swatch is inset this much from the top and bottom of its
// line, and its text starts this far right of it.
constexpr int SWATCH_INSET = 1;
constexpr int SWATCH_GAP = 4;
// How far a glyph's ink may reach past its advance and its font's cell
// (an overhang, a smoothed edge): a text's box takes this much more on
// either side, so that erasing the box erases all of the text.
constexpr int INK_SLACK = 2;

bool SameBytes(const CountedString& a, const CountedString& b) {
    return a.Length() == b.Length() && std::memcmp(a.Text(), b.Text(), static_cast<size_t>(a.Length())) == 0;
}

bool SameRect(const RECT& a, const RECT& b) {
    return EqualRect(&a, &b) != FALSE;
}

// The box of a text of that width at its place, in a cell of the line's
// height; empty for no text.
RECT TextBox(const HeaderText& t, int height) {
    if (t.text.Text().Length() == 0) {
        return RECT{0, 0, 0, 0};
    }
    return RECT{t.at.x - INK_SLACK, t.at.y - INK_SLACK, t.at.x + t.text.Width() + INK_SLACK,
                t.at.y + height + INK_SLACK};
}

bool IsWholeLine(const CountedString& label, const CountedString& value) {
    return label.Length() == 0 && value.Length() > 0;
}

// The lines whose values change, then the copied text and the contrast
// text.
constexpr int COPY_TEXT = MAX_INFO_LINES;
constexpr int CONTRAST_TEXT = MAX_INFO_LINES + 1;

}  // namespace

int InfoHeaderHeight(int lineStep, int lines) {
    // The icons fit whatever the lines, inside the frame and its margin.
    const int forIcons = ICON_MARGIN + ICON_SIZE + BELOW_TEXT;
    return std::max(TEXT_TOP + lines * lineStep + BELOW_TEXT, forIcons);
}

int InfoTextTop(int lineStep, int lines) {
    const int spare = InfoHeaderHeight(lineStep, lines) - (TEXT_TOP + lines * lineStep + BELOW_TEXT);
    // Split evenly above and below the lines.
    return TEXT_TOP + spare / 2;
}

bool MeasuredText::Set(const CountedString& newText, DrawContext& dc, HFONT font) {
    if (SameBytes(text, newText)) {
        return false;
    }
    text = newText;
    if (text.Length() == 0) {
        width = 0;
    } else {
        dc.UseFont(font);
        width = dc.TextWidth(text.Text());
    }
    return true;
}

bool MeasuredText::Same(const CountedString& other) const {
    return SameBytes(text, other);
}

void DirtyArea::Add(const RECT& r) {
    if (IsRectEmpty(&r)) {
        return;
    }
    if (count == MAX_RECTS) {
        UnionRect(&rects[count - 1], &rects[count - 1], &r);
        return;
    }
    rects[count++] = r;
}

bool DirtyArea::Touches(const RECT& box) const {
    RECT common;
    for (int i = 0; i < count; ++i) {
        if (IntersectRect(&common, &rects[i], &box)) {
            return true;
        }
    }
    return false;
}

bool InfoHeaderLayout::SameLayout(const HeaderState& state) const {
    const InfoTexts& texts = state.texts;
    const InfoOptions& options = state.options;
    if (!drawn || !SameRect(band, state.band) || textTop != state.textTop || lineHeight != state.lineHeight ||
        lineCount != texts.lineCount || !labelSample.Same(texts.labelSample) ||
        !valueSample.Same(texts.valueSample) || showCopyLine != (options.showCopyText != 0) ||
        showContrastLine != (options.showContrast != 0) || reference != options.reference ||
        frozen != (state.frozen != 0 ? 1 : 0) || webSafe != (options.format.webSafe != 0 ? 1 : 0)) {
        return false;
    }
    for (int i = 0; i < lineCount; ++i) {
        if (!lines[i].label.text.Same(texts.labels[i]) ||
            lines[i].wholeLine != IsWholeLine(texts.labels[i], texts.values[i])) {
            return false;
        }
    }
    return true;
}

bool InfoHeaderLayout::SameTexts(const HeaderState& state) const {
    const InfoTexts& texts = state.texts;
    for (int i = 0; i < lineCount; ++i) {
        if (!lines[i].value.text.Same(texts.values[i])) {
            return false;
        }
    }
    if (showCopyLine && (copySwatchColor != state.swatch || !copyText.text.Same(texts.copyText))) {
        return false;
    }
    return !showContrastLine || contrastText.text.Same(texts.contrastText);
}

void InfoHeaderLayout::Take(const HeaderState& state, DrawContext& dc, const InfoFonts& fonts,
                            bool (&changed)[MAX_INFO_LINES + 2]) {
    const InfoTexts& texts = state.texts;
    const InfoOptions& options = state.options;
    band = state.band;
    textTop = state.textTop;
    lineHeight = state.lineHeight;
    lineCount = std::min(std::max(texts.lineCount, 0), MAX_INFO_LINES);
    labelSample.Set(texts.labelSample, dc, fonts.Label());
    valueSample.Set(texts.valueSample, dc, fonts.Value());
    for (int i = 0; i < lineCount; ++i) {
        HeaderLine& line = lines[i];
        line.wholeLine = IsWholeLine(texts.labels[i], texts.values[i]);
        line.label.text.Set(texts.labels[i], dc, fonts.Label());
        changed[i] = line.value.text.Set(texts.values[i], dc, fonts.Value());
    }
    showCopyLine = options.showCopyText != 0;
    copySwatchColor = state.swatch;
    changed[COPY_TEXT] = showCopyLine && copyText.text.Set(texts.copyText, dc, fonts.Value());
    showContrastLine = options.showContrast != 0;
    reference = options.reference;
    changed[CONTRAST_TEXT] = showContrastLine && contrastText.text.Set(texts.contrastText, dc, fonts.Label());
    frozen = state.frozen != 0 ? 1 : 0;
    webSafe = options.format.webSafe != 0 ? 1 : 0;
}

void InfoHeaderLayout::Place(const InfoFonts& fonts) {
    frame = band;
    frame.right -= 1;
    frame.bottom -= 3;
    frameEdges[0] = RECT{frame.left, frame.top, frame.left + 1, frame.bottom + 1};
    frameEdges[1] = RECT{frame.left, frame.top, frame.right + 1, frame.top + 1};
    frameEdges[2] = RECT{frame.right, frame.top, frame.right + 1, frame.bottom + 1};
    frameEdges[3] = RECT{frame.left, frame.bottom, frame.right + 1, frame.bottom + 1};

    const int valueLeft = labelSample.Width() + 8;
    const int valueRight = valueLeft + valueSample.Width();
    int right = valueRight + 4;
    int y = textTop;
    for (int i = 0; i < lineCount; ++i) {
        HeaderLine& line = lines[i];
        if (line.wholeLine) {
            line.value.at = POINT{TEXT_LEFT, y + fonts.ValueTop()};
            right = std::max(right, TEXT_LEFT + line.value.text.Width() + 4);
            line.label.box = RECT{0, 0, 0, 0};
        } else {
            line.label.at = POINT{TEXT_LEFT, y + fonts.LabelTop()};
            line.value.at = POINT{valueRight - line.value.text.Width(), y + fonts.ValueTop()};
            line.label.box = TextBox(line.label, lineHeight);
        }
        line.value.box = TextBox(line.value, lineHeight);
        y += lineHeight;
    }

    int top = textTop + lineCount * lineHeight;
    if (showCopyLine) {
        copySwatch = RECT{TEXT_LEFT, top, TEXT_LEFT + lineHeight, top + lineHeight};
        copyRect = RECT{copySwatch.right + SWATCH_GAP, top + fonts.ValueTop(), band.right - 2, top + lineHeight};
        copyText.at = POINT{copyRect.left, copyRect.top};
        copyText.box = TextBox(copyText, lineHeight);
        // Cut where the rectangle ends.
        copyText.box.right = std::min<LONG>(copyText.box.right, copyRect.right + INK_SLACK);
        if (copyRect.right <= copyRect.left) {
            copyText.box = RECT{0, 0, 0, 0};
        }
        top += lineHeight;
    }
    if (showContrastLine) {
        int x = TEXT_LEFT;
        if (reference != NO_REFERENCE) {
            const int side = lineHeight - 2 * SWATCH_INSET;
            referenceSwatch = RECT{x, top + SWATCH_INSET, x + side, top + SWATCH_INSET + side};
            x = referenceSwatch.right + SWATCH_GAP;
        }
        contrastText.at = POINT{x, top + fonts.LabelTop()};
        // A text wider than the band stops inside the frame.
        contrastClip = RECT{0, top, band.right - 1, top + lineHeight};
        const RECT box = TextBox(contrastText, lineHeight);
        if (!IntersectRect(&contrastText.box, &box, &contrastClip)) {
            contrastText.box = RECT{0, 0, 0, 0};
        }
    }

    textRight = right + ICON_ROOM;
    // At the band's right end, or right of the text when the band is narrower.
    RECT square = band;
    square.right = std::max<LONG>(square.right, textRight);
    square.right -= ICON_MARGIN;
    square.left = square.right - ICON_SIZE;
    square.top += ICON_MARGIN;
    square.bottom = square.top + ICON_SIZE;
    frozenIcon = square;
    OffsetRect(&square, -ICON_STEP, 0);
    webSafeIcon = square;
}

HeaderChange InfoHeaderLayout::Update(const HeaderState& state, DrawContext& dc, const InfoFonts& fonts,
                                      bool bandKept) {
    dirty.Clear();
    const bool sameLayout = bandKept && SameLayout(state);
    if (sameLayout && SameTexts(state)) {
        // As on most updates: the pointer moved within one pixel's cells.
        return HeaderChange::None;
    }
    bool changed[MAX_INFO_LINES + 2] = {};
    RECT before[MAX_INFO_LINES + 2] = {};
    for (int i = 0; i < lineCount; ++i) {
        before[i] = lines[i].value.box;
    }
    before[COPY_TEXT] = copyText.box;
    before[CONTRAST_TEXT] = contrastText.box;
    const COLORREF swatchBefore = copySwatchColor;
    const RECT iconBefore = frozenIcon;

    Take(state, dc, fonts, changed);
    Place(fonts);
    drawn = true;
    // A whole line's value can move the icons on a narrow band.
    if (!sameLayout || !SameRect(iconBefore, frozenIcon)) {
        return HeaderChange::All;
    }
    auto add = [this, &changed, &before](int piece, const RECT& now) {
        if (changed[piece]) {
            RECT both;
            UnionRect(&both, &before[piece], &now);
            dirty.Add(both);
        }
    };
    for (int i = 0; i < lineCount; ++i) {
        add(i, lines[i].value.box);
    }
    if (showCopyLine && swatchBefore != copySwatchColor) {
        dirty.Add(copySwatch);
    }
    add(COPY_TEXT, copyText.box);
    add(CONTRAST_TEXT, contrastText.box);
    return dirty.Count() > 0 ? HeaderChange::Some : HeaderChange::None;
}
