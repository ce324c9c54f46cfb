// The info header: the info lines in a sunken frame, and the frozen
// and web-safe indicators at its right end. Laid out by InfoHeaderLayout,
// which keeps the band as last drawn: a pointer move draws again only the
// boxes of the texts that changed.
#include "foundation/app_handles.h"
#include "foundation/scoped_handles.h"
#include "foundation/win_geometry.h"
#include "render/view_renderer.h"
#include "resources/resource_ids.h"

namespace {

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
        DrawIconEx(dc, square.left, square.top, icon, square.right - square.left, square.bottom - square.top, 0,
                   nullptr, DI_NORMAL);
    }
}

void DrawPiece(DrawContext& bitmap, const HeaderText& t, HFONT font) {
    bitmap.UseFont(font);
    bitmap.DrawString(t.text.Text().Text(), static_cast<short>(t.at.x), static_cast<short>(t.at.y));
}

}  // namespace

void ViewRenderer::DrawInfoHeader(const InfoTexts& texts, const InfoOptions& options, int frozen,
                                  const PixelRect& client, bool showAgain) {
    RECT band = ToRect(client);
    band.bottom = band.top + headerHeight;
    ViewFrame& bitmap = *displayBitmap;
    const COLORREF swatch = static_cast<COLORREF>(ShownColor(sample.sampledColor, options.format.webSafe));
    const HeaderState state = {texts, options, frozen, band, textTop, lineHeight, swatch};
    const HeaderChange change = header.Update(state, bitmap, infoFonts, bitmap.HeaderKept());
    textRight = header.TextRight();
    if (change == HeaderChange::All || showAgain) {
        bitmap.Show(band);
    }
    if (change == HeaderChange::All) {
        bitmap.SetColor(GetSysColor(COLOR_BTNFACE));
        bitmap.FillArea(band);
        DrawHeaderPieces(nullptr);
        bitmap.HeaderDrawn();
        return;
    }
    if (change == HeaderChange::None) {
        return;
    }
    // Only the changed boxes, each filled and drawn again with whatever
    // reaches into it (a neighbour's ink, the frame, an icon), in the order
    // the whole band is drawn in: the pixels of a whole draw.
    const DirtyArea& dirty = header.Dirty();
    ScopedGdiObject<HRGN> clip(CreateRectRgn(0, 0, 0, 0));
    for (int i = 0; i < dirty.Count(); ++i) {
        ScopedGdiObject<HRGN> part(CreateRectRgnIndirect(&dirty[i]));
        CombineRgn(clip.Get(), clip.Get(), part.Get(), RGN_OR);
        bitmap.Show(dirty[i]);
    }
    SelectClipRgn(bitmap.Handle(), clip.Get());
    bitmap.SetColor(GetSysColor(COLOR_BTNFACE));
    for (int i = 0; i < dirty.Count(); ++i) {
        bitmap.FillArea(dirty[i]);
    }
    DrawHeaderPieces(&dirty);
    SelectClipRgn(bitmap.Handle(), nullptr);
}

void ViewRenderer::DrawHeaderPieces(const DirtyArea* only) {
    ViewFrame& bitmap = *displayBitmap;
    const InfoHeaderLayout& h = header;
    // Every piece on a whole draw; else those reaching into the dirty area.
    auto touches = [only](const RECT& box) { return only == nullptr || only->Touches(box); };
    // The clip the pieces are drawn under.
    HRGN clip = nullptr;
    ScopedGdiObject<HRGN> kept;
    if (only != nullptr) {
        kept.Reset(CreateRectRgn(0, 0, 0, 0));
        if (GetClipRgn(bitmap.Handle(), kept.Get()) == 1) {
            clip = kept.Get();
        }
    }

    // A sunken frame; the two rows below it stay in the face colour and part
    // it from the picture.
    if (touches(h.FrameEdge(0)) || touches(h.FrameEdge(1)) || touches(h.FrameEdge(2)) || touches(h.FrameEdge(3))) {
        const RECT& frame = h.Frame();
        bitmap.SetColor(GetSysColor(COLOR_BTNSHADOW));
        bitmap.MovePen(static_cast<short>(frame.left), static_cast<short>(frame.bottom));
        bitmap.DrawLineTo(static_cast<short>(frame.left), static_cast<short>(frame.top));
        bitmap.DrawLineTo(static_cast<short>(frame.right), static_cast<short>(frame.top));
        bitmap.SetColor(GetSysColor(COLOR_BTNHIGHLIGHT));
        bitmap.DrawLineTo(static_cast<short>(frame.right), static_cast<short>(frame.bottom));
        bitmap.DrawLineTo(static_cast<short>(frame.left), static_cast<short>(frame.bottom));
    }

    bitmap.SetColor(GetSysColor(COLOR_BTNTEXT));
    bitmap.SetBackColor(GetSysColor(COLOR_BTNFACE));
    // The band (or box) was just filled: a text's box, which its centring in
    // the line can take a row or two past the line, paints nothing but the
    // ink.
    const int backMode = SetBkMode(bitmap.Handle(), TRANSPARENT);
    for (int i = 0; i < h.LineCount(); ++i) {
        const HeaderLine& line = h.Line(i);
        if (!line.wholeLine && touches(line.label.box)) {
            DrawPiece(bitmap, line.label, infoFonts.Label());
        }
        if (touches(line.value.box)) {
            DrawPiece(bitmap, line.value, infoFonts.Value());
        }
    }
    // Below the info lines: a swatch of the value as shown, framed in the
    // text colour and as tall as the line, and the text Copy Values copies
    // now, in the values' font, cut with an ellipsis where the frame would
    // cut it.
    if (h.ShowsCopyLine()) {
        if (touches(h.CopySwatch())) {
            DrawSwatch(bitmap, h.CopySwatch(), h.CopySwatchColor());
        }
        RECT text = h.CopyRect();
        if (text.right > text.left && touches(h.CopyText().box)) {
            const CountedString& copied = h.CopyText().text.Text();
            ScopedSelection font(bitmap.Handle(), infoFonts.Value());
            DrawTextA(bitmap.Handle(), copied.Text(), copied.Length(), &text,
                      DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS | DT_NOCLIP);
        }
    }
    // Below them: a swatch of the reference framed in the text colour and
    // the ratio with its grade, or the hint alone while there is no
    // reference.
    if (h.ShowsContrastLine()) {
        if (h.ShowsReference() && touches(h.ReferenceSwatch())) {
            DrawSwatch(bitmap, h.ReferenceSwatch(), h.Reference());
        }
        if (touches(h.ContrastText().box)) {
            // A text wider than the band (a large system font on a narrow
            // window) stops inside the frame rather than painting over its
            // right edge.
            const RECT& c = h.ContrastClip();
            IntersectClipRect(bitmap.Handle(), c.left, c.top, c.right, c.bottom);
            DrawPiece(bitmap, h.ContrastText(), infoFonts.Label());
            SelectClipRgn(bitmap.Handle(), clip);
        }
    }
    SetBkMode(bitmap.Handle(), backMode);

    if (h.Frozen() && touches(h.FrozenIcon())) {
        DrawIndicator(bitmap.Handle(), h.FrozenIcon(), IDI_FROZEN);
    }
    if (h.WebSafe() && touches(h.WebSafeIcon())) {
        DrawIndicator(bitmap.Handle(), h.WebSafeIcon(), IDI_WEBSAFE);
    }
}
