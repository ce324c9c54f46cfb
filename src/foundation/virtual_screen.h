// The bounding rectangle of all monitors, in screen coordinates: left of or
// above the primary monitor they are negative.
#pragma once

#include <vector>
#include <windows.h>

RECT VirtualScreenRect();
// Each monitor's rectangle, in screen coordinates; the virtual screen's
// rectangle when the system lists none. Monitors of different sizes leave
// gaps in the virtual screen that belong to none of them.
std::vector<RECT> MonitorRects();
