// The texts of a sample as a whole, and the window title made of them while
// the header is hidden. The rules of each line are in color_format_logic_test.
#include <gtest/gtest.h>

#include <string>

#include "color/info_texts.h"

namespace {

// Red 255, green 128, blue 0.
constexpr Color ORANGE = 0x000080FF;
// 4.47:1 against white.
constexpr Color GREY = 0x00777777;
constexpr int WHITE = 0xFFFFFF;

ValueFormat Format(int kind) {
    ValueFormat format;
    format.kind = kind;
    ApplyFormat(format);
    return format;
}

InfoOptions TitleOptions(const ValueFormat& format) {
    InfoOptions options;
    options.format = format;
    options.inTitle = true;
    return options;
}

InfoSubject Sampled(Color color, PixelPoint pixel) {
    return InfoSubject{color, pixel, false, SpanSize{0, 0}, color};
}

InfoSubject Span(Color color, SpanSize span) {
    return InfoSubject{color, PixelPoint{900, 700}, true, span, color};
}

std::string Title(const InfoSubject& subject, const InfoOptions& options) {
    return BuildTitleText(BuildInfoTexts(subject, options), options).Text();
}

// Each line is its label, a space and its value, or its value alone; lines
// with neither leave no comma behind.
TEST(TitleText, TheLinesPartedByCommas) {
    ValueFormat custom = Format(FORMAT_CUSTOM);
    custom.prefix.Assign("(");
    custom.separator.Assign("/");
    custom.suffix.Assign(")");
    custom.hex = 1;
    const struct {
        const char* name;
        ValueFormat format;
        int showPosition;
        InfoSubject subject;
        const char* title;
    } cases[] = {
        {"decimal", Format(FORMAT_DECIMAL), 0, Sampled(ORANGE, {900, 700}), "R: 255, G: 128, B: 0"},
        {"hexadecimal", Format(FORMAT_HEXADECIMAL), 0, Sampled(ORANGE, {900, 700}), "R: 0xFF, G: 0x80, B: 0x00"},
        // The custom texts stay out of the title, as out of the header.
        {"custom", custom, 0, Sampled(ORANGE, {900, 700}), "R: 0xFF, G: 0x80, B: 0x00"},
        {"HTML: one line of three", Format(FORMAT_HTML), 0, Sampled(ORANGE, {900, 700}), "HTML: #FF8000"},
        {"HSL", Format(FORMAT_HSL), 0, Sampled(ORANGE, {900, 700}), "H: 30, S: 100%, L: 50%"},
        {"position after the colour", Format(FORMAT_DECIMAL), 1, Sampled(ORANGE, {900, 700}),
         "R: 255, G: 128, B: 0, X: 900, Y: 700, 4x"},
        {"position after HTML's one line", Format(FORMAT_HTML), 1, Sampled(ORANGE, {-5, 12}),
         "HTML: #FF8000, X: -5, Y: 12, 4x"},
        {"a span", Format(FORMAT_HTML), 0, Span(ORANGE, {12, 4}), "H: 12, V: 4"},
        {"a span and the position", Format(FORMAT_DECIMAL), 1, Span(ORANGE, {12, 4}),
         "H: 12, V: 4, X: 900, Y: 700, 4x"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InfoOptions options = TitleOptions(c.format);
        options.showPosition = c.showPosition;
        options.magnification = 4;
        EXPECT_EQ(c.title, Title(c.subject, options));
    }
}

// The contrast joins the title only while it is shown and there is a
// reference: the hint that sets one is for the header alone.
TEST(TitleText, TheContrastLastOnlyWithShowContrastAndAReference) {
    const struct {
        const char* name;
        int showContrast;
        int reference;
        int showPosition;
        InfoSubject subject;
        const char* title;
    } cases[] = {
        {"not shown", 0, WHITE, 0, Sampled(GREY, {1, 2}), "R: 119, G: 119, B: 119"},
        {"no reference", 1, NO_REFERENCE, 0, Sampled(GREY, {1, 2}), "R: 119, G: 119, B: 119"},
        {"shown against white", 1, WHITE, 0, Sampled(GREY, {1, 2}), "R: 119, G: 119, B: 119, 4.47:1 AA Large"},
        {"after the position", 1, WHITE, 1, Sampled(GREY, {1, 2}),
         "R: 119, G: 119, B: 119, X: 1, Y: 2, 4.47:1 AA Large"},
        // A drag's span takes the colour's lines; the contrast stays the colour's.
        {"beside a span", 1, WHITE, 0, Span(GREY, {3, 4}), "H: 3, V: 4, 4.47:1 AA Large"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        InfoOptions options = TitleOptions(Format(FORMAT_DECIMAL));
        options.showContrast = c.showContrast;
        options.reference = c.reference;
        options.showPosition = c.showPosition;
        EXPECT_EQ(c.title, Title(c.subject, options));
    }
}

// The header's texts of one sample: its lines, and the contrast line, which
// holds the hint while there is no reference.
TEST(InfoTexts, TheLinesAndTheContrastLineOfTheSample) {
    InfoOptions options;
    options.format = Format(FORMAT_DECIMAL);
    options.showContrast = 1;
    InfoTexts texts = BuildInfoTexts(Sampled(GREY, {900, 700}), options);
    EXPECT_EQ(COLOR_LINES, texts.lineCount);
    EXPECT_STREQ("Red:", texts.labels[0].Text());
    EXPECT_STREQ("119", texts.values[2].Text());
    EXPECT_STREQ("Ctrl+R sets the reference", texts.contrastText.Text());

    options.reference = WHITE;
    options.showPosition = 1;
    options.format.webSafe = 1;
    texts = BuildInfoTexts(Sampled(GREY, {-3, 4}), options);
    EXPECT_EQ(POSITION_LINE + 1, texts.lineCount);
    EXPECT_STREQ("X: -3  Y: 4", texts.values[POSITION_LINE].Text());
    // The value as shown, snapped to 102: 5.74 against white.
    EXPECT_STREQ("102", texts.values[0].Text());
    EXPECT_STREQ("5.74:1 AA", texts.contrastText.Text());
}

}  // namespace

namespace {

std::string Joined(const InfoTexts& t) {
    std::string all = std::to_string(t.lineCount) + "|" + t.labelSample.Text() + "|" + t.valueSample.Text() + "|" +
                      t.contrastText.Text();
    for (int i = 0; i < MAX_INFO_LINES; ++i) {
        all += std::string("|") + t.labels[i].Text() + "=" + t.values[i].Text();
    }
    return all;
}

}  // namespace

// The builder the window keeps from update to update gives, after any
// sequence of changes, the texts that building afresh gives.
TEST(InfoTexts, TheKeptBuilderFollowsEveryChange) {
    InfoOptions html = TitleOptions(Format(FORMAT_HTML));
    InfoOptions header = html;
    header.inTitle = false;
    InfoOptions hsl = header;
    hsl.format = Format(FORMAT_HSL);
    InfoOptions position = hsl;
    position.showPosition = 1;
    InfoOptions reference = position;
    reference.reference = WHITE;
    const struct {
        InfoSubject subject;
        const InfoOptions* options;
    } steps[] = {
        {Sampled(ORANGE, {1, 2}), &html},     {Sampled(GREY, {3, 4}), &html},
        {Sampled(GREY, {3, 4}), &header},     {Span(GREY, {12, 4}), &header},
        {Sampled(ORANGE, {5, 6}), &hsl},      {Sampled(ORANGE, {5, 6}), &position},
        {Span(ORANGE, {2, 9}), &position},    {Sampled(GREY, {7, 8}), &reference},
        {Sampled(GREY, {7, 8}), &html},
    };
    InfoTextBuilder kept;
    for (size_t i = 0; i < sizeof steps / sizeof steps[0]; ++i) {
        SCOPED_TRACE(testing::Message() << "step " << i);
        EXPECT_EQ(Joined(BuildInfoTexts(steps[i].subject, *steps[i].options)),
                  Joined(kept.Build(steps[i].subject, *steps[i].options)));
    }
}

// A simulation: the header's last line names it with the simulated colour,
// below the position; the values stay the screen's. The title ends with the
// name alone.
TEST(InfoTexts, TheSimulationsLineAndTheTitlesEnd) {
    InfoOptions options;
    options.format = Format(FORMAT_DECIMAL);
    options.simulation.Assign("Deuteranopia 60 %");
    const InfoSubject subject = InfoSubject{ORANGE, PixelPoint{1, 2}, false, SpanSize{0, 0}, 0x003C7F8A};
    for (int showPosition : {0, 1}) {
        SCOPED_TRACE(showPosition);
        options.showPosition = showPosition;
        const InfoTexts texts = BuildInfoTexts(subject, options);
        ASSERT_EQ(4 + showPosition, texts.lineCount);
        EXPECT_EQ(4 + showPosition, InfoLineCount(options));
        EXPECT_STREQ("255", texts.values[0].Text());
        EXPECT_STREQ("", texts.labels[texts.lineCount - 1].Text());
        EXPECT_STREQ("Deuteranopia 60 %  #8A7F3C", texts.values[texts.lineCount - 1].Text());
    }
    options.inTitle = true;
    options.showPosition = 0;
    options.showContrast = 1;
    options.reference = WHITE;
    EXPECT_EQ(3, InfoLineCount(options));
    const std::string title = Title(subject, options);
    EXPECT_EQ(", Deuteranopia 60 %", title.substr(title.size() - 19)) << title;
    EXPECT_EQ(0u, title.find("R: 255, G: 128, B: 0, ")) << title;
}
