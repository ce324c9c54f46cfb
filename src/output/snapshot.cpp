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
    explicit TemporaryFile(const CountedString& folder) {
        path[0] = 0;
        if (GetTempFileNameA(folder.Length() > 0 ? folder.Text() : ".", "hgs", 0, path) == 0) {
            path[0] = 0;
            ThrowLastError();
        }
    }
    ~TemporaryFile() {
        if (path[0] != 0) DeleteFileA(path);
    }
    TemporaryFile(const TemporaryFile&) = delete;
    TemporaryFile& operator=(const TemporaryFile&) = delete;

    const char* Path() const { return path; }

    // Moves the file to target unless a file or folder of that name exists;
    // returns false then.
    bool MoveTo(const CountedString& target) {
        if (MoveFileExA(path, target.Text(), 0)) {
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
    char path[SNAPSHOT_PATH_SIZE];
};

}  // namespace

int StoreSnapshot(const OffscreenBitmap& image, const CountedString& seriesPath, int after) {
    if (!SnapshotSeriesFits(seriesPath)) {
        ThrowError(ERROR_FILENAME_EXCED_RANGE);
    }
    TemporaryFile picture(SnapshotFolder(seriesPath));
    ThrowIfError(WriteBitmapFile(image, CountedString(picture.Path())));
    for (int number = after + 1;; ++number) {
        CountedString target = SnapshotPath(seriesPath, number);
        if (target.Length() >= SNAPSHOT_PATH_SIZE) {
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

SnapshotSeries::SnapshotSeries() : count(0) {}

void SnapshotSeries::Restart() {
    count = 0;
    path.Clear();
}

void SnapshotSeries::Take(HWND owner, const OffscreenBitmap& picture) {
    if (count == 0) {
        CountedString title = LoadResourceString(STR_SAVE_SNAPSHOT_TITLE);
        CountedString initialName = LoadResourceString(STR_SNAPSHOT_NAME);
        ThrowIfError(AskSnapshotSeriesPath(owner, title, initialName, path));
    }
    count = StoreSnapshot(picture, path, count);
}
