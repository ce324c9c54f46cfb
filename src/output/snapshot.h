// The save dialog of a snapshot series.
#pragma once

#include "foundation/counted_string.h"
#include "foundation/offscreen_bitmap.h"

// Asks for a file name with the save dialog (title, the default name in the
// name field, one bitmap filter, default extension BMP, no overwrite prompt)
// and writes image there. pathOut receives the chosen path. Returns 1223 when
// no name was chosen, ERROR_FILENAME_EXCED_RANGE when the numbered names of
// a series at that path would not fit a path buffer (nothing is written
// then), else the writer's result: 0 or a system error code.
int SaveSnapshotAs(const CountedString& title, const CountedString& defaultName, const OffscreenBitmap& image,
                   CountedString& pathOut);
