// Every text the info header and the title show, made from a sample and the
// options: the lines' labels and values, the samples that size their columns
// and the contrast line. Pure logic; no Win32 call here.
#pragma once

#include "color/color_format.h"

// What the texts tell of.
struct InfoSubject {
    Color sampledColor;
    // The screen pixel whose value is shown.
    PixelPoint sampledPixel;
    // A drag's span is shown in place of the colour.
    bool showSpan;
    SpanSize span;
    // The sample's colour as the view shows it under a simulation.
    Color simulatedColor;
    // The value's channels, 0 to 1, in the chosen space (Display P3's rgb()
    // is written from them); the space's name for the title and the
    // header's line naming space and source.
    double channels[3] = {0, 0, 0};
    CountedString spaceName = CountedString();
    CountedString spaceLine = CountedString();
};

struct InfoTexts {
    // The header's lines: lineCount of them are shown.
    int lineCount = COLOR_LINES;
    InfoLineTexts labels;
    CountedString labelSample;
    InfoLineTexts values;
    CountedString valueSample;
    // The ratio against the reference with its grade, or the hint that
    // Ctrl+R sets a reference.
    CountedString contrastText;
    // What Copy Values copies now.
    CountedString copyText;
};

InfoTexts BuildInfoTexts(const InfoSubject& subject, const InfoOptions& options);

// The text Copy Values puts on the clipboard: the span while one is shown,
// else the value in the format.
CountedString BuildCopyText(const InfoSubject& subject, const InfoOptions& options);

// Builds the texts of each update, keeping the labels and the contrast hint,
// which come from the string table, while what they depend on stays: most
// updates change only the values.
class InfoTextBuilder {
public:
    InfoTextBuilder();
    const InfoTexts& Build(const InfoSubject& subject, const InfoOptions& options);
    // The texts last built.
    const InfoTexts& Texts() const { return texts; }

private:
    InfoTexts texts;
    // What the labels were built for.
    bool built;
    bool showSpan;
    int kind;
    bool inTitle;
    int showPosition;
    int colorSpace;
    CountedString hint;
};

// The window title while the header is hidden: the lines parted by commas,
// and the contrast when it is shown and there is a reference.
CountedString BuildTitleText(const InfoTexts& texts, const InfoOptions& options);
