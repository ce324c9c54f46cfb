#include "foundation/draw_context.h"

#include <cstring>
#include <cwchar>
#include <mmsystem.h>

#include "foundation/app_handles.h"

DrawContext::DrawContext(HDC newDc)
    : window(nullptr), dc(nullptr), color(0), penStyle(PS_SOLID), pen(nullptr), savedPen(nullptr),
      brush(nullptr), savedBrush(nullptr), font(nullptr), ownsFont(true) {
    Attach(newDc);
}

DrawContext::DrawContext(HWND window, HDC newDc)
    : window(window), dc(nullptr), color(0), penStyle(PS_SOLID), pen(nullptr), savedPen(nullptr),
      brush(nullptr), savedBrush(nullptr), font(nullptr), ownsFont(true) {
    Attach(newDc);
}

DrawContext::~DrawContext() {
    ReleaseTools();
    if (window != nullptr && dc != nullptr) {
        ReleaseDC(window, dc);
    }
}

void DrawContext::GetBounds(RECT& out) const {
    // Without a window there is no surface to measure: an empty rectangle
    // rather than whatever the caller's variable held.
    SetRectEmpty(&out);
    if (window != nullptr) {
        GetClientRect(window, &out);
    }
}

namespace {

// Deletes a tool that this object made and forgets it.
template <typename Handle>
void DeleteTool(Handle& tool) {
    if (tool != nullptr) {
        DeleteObject(tool);
        tool = nullptr;
    }
}

}  // namespace

void DrawContext::Attach(HDC newDc) {
    if (dc != nullptr || newDc == nullptr) {
        return;
    }
    // Tools made while there was no DC were never selected anywhere.
    DeleteTool(pen);
    DeleteTool(brush);
    DropFont();
    dc = newDc;
    color = 0;
    penStyle = PS_SOLID;
    pen = nullptr;
    // The stock tools only take the DC's own pen and brush out, to be put back later.
    savedPen = SelectObject(dc, GetStockObject(WHITE_PEN));
    brush = nullptr;
    savedBrush = SelectObject(dc, GetStockObject(WHITE_BRUSH));
    UpdateTools(1);
    SetFont("Arial", 9);
}

void DrawContext::ReleaseTools() {
    if (dc != nullptr) {
        SelectObject(dc, savedPen);
        SelectObject(dc, savedBrush);
    }
    // Deleted even without a DC: a colour or font set before any Attach
    // still made its objects.
    DeleteTool(pen);
    DeleteTool(brush);
    DropFont();
}

void DrawContext::UpdateTools(short width) {
    if (pen != nullptr) {
        SelectObject(dc, savedPen);
        DeleteObject(pen);
    }
    SetTextColor(dc, color);
    pen = CreatePen(penStyle, width, color);
    SelectObject(dc, pen);
    if (brush != nullptr) {
        SelectObject(dc, savedBrush);
        DeleteObject(brush);
    }
    brush = CreateSolidBrush(color);
    SelectObject(dc, brush);
}

void DrawContext::SetColor(COLORREF newColor) {
    if (newColor != color) {
        color = newColor;
        UpdateTools(1);
    }
}

void DrawContext::SetPenWidth(short width) {
    UpdateTools(width);
}

void DrawContext::SetBackColor(COLORREF back) {
    SetBkColor(dc, back);
}

void DrawContext::MovePen(short x, short y) {
    MoveToEx(dc, x, y, nullptr);
}

void DrawContext::DrawLineTo(short x, short y) {
    LineTo(dc, x, y);
}

void DrawContext::OutlineRect(const RECT& rect) {
    ScopedSelection hollow(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

void DrawContext::FillArea(const RECT& rect) {
    FillRect(dc, &rect, brush);
}

void DrawContext::FillWhite(const RECT& rect) {
    COLORREF remembered = color;
    SetColor(RGB(255, 255, 255));
    FillArea(rect);
    SetColor(remembered);
}

void DrawContext::DropFont() {
    if (ownsFont) {
        DeleteTool(font);
    }
    font = nullptr;
    ownsFont = true;
}

void DrawContext::UseFont(HFONT shared) {
    DropFont();
    font = shared;
    ownsFont = false;
}

void DrawContext::SetFont(const char* face, int height) {
    DropFont();
    LOGFONTA logFont;
    std::memset(&logFont, 0, sizeof logFont);
    logFont.lfHeight = height;
    logFont.lfWeight = FW_DONTCARE;
    logFont.lfCharSet = DEFAULT_CHARSET;
    logFont.lfOutPrecision = OUT_TT_PRECIS;
    logFont.lfClipPrecision = CLIP_CHARACTER_PRECIS;
    logFont.lfQuality = DEFAULT_QUALITY;
    logFont.lfPitchAndFamily = 0;
    std::strncpy(logFont.lfFaceName, face, LF_FACESIZE - 1);
    font = CreateFontIndirectA(&logFont);
}

// The context's font is selected for the length of one text call only.
void DrawContext::DrawString(const char* text, short x, short y) {
    ScopedSelection selected(dc, font);
    TextOutA(dc, x, y, text, static_cast<int>(std::strlen(text)));
}

int DrawContext::TextWidth(const char* text) {
    ScopedSelection selected(dc, font);
    SIZE extent = {0, 0};
    GetTextExtentPoint32A(dc, text, static_cast<int>(std::strlen(text)), &extent);
    return extent.cx;
}

int DrawContext::LineHeight() {
    ScopedSelection selected(dc, font);
    TEXTMETRICA metrics;
    std::memset(&metrics, 0, sizeof metrics);
    GetTextMetricsA(dc, &metrics);
    return metrics.tmAscent + metrics.tmDescent + metrics.tmExternalLeading;
}

void DrawContext::CopyTo(DrawContext& dest, const RECT* sourceRect, const RECT* destRect) const {
    // Both bounds are read even when both rectangles are given: their corners
    // are the origins that the rectangles are relative to.
    RECT s;
    GetBounds(s);
    int sx = s.left;
    int sy = s.top;
    if (sourceRect != nullptr) s = *sourceRect;
    OffsetRect(&s, -sx, -sy);

    RECT d;
    dest.GetBounds(d);
    int dx = d.left;
    int dy = d.top;
    if (destRect != nullptr) d = *destRect;
    OffsetRect(&d, -dx, -dy);

    StretchBlt(dest.dc, d.left, d.top, d.right - d.left, d.bottom - d.top, dc, s.left, s.top, s.right - s.left,
               s.bottom - s.top, SRCCOPY);
}

ScopedBlit::ScopedBlit(const DrawContext& source, DrawContext* dest, const RECT* sourceRect, const RECT* destRect)
    : source(source), dest(dest) {
    if (sourceRect != nullptr) {
        this->sourceRect = *sourceRect;
    } else {
        source.GetBounds(this->sourceRect);
    }
    this->destRect = destRect != nullptr ? *destRect : this->sourceRect;
}

ScopedBlit::~ScopedBlit() {
    if (dest != nullptr) {
        source.CopyTo(*dest, &sourceRect, &destRect);
    }
}

namespace {

// A library from the system's folder only, never one beside the program.
HMODULE LoadSystemLibrary(const wchar_t* name) {
    wchar_t path[MAX_PATH];
    const size_t length = GetSystemDirectoryW(path, MAX_PATH);
    if (length == 0 || length + 1 + std::wcslen(name) + 1 > MAX_PATH) {
        return nullptr;
    }
    path[length] = L'\\';
    std::wcscpy(path + length + 1, name);
    return LoadLibraryW(path);
}

}  // namespace

void PlaySoundResource(int id) {
    // winmm brings ole32, combase, rpcrt4 and msacm32 with it, more than a
    // megabyte of working set for a sound that many runs never play: loaded
    // at the first sound and kept.
    static const HMODULE winmm = LoadSystemLibrary(L"winmm.dll");
    typedef BOOL(WINAPI * PlaySoundFunction)(const char*, HMODULE, DWORD);
    const PlaySoundFunction play =
        winmm != nullptr
            ? reinterpret_cast<PlaySoundFunction>(reinterpret_cast<void*>(GetProcAddress(winmm, "PlaySoundA")))
            : nullptr;
    if (play != nullptr) {
        play(MAKEINTRESOURCEA(id), GetAppInstance(), SND_RESOURCE | SND_NODEFAULT);
    }
}
