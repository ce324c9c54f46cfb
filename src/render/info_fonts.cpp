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

// The height of a line of the font as the system realised it.
int MeasuredLineHeight(HDC dc, HFONT font) {
    ScopedSelection selected(dc, font);
    TEXTMETRICA metrics;
    std::memset(&metrics, 0, sizeof metrics);
    GetTextMetricsA(dc, &metrics);
    return metrics.tmHeight + metrics.tmExternalLeading;
}

}  // namespace

InfoFonts::InfoFonts() : lineStep(0) {
    ScopedGetDC screen(nullptr);
    LOGFONTA labelFont = MessageFont();
    LOGFONTA valueFont = ValueFont(screen.Get(), labelFont);
    label.Reset(CreateFontIndirectA(&labelFont));
    value.Reset(CreateFontIndirectA(&valueFont));
    lineStep = std::max(MeasuredLineHeight(screen.Get(), label.Get()), MeasuredLineHeight(screen.Get(), value.Get()));
}
