#include "window/settings_options.h"

#include "app/settings.h"

ViewOptions CurrentViewOptions() {
    using namespace AppSettings;
    return ViewOptions{MAGNIFICATION, SHOW_GRID, SAMPLE_SIZE, MARKER_AROUND};
}

InfoOptions CurrentInfoOptions() {
    using namespace AppSettings;
    InfoOptions options;
    options.format = StoredValueFormat();
    options.inTitle = HEADER_KIND == HEADER_HIDDEN;
    options.showPosition = SHOW_POSITION;
    options.magnification = MAGNIFICATION;
    options.showContrast = SHOW_CONTRAST;
    options.showCopyText = SHOW_COPY_TEXT;
    options.reference = REFERENCE;
    return options;
}

int CurrentHeaderLines(const InfoOptions& info) {
    using namespace AppSettings;
    if (HEADER_KIND == HEADER_HIDDEN) {
        return 0;
    }
    // The copied text's line and the contrast line go below the info lines.
    return InfoLineCount(info) + (info.showCopyText != 0 ? 1 : 0) + (info.showContrast != 0 ? 1 : 0);
}
