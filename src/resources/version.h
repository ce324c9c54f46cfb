// The program's version, written here alone: the version resource, the
// manifest (made from hueglass.manifest.in by CMakeLists.txt), the About box
// and the name of the download (scripts/package) all take it from these two
// numbers.
#pragma once

#define HUEGLASS_VERSION_MAJOR 1
#define HUEGLASS_VERSION_MINOR 2

// "1.2": the preprocessor, since the resource compiler needs the text too.
#define HUEGLASS_VERSION_QUOTED(text) #text
#define HUEGLASS_VERSION_JOINED(major, minor) HUEGLASS_VERSION_QUOTED(major.minor)
#define HUEGLASS_VERSION_TEXT HUEGLASS_VERSION_JOINED(HUEGLASS_VERSION_MAJOR, HUEGLASS_VERSION_MINOR)
#define HUEGLASS_VERSION_BINARY HUEGLASS_VERSION_MAJOR, HUEGLASS_VERSION_MINOR, 0, 0
