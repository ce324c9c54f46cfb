// The platform's save dialog for the path of a snapshot series.
#pragma once

#include <windows.h>

#include "foundation/counted_string.h"

// Asks for the path of a series with the save dialog, owned by owner: title, the default
// name in the name field, one bitmap filter, default extension BMP, no
// overwrite prompt, and a name field that takes no more than the longest
// series path the program can number. Returns 0 with the chosen path in
// pathOut, ERROR_CANCELLED (1223) when the dialog was cancelled, else a
// system error code for the dialog's failure (too long a name gives
// ERROR_FILENAME_EXCED_RANGE). Shows no message itself.
int AskSnapshotSeriesPath(HWND owner, const CountedString& title, const CountedString& defaultName, CountedString& pathOut);
