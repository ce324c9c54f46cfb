// The names of a snapshot series. No Win32 call.
#pragma once

#include "foundation/counted_string.h"

// The size of every path buffer of a series, the terminating NUL included.
constexpr int SNAPSHOT_PATH_SIZE = 260;

// The longest series path that the save dialog's name field takes: a path
// typed in full then still has room for the longest number (" 1000") and
// for the extension that the dialog adds to a name typed without one
// (".BMP"), so that its numbered names fit a path buffer.
constexpr int SNAPSHOT_SERIES_PATH_LIMIT = SNAPSHOT_PATH_SIZE - 1 - 5 - 4;

// The longest folder, its closing backslash included, that a temporary file
// can be made in (its name takes up to 13 more characters and the NUL).
constexpr int SNAPSHOT_TEMPORARY_FOLDER_LIMIT = SNAPSHOT_PATH_SIZE - 14;

// The longest numbered name that the title is shortened for (from number
// 1000 on the names grow by one digit).
constexpr int SNAPSHOT_NAME_LIMIT = 31;

// The extension of the series path: the text after the last dot, or empty
// when that dot belongs to a folder name rather than to the file name.
CountedString SnapshotExtension(const CountedString& seriesPath);

// The title cut so that its length, the extension's and four more (space and
// three digits) stay within SNAPSHOT_NAME_LIMIT: 24 characters of title with
// a three-letter extension, names of at most 32 (no title is left when
// nothing fits).
CountedString ShortenSnapshotTitle(const CountedString& title, const CountedString& extension);

// "title NNN.extension", or "title NNN" without an extension; NNN has at
// least three digits.
CountedString NumberedSnapshotName(const CountedString& title, int number, const CountedString& extension);

// The folder, then a backslash unless the folder is empty or already ends
// with one, then the name.
CountedString JoinSnapshotFolder(const CountedString& folder, const CountedString& name);

// The full path of snapshot number in the series chosen as seriesPath.
CountedString SnapshotPath(const CountedString& seriesPath, int number);

// The folder of the series, ending with a backslash ("" stays "").
CountedString SnapshotFolder(const CountedString& seriesPath);

// Whether a series can be stored at seriesPath: its first numbered path fits
// a path buffer and its folder takes a temporary file.
bool SnapshotSeriesFits(const CountedString& seriesPath);

// Copies path and its NUL into out (size bytes) when they fit; otherwise
// leaves out empty and returns false.
bool CopySnapshotPath(const CountedString& path, char* out, int size);
