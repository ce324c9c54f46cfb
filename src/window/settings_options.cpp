#include "window/settings_options.h"

#include "app/settings.h"

ViewOptions CurrentViewOptions() {
    using namespace AppSettings;
    return ViewOptions{MAGNIFICATION, SHOW_GRID, SAMPLE_SIZE};
}

InfoOptions CurrentInfoOptions() {
    using namespace AppSettings;
    InfoOptions options;
    options.format = StoredValueFormat();
    options.inTitle = HEADER_KIND == HEADER_HIDDEN;
    options.showPosition = SHOW_POSITION;
    options.showContrast = SHOW_CONTRAST;
    options.reference = REFERENCE;
    options.colorSpace = COLOR_SPACE;
    return options;
}

int CurrentHeaderLines(const InfoOptions& info) {
    using namespace AppSettings;
    if (HEADER_KIND == HEADER_HIDDEN) {
        return 0;
    }
    // The contrast line goes below the info lines.
    return InfoLineCount(info) + (info.showContrast != 0 ? 1 : 0);
}
