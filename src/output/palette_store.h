// The palette's file, Palette.gpl beside the options file: read at start,
// a damaged one kept beside as Palette.gpl.bad, and written whole after
// every change through a new file moved into its place. Paths are wide, so
// that any folder the system names works.
#pragma once

#include <string>

#include "color/palette_formats.h"
#include "foundation/counted_string.h"

constexpr const wchar_t* PALETTE_FILE_NAME = L"Palette.gpl";
constexpr const wchar_t* DAMAGED_FILE_SUFFIX = L".bad";
// A file longer than this is no palette this program wrote; the rest of it
// counts as skipped lines.
constexpr size_t MAX_PALETTE_FILE_BYTES = 16u << 20;

// folder\Palette.gpl
std::wstring PaletteFileIn(const std::wstring& folder);

// The bytes of a file, at most limit of them; 0 or the system's code.
// truncated tells that there was more.
int ReadWholeFile(const std::wstring& path, size_t limit, std::string& bytes, bool& truncated);
// The bytes through path.new, flushed to the disk and moved over path in
// one step, so that a kill at any moment leaves the old file or the new one
// whole; the folder is made when it is missing. 0 or the system's code.
int WriteWholeFile(const std::wstring& path, const std::string& bytes);

// What the start found in the file.
struct PaletteLoad {
    Palette palette;
    // Lines left out; when there were any, the file was first copied to
    // path.bad (keptAs), so that a later write loses nothing of it.
    int skippedLines = 0;
    std::wstring keptAs;
    // 0, or the code of a read that failed (a missing file is no failure).
    int code = 0;
};
PaletteLoad LoadPaletteFile(const std::wstring& path);

// A box over the main window, with wide text.
void ShowPaletteBox(const std::wstring& text, bool error);
