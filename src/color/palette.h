// The colours kept from one run to the next: pinned ones first in the order
// they were pinned, then the history, newest first. No Win32 call here; the
// file is palette_formats.cpp's and the store's.
#pragma once

#include <string>
#include <vector>

#include "color/color_format.h"

// The history keeps this many unpinned colours, dropping the oldest.
constexpr int MAX_UNPINNED_COLORS = 64;
// Pinned ones are never dropped: beyond this many in all, nothing is added.
constexpr int MAX_PALETTE_COLORS = 256;
// A name holds 1 to this many characters (UTF-8 bytes counted as they come
// in code points), never a tab or a line break.
constexpr int MAX_COLOR_NAME = 64;

struct PaletteEntry {
    Color color;  // 0x00BBGGRR, bits 24-31 clear
    std::string name;  // UTF-8
    bool pinned;
};

enum class PaletteChange {
    ADDED,  // new, at the front of the history
    MOVED,  // already there: now at the front of the history, or left among the pinned ones
    FULL,  // 256 pinned colours and no room
};

// UTF-8 to UTF-16 code units and back; invalid input (overlong forms,
// surrogates, a cut sequence) gives false.
bool Utf8ToUtf16(const std::string& text, std::u16string& out);
bool Utf16ToUtf8(const std::u16string& text, std::string& out);

// #RRGGBB, a new colour's name.
std::string DefaultColorName(Color color);
// 1 to 64 code points of valid UTF-8, no tab, CR or LF.
bool IsValidColorName(const std::string& name);

class Palette {
public:
    const std::vector<PaletteEntry>& Entries() const { return entries; }
    int Count() const { return static_cast<int>(entries.size()); }
    int PinnedCount() const;
    // The index of the colour, or -1.
    int Find(Color color) const;

    // A pick: the colour goes to the front of the history (a pinned one
    // stays where it is); the oldest unpinned one goes beyond 64.
    PaletteChange Add(Color color);
    // An entry read from a file or imported, after those there: pinned ones
    // at the end of the pinned, others at the end of the history. False when
    // the colour is already there or there is no room for it.
    bool Append(const PaletteEntry& entry);
    // Out-of-range indices change nothing and give false.
    bool Remove(int index);
    // Pinning puts the colour at the end of the pinned ones; unpinning at the
    // front of the history. The colour's new index.
    int TogglePin(int index);
    bool Rename(int index, const std::string& name);

private:
    void DropOldestUnpinned();
    std::vector<PaletteEntry> entries;
};

