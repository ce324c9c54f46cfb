#include "render/info_fonts.h"

#include <algorithm>
#include <cstring>

namespace {

// Fixed-pitch faces in the order of preference. Where the system has none of
// them, its font mapper picks a fixed-pitch face of its own.
constexpr const char* VALUE_FACES[] = {"Consolas", "Lucida Console", "Courier New"};

int CALLBACK CountFamily(const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM count) {
    ++*reinterpret_cast<int*>(count);
    return 1;
}

// Whether the system has a font of that face itself, rather than one that
// its mapper would put in its place.
bool HasFace(HDC dc, const char* face) {
    LOGFONTA query;
    std::memset(&query, 0, sizeof query);
    query.lfCharSet = DEFAULT_CHARSET;
    std::strncpy(query.lfFaceName, face, LF_FACESIZE - 1);
    int count = 0;
    EnumFontFamiliesExA(dc, &query, CountFamily, reinterpret_cast<LPARAM>(&count), 0);
    return count > 0;
}

LOGFONTA MessageFont() {
    NONCLIENTMETRICSA metrics;
    std::memset(&metrics, 0, sizeof metrics);
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoA(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        return metrics.lfMessageFont;
    }
    LOGFONTA font;
    std::memset(&font, 0, sizeof font);
    GetObjectA(GetStockObject(DEFAULT_GUI_FONT), sizeof font, &font);
    return font;
}

LOGFONTA ValueFont(HDC dc, const LOGFONTA& labelFont) {
    LOGFONTA font = labelFont;
    font.lfWeight = FW_NORMAL;
    font.lfItalic = 0;
    font.lfUnderline = 0;
    font.lfStrikeOut = 0;
    font.lfCharSet = DEFAULT_CHARSET;
    font.lfPitchAndFamily = FIXED_PITCH | FF_MODERN;
    font.lfFaceName[0] = '\0';
    for (const char* face : VALUE_FACES) {
        if (HasFace(dc, face)) {
            std::strncpy(font.lfFaceName, face, LF_FACESIZE - 1);
            break;
        }
    }
    return font;
}

TEXTMETRICA Metrics(HDC dc, HFONT font) {
    ScopedSelection selected(dc, font);
    TEXTMETRICA metrics;
    std::memset(&metrics, 0, sizeof metrics);
    GetTextMetricsA(dc, &metrics);
    return metrics;
}

// The height of a line of the font as the system realised it.
int LineHeight(const TEXTMETRICA& m) {
    return m.tmHeight + m.tmExternalLeading;
}

// The first and last rows of a text's box that a capital, an ascender and a
// digit of the font ink, as the system draws them: the metrics say nothing
// exact of that.
struct InkRows {
    int first;
    int last;
};
InkRows CapitalRows(HDC screen, HFONT font, int height) {
    InkRows rows = {0, height - 1};
    ScopedCreatedDC dc(CreateCompatibleDC(screen));
    ScopedGdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen, 64, height));
    if (!dc.IsValid() || !bitmap.IsValid()) {
        return rows;
    }
    ScopedSelection selectedBitmap(dc.Get(), bitmap.Get());
    ScopedSelection selectedFont(dc.Get(), font);
    RECT all = {0, 0, 64, height};
    FillRect(dc.Get(), &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SetTextColor(dc.Get(), RGB(0, 0, 0));
    SetBkMode(dc.Get(), TRANSPARENT);
    TextOutA(dc.Get(), 0, 0, "Hd8", 3);
    bool any = false;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < 64; ++x) {
            if (GetPixel(dc.Get(), x, y) != RGB(255, 255, 255)) {
                if (!any) rows.first = y;
                rows.last = y;
                any = true;
                break;
            }
        }
    }
    return rows;
}

// Where in a line of the given step a text of the font starts, so that its
// capitals, ascenders and digits stand in the middle of the line: the padding
// above the first line's ink is then that below the last one's.
int CentredTop(HDC screen, HFONT font, const TEXTMETRICA& m, int step) {
    const InkRows ink = CapitalRows(screen, font, static_cast<int>(m.tmHeight));
    const int centred = (step - 1 - ink.last - ink.first) / 2;
    return std::max(0, std::min(centred, step - 1 - ink.last));
}

}  // namespace

InfoFonts::InfoFonts() : lineStep(0), labelTop(0), valueTop(0) {
    ScopedGetDC screen(nullptr);
    LOGFONTA labelFont = MessageFont();
    LOGFONTA valueFont = ValueFont(screen.Get(), labelFont);
    label.Reset(CreateFontIndirectA(&labelFont));
    value.Reset(CreateFontIndirectA(&valueFont));
    const TEXTMETRICA labelMetrics = Metrics(screen.Get(), label.Get());
    const TEXTMETRICA valueMetrics = Metrics(screen.Get(), value.Get());
    lineStep = std::max(LineHeight(labelMetrics), LineHeight(valueMetrics));
    labelTop = CentredTop(screen.Get(), label.Get(), labelMetrics, lineStep);
    valueTop = CentredTop(screen.Get(), value.Get(), valueMetrics, lineStep);
}
