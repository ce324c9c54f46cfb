// Snapshot files: each picture of a series stored under its own numbered
// name, never over a file that is already there.
#pragma once

#include <windows.h>

#include "foundation/file_path.h"
#include "foundation/offscreen_bitmap.h"

// Stores image as the first number after `after` whose name in the series
// at seriesPath is free, and returns that number. The picture is written to
// a temporary file in the series folder, then moved to its numbered name
// without replacing anything: a name that exists, or appears meanwhile, is
// passed over for the next. On a failure it throws a FileFailure with the
// numbered path it was storing to, and leaves every file as it was, the
// temporary one removed.
int StoreSnapshot(const OffscreenBitmap& image, const FilePath& seriesPath, int after);

// A numbered series of snapshots: its path, chosen with the save dialog at
// the first picture, and the number of the last picture stored.
class SnapshotSeries {
public:
    SnapshotSeries();

    // The next picture starts a new series and asks for its path.
    void Restart();
    // A picture of the series is stored: the next one needs no dialog.
    bool Started() const { return count > 0; }
    int Count() const { return count; }
    const FilePath& Path() const { return path; }

    // Stores picture as the series' next number; the first of a series asks
    // for the path first, in a dialog owned by owner. Throws CException,
    // with ERROR_CANCELLED when the dialog was cancelled, and a FileFailure
    // when the picture could not be stored.
    void Take(HWND owner, const OffscreenBitmap& picture);

private:
    int count;
    FilePath path;
};
