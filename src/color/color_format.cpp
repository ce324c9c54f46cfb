#include "color/color_format.h"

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

Color ShownColor(Color c, int webSafe) {
    return webSafe != 0 ? SnapColor(c) : c & 0xFFFFFF;
}

int ReferenceContrast(Color sampledColor, const InfoOptions& options) {
    return ContrastHundredths(ShownColor(sampledColor, options.format.webSafe), static_cast<Color>(options.reference));
}

CountedString BuildContrastText(Color sampledColor, const InfoOptions& options) {
    if (options.reference == NO_REFERENCE) {
        return LoadResourceString(STR_SET_REFERENCE_HINT);
    }
    return FormatContrast(ReferenceContrast(sampledColor, options));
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

CountedString FormatComponent(int v, const ValueFormat& format) {
    CountedString text;
    if (format.hex == 0) {
        text.AssignNumber(v);
    } else {
        if (format.kind != FORMAT_HTML) {
            text.Assign(LoadResourceString(STR_HEX_PREFIX));
        }
        AppendHexByte(text, v);
    }
    return text;
}

CountedString FormatHtmlColor(Color c, const ValueFormat& format) {
    CountedString text(format.prefix);
    AppendHexByte(text, Red(c));
    AppendHexByte(text, Green(c));
    AppendHexByte(text, Blue(c));
    return text;
}

CountedString FormatColorValue(Color c, const ValueFormat& format) {
    c = ShownColor(c, format.webSafe);
    switch (format.kind) {
    case FORMAT_CSS:
        return FormatCssRgb(c);
    case FORMAT_HSL:
        return FormatHsl(c);
    case FORMAT_HSV:
        return FormatHsv(c);
    default:
        break;
    }
    CountedString text(format.prefix);
    text.Append(FormatComponent(Red(c), format));
    text.Append(format.separator);
    text.Append(FormatComponent(Green(c), format));
    text.Append(format.separator);
    text.Append(FormatComponent(Blue(c), format));
    text.Append(format.suffix);
    return text;
}

void ClassifyFormat(ValueFormat& format) {
    const CountedString& prefix = format.prefix;
    const CountedString& suffix = format.suffix;
    format.kind = FORMAT_CUSTOM;
    if (IsEmpty(prefix) && IsEmpty(suffix) && IsText(format.separator, STR_DEFAULT_SEPARATOR)) {
        format.kind = format.hex != 0 ? FORMAT_HEXADECIMAL : FORMAT_DECIMAL;
    }
    if ((!IsEmpty(prefix) || !IsEmpty(suffix)) && format.hex != 0 && IsEmpty(format.separator) && IsEmpty(suffix) &&
        IsText(prefix, STR_HTML_PREFIX)) {
        format.kind = FORMAT_HTML;
    }
}

void ApplyFormat(ValueFormat& format) {
    if (format.kind <= FORMAT_HTML) {
        format.prefix.Clear();
        format.separator.Clear();
        format.suffix.Clear();
    }
    switch (format.kind) {
    case FORMAT_DECIMAL:
        format.hex = 0;
        format.separator.Assign(LoadResourceString(STR_DEFAULT_SEPARATOR));
        break;
    case FORMAT_HEXADECIMAL:
        format.hex = 1;
        format.separator.Assign(LoadResourceString(STR_DEFAULT_SEPARATOR));
        break;
    case FORMAT_HTML:
        format.hex = 1;
        format.prefix.Assign(LoadResourceString(STR_HTML_PREFIX));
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

int ColorLineCount(const InfoOptions& options) {
    // HTML is one text: in the header it takes one line, so that no blank
    // lines stand round it; a span there shares that line too.
    return options.format.kind == FORMAT_HTML && !options.inTitle ? 1 : COLOR_LINES;
}

int InfoLineCount(const InfoOptions& options) {
    return ColorLineCount(options) + (options.showPosition != 0 ? 1 : 0);
}

int BuildInfoLabels(bool showSpan, const InfoOptions& options, InfoLineTexts& labels, CountedString& labelSample) {
    const int format = options.format.kind;
    const bool title = options.inTitle;
    int ids[MAX_INFO_LINES] = {};
    int sample = 1;
    if (showSpan && ColorLineCount(options) == 1) {
        // "H: 12  V: 4", one text on the one line.
        sample = 0;
    } else if (showSpan) {
        ids[0] = STR_LABEL_SPAN_H;
        ids[1] = STR_LABEL_SPAN_V;
        sample = 0;
    } else if (format == FORMAT_HTML) {
        ids[0] = STR_LABEL_HTML;
        sample = 0;
    } else if (format == FORMAT_HSL || format == FORMAT_HSV) {
        bool hsl = format == FORMAT_HSL;
        ids[0] = title ? STR_TITLE_HUE : STR_LABEL_HUE;
        ids[1] = title ? STR_TITLE_SATURATION : STR_LABEL_SATURATION;
        ids[2] = title ? (hsl ? STR_TITLE_LIGHTNESS : STR_TITLE_VALUE) : (hsl ? STR_LABEL_LIGHTNESS : STR_LABEL_VALUE);
    } else if (title) {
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
    return InfoLineCount(options);
}

void BuildInfoValues(Color sampledColor, bool showSpan, SpanSize span, PixelPoint position, const InfoOptions& options,
                     InfoLineTexts& values, CountedString& valueSample) {
    const ValueFormat& format = options.format;
    const bool title = options.inTitle;
    const Color c = ShownColor(sampledColor, format.webSafe);
    for (CountedString& value : values) {
        value.Clear();
    }
    if (showSpan && ColorLineCount(options) == 1) {
        values[0].Assign(LoadResourceString(STR_LABEL_SPAN_H)).Append(" ").Append(Number(span.width)).Append("  ");
        values[0].Append(LoadResourceString(STR_LABEL_SPAN_V)).Append(" ").Append(Number(span.height));
        valueSample.Clear();
    } else if (showSpan) {
        values[0].AssignNumber(span.width);
        values[1].AssignNumber(span.height);
        valueSample.Assign("00000");
    } else if (format.kind == FORMAT_HTML) {
        CountedString html = FormatHtmlColor(c, format);
        values[0] = html;
        valueSample = html;
    } else if (format.kind == FORMAT_HSL || format.kind == FORMAT_HSV) {
        ModelComponents m = format.kind == FORMAT_HSL ? ToHsl(c) : ToHsv(c);
        values[0] = Number(m.hue);
        values[1] = Percent(m.saturation);
        values[2] = Percent(m.third);
        valueSample.Assign("100%");
    } else if (format.kind == FORMAT_CSS) {
        // Always decimal, as rgb() has it.
        values[0] = Number(Red(c));
        values[1] = Number(Green(c));
        values[2] = Number(Blue(c));
        valueSample.Assign("000");
    } else {
        values[0] = FormatComponent(Red(c), format);
        values[1] = FormatComponent(Green(c), format);
        values[2] = FormatComponent(Blue(c), format);
        if (format.hex != 0) {
            valueSample = values[0];
        } else {
            valueSample.Assign("000");
        }
    }
    if (options.showPosition != 0) {
        // "X: 900  Y: 700  4x" on its line; in the title, where every line is
        // parted by a comma, "X: 900, Y: 700, 4x".
        const char* gap = title ? ", " : "  ";
        CountedString& line = values[ColorLineCount(options)];
        line.Assign(LoadResourceString(STR_POSITION_X)).Append(" ").Append(Number(position.x)).Append(gap);
        line.Append(LoadResourceString(STR_POSITION_Y)).Append(" ").Append(Number(position.y));
        if (options.magnification > 0) {
            line.Append(gap).Append(Number(options.magnification)).Append(LoadResourceString(STR_FACTOR_SUFFIX));
        }
    }
}
