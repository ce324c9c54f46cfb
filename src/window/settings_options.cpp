/*
 * Gathers the current settings into option values anew at each call, so a caller sees a later
 * change only by asking again. The info options carry the simulation's name ready made, and the
 * header's line count is worked out from them.
 */
#include "window/settings_options.h"

#include "app/settings.h"
#include "foundation/string_resources.h"
#include "render/vision_simulation.h"
#include "resources/string_ids.h"

ViewOptions CurrentViewOptions() {
    using namespace AppSettings;
    return ViewOptions{MAGNIFICATION, SHOW_GRID, SAMPLE_SIZE, MARKER_AROUND,
                       VisionChoice{static_cast<Deficiency>(SIMULATE), SEVERITY}};
}

CountedString SimulationName(int simulate, int severity) {
    CountedString name;
    if (simulate == 0) {
        return name;
    }
    // Ordered by simulate, which must be 1 to 4 here: 2 takes NAMES[1].
    constexpr int NAMES[] = {STR_SIMULATE_PROTANOPIA, STR_SIMULATE_DEUTERANOPIA, STR_SIMULATE_TRITANOPIA,
                             STR_SIMULATE_ACHROMATOPSIA};
    name.Assign(LoadResourceString(NAMES[simulate - 1]));
    if (HasSeverity(static_cast<Deficiency>(simulate))) {
        CountedString percent;
        percent.AssignNumber(severity);
        name.Append(" ").Append(percent).Append(" %");
    }
    return name;
}

InfoOptions CurrentInfoOptions() {
    using namespace AppSettings;
    InfoOptions options;
    options.format = StoredValueFormat();
    // The same test makes CurrentHeaderLines give 0; the two must stay in step.
    options.inTitle = HEADER_KIND == HEADER_HIDDEN;
    options.showPosition = SHOW_POSITION;
    options.magnification = MAGNIFICATION;
    options.showContrast = SHOW_CONTRAST;
    options.showCopyText = SHOW_COPY_TEXT;
    options.reference = REFERENCE;
    options.simulation = SimulationName(SIMULATE, SEVERITY);
    options.colorSpace = COLOR_SPACE;
    return options;
}

// HEADER_KIND is read afresh but the rest comes from info, so info must be as new as the settings.
// Two info lines with both extras on give 4.
int CurrentHeaderLines(const InfoOptions& info) {
    using namespace AppSettings;
    if (HEADER_KIND == HEADER_HIDDEN) {
        return 0;
    }
    // The copied text's line and the contrast line go below the info lines.
    return InfoLineCount(info) + (info.showCopyText != 0 ? 1 : 0) + (info.showContrast != 0 ? 1 : 0);
}
