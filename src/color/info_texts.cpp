/*
 * Turns a sample and the options into the texts of the header, the title and the clipboard. Build
 * refreshes the labels when their inputs change and the values on every call, then overwrites
 * single value lines for Display P3, the colour space and the simulation, so those steps must
 * follow BuildInfoValues. BuildTitleText joins the finished lines, and expects texts built with
 * the same options.
 */
#include "color/info_texts.h"

#include <cstdio>

#include "color/color_space.h"

namespace {

// Between the lines of the title while the header is hidden.
constexpr const char* TITLE_LINE_SEPARATOR = ", ";

}  // namespace

// The hint is made once here from default options and kept for later builds. built starts false so
// that the first Build makes the labels whatever the other fields hold.
InfoTextBuilder::InfoTextBuilder()
    : built(false),
      showSpan(false),
      kind(0),
      inTitle(false),
      showPosition(0),
      colorSpace(0),
      hint(BuildContrastText(0, InfoOptions())) {}

// The result refers to the builder's own texts, so the next Build overwrites it and it must not
// outlive the builder.
const InfoTexts& InfoTextBuilder::Build(const InfoSubject& subject, const InfoOptions& options) {
    // This key must name whatever the labels depend on. An option that newly affects them has to
    // be added here and to the copies stored below, or old labels stay on show.
    const bool sameLabels = built && subject.showSpan == showSpan && options.format.kind == kind &&
                            options.inTitle == inTitle && options.showPosition == showPosition &&
                            options.colorSpace == colorSpace;
    if (!sameLabels) {
        texts.lineCount = BuildInfoLabels(subject.showSpan, options, texts.labels, texts.labelSample);
        built = true;
        showSpan = subject.showSpan;
        kind = options.format.kind;
        inTitle = options.inTitle;
        showPosition = options.showPosition;
        colorSpace = options.colorSpace;
    }
    BuildInfoValues(subject.sampledColor, subject.showSpan, subject.span, subject.sampledPixel, options, texts.values,
                    texts.valueSample);
    // Set on every call, since the label step above may have been skipped; the simulation's line
    // below is placed by it.
    texts.lineCount = InfoLineCount(options);
    if (options.colorSpace == SPACE_DISPLAY_P3 && options.format.kind == FORMAT_CSS && !subject.showSpan) {
        // color(display-p3 ...) has the channels as 0-1 numbers.
        for (int i = 0; i < COLOR_LINES; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "%.4f", subject.channels[i]);
            texts.values[i].Assign(text);
        }
        // The sample sizes the value column, so it has to change with the number format.
        texts.valueSample.Assign("0.0000");
    }
    // After the position: the space's line, naming space and source.
    if (options.colorSpace != 0) {
        // If there are 3 colour lines and the position is shown, the space goes to values[4];
        // without the position, to values[3].
        const int line = ColorLineCount(options) + (options.showPosition != 0 ? 1 : 0);
        texts.values[line] = options.inTitle ? subject.spaceName : subject.spaceLine;
    }
    // The simulation's line, last: its name and the colour the view shows,
    // so that a simulated picture is never taken for the screen's.
    if (options.simulation.Length() > 0 && !options.inTitle) {
        // A format of its own, so the simulated colour is written with "#" whatever prefix the
        // user has chosen.
        ValueFormat html;
        html.prefix.Assign("#");
        texts.values[texts.lineCount - 1].Assign(options.simulation).Append("  ").Append(
            FormatHtmlColor(subject.simulatedColor, html));
    }
    texts.contrastText = options.reference == NO_REFERENCE ? hint : BuildContrastText(subject.sampledColor, options);
    texts.copyText = BuildCopyText(subject, options);
    return texts;
}

CountedString BuildCopyText(const InfoSubject& subject, const InfoOptions& options) {
    // The span is tested first, as in Build, so that the copy matches what the header shows even
    // when Display P3 is chosen.
    if (subject.showSpan) {
        return FormatSpanText(subject.span);
    }
    // CSS's own form for Display P3 while that space is chosen.
    if (options.colorSpace == SPACE_DISPLAY_P3 && options.format.kind == FORMAT_CSS) {
        return FormatDisplayP3(subject.channels);
    }
    return FormatColorValue(subject.sampledColor, options.format);
}

// For a single use: a new builder keeps no labels from before, and the texts are copied out before
// it is destroyed.
InfoTexts BuildInfoTexts(const InfoSubject& subject, const InfoOptions& options) {
    InfoTextBuilder builder;
    return builder.Build(subject, options);
}

CountedString BuildTitleText(const InfoTexts& texts, const InfoOptions& options) {
    CountedString title;
    for (int i = 0; i < texts.lineCount; ++i) {
        const CountedString& label = texts.labels[i];
        const CountedString& value = texts.values[i];
        // An empty line is passed over before the separator is added, so no doubled commas appear.
        // Lines "R" with "12" and "G" with "34" give "R 12, G 34".
        if (label.Length() == 0 && value.Length() == 0) {
            continue;
        }
        if (title.Length() > 0) {
            title.Append(TITLE_LINE_SEPARATOR);
        }
        if (label.Length() == 0) {
            title.Append(value);
        } else {
            title.Append(label).Append(" ").Append(value);
        }
    }
    // Without a reference contrastText holds the hint, which is kept out of the title.
    if (options.showContrast != 0 && options.reference != NO_REFERENCE) {
        title.Append(TITLE_LINE_SEPARATOR).Append(texts.contrastText);
    }
    // Build leaves the simulation's line out when inTitle is set; its name is added here instead.
    if (options.simulation.Length() > 0) {
        title.Append(TITLE_LINE_SEPARATOR).Append(options.simulation);
    }
    return title;
}
