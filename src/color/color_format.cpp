/*
 * Turns a packed colour, a measured span and a pixel position into the texts of the info header,
 * the window title and the copied value. A sampled colour is first reduced by ShownColor, then the
 * format's kind selects either the prefix, separator and suffix path or a formatter for a named
 * model. BuildInfoLabels and BuildInfoValues fill parallel arrays by line index, so both must be
 * given the same options and span flag, and both lean on ColorLineCount for the layout. Nothing is
 * kept between calls: everything comes from the arguments and the string table.
 */
#include "color/color_format.h"

#include "color/color_measures.h"
#include "color/color_models.h"
#include "foundation/string_resources.h"

namespace {

Color SnapColor(Color c) {
    return MakeColor(SnapToWebSafe(RedOf(c)), SnapToWebSafe(GreenOf(c)), SnapToWebSafe(BlueOf(c)));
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

// A text as wide as the widest component of the model, for the header's
// width: lightness in percent, signed axes, hues up to 360, or 0-1.
const char* ModelValueSample(int format) {
    // BuildInfoValues asks only for kinds 8 to 12, so the default serves FORMAT_FLOATS.
    switch (format) {
    case FORMAT_OKLCH:
    case FORMAT_OKLAB:
        return "100.00%";
    case FORMAT_LAB:
        return "-100.00";
    case FORMAT_LCH:
        return "000.00";
    default:
        return "0.000";
    }
}

}  // namespace

// Both branches leave bits 24-31 clear: the mask drops them, and snapping rebuilds the colour from
// its three channels.
Color ShownColor(Color c, int webSafe) {
    return webSafe != 0 ? SnapColor(c) : c & 0xFFFFFF;
}

// Only the sampled colour is snapped; the reference is measured as it was set. NO_REFERENCE must
// be ruled out before the call: -1 would be masked to 0xFFFFFF and measured as white.
int ReferenceContrast(Color sampledColor, const InfoOptions& options) {
    return ContrastHundredths(ShownColor(sampledColor, options.format.webSafe), static_cast<Color>(options.reference));
}

CountedString BuildContrastText(Color sampledColor, const InfoOptions& options) {
    if (options.reference == NO_REFERENCE) {
        return LoadResourceString(STR_SET_REFERENCE_HINT);
    }
    return FormatContrast(ReferenceContrast(sampledColor, options));
}

// A range test, so it relies on the enum keeping these kinds consecutive and on FORMAT_COUNT being
// the last of them.
bool IsModelFormat(int format) {
    return format >= FORMAT_CSS && format <= FORMAT_COUNT;
}

// Rounds a channel of 0 to 255 to the nearest multiple of 51: 25 gives 50 / 51 = 0, 26 gives 51 /
// 51 = 1 and so 51, and 255 gives 280 / 51 = 5 and so 255 again.
int SnapToWebSafe(int v) {
    return ((v + 25) / 51) * 51;
}

// Only the low eight bits of v count: 165 is 0xA5 and gives "A5".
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
        // HTML has one prefix for the whole colour, which the callers put in front; the other
        // hexadecimal kinds repeat the prefix before each component.
        if (format.kind != FORMAT_HTML) {
            text.Assign(LoadResourceString(STR_HEX_PREFIX));
        }
        AppendHexByte(text, v);
    }
    return text;
}

CountedString FormatHtmlColor(Color c, const ValueFormat& format) {
    CountedString text(format.prefix);
    AppendHexByte(text, RedOf(c));
    AppendHexByte(text, GreenOf(c));
    AppendHexByte(text, BlueOf(c));
    return text;
}

CountedString FormatColorValue(Color c, const ValueFormat& format) {
    // Done before the kind is looked at, so that every format describes the same colour.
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
    // Kinds 5 to 7 have returned above, so this takes 8 to 13 and leaves 1 to 4 for the assembly
    // below.
    if (IsModelFormat(format.kind)) {
        return FormatModelValue(c, format.kind);
    }
    CountedString text(format.prefix);
    text.Append(FormatComponent(RedOf(c), format));
    text.Append(format.separator);
    text.Append(FormatComponent(GreenOf(c), format));
    text.Append(format.separator);
    text.Append(FormatComponent(BlueOf(c), format));
    text.Append(format.suffix);
    return text;
}

// Works from the texts and hex alone and overwrites the old kind, even a model format, with custom
// as the fallback.
void ClassifyFormat(ValueFormat& format) {
    const CountedString& prefix = format.prefix;
    const CountedString& suffix = format.suffix;
    format.kind = FORMAT_CUSTOM;
    if (IsEmpty(prefix) && IsEmpty(suffix) && IsText(format.separator, STR_DEFAULT_SEPARATOR)) {
        format.kind = format.hex != 0 ? FORMAT_HEXADECIMAL : FORMAT_DECIMAL;
    }
    // With the suffix required to be empty, the first test comes down to a prefix that is not
    // empty.
    if ((!IsEmpty(prefix) || !IsEmpty(suffix)) && format.hex != 0 && IsEmpty(format.separator) && IsEmpty(suffix) &&
        IsText(prefix, STR_HTML_PREFIX)) {
        format.kind = FORMAT_HTML;
    }
}

void ApplyFormat(ValueFormat& format) {
    // Kinds 1 to 3 start from empty texts, so nothing of an earlier custom format survives; the
    // switch then sets only what each one needs. From kind 4 on, the texts and hex stay untouched.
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

// No spaces are added here, so any round the sign must be part of STR_SPAN_TIMES.
CountedString FormatSpanText(SpanSize span) {
    CountedString text;
    text.AssignNumber(span.width);
    CountedString height;
    height.AssignNumber(span.height);
    return text.Append(LoadResourceString(STR_SPAN_TIMES)).Append(height);
}

int ColorLineCount(const InfoOptions& options) {
    // HTML and a name are one text: in the header each takes one line, so
    // that no blank lines stand round it; a span there shares that line too.
    const int kind = options.format.kind;
    return (kind == FORMAT_HTML || kind == FORMAT_NAME) && !options.inTitle ? 1 : COLOR_LINES;
}

// At most 3 + 1 + 1 + 1 = 6 lines, exactly MAX_INFO_LINES: one more optional line needs a larger
// array. The simulation is not counted in the title, but the colour space is.
int InfoLineCount(const InfoOptions& options) {
    const int simulation = options.simulation.Length() > 0 && !options.inTitle ? 1 : 0;
    return ColorLineCount(options) + (options.showPosition != 0 ? 1 : 0) + (options.colorSpace != 0 ? 1 : 0) +
           simulation;
}

int BuildInfoLabels(bool showSpan, const InfoOptions& options, InfoLineTexts& labels, CountedString& labelSample) {
    const int format = options.format.kind;
    const bool title = options.inTitle;
    // An id of 0 means a line without a label, which is how the position and the other optional
    // lines stay unlabelled.
    int ids[MAX_INFO_LINES] = {};
    // Index of the label handed back as labelSample: the second one for RGB, HSL and HSV, the
    // first for the rest.
    int sample = 1;
    // A span takes the colour's place, so it is tested before any format. With one line no id is
    // set, and labelSample comes out empty.
    if (showSpan && ColorLineCount(options) == 1) {
        // "H: 12  V: 4", one text on the one line.
        sample = 0;
    } else if (showSpan) {
        ids[0] = STR_LABEL_SPAN_H;
        ids[1] = STR_LABEL_SPAN_V;
        sample = 0;
    } else if (format == FORMAT_HTML || format == FORMAT_NAME) {
        ids[0] = format == FORMAT_HTML ? STR_LABEL_HTML : STR_LABEL_NAME;
        sample = 0;
    } else if (format >= FORMAT_OKLCH && format <= FORMAT_LCH) {
        // Lightness first, then chroma and hue or the two axes a and b.
        const bool polar = format == FORMAT_OKLCH || format == FORMAT_LCH;
        ids[0] = title ? STR_TITLE_LIGHTNESS : STR_LABEL_LIGHTNESS;
        ids[1] = polar ? (title ? STR_TITLE_CHROMA : STR_LABEL_CHROMA) : STR_LABEL_LAB_A;
        ids[2] = polar ? (title ? STR_TITLE_HUE : STR_LABEL_HUE) : STR_LABEL_LAB_B;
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
    // Goes over all six entries, so that an array used before keeps no old label.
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
    // Lines counted for the colour space and the simulation are not filled below and stay empty.
    for (CountedString& value : values) {
        value.Clear();
    }
    if (showSpan && ColorLineCount(options) == 1) {
        // The labels go into the value itself, because BuildInfoLabels leaves this line without
        // one.
        values[0].Assign(LoadResourceString(STR_LABEL_SPAN_H)).Append(" ").Append(Number(span.width)).Append("  ");
        values[0].Append(LoadResourceString(STR_LABEL_SPAN_V)).Append(" ").Append(Number(span.height));
        valueSample.Clear();
    } else if (showSpan) {
        values[0].AssignNumber(span.width);
        values[1].AssignNumber(span.height);
        valueSample.Assign("00000");
    } else if (format.kind == FORMAT_HTML || format.kind == FORMAT_NAME) {
        CountedString text = format.kind == FORMAT_HTML ? FormatHtmlColor(c, format) : FormatColorName(c);
        values[0] = text;
        // The text is its own sample, as it is the only value of the colour.
        valueSample = text;
    } else if (format.kind >= FORMAT_OKLCH && format.kind <= FORMAT_FLOATS) {
        // FORMAT_NAME, the kind after FORMAT_FLOATS, was taken by the branch above, so each kind
        // here has three components.
        ModelTexts t = ModelComponentTexts(c, format.kind);
        for (int i = 0; i < COLOR_LINES; ++i) {
            values[i] = t.parts[i];
        }
        valueSample.Assign(ModelValueSample(format.kind));
    } else if (format.kind == FORMAT_HSL || format.kind == FORMAT_HSV) {
        // The third component is lightness for HSL and value for HSV, matching the label chosen in
        // BuildInfoLabels.
        ModelComponents m = format.kind == FORMAT_HSL ? ToHsl(c) : ToHsv(c);
        values[0] = Number(m.hue);
        values[1] = Percent(m.saturation);
        values[2] = Percent(m.third);
        valueSample.Assign("100%");
    } else if (format.kind == FORMAT_CSS) {
        // Always decimal, as rgb() has it.
        values[0] = Number(RedOf(c));
        values[1] = Number(GreenOf(c));
        values[2] = Number(BlueOf(c));
        valueSample.Assign("000");
    } else {
        values[0] = FormatComponent(RedOf(c), format);
        values[1] = FormatComponent(GreenOf(c), format);
        values[2] = FormatComponent(BlueOf(c), format);
        // In hexadecimal each component is the same prefix and two digits, so the first stands for
        // all three; decimal runs from one to three digits and needs the widest case.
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
        // The first line after the colour's: index 1 for HTML or a name in the header, otherwise
        // index 3.
        CountedString& line = values[ColorLineCount(options)];
        line.Assign(LoadResourceString(STR_POSITION_X)).Append(" ").Append(Number(position.x)).Append(gap);
        line.Append(LoadResourceString(STR_POSITION_Y)).Append(" ").Append(Number(position.y));
        // A factor of 0 drops the gap too, so the line does not end in a stray comma or blanks.
        if (options.magnification > 0) {
            line.Append(gap).Append(Number(options.magnification)).Append(LoadResourceString(STR_FACTOR_SUFFIX));
        }
    }
}
