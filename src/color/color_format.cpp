#include "color/color_format.h"

#include "app/settings.h"
#include "color/color_measures.h"
#include "foundation/string_resources.h"

namespace {

int Red(Color c) { return static_cast<int>(c & 0xFF); }
int Green(Color c) { return static_cast<int>((c >> 8) & 0xFF); }
int Blue(Color c) { return static_cast<int>((c >> 16) & 0xFF); }

Color MakeColor(int red, int green, int blue) {
    return static_cast<Color>(red) | (static_cast<Color>(green) << 8) | (static_cast<Color>(blue) << 16);
}

Color SnapColor(Color c) {
    return MakeColor(SnapToWebSafe(Red(c)), SnapToWebSafe(Green(c)), SnapToWebSafe(Blue(c)));
}

bool IsEmpty(const CountedString& s) { return s.Length() == 0; }

bool IsText(const CountedString& s, int id) { return s.Compare(LoadResourceString(id)) == 0; }

void AppendHexByte(CountedString& out, int v) {
    char digits[3];
    HexByte(v, digits);
    out.Append(digits);
}

CountedString Percent(int v) {
    CountedString text;
    text.AssignNumber(v);
    return text.Append("%");
}

CountedString Number(int v) {
    CountedString text;
    text.AssignNumber(v);
    return text;
}

}  // namespace

Color ShownColor(Color c) {
    return AppSettings::WEB_SAFE != 0 ? SnapColor(c) : c & 0xFFFFFF;
}

int ReferenceContrast(Color sampledColor) {
    return ContrastHundredths(ShownColor(sampledColor), static_cast<Color>(AppSettings::REFERENCE));
}

CountedString BuildContrastText(Color sampledColor) {
    if (AppSettings::REFERENCE == NO_REFERENCE) {
        return LoadResourceString(STR_SET_REFERENCE_HINT);
    }
    return FormatContrast(ReferenceContrast(sampledColor));
}

bool IsModelFormat(int format) {
    return format == FORMAT_CSS || format == FORMAT_HSL || format == FORMAT_HSV;
}

int SnapToWebSafe(int v) {
    return ((v + 25) / 51) * 51;
}

void HexByte(int v, char* out) {
    static const char DIGITS[] = "0123456789ABCDEF";
    out[0] = DIGITS[(v >> 4) & 0xF];
    out[1] = DIGITS[v & 0xF];
    out[2] = 0;
}

CountedString FormatComponent(int v) {
    CountedString text;
    if (AppSettings::HEX == 0) {
        text.AssignNumber(v);
    } else {
        if (AppSettings::FORMAT != FORMAT_HTML) {
            text.Assign(LoadResourceString(STR_HEX_PREFIX));
        }
        AppendHexByte(text, v);
    }
    return text;
}

CountedString FormatHtmlColor(Color c) {
    CountedString text(AppSettings::PREFIX);
    AppendHexByte(text, Red(c));
    AppendHexByte(text, Green(c));
    AppendHexByte(text, Blue(c));
    return text;
}

CountedString FormatColorValue(Color c) {
    if (AppSettings::WEB_SAFE != 0) {
        c = SnapColor(c);
    }
    switch (AppSettings::FORMAT) {
    case FORMAT_CSS:
        return FormatCssRgb(c);
    case FORMAT_HSL:
        return FormatHsl(c);
    case FORMAT_HSV:
        return FormatHsv(c);
    default:
        break;
    }
    CountedString text(AppSettings::PREFIX);
    text.Append(FormatComponent(Red(c)));
    text.Append(AppSettings::SEPARATOR);
    text.Append(FormatComponent(Green(c)));
    text.Append(AppSettings::SEPARATOR);
    text.Append(FormatComponent(Blue(c)));
    text.Append(AppSettings::SUFFIX);
    return text;
}

void ClassifyFormat() {
    using namespace AppSettings;
    FORMAT = FORMAT_CUSTOM;
    if (IsEmpty(PREFIX) && IsEmpty(SUFFIX) && IsText(SEPARATOR, STR_DEFAULT_SEPARATOR)) {
        FORMAT = HEX != 0 ? FORMAT_HEXADECIMAL : FORMAT_DECIMAL;
    }
    if ((!IsEmpty(PREFIX) || !IsEmpty(SUFFIX)) && HEX != 0 && IsEmpty(SEPARATOR) && IsEmpty(SUFFIX) &&
        IsText(PREFIX, STR_HTML_PREFIX)) {
        FORMAT = FORMAT_HTML;
    }
}

void ApplyFormat() {
    using namespace AppSettings;
    if (FORMAT <= FORMAT_HTML) {
        PREFIX.Clear();
        SEPARATOR.Clear();
        SUFFIX.Clear();
    }
    switch (FORMAT) {
    case FORMAT_DECIMAL:
        HEX = 0;
        SEPARATOR.Assign(LoadResourceString(STR_DEFAULT_SEPARATOR));
        break;
    case FORMAT_HEXADECIMAL:
        HEX = 1;
        SEPARATOR.Assign(LoadResourceString(STR_DEFAULT_SEPARATOR));
        break;
    case FORMAT_HTML:
        HEX = 1;
        PREFIX.Assign(LoadResourceString(STR_HTML_PREFIX));
        break;
    default:
        break;
    }
}

CountedString FormatSpanText(SpanSize span) {
    CountedString text;
    text.AssignNumber(span.width);
    CountedString height;
    height.AssignNumber(span.height);
    return text.Append(LoadResourceString(STR_SPAN_TIMES)).Append(height);
}

int BuildInfoLabels(bool showSpan, InfoLineTexts& labels, CountedString& labelSample) {
    using namespace AppSettings;
    int ids[MAX_INFO_LINES] = {};
    int sample = 1;
    if (showSpan) {
        ids[0] = STR_LABEL_SPAN_H;
        ids[1] = STR_LABEL_SPAN_V;
        sample = 0;
    } else if (FORMAT == FORMAT_HTML && HEADER_KIND == HEADER_HIDDEN) {
        ids[0] = STR_LABEL_HTML;
        sample = 0;
    } else if (FORMAT == FORMAT_HTML) {
        ids[1] = STR_LABEL_HTML;
    } else if (FORMAT == FORMAT_HSL || FORMAT == FORMAT_HSV) {
        bool title = HEADER_KIND == HEADER_HIDDEN;
        bool hsl = FORMAT == FORMAT_HSL;
        ids[0] = title ? STR_TITLE_HUE : STR_LABEL_HUE;
        ids[1] = title ? STR_TITLE_SATURATION : STR_LABEL_SATURATION;
        ids[2] = title ? (hsl ? STR_TITLE_LIGHTNESS : STR_TITLE_VALUE) : (hsl ? STR_LABEL_LIGHTNESS : STR_LABEL_VALUE);
    } else if (HEADER_KIND == HEADER_HIDDEN) {
        ids[0] = STR_TITLE_RED;
        ids[1] = STR_TITLE_GREEN;
        ids[2] = STR_TITLE_BLUE;
    } else {
        ids[0] = STR_LABEL_RED;
        ids[1] = STR_LABEL_GREEN;
        ids[2] = STR_LABEL_BLUE;
    }
    for (int i = 0; i < MAX_INFO_LINES; ++i) {
        if (ids[i] != 0) {
            labels[i] = LoadResourceString(ids[i]);
        } else {
            labels[i].Clear();
        }
    }
    labelSample = labels[sample];
    return SHOW_POSITION != 0 ? POSITION_LINE + 1 : COLOR_LINES;
}

void BuildInfoValues(Color sampledColor, bool showSpan, SpanSize span, PixelPoint position, InfoLineTexts& values,
                     CountedString& valueSample) {
    using namespace AppSettings;
    Color c = sampledColor;
    if (WEB_SAFE != 0) {
        c = SnapColor(c);
    }
    for (CountedString& value : values) {
        value.Clear();
    }
    if (showSpan) {
        values[0].AssignNumber(span.width);
        values[1].AssignNumber(span.height);
        valueSample.Assign("00000");
    } else if (FORMAT == FORMAT_HTML) {
        CountedString html = FormatHtmlColor(c);
        values[HEADER_KIND == HEADER_HIDDEN ? 0 : 1] = html;
        valueSample = html;
    } else if (FORMAT == FORMAT_HSL || FORMAT == FORMAT_HSV) {
        ModelComponents m = FORMAT == FORMAT_HSL ? ToHsl(c) : ToHsv(c);
        values[0] = Number(m.hue);
        values[1] = Percent(m.saturation);
        values[2] = Percent(m.third);
        valueSample.Assign("100%");
    } else if (FORMAT == FORMAT_CSS) {
        // Always decimal, as rgb() has it.
        values[0] = Number(Red(c));
        values[1] = Number(Green(c));
        values[2] = Number(Blue(c));
        valueSample.Assign("000");
    } else {
        values[0] = FormatComponent(Red(c));
        values[1] = FormatComponent(Green(c));
        values[2] = FormatComponent(Blue(c));
        if (HEX != 0) {
            valueSample = values[0];
        } else {
            valueSample.Assign("000");
        }
    }
    if (SHOW_POSITION != 0) {
        // "X: 900  Y: 700" on its line; in the title, where every line is
        // parted by a comma, "X: 900, Y: 700".
        CountedString number;
        CountedString& line = values[POSITION_LINE];
        line.Assign(LoadResourceString(STR_POSITION_X)).Append(" ");
        number.AssignNumber(position.x);
        line.Append(number).Append(HEADER_KIND == HEADER_HIDDEN ? ", " : "  ");
        line.Append(LoadResourceString(STR_POSITION_Y)).Append(" ");
        number.AssignNumber(position.y);
        line.Append(number);
    }
}
