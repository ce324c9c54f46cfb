/*
 * Keeps a list of distinct colours with names, and converts and checks the UTF-8 those names are
 * in. The entries stand in one vector: pinned ones first, then unpinned ones with the newest added
 * in front. Add, Append and TogglePin find the border between the groups with PinnedCount and
 * insert there or at the end, so the order must hold before and after each change. Dropping an old
 * colour is then just removing the last entry.
 */
#include "color/palette.h"

#include <algorithm>

namespace {

// The code points of valid UTF-8, or -1 for bytes that are none.
int CodePointCount(const std::string& text) {
    std::u16string units;
    if (!Utf8ToUtf16(text, units)) return -1;
    // Low surrogates are left out so that a pair counts once: a letter and an emoji are 3 units
    // but 2 code points.
    return static_cast<int>(std::count_if(units.begin(), units.end(), [](char16_t u) { return u < 0xDC00 || u > 0xDFFF; }));
}

}  // namespace

// On failure out may hold the units decoded so far, so it is of use only when the result is true.
bool Utf8ToUtf16(const std::string& text, std::u16string& out) {
    out.clear();
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        // Length 0 means a continuation byte where a lead was due, or a lead of 0xF8 and above.
        // The second test stops a sequence cut off by the end of the text.
        if (length == 0 || i + length > text.size()) return false;
        // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for 2, 3 or 4 bytes. E2 82 AC
        // starts as 2 and ends as 0x20AC.
        unsigned long cp = length == 1 ? lead : lead & (0x7F >> length);
        for (size_t k = 1; k < length; ++k) {
            const unsigned char b = static_cast<unsigned char>(text[i + k]);
            if ((b & 0xC0) != 0x80) return false;
            cp = (cp << 6) | (b & 0x3F);
        }
        static const unsigned long LEAST[] = {0, 0, 0x80, 0x800, 0x10000};
        // Refuses a code point written in more bytes than it needs, such as C0 80 for 0, along
        // with surrogates and values past the Unicode range.
        if (cp < LEAST[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
        if (cp >= 0x10000) {
            // U+1F600 leaves 0xF600, whose upper part 0x3D gives D83D and lower ten bits 0x200
            // give DE00.
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
        i += length;
    }
    return true;
}

bool Utf16ToUtf8(const std::u16string& text, std::string& out) {
    out.clear();
    for (size_t i = 0; i < text.size(); ++i) {
        unsigned long cp = text[i];
        if (cp >= 0xD800 && cp <= 0xDBFF) {
            if (i + 1 >= text.size() || text[i + 1] < 0xDC00 || text[i + 1] > 0xDFFF) return false;
            // The ++i takes in the low surrogate, so the loop does not meet it alone and fail.
            // D83D DE00 gives 0x1F600.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (text[++i] - 0xDC00);
        } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
            return false;
        }
        if (cp < 0x80) {
            out += static_cast<char>(cp);
        } else if (cp < 0x800) {
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else if (cp < 0x10000) {
            out += static_cast<char>(0xE0 | (cp >> 12));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        } else {
            out += static_cast<char>(0xF0 | (cp >> 18));
            out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
            out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
            out += static_cast<char>(0x80 | (cp & 0x3F));
        }
    }
    return true;
}


std::string DefaultColorName(Color color) {
    char digits[3];
    std::string name("#");
    for (int v : {RedOf(color), GreenOf(color), BlueOf(color)}) {
        HexByte(v, digits);
        name += digits;
    }
    return name;
}

bool IsValidColorName(const std::string& name) {
    const int length = CodePointCount(name);
    if (length < 1 || length > MAX_COLOR_NAME) {
        return false;
    }
    // Control characters would break the file's lines or show as boxes.
    return std::none_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x20 || c == 0x7F; });
}

// As pinned entries stand first, this count is also the index of the first unpinned one.
int Palette::PinnedCount() const {
    return static_cast<int>(std::count_if(entries.begin(), entries.end(), [](const PaletteEntry& e) { return e.pinned; }));
}

int Palette::Find(Color color) const {
    for (size_t i = 0; i < entries.size(); ++i) {
        if (entries[i].color == color) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

void Palette::DropOldestUnpinned() {
    // When there are too many unpinned entries the last one is unpinned and the oldest. One is
    // removed per call, which suffices as callers add one at a time.
    if (Count() - PinnedCount() > MAX_UNPINNED_COLORS) {
        entries.pop_back();
    }
}

PaletteChange Palette::Add(Color color) {
    // Masked before the search, so that stray high bits cannot make a second entry of the same
    // colour.
    color &= 0xFFFFFF;
    const int at = Find(color);
    const int front = PinnedCount();
    if (at >= 0) {
        if (!entries[at].pinned) {
            // Brings the entry to the front of the unpinned group and keeps the order of the rest:
            // with front 2 and at 5, entry 5 goes to 2 and 2 to 4 move down one. A pinned colour
            // keeps its place, though MOVED is returned too.
            std::rotate(entries.begin() + front, entries.begin() + at, entries.begin() + at + 1);
        }
        return PaletteChange::MOVED;
    }
    // With the list full of pinned colours nothing may be dropped to make room.
    if (front >= MAX_PALETTE_COLORS) {
        return PaletteChange::FULL;
    }
    entries.insert(entries.begin() + front, PaletteEntry{color, DefaultColorName(color), false});
    DropOldestUnpinned();
    // The total can pass its limit while the unpinned count does not. Fewer than
    // MAX_PALETTE_COLORS are pinned here, so the last entry is an unpinned one and not the colour
    // just added.
    if (Count() > MAX_PALETTE_COLORS) {
        entries.pop_back();
    }
    return PaletteChange::ADDED;
}

bool Palette::Append(const PaletteEntry& entry) {
    const Color color = entry.color & 0xFFFFFF;
    // Unlike Add, this refuses a duplicate or an entry over a limit and drops nothing.
    if (Find(color) >= 0 || Count() >= MAX_PALETTE_COLORS ||
        (!entry.pinned && Count() - PinnedCount() >= MAX_UNPINNED_COLORS)) {
        return false;
    }
    PaletteEntry added{color, IsValidColorName(entry.name) ? entry.name : DefaultColorName(color), entry.pinned};
    // Both positions are the end of the entry's own group, so entries appended in order keep that
    // order.
    entries.insert(entry.pinned ? entries.begin() + PinnedCount() : entries.end(), added);
    return true;
}

bool Palette::Remove(int index) {
    if (index < 0 || index >= Count()) {
        return false;
    }
    entries.erase(entries.begin() + index);
    return true;
}

int Palette::TogglePin(int index) {
    if (index < 0 || index >= Count()) {
        return index;
    }
    PaletteEntry entry = entries[index];
    // Taken out before the pinned are counted, so that it does not count itself. With 3 pinned,
    // unpinning index 0 leaves 2 and puts it at 2, the first unpinned; pinning index 5 puts it at
    // 3, the last pinned.
    entries.erase(entries.begin() + index);
    entry.pinned = !entry.pinned;
    // Either way the colour lands on the border of the two groups.
    const int at = PinnedCount();
    entries.insert(entries.begin() + at, entry);
    // Unpinning can put the unpinned group one over its limit, at the cost of its oldest colour.
    DropOldestUnpinned();
    return at;
}

bool Palette::Rename(int index, const std::string& name) {
    if (index < 0 || index >= Count() || !IsValidColorName(name)) {
        return false;
    }
    entries[index].name = name;
    return true;
}
