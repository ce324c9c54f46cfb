/*
 * Loads and saves palette files and shows messages about them. Saving writes a sibling file,
 * flushes and closes it, then renames it over the target, so that a failed write leaves the old
 * palette as it was. Loading reads up to a size limit, parses what it got and keeps a copy of a
 * file with skipped lines. The file functions pass on system error codes, 0 meaning success.
 */
#include "output/palette_store.h"

#include <windows.h>

#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "foundation/scoped_handles.h"

namespace {

constexpr const wchar_t* NEW_FILE_SUFFIX = L".new";

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    // A bare file name has no folder part; the empty result makes MakeFolder do nothing and
    // succeed.
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

// The folder, made when missing (its parent is expected to be there, as
// %APPDATA% or the program's folder are).
int MakeFolder(const std::wstring& folder) {
    if (folder.empty() || CreateDirectoryW(folder.c_str(), nullptr)) return 0;
    const int code = LastErrorOr(ERROR_CODE_UNSPECIFIED);
    // After the first save the folder is normally there already, which is no failure.
    return code == ERROR_ALREADY_EXISTS ? 0 : code;
}

int WriteAndFlush(const std::wstring& path, const std::string& bytes) {
    SetLastError(0);
    ScopedFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return LastErrorOr(ERROR_CODE_UNSPECIFIED);
    DWORD written = 0;
    if (!bytes.empty() && (!WriteFile(file.Get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) ||
                           written != bytes.size())) {
        return LastErrorOr(ERROR_WRITE_FAULT);
    }
    // The file is opened without sharing, so it must be closed before WriteWholeFile can rename
    // it. If the flush fails, Close is not reached and the destructor closes the file.
    if (!FlushFileBuffers(file.Get()) || !file.Close()) return LastErrorOr(ERROR_CODE_UNSPECIFIED);
    return 0;
}

}  // namespace

std::wstring PaletteFileIn(const std::wstring& folder) {
    return folder.empty() ? std::wstring(PALETTE_FILE_NAME) : folder + L"\\" + PALETTE_FILE_NAME;
}

int ReadWholeFile(const std::wstring& path, size_t limit, std::string& bytes, bool& truncated) {
    bytes.clear();
    truncated = false;
    SetLastError(0);
    ScopedFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid()) return LastErrorOr(ERROR_CODE_UNSPECIFIED);
    char block[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.Get(), block, sizeof block, &got, nullptr)) return LastErrorOr(ERROR_READ_FAULT);
        if (got == 0) return 0;
        // A file of exactly limit bytes is not truncated. With a limit of 100000 and 65536 bytes
        // held, a second full block is cut to 34464.
        if (bytes.size() + got > limit) {
            bytes.append(block, limit - bytes.size());
            truncated = true;
            return 0;
        }
        bytes.append(block, got);
    }
}

int WriteWholeFile(const std::wstring& path, const std::string& bytes) {
    // In the same folder as path, so the move is a rename within one volume.
    const std::wstring fresh = path + NEW_FILE_SUFFIX;
    int code = MakeFolder(FolderOf(path));
    if (code == 0) code = WriteAndFlush(fresh, bytes);
    if (code == 0) {
        SetLastError(0);
        if (!MoveFileExW(fresh.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            code = LastErrorOr(ERROR_CODE_UNSPECIFIED);
        }
    }
    // Removes a partly written or unmoved new file; path itself is not touched.
    if (code != 0) DeleteFileW(fresh.c_str());
    return code;
}

PaletteLoad LoadPaletteFile(const std::wstring& path) {
    PaletteLoad load;
    std::string bytes;
    bool truncated = false;
    int code = ReadWholeFile(path, MAX_PALETTE_FILE_BYTES, bytes, truncated);
    // No file or folder yet is not an error: the caller gets a default PaletteLoad.
    if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND) {
        return load;
    }
    if (code != 0) {
        load.code = code;
        return load;
    }
    PaletteRead read = ReadGimpPalette(bytes);
    load.palette = read.palette;
    // A cut file's last line is likely cut too; it counts as skipped.
    load.skippedLines = read.skippedLines + (truncated ? 1 : 0);
    if (load.skippedLines > 0) {
        load.keptAs = path + DAMAGED_FILE_SUFFIX;
        // Keeps the skipped lines from being lost when path is next saved; FALSE lets it replace
        // an earlier copy. If copying fails, code is set but the palette read stays in load, so a
        // nonzero code does not mean that nothing was loaded.
        if (!CopyFileW(path.c_str(), load.keptAs.c_str(), FALSE)) {
            load.code = LastErrorOr(ERROR_CODE_UNSPECIFIED);
        }
    }
    return load;
}

void ShowPaletteBox(const std::wstring& text, bool error) {
    HWND owner = GetMainWindow();
    // Without a live main window the box is shown with no owner.
    MessageBoxW(IsWindow(owner) ? owner : nullptr, text.c_str(), L"Hueglass",
                MB_OK | (error ? MB_ICONHAND : MB_ICONINFORMATION));
}
