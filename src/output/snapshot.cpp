#include "output/snapshot.h"

#include <commdlg.h>
#include <cstring>

#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "foundation/string_resources.h"
#include "output/bitmap_file.h"
#include "output/snapshot_naming.h"
#include "resources/resource_ids.h"
#include "window/magnifier_window.h"

namespace {

// The dialog record as the first explorer-style dialogs knew it, without the
// later extension fields.
constexpr DWORD DIALOG_RECORD_SIZE = sizeof(OPENFILENAME_NT4A);
static_assert(DIALOG_RECORD_SIZE == 76, "the dialog record is 76 bytes");

constexpr const char* BITMAP_EXTENSION = ".BMP";
constexpr const char* DEFAULT_EXTENSION = "BMP";

// The program's rename: 0 on success, -1 on failure.
int RenameFile(const char* from, const char* to) {
    return MoveFileA(from, to) ? 0 : -1;
}

void CopyToBuffer(const CountedString& text, char* out, int size) {
    int n = text.Length() < size ? text.Length() : size - 1;
    std::memcpy(out, text.Text(), static_cast<size_t>(n));
    out[n] = 0;
}

}  // namespace

int SaveSnapshotAs(const CountedString& title, const CountedString& defaultName, const OffscreenBitmap& image,
                   CountedString& pathOut) {
    char file[SNAPSHOT_PATH_SIZE];
    CopyToBuffer(defaultName, file, sizeof file);

    // Description, NUL, "*.BMP", NUL and the closing NUL must fit the list.
    char filter[SNAPSHOT_PATH_SIZE];
    CountedString description = LoadResourceString(STR_BITMAP_FILTER);
    description.Truncate(static_cast<int>(sizeof filter) - static_cast<int>(std::strlen(BITMAP_EXTENSION)) - 4);
    int pos = 0;
    AppendFileFilter(pos, filter, description.Text(), BITMAP_EXTENSION);
    EndListItem(pos, filter);

    OPENFILENAMEA dialog;
    std::memset(&dialog, 0, sizeof dialog);
    dialog.lStructSize = DIALOG_RECORD_SIZE;
    dialog.hwndOwner = GetMainWindow();
    dialog.hInstance = GetAppInstance();
    dialog.lpstrFilter = filter;
    dialog.nFilterIndex = 0;
    dialog.lpstrFile = file;
    dialog.nMaxFile = sizeof file;
    dialog.lpstrTitle = title.Text();
    dialog.lpstrDefExt = DEFAULT_EXTENSION;
    dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY;
    if (!GetSaveFileNameA(&dialog)) {
        return ERROR_CANCELLED;
    }
    pathOut.Assign(file);

    // The picture is renamed to number 001 at once: refuse a series whose
    // first name would not fit, before anything is written.
    if (SnapshotPath(pathOut, 1).Length() >= SNAPSHOT_PATH_SIZE) {
        return ERROR_FILENAME_EXCED_RANGE;
    }
    return WriteBitmapFile(image, pathOut);
}

void MagnifierWindow::TakeFirstSnapshot() {
    snapshotCount = 0;
    snapshotPath.Clear();
    TakeSnapshot();
}

void MagnifierWindow::TakeSnapshot() {
    try {
        RECT area;
        GetClientRect(window, &area);
        area.top += headerHeight;
        // Taken now, before any dialog opens and the view moves on.
        OffscreenBitmap picture(captureBitmap->Handle(), area);
        captureBitmap->CopyTo(picture, &area, &area);
        PlaySoundResource(IDW_SHUTTER);

        char name[SNAPSHOT_PATH_SIZE];
        if (snapshotCount == 0) {
            CountedString title = LoadResourceString(STR_SAVE_SNAPSHOT_TITLE);
            CountedString initialName = LoadResourceString(STR_SNAPSHOT_NAME);
            GrayMenuCommand(MenuHandle(), CMD_TAKE_NEXT_SNAPSHOT);
            ThrowIfError(SaveSnapshotAs(title, initialName, picture, snapshotPath));
            EnableMenuCommand(MenuHandle(), CMD_TAKE_NEXT_SNAPSHOT);
            NextSnapshotName(name);
            // A chosen name may already be the numbered one (a long title
            // ending in " 001"): then the picture is where it belongs, and
            // deleting "the old file" would delete it.
            if (snapshotPath.Compare(CountedString(name)) != 0) {
                DeleteFileA(name);
                ThrowIfError(RenameFile(snapshotPath.Text(), name));
            }
        } else {
            NextSnapshotName(name);
            DeleteFileA(name);
            ThrowIfError(WriteBitmapFile(picture, CountedString(name)));
        }
    } catch (const CException& e) {
        if (e.code != ERROR_CANCELLED) {
            ReportException(e);
        }
    }
}

void MagnifierWindow::NextSnapshotName(char* out) {
    snapshotCount += 1;
    if (!CopySnapshotPath(SnapshotPath(snapshotPath, snapshotCount), out, SNAPSHOT_PATH_SIZE)) {
        ThrowError(ERROR_FILENAME_EXCED_RANGE);
    }
}
