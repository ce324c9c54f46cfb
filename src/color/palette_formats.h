// The palette's files, written to and read from bytes: the GIMP palette that
// keeps it, and the formats it is exported to and imported from. No Win32
// call here; files are the store's (output/palette_store.cpp).
#pragma once

#include <string>
#include <vector>

#include "color/palette.h"

// "GIMP Palette", "Name: Hueglass", "Columns: 8", "#", then one line per
// colour: R G B right-aligned in three columns, a tab, the name. A pinned
// colour has the comment line "# pinned" before it, which GIMP skips. ASCII or
// UTF-8 without a byte order mark, CR LF.
std::string WriteGimpPalette(const std::vector<PaletteEntry>& entries);

// What a read found: the good entries, in file order, and the lines it left
// out (bad lines, and colours beyond what a palette holds or already in it).
struct PaletteRead {
    Palette palette;
    int skippedLines = 0;
    // 1-based line (GIMP) or byte offset (ASE) where the first fault stands,
    // or -1 when there is none; isPalette is false when the file is no
    // palette at all (nothing of it was taken).
    long long firstFault = -1;
    bool isPalette = true;
    // Lines that are no colour line (not those of colours left out), and
    // the first of them, or -1: an import takes no file that has one.
    int badLines = 0;
    long long firstBadLine = -1;
};

// A stored or imported GIMP palette. Lines end with LF or CR LF; a byte order
// mark is taken off; a colour line is three numbers 0 to 255 and an optional
// name (a name that is no valid one becomes the colour's #RRGGBB).
PaletteRead ReadGimpPalette(const std::string& bytes);

// Adobe Swatch Exchange 1.0, big-endian: one group "Hueglass", each colour a
// global RGB entry, names in UTF-16.
std::string WriteAdobeSwatches(const std::vector<PaletteEntry>& entries);
// Takes RGB, Gray and CMYK entries (converted as sRGB, simply); Lab entries
// are skipped and counted. A fault in the blocks makes it no palette, with
// the offset where the read stopped.
PaletteRead ReadAdobeSwatches(const std::string& bytes);

// ":root {", then "  --name: #rrggbb;" per colour, "}"; names made CSS
// identifiers of letters, digits, "-" and "_", a repeated one numbered.
std::string WriteCssProperties(const std::vector<PaletteEntry>& entries);
// The identifier that a name becomes (without the leading "--").
std::string CssIdentifier(const std::string& name);
// [{"name": ..., "hex": "#rrggbb", "rgb": [r, g, b]}, ...]
std::string WriteJsonPalette(const std::vector<PaletteEntry>& entries);
// One value a line, in the format given.
std::string WriteValueList(const std::vector<PaletteEntry>& entries, const ValueFormat& format);

// The export formats in the save dialog's order.
enum PaletteFileKind { PALETTE_GPL = 1, PALETTE_ASE, PALETTE_CSS, PALETTE_JSON, PALETTE_TXT };
std::string WritePaletteFile(int kind, const std::vector<PaletteEntry>& entries, const ValueFormat& format);
