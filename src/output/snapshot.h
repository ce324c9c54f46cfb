// Snapshot files: each picture of a series stored under its own numbered
// name, never over a file that is already there.
#pragma once

#include "foundation/counted_string.h"
#include "foundation/offscreen_bitmap.h"

// Stores image as the first number after `after` whose name in the series
// at seriesPath is free, and returns that number. The picture is written to
// a temporary file in the series folder, then moved to its numbered name
// without replacing anything: a name that exists, or appears meanwhile, is
// passed over for the next. On a failure it throws CException and leaves
// every file as it was, the temporary one removed.
int StoreSnapshot(const OffscreenBitmap& image, const CountedString& seriesPath, int after);
