#include "output/save_dialog.h"

#include <windows.h>
#include <cderr.h>
#include <commdlg.h>
#include <dlgs.h>
#include <cstring>
#include <initializer_list>
#include <string>

#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "foundation/scoped_handles.h"
#include "foundation/string_resources.h"
#include "foundation/system_text.h"
#include "output/snapshot_naming.h"
#include "resources/resource_ids.h"

namespace {

// The whole record: given the older, shorter one, a dialog with a hook
// shows a plain name field instead of the one with the recent names.
constexpr DWORD DIALOG_RECORD_SIZE = sizeof(OPENFILENAMEW);

// The common dialogs' library, loaded when the first series is named (or a
// profile chosen): most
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
            reinterpret_cast<void*>(GetProcAddress(library.Get(), "GetSaveFileNameW")));
        getOpenFileName = reinterpret_cast<GetSaveFileNameFunction>(
            reinterpret_cast<void*>(GetProcAddress(library.Get(), "GetOpenFileNameW")));
        extendedError = reinterpret_cast<ExtendedErrorFunction>(
            reinterpret_cast<void*>(GetProcAddress(library.Get(), "CommDlgExtendedError")));
        if (getSaveFileName == nullptr || getOpenFileName == nullptr || extendedError == nullptr) {
            ThrowError(LastErrorOr(ERROR_PROC_NOT_FOUND));
        }
    }
    SaveDialogLibrary(const SaveDialogLibrary&) = delete;
    SaveDialogLibrary& operator=(const SaveDialogLibrary&) = delete;

    BOOL GetSaveFileName(OPENFILENAMEW* dialog) const { return getSaveFileName(dialog); }
    BOOL GetOpenFileName(OPENFILENAMEW* dialog) const { return getOpenFileName(dialog); }
    DWORD ExtendedError() const { return extendedError(); }

private:
    typedef BOOL(WINAPI* GetSaveFileNameFunction)(OPENFILENAMEW*);
    typedef DWORD(WINAPI* ExtendedErrorFunction)();
    ScopedLibrary library;
    GetSaveFileNameFunction getSaveFileName;
    GetSaveFileNameFunction getOpenFileName;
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
        if (field != nullptr && (GetWindowLongW(field, GWL_STYLE) & WS_VISIBLE) != 0) {
            return field;
        }
    }
    return nullptr;
}

// The limit counts UTF-16 units, as the path's length does.
BOOL CALLBACK LimitEdit(HWND window, LPARAM limit) {
    wchar_t name[16];
    if (GetClassNameW(window, name, 16) && lstrcmpiW(name, L"Edit") == 0) {
        SendMessageW(window, EM_LIMITTEXT, static_cast<WPARAM>(limit), 0);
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
bool SeriesPathAccepted(HWND dialog, const wchar_t* chosen) {
    HWND field = NameField(dialog);
    if (field != nullptr && SendMessageW(field, WM_GETTEXTLENGTH, 0, 0) > SNAPSHOT_SERIES_PATH_LIMIT) {
        return false;
    }
    return SnapshotSeriesFits(StoredSeriesPath(chosen));
}

// Limits the name field, and refuses a path too long to number with the
// system's message for it while the dialog stays open for another name.
UINT_PTR CALLBACK DialogHook(HWND hook, UINT message, WPARAM, LPARAM lParam) {
    if (message != WM_NOTIFY) {
        return 0;
    }
    HWND dialog = GetParent(hook);
    const OFNOTIFYW* note = reinterpret_cast<const OFNOTIFYW*>(lParam);
    if (note->hdr.code == CDN_INITDONE) {
        LimitNameField(dialog);
    } else if (note->hdr.code == CDN_FILEOK && !SeriesPathAccepted(dialog, note->lpOFN->lpstrFile)) {
        MessageBoxA(dialog, FormatErrorText(ERROR_FILENAME_EXCED_RANGE).Text(), nullptr, MB_OK | MB_ICONHAND);
        SetWindowLongPtrW(hook, DWLP_MSGRESULT, 1);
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

// One filter of the description and "*.BMP"; the string's own NUL closes
// the list.
std::wstring BitmapFilter() {
    std::wstring filter = WideFromAnsi(LoadResourceString(STR_BITMAP_FILTER));
    filter += L'\0';
    filter += L"*." + PathFromUtf8(SNAPSHOT_EXTENSION);
    filter += L'\0';
    return filter;
}

}  // namespace

// The dialogs share the library, loaded at the first of them.
const SaveDialogLibrary& DialogLibrary() {
    static const SaveDialogLibrary library;
    return library;
}

int AskSnapshotSeriesPath(HWND owner, const CountedString& title, const CountedString& defaultName, FilePath& pathOut) {
    try {
        const SaveDialogLibrary& library = DialogLibrary();
        wchar_t file[SNAPSHOT_PATH_SIZE];
        CopySnapshotPath(PathPrefix(WideFromAnsi(defaultName), SNAPSHOT_PATH_SIZE - 1), file, SNAPSHOT_PATH_SIZE);
        const std::wstring filter = BitmapFilter();
        const std::wstring wideTitle = WideFromAnsi(title);

        // No default extension: the chosen name gets its .BMP as it is
        // stored (StoredSeriesPath), written as the program writes it.
        OPENFILENAMEW dialog;
        std::memset(&dialog, 0, sizeof dialog);
        dialog.lStructSize = DIALOG_RECORD_SIZE;
        dialog.hwndOwner = owner;
        dialog.hInstance = GetAppInstance();
        dialog.lpstrFilter = filter.c_str();
        dialog.nFilterIndex = 0;
        dialog.lpstrFile = file;
        dialog.nMaxFile = SNAPSHOT_PATH_SIZE;
        dialog.lpstrTitle = wideTitle.c_str();
        dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_ENABLEHOOK;
        dialog.lpfnHook = DialogHook;
        if (!library.GetSaveFileName(&dialog)) {
            DWORD failure = library.ExtendedError();
            return failure == 0 ? ERROR_CANCELLED : DialogFailureCode(failure);
        }
        pathOut = StoredSeriesPath(file);
        return 0;
    } catch (const CException& e) {
        return e.code;
    }
}

int AskProfilePath(HWND owner, const CountedString& title, FilePath& pathOut) {
    try {
        wchar_t file[MAX_PATH] = L"";
        std::wstring filter = WideFromAnsi(LoadResourceString(STR_PROFILE_FILTER));
        filter += L'\0';
        filter += L"*.icc;*.icm";
        filter += L'\0';
        const std::wstring wideTitle = WideFromAnsi(title);
        OPENFILENAMEW dialog;
        std::memset(&dialog, 0, sizeof dialog);
        dialog.lStructSize = DIALOG_RECORD_SIZE;
        dialog.hwndOwner = owner;
        dialog.lpstrFilter = filter.c_str();
        dialog.lpstrFile = file;
        dialog.nMaxFile = MAX_PATH;
        dialog.lpstrTitle = wideTitle.c_str();
        dialog.Flags = OFN_EXPLORER | OFN_HIDEREADONLY | OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
        if (int code = RunFileDialog(false, dialog)) {
            return code;
        }
        pathOut = file;
        return 0;
    } catch (const CException& e) {
        return e.code;
    }
}

int RunFileDialog(bool save, OPENFILENAMEW& dialog) {
    try {
        const SaveDialogLibrary& library = DialogLibrary();
        if (save ? library.GetSaveFileName(&dialog) : library.GetOpenFileName(&dialog)) {
            return 0;
        }
        DWORD failure = library.ExtendedError();
        return failure == 0 ? ERROR_CANCELLED : DialogFailureCode(failure);
    } catch (const CException& e) {
        return e.code;
    }
}
