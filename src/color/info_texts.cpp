#include "color/info_texts.h"

namespace {

// Between the lines of the title while the header is hidden.
constexpr const char* TITLE_LINE_SEPARATOR = ", ";

}  // namespace

InfoTexts BuildInfoTexts(const InfoSubject& subject, const InfoOptions& options) {
    InfoTexts texts;
    texts.lineCount = BuildInfoLabels(subject.showSpan, options, texts.labels, texts.labelSample);
    BuildInfoValues(subject.sampledColor, subject.showSpan, subject.span, subject.sampledPixel, options, texts.values,
                    texts.valueSample);
    texts.contrastText = BuildContrastText(subject.sampledColor, options);
    return texts;
}

CountedString BuildTitleText(const InfoTexts& texts, const InfoOptions& options) {
    CountedString title;
    for (int i = 0; i < texts.lineCount; ++i) {
        const CountedString& label = texts.labels[i];
        const CountedString& value = texts.values[i];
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
    if (options.showContrast != 0 && options.reference != NO_REFERENCE) {
        title.Append(TITLE_LINE_SEPARATOR).Append(texts.contrastText);
    }
    return title;
}
