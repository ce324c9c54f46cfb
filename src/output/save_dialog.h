// The platform's file dialogs: the save dialog for the path of a snapshot
// series, the open dialog for a colour profile.
#pragma once

#include <windows.h>

#include <commdlg.h>

#include "foundation/counted_string.h"
#include "foundation/file_path.h"

// Asks for the path of a series with the save dialog, owned by owner: title
// and the default name in the name field (interface texts), one bitmap
// filter, no overwrite prompt, and a name field that takes no more than the
// longest series path the program can number. The name may be in any
// script. Returns 0 with the chosen path in pathOut as a file of that name
// is stored (StoredSeriesPath: no dots or spaces at its end, .BMP when it
// has no extension), ERROR_CANCELLED (1223) when the dialog was cancelled,
// else a system error code for the dialog's failure (too long a name gives
// ERROR_FILENAME_EXCED_RANGE). Shows no message itself.
int AskSnapshotSeriesPath(HWND owner, const CountedString& title, const CountedString& defaultName, FilePath& pathOut);

// The save dialog (save) or the open dialog on a filled-in record, through
// the one common dialogs' library of the run. 0 when a file was chosen,
// ERROR_CANCELLED, or the dialog's failure as a system error code.
int RunFileDialog(bool save, OPENFILENAMEW& dialog);

// Asks for a colour profile (.icc, .icm) with the open dialog, owned by
// owner. 0 with the path in pathOut, ERROR_CANCELLED, or the dialog's
// failure as a system error code. Shows no message itself.
int AskProfilePath(HWND owner, const CountedString& title, FilePath& pathOut);
