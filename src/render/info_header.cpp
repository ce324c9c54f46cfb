// The info header: the info lines in a sunken frame, and the frozen
// and web-safe indicators at its right end.
#include <algorithm>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/win_geometry.h"
#include "render/info_header.h"
#include "render/view_renderer.h"
#include "resources/resource_ids.h"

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
constexpr short TEXT_LEFT = 4;
// Below the last line: a row of margin, the frame's bottom edge and the two
// rows that part the band from the picture.
constexpr int BELOW_TEXT = 4;
// The reference's swatch is inset this much from the top and bottom of its
// line, and its text starts this far right of it.
constexpr int SWATCH_INSET = 1;
constexpr int SWATCH_GAP = 4;

// A square of colour framed in the text colour, its frame at r's edges;
// the text colour stays chosen.
void DrawSwatch(DrawContext& bitmap, const RECT& r, COLORREF color) {
    bitmap.OutlineRect(r);
    RECT inside = {r.left + 1, r.top + 1, r.right - 1, r.bottom - 1};
    bitmap.SetColor(color);
    bitmap.FillArea(inside);
    bitmap.SetColor(GetSysColor(COLOR_BTNTEXT));
}

void DrawIndicator(HDC dc, const RECT& square, int iconId) {
    // Icons from LoadIconA are shared and never destroyed.
    HICON icon = LoadIconA(GetAppInstance(), MAKEINTRESOURCEA(iconId));
    if (icon != nullptr) {
        DrawIconEx(dc, square.left, square.top, icon, ICON_SIZE, ICON_SIZE, 0, nullptr, DI_NORMAL);
    }
}

// Everything the band shows, as one text: equal texts, equal bands.
std::string HeaderContent(const InfoTexts& texts, const InfoOptions& options, int frozen, const RECT& band) {
    std::string content = std::to_string(band.right) + "x" + std::to_string(band.bottom) + " " +
                          std::to_string(frozen) + std::to_string(options.format.webSafe) + " " +
                          std::to_string(options.showContrast) + " " + std::to_string(options.reference) + " " +
                          std::to_string(options.showCopyText);
    auto add = [&content](const CountedString& text) {
        // The length first: no text can run into the next.
        content += " " + std::to_string(text.Length()) + ":";
        content.append(text.Text(), static_cast<size_t>(text.Length()));
    };
    add(texts.labelSample);
    add(texts.valueSample);
    for (int i = 0; i < texts.lineCount; ++i) {
        add(texts.labels[i]);
        add(texts.values[i]);
    }
    add(texts.contrastText);
    add(texts.copyText);
    return content;
}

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

void ViewRenderer::DrawInfoHeader(const InfoTexts& texts, const InfoOptions& options, int frozen,
                                  const PixelRect& client, bool showAgain) {
    RECT band = ToRect(client);
    band.bottom = band.top + headerHeight;
    ViewFrame& bitmap = *displayBitmap;
    // Most pointer moves change no text: then the band is neither drawn nor
    // copied to the window again, unless the window needs it once more.
    const bool changed = bitmap.NewHeader(HeaderContent(texts, options, frozen, band));
    if (changed || showAgain) {
        bitmap.Show(band);
    }
    if (!changed) {
        return;
    }

    bitmap.SetColor(GetSysColor(COLOR_BTNFACE));
    bitmap.FillArea(band);

    // A sunken frame; the two rows below it stay in the face colour and part
    // it from the picture.
    RECT frame = band;
    frame.right -= 1;
    frame.bottom -= 3;
    bitmap.SetColor(GetSysColor(COLOR_BTNSHADOW));
    bitmap.MovePen(static_cast<short>(frame.left), static_cast<short>(frame.bottom));
    bitmap.DrawLineTo(static_cast<short>(frame.left), static_cast<short>(frame.top));
    bitmap.DrawLineTo(static_cast<short>(frame.right), static_cast<short>(frame.top));
    bitmap.SetColor(GetSysColor(COLOR_BTNHIGHLIGHT));
    bitmap.DrawLineTo(static_cast<short>(frame.right), static_cast<short>(frame.bottom));
    bitmap.DrawLineTo(static_cast<short>(frame.left), static_cast<short>(frame.bottom));

    bitmap.SetColor(GetSysColor(COLOR_BTNTEXT));
    bitmap.SetBackColor(GetSysColor(COLOR_BTNFACE));
    // The band was just filled: a text's box, which its centring in the line
    // can take a row or two past the line, paints nothing but the ink.
    const int backMode = SetBkMode(bitmap.Handle(), TRANSPARENT);
    DrawInfoText(texts);
    int top = textTop + texts.lineCount * lineHeight;
    if (options.showCopyText != 0) {
        DrawCopyLine(texts, options, client, top);
        top += lineHeight;
    }
    if (options.showContrast != 0) {
        DrawContrastLine(texts, options, client, top);
    }
    SetBkMode(bitmap.Handle(), backMode);
    textRight += ICON_ROOM;

    // At the band's right end, or right of the text when the band is narrower.
    RECT square = band;
    if (square.right < textRight) {
        square.right = textRight;
    }
    square.right -= ICON_MARGIN;
    square.left = square.right - ICON_SIZE;
    square.top += ICON_MARGIN;
    square.bottom = square.top + ICON_SIZE;
    if (frozen) {
        DrawIndicator(bitmap.Handle(), square, IDI_FROZEN);
    }
    if (options.format.webSafe != 0) {
        OffsetRect(&square, -ICON_STEP, 0);
        DrawIndicator(bitmap.Handle(), square, IDI_WEBSAFE);
    }
}

void ViewRenderer::DrawInfoText(const InfoTexts& texts) {
    const InfoLineTexts& labels = texts.labels;
    const InfoLineTexts& values = texts.values;
    DrawContext& bitmap = *displayBitmap;
    bitmap.UseFont(infoFonts.Label());
    int labelWidth = bitmap.TextWidth(texts.labelSample.Text());
    bitmap.UseFont(infoFonts.Value());
    int valueWidth = bitmap.TextWidth(texts.valueSample.Text());

    int valueLeft = labelWidth + 8;
    int valueRight = valueLeft + valueWidth;
    textRight = valueRight + 4;
    int y = textTop;
    for (int i = 0; i < texts.lineCount; ++i) {
        if (labels[i].Length() == 0 && values[i].Length() > 0) {
            // One text across the line, from where the labels begin.
            bitmap.UseFont(infoFonts.Value());
            bitmap.DrawString(values[i].Text(), TEXT_LEFT, static_cast<short>(y + infoFonts.ValueTop()));
            int right = TEXT_LEFT + bitmap.TextWidth(values[i].Text()) + 4;
            if (right > textRight) {
                textRight = right;
            }
        } else {
            bitmap.UseFont(infoFonts.Label());
            bitmap.DrawString(labels[i].Text(), TEXT_LEFT, static_cast<short>(y + infoFonts.LabelTop()));
            bitmap.UseFont(infoFonts.Value());
            int width = bitmap.TextWidth(values[i].Text());
            bitmap.DrawString(values[i].Text(), static_cast<short>(valueRight - width),
                              static_cast<short>(y + infoFonts.ValueTop()));
        }
        y += lineHeight;
    }
}

// Below the info lines: a swatch of the value as shown, framed in the text
// colour and as tall as the line, and the text Copy Values copies now, in the
// values' font, cut with an ellipsis where the frame would cut it.
void ViewRenderer::DrawCopyLine(const InfoTexts& texts, const InfoOptions& options, const PixelRect& client,
                                int top) {
    DrawContext& bitmap = *displayBitmap;
    RECT swatch = {TEXT_LEFT, top, TEXT_LEFT + lineHeight, top + lineHeight};
    DrawSwatch(bitmap, swatch, static_cast<COLORREF>(ShownColor(sample.sampledColor, options.format.webSafe)));
    RECT text = {swatch.right + SWATCH_GAP, top + infoFonts.ValueTop(), client.right - 2, top + lineHeight};
    if (text.right <= text.left) {
        return;
    }
    ScopedSelection font(bitmap.Handle(), infoFonts.Value());
    DrawTextA(bitmap.Handle(), texts.copyText.Text(), texts.copyText.Length(), &text,
              DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP);
}

// Below the info lines: a swatch of the reference framed in the text colour
// and the ratio with its grade, or the hint alone while there is no reference.
void ViewRenderer::DrawContrastLine(const InfoTexts& texts, const InfoOptions& options, const PixelRect& client,
                                    int top) {
    DrawContext& bitmap = *displayBitmap;
    int x = TEXT_LEFT;
    if (options.reference != NO_REFERENCE) {
        const int side = lineHeight - 2 * SWATCH_INSET;
        RECT swatch = {x, top + SWATCH_INSET, x + side, top + SWATCH_INSET + side};
        DrawSwatch(bitmap, swatch, static_cast<COLORREF>(options.reference));
        x = swatch.right + SWATCH_GAP;
    }
    bitmap.UseFont(infoFonts.Label());
    // A text wider than the band (a large system font on a narrow window)
    // stops inside the frame rather than painting over its right edge.
    IntersectClipRect(bitmap.Handle(), 0, top, client.right - 1, top + lineHeight);
    bitmap.DrawString(texts.contrastText.Text(), static_cast<short>(x), static_cast<short>(top + infoFonts.LabelTop()));
    SelectClipRgn(bitmap.Handle(), nullptr);
}
