// The names of a snapshot series. No Win32 call. Lengths count UTF-16
// units, as Windows counts them.
#pragma once

#include "foundation/file_path.h"

// The size of every path buffer of a series, the terminating NUL included.
constexpr int SNAPSHOT_PATH_SIZE = 260;

// The longest series path that the save dialog's name field takes: a path
// typed in full then still has room for the longest number (" 1000") and
// for the extension that a name typed without one gets (".BMP"), so that
// its numbered names fit a path buffer.
constexpr int SNAPSHOT_SERIES_PATH_LIMIT = SNAPSHOT_PATH_SIZE - 1 - 5 - 4;

// The longest folder, its closing backslash included, that a temporary file
// can be made in (its name takes up to 13 more characters and the NUL).
constexpr int SNAPSHOT_TEMPORARY_FOLDER_LIMIT = SNAPSHOT_PATH_SIZE - 14;

// The longest numbered name that the title is shortened for (from number
// 1000 on the names grow by one digit).
constexpr int SNAPSHOT_NAME_LIMIT = 31;

// The extension that a name chosen without one gets.
constexpr const char* SNAPSHOT_EXTENSION = "BMP";

// The chosen path as Windows stores a file of that name: without the dots
// and spaces at the end of the name, which the system drops; then with
// ".BMP" when the name has no extension.
FilePath StoredSeriesPath(const FilePath& chosen);

// The extension of the series path: the text after the last dot, or empty
// when that dot belongs to a folder name rather than to the file name.
FilePath SnapshotExtension(const FilePath& seriesPath);

// The title cut so that its length, the extension's and four more (space and
// three digits) stay within SNAPSHOT_NAME_LIMIT: 24 units of title with a
// three-letter extension, names of at most 32 (no title is left when nothing
// fits). A character of two units is never cut in half: the title keeps one
// unit less then.
FilePath ShortenSnapshotTitle(const FilePath& title, const FilePath& extension);

// "title NNN.extension", or "title NNN" without an extension; NNN has at
// least three digits.
FilePath NumberedSnapshotName(const FilePath& title, int number, const FilePath& extension);

// The full path of snapshot number in the series chosen as seriesPath.
FilePath SnapshotPath(const FilePath& seriesPath, int number);

// The folder of the series, ending with a backslash ("" stays "").
FilePath SnapshotFolder(const FilePath& seriesPath);

// Whether a series can be stored at seriesPath: its first numbered path fits
// a path buffer and its folder takes a temporary file.
bool SnapshotSeriesFits(const FilePath& seriesPath);

// Copies path and its NUL into out (size units) when they fit; otherwise
// leaves out empty and returns false.
bool CopySnapshotPath(const FilePath& path, PathUnit* out, int size);
