// File paths as the system's wide calls take them: UTF-16 from where the
// system names them to every call that opens, moves or shows a file, so
// that a name in any script stays as it was typed. Lengths count UTF-16
// units, as Windows counts them. No Win32 call here.
#pragma once

#include <string>

#ifdef _WIN32
// The WCHAR of the wide calls.
typedef wchar_t PathUnit;
#else
// UTF-16 in the native build too, so that its lengths are the program's.
typedef char16_t PathUnit;
#endif

typedef std::basic_string<PathUnit> FilePath;

// UTF-8 text (a fixed name, a test's path) as a path, and a path as UTF-8.
// An ill-formed sequence or an unpaired surrogate becomes U+FFFD.
FilePath PathFromUtf8(const std::string& text);
std::string PathToUtf8(const FilePath& path);

// A path split at its last backslash and its last dot; a drive is not
// special. The folder is what stands before the last backslash; the title
// the name after it without its last dot and what follows (a path without
// a backslash has none); the extension the text after the last dot.
FilePath PathFolder(const FilePath& path);
FilePath PathFileTitle(const FilePath& path);
FilePath PathExtension(const FilePath& path);

// The folder, then a backslash unless the folder is empty or already ends
// with one, then the name.
FilePath JoinPath(const FilePath& folder, const FilePath& name);

// At most the first `units` units of path, one fewer where the cut would
// part the two halves of a character outside the Basic Multilingual Plane.
FilePath PathPrefix(const FilePath& path, int units);

inline int PathLength(const FilePath& path) {
    return static_cast<int>(path.size());
}
