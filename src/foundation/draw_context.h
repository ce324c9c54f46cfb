// A device context with the program's drawing tools: one colour for pen,
// brush and text, a pen width, a text background and one font. It owns the
// tools it creates and puts back the ones it found; a font it is lent stays
// its owner's.
#pragma once

#include <windows.h>

#include "foundation/scoped_handles.h"

class DrawContext {
public:
    explicit DrawContext(HDC dc);
    // A window's DC from GetDC or GetWindowDC, released again by the destructor.
    DrawContext(HWND window, HDC dc);
    virtual ~DrawContext();
    virtual void GetBounds(RECT& out) const;

    DrawContext(const DrawContext&) = delete;
    DrawContext& operator=(const DrawContext&) = delete;

    void Attach(HDC newDc);
    void ReleaseTools();
    void UpdateTools(short width);
    void SetColor(COLORREF newColor);
    void SetPenWidth(short width);
    void SetBackColor(COLORREF back);
    void MovePen(short x, short y);
    void DrawLineTo(short x, short y);
    void OutlineRect(const RECT& rect);
    void FillArea(const RECT& rect);
    void FillWhite(const RECT& rect);
    void SetFont(const char* face, int height);
    // Draws and measures text in a font owned elsewhere, which must outlive
    // its use here; the context never deletes it.
    void UseFont(HFONT shared);
    void DrawString(const char* text, short x, short y);
    int TextWidth(const char* text);
    int LineHeight();
    // Stretch-copies sourceRect of this surface onto destRect of dest; each
    // rectangle is in its own surface's bounds coordinates, null for the whole.
    void CopyTo(DrawContext& dest, const RECT* sourceRect, const RECT* destRect) const;

    HDC Handle() const { return dc; }
    COLORREF GetColor() const { return color; }
    HPEN GetPen() const { return pen; }
    HBRUSH GetBrush() const { return brush; }
    HFONT GetFont() const { return font; }

protected:
    HWND window;
    HDC dc;
    COLORREF color;
    int penStyle;
    HPEN pen;
    HGDIOBJ savedPen;
    HBRUSH brush;
    HGDIOBJ savedBrush;
    HFONT font;
    bool ownsFont;

private:
    void DropFont();
};

// Copies a rectangle of an offscreen surface to a destination when the scope
// ends, on every path.
class ScopedBlit {
public:
    ScopedBlit(const DrawContext& source, DrawContext* dest, const RECT* sourceRect, const RECT* destRect);
    ~ScopedBlit();
    ScopedBlit(const ScopedBlit&) = delete;
    ScopedBlit& operator=(const ScopedBlit&) = delete;

private:
    const DrawContext& source;
    DrawContext* dest;
    RECT sourceRect;
    RECT destRect;
};

// Plays a wave resource of the program to its end; nothing if it is missing.
void PlaySoundResource(int id);
