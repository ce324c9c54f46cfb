/*
 * Tables of inputs and expected texts pin down how a colour turns into text: snapping to the
 * web-safe steps, formatting one component or a whole value, classifying texts into a format kind,
 * and building the label, value, contrast and position lines. Most cases make a ValueFormat
 * through Format or Custom, wrap it with Options where lines are built, and compare the strings
 * that come back. The helpers fill the line buffers with "stale" first, so a line that the builder
 * leaves unwritten fails instead of passing as empty. The tests share constants and helpers but no
 * changing state, so they can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "color/color_format.h"

namespace {

// Red 255, green 128, blue 0.
constexpr Color ORANGE = 0x000080FF;
// What a failed screen read returns.
constexpr Color READ_FAILURE = 0xFFFFFFFF;

// Packs red into the low byte: Rgb(255, 128, 0) is 0xFF | 0x8000 = 0x80FF, the same as ORANGE.
// Nothing is masked, so each component must be 0 to 255; a larger one would spill into its
// neighbour's bits.
Color Rgb(int red, int green, int blue) {
    return static_cast<Color>(red | (green << 8) | (blue << 16));
}

// The input of Custom. Rows for the named formats write {} here, which leaves the three pointers
// null and hex 0; those rows go through Format and never read them. A FORMAT_CUSTOM row must give
// all three texts, since Custom hands them to Assign.
struct FormatTexts {
    const char* prefix;
    const char* separator;
    const char* suffix;
    int hex;
};

// A named format with the texts and digits that ApplyFormat gives it.
ValueFormat Format(int kind) {
    // The kind has to be set before ApplyFormat, which takes it as its input and fills in the
    // rest: FORMAT_HTML, for instance, gets the prefix "#", empty separator and suffix, and hex 1.
    ValueFormat format;
    format.kind = kind;
    ApplyFormat(format);
    return format;
}

// The format that the texts and HEX make, classified as the dialog does;
// start is the kind before, which must not survive the classification.
ValueFormat Custom(const FormatTexts& texts, int start = FORMAT_DECIMAL) {
    // The result need not be FORMAT_CUSTOM: the texts "", ", ", "" with hex 0 come back as
    // FORMAT_DECIMAL. The texts and hex must all be in place before ClassifyFormat, because the
    // kind is derived from them.
    ValueFormat format;
    format.kind = start;
    format.prefix.Assign(texts.prefix);
    format.separator.Assign(texts.separator);
    format.suffix.Assign(texts.suffix);
    format.hex = texts.hex;
    ClassifyFormat(format);
    return format;
}

// Sets the format and the title flag and leaves the other options as InfoOptions constructs them;
// a test that depends on the reference, position or magnification sets it afterwards. The format
// is copied in, so later changes have to go to options.format.
InfoOptions Options(const ValueFormat& format, bool inTitle = false) {
    InfoOptions options;
    options.format = format;
    options.inTitle = inTitle;
    return options;
}

TEST(WebSafe, SnapsToTheNearestStepOf51) {
    // Each pair is an input and its expected step. The pairs sit on both sides of each switch: 25
    // is nearer to 0 and 26 nearer to 51. The midpoints, such as 25.5, fall between integers, so
    // there are no ties to settle.
    const int cases[][2] = {{0, 0},     {25, 0},    {26, 51},   {76, 51},   {77, 102},  {127, 102},
                            {128, 153}, {178, 153}, {179, 204}, {229, 204}, {230, 255}, {255, 255}};
    for (const auto& c : cases) {
        EXPECT_EQ(c[1], SnapToWebSafe(c[0])) << "component " << c[0];
    }
    // The three checks leave one possible answer for each input. Multiples of 51 are 51 apart, so
    // at most one of them lies within 25 of a given value. For 255 that is 255 itself, as 306 is
    // too far away.
    for (int v = 0; v <= 255; ++v) {
        int snapped = SnapToWebSafe(v);
        EXPECT_EQ(0, snapped % 51) << v;
        EXPECT_LE(snapped - v, 25) << v;
        EXPECT_LE(v - snapped, 25) << v;
    }
}

TEST(HexByte, TwoUpperCaseDigitsHighNibbleFirst) {
    const struct {
        int value;
        const char* text;
    } cases[] = {{0, "00"}, {8, "08"}, {0x80, "80"}, {0xAB, "AB"}, {0x1F, "1F"}, {255, "FF"}};
    for (const auto& c : cases) {
        // The buffer starts without a terminator, so the string comparison relies on HexByte
        // writing the closing zero as its third character. Callers therefore need room for three
        // characters, not two.
        char out[3] = {'x', 'x', 'x'};
        HexByte(c.value, out);
        EXPECT_STREQ(c.text, out);
    }
}

// The "0x" depends on both inputs: with hex 1, Hexadecimal and Custom give "0xFF" while HTML gives
// the bare "FF". Hexadecimal digits are padded to two, decimal ones are not padded.
TEST(ColorFormat, ComponentByHexAndFormat) {
    const struct {
        int format;
        int hex;
        int value;
        const char* text;
    } cases[] = {
        {FORMAT_DECIMAL, 0, 0, "0"},       {FORMAT_DECIMAL, 0, 7, "7"},       {FORMAT_DECIMAL, 0, 255, "255"},
        {FORMAT_HEXADECIMAL, 1, 0, "0x00"}, {FORMAT_HEXADECIMAL, 1, 8, "0x08"}, {FORMAT_HEXADECIMAL, 1, 255, "0xFF"},
        {FORMAT_HTML, 1, 0, "00"},         {FORMAT_HTML, 1, 255, "FF"},
        {FORMAT_CUSTOM, 1, 255, "0xFF"},   {FORMAT_CUSTOM, 0, 255, "255"},
    };
    for (const auto& c : cases) {
        // Filled by hand rather than through Format or Custom, so that kind and hex stay exactly
        // as the row gives them.
        ValueFormat format;
        format.kind = c.format;
        format.hex = c.hex;
        EXPECT_STREQ(c.text, FormatComponent(c.value, format).Text()) << "format " << c.format << " hex " << c.hex;
    }
}

TEST(ColorFormat, HtmlColorIsPrefixAndHexWhateverHexSays) {
    ValueFormat format = Format(FORMAT_DECIMAL);
    format.prefix.Assign("#");
    // The kind is still FORMAT_DECIMAL and hex is 0, yet the digits below come out hexadecimal:
    // FormatHtmlColor takes only the prefix from these settings.
    format.hex = 0;
    EXPECT_STREQ("#FF8000", FormatHtmlColor(ORANGE, format).Text());
    EXPECT_STREQ("#000000", FormatHtmlColor(0, format).Text());
    // Bits 24-31 are dropped, so the eight F digits of the failed read give six.
    EXPECT_STREQ("#FFFFFF", FormatHtmlColor(READ_FAILURE, format).Text());
    // Red first: the low byte.
    EXPECT_STREQ("#123456", FormatHtmlColor(0xAB563412, format).Text());
    // The "#" is not built in: with an empty prefix only the six digits remain.
    format.prefix.Clear();
    EXPECT_STREQ("FF8000", FormatHtmlColor(ORANGE, format).Text());
}

TEST(ColorFormat, ValueTextOfEveryFormat) {
    const struct {
        int format;
        FormatTexts custom;
        Color color;
        const char* text;
    } cases[] = {
        {FORMAT_DECIMAL, {}, ORANGE, "255, 128, 0"},
        {FORMAT_HEXADECIMAL, {}, ORANGE, "0xFF, 0x80, 0x00"},
        {FORMAT_HTML, {}, ORANGE, "#FF8000"},
        {FORMAT_CUSTOM, {"(", "/", ")", 0}, ORANGE, "(255/128/0)"},
        {FORMAT_CUSTOM, {"(", "/", ")", 1}, ORANGE, "(0xFF/0x80/0x00)"},
        // All three texts empty with hexadecimal components: run together.
        {FORMAT_CUSTOM, {"", "", "", 1}, ORANGE, "0xFF0x800x00"},
        {FORMAT_CUSTOM, {"rgb(", ", ", ")", 0}, Rgb(1, 22, 133), "rgb(1, 22, 133)"},
        // Bits 24-31 are not part of the colour.
        {FORMAT_DECIMAL, {}, READ_FAILURE, "255, 255, 255"},
        {FORMAT_HTML, {}, READ_FAILURE, "#FFFFFF"},
        {FORMAT_HEXADECIMAL, {}, 0x12000000, "0x00, 0x00, 0x00"},
    };
    for (const auto& c : cases) {
        ValueFormat format = c.format == FORMAT_CUSTOM ? Custom(c.custom) : Format(c.format);
        // Guards the table itself. A Custom row whose texts happen to match a named format would
        // be classified as that format, and the comparison below would then test the wrong one.
        // ASSERT_EQ ends the whole test at such a row.
        ASSERT_EQ(c.format, format.kind);
        EXPECT_STREQ(c.text, FormatColorValue(c.color, format).Text());
    }
}

TEST(ColorFormat, WebSafeSnapsTheValueText) {
    // One component for each side of a switch: 25 goes down to 0, 26 up to 51 (0x33) and 230 up to
    // 255. Unsnapped they are 0x19, 0x1A and 0xE6.
    const Color offPalette = Rgb(25, 26, 230);
    ValueFormat format = Format(FORMAT_DECIMAL);
    format.webSafe = 1;
    EXPECT_STREQ("0, 51, 255", FormatColorValue(offPalette, format).Text());
    // This replaces the whole format, webSafe included, so the flag has to be set again.
    format = Format(FORMAT_HTML);
    format.webSafe = 1;
    EXPECT_STREQ("#0033FF", FormatColorValue(offPalette, format).Text());
    format.webSafe = 0;
    EXPECT_STREQ("#191AE6", FormatColorValue(offPalette, format).Text());
}

// A named format needs an exact match of all three texts and hex. One extra space in the separator
// or a second "#" is enough to make it Custom.
TEST(ColorFormat, ClassifiesTheTextsAndHex) {
    const struct {
        FormatTexts texts;
        int format;
    } cases[] = {
        {{"", ", ", "", 0}, FORMAT_DECIMAL},
        {{"", ", ", "", 1}, FORMAT_HEXADECIMAL},
        {{"#", "", "", 1}, FORMAT_HTML},
        // "#" with decimal components, or with a separator or suffix, is Custom.
        {{"#", "", "", 0}, FORMAT_CUSTOM},
        {{"#", ", ", "", 1}, FORMAT_CUSTOM},
        {{"#", "", ";", 1}, FORMAT_CUSTOM},
        {{"", "", "#", 1}, FORMAT_CUSTOM},
        {{"##", "", "", 1}, FORMAT_CUSTOM},
        // A Decimal separator edited to anything else, or emptied, is Custom.
        {{"", ",", "", 0}, FORMAT_CUSTOM},
        {{"", ",  ", "", 0}, FORMAT_CUSTOM},
        {{"", "; ", "", 1}, FORMAT_CUSTOM},
        {{"", "", "", 0}, FORMAT_CUSTOM},
        {{"", "", "", 1}, FORMAT_CUSTOM},
        {{"(", ", ", "", 0}, FORMAT_CUSTOM},
        {{"", ", ", ")", 1}, FORMAT_CUSTOM},
    };
    for (const auto& c : cases) {
        // A stale kind must not survive the classification.
        EXPECT_EQ(c.format, Custom(c.texts, FORMAT_HTML).kind)
            << "prefix [" << c.texts.prefix << "] separator [" << c.texts.separator << "] suffix ["
            << c.texts.suffix << "] hex " << c.texts.hex;
    }
}

TEST(ColorFormat, ApplyMakesTheTextsMatchTheFormat) {
    const struct {
        int format;
        const char* prefix;
        const char* separator;
        const char* suffix;
        int hex;
    } cases[] = {
        {FORMAT_DECIMAL, "", ", ", "", 0},
        {FORMAT_HEXADECIMAL, "", ", ", "", 1},
        {FORMAT_HTML, "#", "", "", 1},
        // Custom keeps the user's texts and HEX.
        {FORMAT_CUSTOM, "(", "/", ")", 1},
    };
    for (const auto& c : cases) {
        // These texts differ from those of every named format in the table, so each one that
        // ApplyFormat fails to overwrite shows up below. The hex of 1 has to change only for
        // Decimal.
        ValueFormat format = Custom({"(", "/", ")", 1});
        format.kind = c.format;
        ApplyFormat(format);
        EXPECT_STREQ(c.prefix, format.prefix.Text()) << c.format;
        EXPECT_STREQ(c.separator, format.separator.Text()) << c.format;
        EXPECT_STREQ(c.suffix, format.suffix.Text()) << c.format;
        EXPECT_EQ(c.hex, format.hex) << c.format;
        // What was applied classifies as the same format again.
        ClassifyFormat(format);
        EXPECT_EQ(c.format, format.kind);
    }
}

// Unlike Decimal, Hexadecimal and HTML, the kinds CSS, HSL and HSV leave the prefix, separator,
// suffix and hex alone when applied. The user's custom texts therefore survive a switch to one of
// these models and back.
TEST(ColorFormat, NamedModelsCopyTheirOwnTextsAndKeepTheCustomOnes) {
    // Orange has its maximum in red and its minimum in blue, so its hue is 60 * 128 / 255, about
    // 30. The snapped 0, 51, 255 has its maximum in blue: 60 * (4 - 51 / 255) = 228.
    const struct {
        int format;
        int webSafe;
        Color color;
        const char* text;
    } cases[] = {
        {FORMAT_CSS, 0, ORANGE, "rgb(255, 128, 0)"},
        {FORMAT_HSL, 0, ORANGE, "hsl(30, 100%, 50%)"},
        {FORMAT_HSV, 0, ORANGE, "hsv(30, 100%, 100%)"},
        {FORMAT_CSS, 0, READ_FAILURE, "rgb(255, 255, 255)"},
        // Snapped first: 25, 26, 230 becomes 0, 51, 255.
        {FORMAT_CSS, 1, Rgb(25, 26, 230), "rgb(0, 51, 255)"},
        {FORMAT_HSV, 1, Rgb(25, 26, 230), "hsv(228, 100%, 100%)"},
    };
    for (const auto& c : cases) {
        // Custom texts and hexadecimal components set before take no part.
        ValueFormat format = Custom({"(", "/", ")", 1});
        format.kind = c.format;
        ApplyFormat(format);
        format.webSafe = c.webSafe;
        EXPECT_STREQ(c.text, FormatColorValue(c.color, format).Text()) << c.format;
        EXPECT_STREQ("(", format.prefix.Text());
        EXPECT_STREQ("/", format.separator.Text());
        EXPECT_STREQ(")", format.suffix.Text());
        EXPECT_EQ(1, format.hex);
        // The texts still classify as what they are.
        ClassifyFormat(format);
        EXPECT_EQ(FORMAT_CUSTOM, format.kind);
    }
}

TEST(ColorFormat, ContrastLineOfTheShownValueAgainstTheReference) {
    InfoOptions options = Options(Format(FORMAT_DECIMAL));
    // Without a reference there is no ratio to show, and the line holds a hint instead.
    options.reference = NO_REFERENCE;
    EXPECT_STREQ("Ctrl+R sets the reference", BuildContrastText(ORANGE, options).Text());
    options.reference = 0xFFFFFF;
    // The ratio is about 4.478 and shows as 4.47: it is cut, not rounded. At less than 4.5 it
    // reaches only the level for large text.
    EXPECT_STREQ("4.47:1 AA Large", BuildContrastText(Rgb(0x77, 0x77, 0x77), options).Text());
    // The same ratio as a whole number of hundredths.
    EXPECT_EQ(447, ReferenceContrast(Rgb(0x77, 0x77, 0x77), options));
    // Snapped as shown: 0x77 becomes 102, 5.74 against white.
    options.format.webSafe = 1;
    EXPECT_STREQ("5.74:1 AA", BuildContrastText(Rgb(0x77, 0x77, 0x77), options).Text());
    EXPECT_EQ(574, ReferenceContrast(Rgb(0x77, 0x77, 0x77), options));
    // The second argument is the web-safe flag, passed on its own and not read from the options.
    EXPECT_EQ(Rgb(102, 102, 102), ShownColor(Rgb(0x77, 0x77, 0x77), 1));
    options.format.webSafe = 0;
    // A failed read shows as white, against white 1:1.
    EXPECT_EQ(0xFFFFFFu, ShownColor(READ_FAILURE, 0));
    EXPECT_STREQ("1.00:1 Fail", BuildContrastText(READ_FAILURE, options).Text());
}

// Holds the first three lines and the sample as copies, so they outlive the local buffers of
// Labels and Values. The later entries of InfoLineTexts are not captured.
struct LineTexts {
    std::string texts[3];
    std::string sample;
};

LineTexts Labels(bool dragging, const InfoOptions& options) {
    InfoLineTexts labels = {"stale", "stale", "stale", "stale", "stale"};
    CountedString sample("stale");
    // The count must equal the colour lines alone, so callers keep showPosition off; with it on,
    // BuildInfoLabels returns one more. The check is an EXPECT because gtest's ASSERT macros
    // cannot be used in a function that returns a value.
    EXPECT_EQ(ColorLineCount(options), BuildInfoLabels(dragging, options, labels, sample));
    return {{labels[0].Text(), labels[1].Text(), labels[2].Text()}, sample.Text()};
}

LineTexts Values(Color color, bool dragging, SpanSize span, const InfoOptions& options) {
    InfoLineTexts values = {"stale", "stale", "stale", "stale", "stale"};
    CountedString sample("stale");
    // The position is passed although the compared lines must not show it: no row that calls this
    // helper expects 900 or 700.
    BuildInfoValues(color, dragging, span, PixelPoint{900, 700}, options, values, sample);
    return {{values[0].Text(), values[1].Text(), values[2].Text()}, sample.Text()};
}

// Compares with EXPECT, so one run reports every line that differs. Failures carry this function's
// location for every row, which is why callers with a table add a SCOPED_TRACE that names the row.
void ExpectTexts(const LineTexts& expected, const LineTexts& actual) {
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(expected.texts[i], actual.texts[i]) << "line " << i + 1;
    }
    EXPECT_EQ(expected.sample, actual.sample) << "sample";
}

// The title (inTitle) takes short labels and HTML on its first line.
TEST(ColorFormat, LabelsByDragFormatAndTitle) {
    const struct {
        bool dragging;
        int format;
        bool inTitle;
        LineTexts labels;
    } cases[] = {
        {true, FORMAT_DECIMAL, false, {{"H:", "V:", ""}, "H:"}},
        {true, FORMAT_HTML, true, {{"H:", "V:", ""}, "H:"}},
        {false, FORMAT_HTML, true, {{"HTML:", "", ""}, "HTML:"}},
        // HTML's one line in the header: the span's texts take it whole.
        {false, FORMAT_HTML, false, {{"HTML:", "", ""}, "HTML:"}},
        {true, FORMAT_HTML, false, {{"", "", ""}, ""}},
        {false, FORMAT_DECIMAL, true, {{"R:", "G:", "B:"}, "G:"}},
        {false, FORMAT_CUSTOM, true, {{"R:", "G:", "B:"}, "G:"}},
        {false, FORMAT_DECIMAL, false, {{"Red:", "Green:", "Blue:"}, "Green:"}},
        {false, FORMAT_HEXADECIMAL, false, {{"Red:", "Green:", "Blue:"}, "Green:"}},
        {false, FORMAT_CUSTOM, false, {{"Red:", "Green:", "Blue:"}, "Green:"}},
        {false, FORMAT_CSS, false, {{"Red:", "Green:", "Blue:"}, "Green:"}},
        {false, FORMAT_CSS, true, {{"R:", "G:", "B:"}, "G:"}},
        {false, FORMAT_HSL, false, {{"Hue:", "Saturation:", "Lightness:"}, "Saturation:"}},
        {false, FORMAT_HSL, true, {{"H:", "S:", "L:"}, "S:"}},
        {false, FORMAT_HSV, false, {{"Hue:", "Saturation:", "Value:"}, "Saturation:"}},
        {false, FORMAT_HSV, true, {{"H:", "S:", "V:"}, "S:"}},
        {true, FORMAT_HSV, false, {{"H:", "V:", ""}, "H:"}},
        // The perceptual models: lightness first, its label the widest.
        {false, FORMAT_OKLCH, false, {{"Lightness:", "Chroma:", "Hue:"}, "Lightness:"}},
        {false, FORMAT_OKLCH, true, {{"L:", "C:", "H:"}, "L:"}},
        {false, FORMAT_OKLAB, false, {{"Lightness:", "a:", "b:"}, "Lightness:"}},
        {false, FORMAT_LAB, true, {{"L:", "a:", "b:"}, "L:"}},
        {false, FORMAT_LCH, false, {{"Lightness:", "Chroma:", "Hue:"}, "Lightness:"}},
        {false, FORMAT_FLOATS, false, {{"Red:", "Green:", "Blue:"}, "Green:"}},
        // A name is one value, placed as HTML's.
        {false, FORMAT_NAME, false, {{"Name:", "", ""}, "Name:"}},
        {false, FORMAT_NAME, true, {{"Name:", "", ""}, "Name:"}},
        {true, FORMAT_OKLCH, false, {{"H:", "V:", ""}, "H:"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "dragging " << c.dragging << " format " << c.format << " in title "
                                        << c.inTitle);
        ValueFormat format;
        // ApplyFormat is not called: the expected labels follow from the kind, the drag and the
        // title flag alone, so the texts and hex can stay as constructed.
        format.kind = c.format;
        ExpectTexts(c.labels, Labels(c.dragging, Options(format, c.inTitle)));
    }
}

TEST(ColorFormat, ValuesBySampleDragAndFormat) {
    // Five digits in the second number match the length of the "00000" that a drag gives as its
    // sample.
    const SpanSize span = {12, 34567};
    const SpanSize noSpan = {0, 0};
    // Decimal rows have the fixed sample "000", as long as the largest component. Hexadecimal rows
    // can use their first value, since all components are four characters long there. Lab's
    // "-100.00" is a pattern and not a limit: the blue row shows "-112.03", which is just as long.
    const struct {
        int format;
        FormatTexts custom;
        bool inTitle;
        int webSafe;
        Color color;
        bool dragging;
        // Some values traced: 229, 77, 76 snap to 204, 102, 51, which is 0xCC, 0x66, 0x33. As a
        // float, 128 / 255 is 0.502 and a snapped 51 is exactly 0.200. "tomato" is 255, 99, 71
        // itself, while orange's 255, 128, 0 is only close to darkorange (255, 140, 0) and gets a
        // "~".
        LineTexts values;
    } cases[] = {
        // A drag shows the two spans in decimal, whatever the format.
        {FORMAT_DECIMAL, {}, false, 0, ORANGE, true, {{"12", "34567", ""}, "00000"}},
        {FORMAT_HTML, {}, true, 1, ORANGE, true, {{"12", "34567", ""}, "00000"}},
        {FORMAT_CUSTOM, {"(", "/", ")", 1}, false, 0, ORANGE, true, {{"12", "34567", ""}, "00000"}},
        {FORMAT_DECIMAL, {}, false, 0, ORANGE, false, {{"255", "128", "0"}, "000"}},
        {FORMAT_DECIMAL, {}, true, 0, 0, false, {{"0", "0", "0"}, "000"}},
        {FORMAT_HEXADECIMAL, {}, false, 0, ORANGE, false, {{"0xFF", "0x80", "0x00"}, "0xFF"}},
        // The hexadecimal sample is the first value, whatever its digits.
        {FORMAT_HEXADECIMAL, {}, false, 0, Rgb(1, 2, 3), false, {{"0x01", "0x02", "0x03"}, "0x01"}},
        // Custom texts never appear in the header; only its HEX does.
        {FORMAT_CUSTOM, {"(", "/", ")", 1}, false, 0, ORANGE, false, {{"0xFF", "0x80", "0x00"}, "0xFF"}},
        {FORMAT_CUSTOM, {"(", "/", ")", 0}, false, 0, ORANGE, false, {{"255", "128", "0"}, "000"}},
        // HTML: one value on the first line; in the header a span shares it.
        {FORMAT_HTML, {}, false, 0, ORANGE, false, {{"#FF8000", "", ""}, "#FF8000"}},
        {FORMAT_HTML, {}, false, 0, ORANGE, true, {{"H: 12  V: 34567", "", ""}, ""}},
        {FORMAT_HTML, {}, true, 0, ORANGE, false, {{"#FF8000", "", ""}, "#FF8000"}},
        {FORMAT_HTML, {}, false, 0, 0, false, {{"#000000", "", ""}, "#000000"}},
        {FORMAT_HTML, {}, false, 0, READ_FAILURE, false, {{"#FFFFFF", "", ""}, "#FFFFFF"}},
        {FORMAT_DECIMAL, {}, false, 0, READ_FAILURE, false, {{"255", "255", "255"}, "000"}},
        // Web-safe snapping changes the texts.
        {FORMAT_DECIMAL, {}, false, 1, Rgb(25, 26, 230), false, {{"0", "51", "255"}, "000"}},
        {FORMAT_HTML, {}, false, 1, Rgb(25, 26, 230), false, {{"#0033FF", "", ""}, "#0033FF"}},
        {FORMAT_HEXADECIMAL, {}, false, 1, Rgb(229, 77, 76), false, {{"0xCC", "0x66", "0x33"}, "0xCC"}},
        // The named models: their own components, decimal whatever HEX says.
        {FORMAT_CSS, {}, false, 0, ORANGE, false, {{"255", "128", "0"}, "000"}},
        {FORMAT_HSL, {}, false, 0, ORANGE, false, {{"30", "100%", "50%"}, "100%"}},
        {FORMAT_HSV, {}, true, 0, ORANGE, false, {{"30", "100%", "100%"}, "100%"}},
        {FORMAT_HSL, {}, false, 1, Rgb(25, 26, 230), false, {{"228", "100%", "50%"}, "100%"}},
        {FORMAT_HSV, {}, false, 0, ORANGE, true, {{"12", "34567", ""}, "00000"}},
        {FORMAT_OKLCH, {}, false, 0, Rgb(255, 99, 71), false, {{"69.62%", "0.1955", "32.32"}, "100.00%"}},
        {FORMAT_OKLAB, {}, true, 0, Rgb(255, 99, 71), false, {{"69.62%", "0.1652", "0.1045"}, "100.00%"}},
        {FORMAT_LAB, {}, false, 0, Rgb(0, 0, 255), false, {{"29.57", "68.29", "-112.03"}, "-100.00"}},
        {FORMAT_LCH, {}, false, 0, Rgb(255, 99, 71), false, {{"62.99", "76.27", "38.89"}, "000.00"}},
        {FORMAT_FLOATS, {}, false, 0, ORANGE, false, {{"1.000", "0.502", "0.000"}, "0.000"}},
        {FORMAT_FLOATS, {}, false, 1, Rgb(25, 26, 230), false, {{"0.000", "0.200", "1.000"}, "0.000"}},
        {FORMAT_NAME, {}, false, 0, Rgb(255, 99, 71), false, {{"tomato", "", ""}, "tomato"}},
        {FORMAT_NAME, {}, true, 0, ORANGE, false, {{"~darkorange", "", ""}, "~darkorange"}},
    };
    for (const auto& c : cases) {
        // std::hex stays in force for the rest of the message. Only dragging follows the colour,
        // and its 0 or 1 reads the same in either base.
        SCOPED_TRACE(testing::Message() << "format " << c.format << " in title " << c.inTitle << " web safe "
                                        << c.webSafe << " colour " << std::hex << c.color << " dragging "
                                        << c.dragging);
        ValueFormat format = c.format == FORMAT_CUSTOM ? Custom(c.custom) : Format(c.format);
        // Set after the format is made, since Format and Custom take no web-safe flag.
        format.webSafe = c.webSafe;
        ExpectTexts(c.values, Values(c.color, c.dragging, c.dragging ? span : noSpan, Options(format, c.inTitle)));
    }
}

// The position line follows the colour's (or the span's) three lines, as one
// text with no label; the title form parts X and Y by a comma as it parts
// every line.
TEST(ColorFormat, PositionLineAfterTheColorLines) {
    const struct {
        bool inTitle;
        int format;
        bool span;
        PixelPoint position;
        int magnification;
        const char* line;
    } cases[] = {
        {false, FORMAT_DECIMAL, false, {900, 700}, 4, "X: 900  Y: 700  4x"},
        {false, FORMAT_HTML, false, {0, 0}, 1, "X: 0  Y: 0  1x"},
        {false, FORMAT_DECIMAL, true, {1279, 1023}, 32, "X: 1279  Y: 1023  32x"},
        // Monitors left of or above the primary one.
        {false, FORMAT_HEXADECIMAL, false, {-1024, -5}, 16, "X: -1024  Y: -5  16x"},
        {true, FORMAT_DECIMAL, false, {900, 700}, 4, "X: 900, Y: 700, 4x"},
        {true, FORMAT_HTML, true, {-1, 2}, 2, "X: -1, Y: 2, 2x"},
        // No factor known: the position alone.
        {false, FORMAT_DECIMAL, false, {900, 700}, 0, "X: 900  Y: 700"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "in title " << c.inTitle << " format " << c.format << " span " << c.span);
        // c.span stands for dragging in the calls below. The rows mix it with HTML and the title
        // form because these decide how many lines come before the position.
        InfoOptions options = Options(Format(c.format), c.inTitle);
        options.showPosition = 1;
        options.magnification = c.magnification;
        // Right after the colour's lines: HTML's one in the header.
        const int line = c.format == FORMAT_HTML && !c.inTitle ? 1 : POSITION_LINE;
        EXPECT_EQ(line + 1, InfoLineCount(options));
        InfoLineTexts labels = {"stale", "stale", "stale", "stale", "stale"};
        InfoLineTexts values = {"stale", "stale", "stale", "stale", "stale"};
        CountedString sample;
        // An ASSERT, because the index used below is only meaningful if the builder produced that
        // many lines.
        ASSERT_EQ(line + 1, BuildInfoLabels(c.span, options, labels, sample));
        BuildInfoValues(ORANGE, c.span, SpanSize{3, 4}, c.position, options, values, sample);
        EXPECT_STREQ("", labels[line].Text());
        EXPECT_STREQ(c.line, values[line].Text());
        // The colour's lines are as without the position.
        options.showPosition = 0;
        EXPECT_EQ(line, InfoLineCount(options));
        // The helpers return std::string, so EXPECT_EQ compares the characters here and not two
        // pointers.
        EXPECT_EQ(Values(ORANGE, c.span, SpanSize{3, 4}, options).texts[0], values[0].Text());
        EXPECT_EQ(Labels(c.span, options).texts[1], labels[1].Text());
    }
}

// The horizontal size comes first, as the unequal pair 12 and 4 shows. The numbers are neither
// padded nor grouped, even with four digits.
TEST(SpanText, HorizontalByVerticalInScreenPixels) {
    EXPECT_STREQ("12 x 4", FormatSpanText(SpanSize{12, 4}).Text());
    EXPECT_STREQ("1 x 1", FormatSpanText(SpanSize{1, 1}).Text());
    EXPECT_STREQ("4096 x 2160", FormatSpanText(SpanSize{4096, 2160}).Text());
}

}  // namespace
