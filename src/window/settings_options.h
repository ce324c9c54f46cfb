// The options each component takes, read from the settings: the window
// alone reads AppSettings and hands these down.
#pragma once

#include "color/color_format.h"
#include "render/view_request.h"

ViewOptions CurrentViewOptions();
InfoOptions CurrentInfoOptions();
// "Deuteranopia 60 %" for SIMULATE and SEVERITY; empty for normal vision.
CountedString SimulationName(int simulate, int severity);
// The header's lines as the settings ask for them: the info lines of info, the
// copied text's line and the contrast line; 0 while the header is hidden.
int CurrentHeaderLines(const InfoOptions& info);
