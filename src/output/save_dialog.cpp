#include "output/save_dialog.h"

#include <windows.h>
#include <cderr.h>
#include <commdlg.h>
#include <dlgs.h>
#include <cstring>
#include <initializer_list>

#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "foundation/scoped_handles.h"
#include "foundation/string_resources.h"
#include "output/snapshot_naming.h"
#include "resources/resource_ids.h"

namespace {

// The whole record: given the older, shorter one, a dialog with a hook
// shows a plain name field instead of the one with the recent names.
constexpr DWORD DIALOG_RECORD_SIZE = sizeof(OPENFILENAMEA);

constexpr const char* BITMAP_EXTENSION = ".BMP";
constexpr const char* DEFAULT_EXTENSION = "BMP";

// The common dialogs' library, loaded when the first series is named: most
// runs take no snapshot and need not load it at start. It stays loaded for
// the rest of the run: unloaded after each dialog, it would take the shell
// with it, which leaves the icon lists it made for the dialog behind (two
// memory DCs with their bitmaps and brushes a dialog, under Wine).
class SaveDialogLibrary {
public:
    // A constructor that throws frees the library as its member goes.
    SaveDialogLibrary() : library(LoadLibraryA("comdlg32.dll")) {
        if (!library.IsValid()) {
            ThrowLastError();
        }
        getSaveFileName = reinterpret_cast<GetSaveFileNameFunction>(
            reinterpret_cast<void*>(GetProcAddress(library.Get(), "GetSaveFileNameA")));
        extendedError = reinterpret_cast<ExtendedErrorFunction>(
            reinterpret_cast<void*>(GetProcAddress(library.Get(), "CommDlgExtendedError")));
        if (getSaveFileName == nullptr || extendedError == nullptr) {
            ThrowError(LastErrorOr(ERROR_PROC_NOT_FOUND));
        }
    }
    SaveDialogLibrary(const SaveDialogLibrary&) = delete;
    SaveDialogLibrary& operator=(const SaveDialogLibrary&) = delete;

    BOOL GetSaveFileName(OPENFILENAMEA* dialog) const { return getSaveFileName(dialog); }
    DWORD ExtendedError() const { return extendedError(); }

private:
    typedef BOOL(WINAPI* GetSaveFileNameFunction)(OPENFILENAMEA*);
    typedef DWORD(WINAPI* ExtendedErrorFunction)();
    ScopedLibrary library;
    GetSaveFileNameFunction getSaveFileName;
    ExtendedErrorFunction extendedError;
};

// The name field takes one character more than the longest series path, so
// that a longer name, cut there as it is typed, is refused rather than
// silently saved under the part that fitted; the platform's dialog fails
// (or, in some versions, overruns its own buffer) on names that are longer
// still.
constexpr int NAME_FIELD_LIMIT = SNAPSHOT_SERIES_PATH_LIMIT + 1;

// The name field: an edit (edt1) or a combo box with an edit inside (cmb13),
// whichever the dialog's version shows.
HWND NameField(HWND dialog) {
    for (int id : {edt1, cmb13}) {
        HWND field = GetDlgItem(dialog, id);
        if (field != nullptr && (GetWindowLongA(field, GWL_STYLE) & WS_VISIBLE) != 0) {
            return field;
        }
    }
    return nullptr;
}

BOOL CALLBACK LimitEdit(HWND window, LPARAM limit) {
    char name[16];
    if (GetClassNameA(window, name, sizeof name) && lstrcmpiA(name, "Edit") == 0) {
        SendMessageA(window, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
    }
    return TRUE;
}

void LimitNameField(HWND dialog) {
    HWND field = NameField(dialog);
    if (field != nullptr) {
        LimitEdit(field, NAME_FIELD_LIMIT);
        EnumChildWindows(field, LimitEdit, NAME_FIELD_LIMIT);
    }
}

// Whether the name in the field and the path it chose can start a series.
bool SeriesPathAccepted(HWND dialog, const char* chosen) {
    HWND field = NameField(dialog);
    if (field != nullptr && SendMessageA(field, WM_GETTEXTLENGTH, 0, 0) > SNAPSHOT_SERIES_PATH_LIMIT) {
        return false;
    }
    return SnapshotSeriesFits(CountedString(chosen));
}

// Limits the name field, and refuses a path too long to number with the
// system's message for it while the dialog stays open for another name.
UINT_PTR CALLBACK DialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY) {
        return 0;
    }
    HWND dialog = GetParent(hook);
    const OFNOTIFYA* note = reinterpret_cast<const OFNOTIFYA*>(lParam);
    if (note->hdr.code == CDN_INITDONE) {
        LimitNameField(dialog);
    } else if (note->hdr.code == CDN_FILEOK && !SeriesPathAccepted(dialog, note->lpOFN->lpstrFile)) {
        MessageBoxA(dialog, FormatErrorText(ERROR_FILENAME_EXCED_RANGE).Text(), nullptr, MB_OK | MB_ICONHAND);
        SetWindowLongPtrA(hook, DWLP_MSGRESULT, 1);
        return 1;
    }
    return 0;
}

// The dialog's own failure as the system error that says it to the user.
int DialogFailureCode(DWORD failure) {
    switch (failure) {
    case FNERR_BUFFERTOOSMALL:
        return ERROR_FILENAME_EXCED_RANGE;
    case FNERR_INVALIDFILENAME:
        return ERROR_INVALID_NAME;
    case CDERR_MEMALLOCFAILURE:
    case CDERR_MEMLOCKFAILURE:
        return ERROR_NOT_ENOUGH_MEMORY;
    default:
        return ERROR_CODE_UNSPECIFIED;
    }
}

void CopyToBuffer(const CountedString& text, char* out, int size) {
    int n = text.Length() < size ? text.Length() : size - 1;
    std::memcpy(out, text.Text(), static_cast<size_t>(n));
    out[n] = 0;
}

}  // namespace

int AskSnapshotSeriesPath(HWND owner, const CountedString& title, const CountedString& defaultName, CountedString& pathOut) {
    try {
        static const SaveDialogLibrary library;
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
        dialog.hwndOwner = owner;
        dialog.hInstance = GetAppInstance();
        dialog.lpstrFilter = filter;
        dialog.nFilterIndex = 0;
        dialog.lpstrFile = file;
        dialog.nMaxFile = sizeof file;
        dialog.lpstrTitle = title.Text();
        dialog.lpstrDefExt = DEFAULT_EXTENSION;
        dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLEHOOK;
        dialog.lpfnHook = DialogHook;
        if (!library.GetSaveFileName(&dialog)) {
            DWORD failure = library.ExtendedError();
            return failure == 0 ? ERROR_CANCELLED : DialogFailureCode(failure);
        }
        pathOut.Assign(file);
        return 0;
    } catch (const CException& e) {
        return e.code;
    }
}
