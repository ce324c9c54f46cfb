// The bounding rectangle of all monitors, in screen coordinates: left of or
// above the primary monitor they are negative.
#pragma once

#include <windows.h>

RECT VirtualScreenRect();
