#include "color/palette.h"

#include <algorithm>

namespace {

// The code points of valid UTF-8, or -1 for bytes that are none.
int CodePointCount(const std::string& text) {
    int count = 0;
    for (size_t i = 0; i < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[i]);
        size_t length = lead < 0x80 ? 1 : (lead & 0xE0) == 0xC0 ? 2 : (lead & 0xF0) == 0xE0 ? 3 : (lead & 0xF8) == 0xF0 ? 4 : 0;
        if (length == 0 || (length == 2 && lead < 0xC2) || i + length > text.size()) {
            return -1;
        }
        for (size_t k = 1; k < length; ++k) {
            if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
                return -1;
            }
        }
        i += length;
        ++count;
    }
    return count;
}

}  // namespace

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
    if (Count() - PinnedCount() > MAX_UNPINNED_COLORS) {
        entries.pop_back();
    }
}

PaletteChange Palette::Add(Color color) {
    color &= 0xFFFFFF;
    const int at = Find(color);
    const int front = PinnedCount();
    if (at >= 0) {
        if (!entries[at].pinned) {
            std::rotate(entries.begin() + front, entries.begin() + at, entries.begin() + at + 1);
        }
        return PaletteChange::MOVED;
    }
    if (front >= MAX_PALETTE_COLORS) {
        return PaletteChange::FULL;
    }
    entries.insert(entries.begin() + front, PaletteEntry{color, DefaultColorName(color), false});
    DropOldestUnpinned();
    if (Count() > MAX_PALETTE_COLORS) {
        entries.pop_back();
    }
    return PaletteChange::ADDED;
}

bool Palette::Append(const PaletteEntry& entry) {
    const Color color = entry.color & 0xFFFFFF;
    if (Find(color) >= 0 || Count() >= MAX_PALETTE_COLORS ||
        (!entry.pinned && Count() - PinnedCount() >= MAX_UNPINNED_COLORS)) {
        return false;
    }
    PaletteEntry added{color, IsValidColorName(entry.name) ? entry.name : DefaultColorName(color), entry.pinned};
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
    entries.erase(entries.begin() + index);
    entry.pinned = !entry.pinned;
    // Either way the colour lands on the border of the two groups.
    const int at = PinnedCount();
    entries.insert(entries.begin() + at, entry);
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
