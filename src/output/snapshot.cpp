#include "output/snapshot.h"

#include <climits>

#include "foundation/errors.h"
#include "foundation/string_resources.h"
#include "output/bitmap_file.h"
#include "output/save_dialog.h"
#include "output/snapshot_naming.h"
#include "resources/resource_ids.h"

namespace {

// A new, empty file of a unique name in a folder, removed again unless it
// has been moved away.
class TemporaryFile {
public:
    explicit TemporaryFile(const FilePath& folder) {
        path[0] = 0;
        if (GetTempFileNameW(folder.empty() ? L"." : folder.c_str(), L"hgs", 0, path) == 0) {
            path[0] = 0;
            ThrowLastError();
        }
    }
    ~TemporaryFile() {
        if (path[0] != 0) DeleteFileW(path);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    FilePath Path() const { return path; }

    // Moves the file to target unless a file or folder of that name exists;
    // returns false then.
    bool MoveTo(const FilePath& target) {
        if (MoveFileExW(path, target.c_str(), 0)) {
            path[0] = 0;
            return true;
        }
        int error = LastErrorOr(ERROR_CODE_UNSPECIFIED);
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            ThrowError(error);
        }
        return false;
    }

private:
    wchar_t path[SNAPSHOT_PATH_SIZE];
};

bool NameTaken(const FilePath& path) {
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Stores image as the first free number after `after`; target follows the
// number being stored to, for the message of a failure. The first free name
// is looked for before the picture is written, so that a failure names the
// file it would have become; the move still passes over a name that
// appears meanwhile.
int StoreAtFreeNumber(const OffscreenBitmap& image, const FilePath& seriesPath, int after, FilePath& target) {
    if (!SnapshotSeriesFits(seriesPath)) {
        ThrowError(ERROR_FILENAME_EXCED_RANGE);
    }
    int number = after + 1;
    for (target = SnapshotPath(seriesPath, number); NameTaken(target) && number < INT_MAX;
         target = SnapshotPath(seriesPath, ++number)) {
    }
    TemporaryFile picture(SnapshotFolder(seriesPath));
    ThrowIfError(WriteBitmapFile(image, picture.Path()));
    for (;; target = SnapshotPath(seriesPath, ++number)) {
        if (PathLength(target) >= SNAPSHOT_PATH_SIZE) {
            ThrowError(ERROR_FILENAME_EXCED_RANGE);
        }
        if (picture.MoveTo(target)) {
            return number;
        }
        if (number == INT_MAX) {
            ThrowError(ERROR_FILE_EXISTS);
        }
    }
}

}  // namespace

int StoreSnapshot(const OffscreenBitmap& image, const FilePath& seriesPath, int after) {
    FilePath target = SnapshotPath(seriesPath, after + 1);
    try {
        return StoreAtFreeNumber(image, seriesPath, after, target);
    } catch (const CException& e) {
        throw FileFailure(e.code, STR_SNAPSHOT_NOT_SAVED, target);
    }
}

SnapshotSeries::SnapshotSeries() : count(0) {}

void SnapshotSeries::Restart() {
    count = 0;
    path.clear();
}

void SnapshotSeries::Take(HWND owner, const OffscreenBitmap& picture) {
    if (count == 0) {
        CountedString title = LoadResourceString(STR_SAVE_SNAPSHOT_TITLE);
        CountedString initialName = LoadResourceString(STR_SNAPSHOT_NAME);
        ThrowIfError(AskSnapshotSeriesPath(owner, title, initialName, path));
    }
    count = StoreSnapshot(picture, path, count);
}
