/*
 * Turns palette entries into the bytes of five file formats and reads two of them, GIMP and ASE,
 * back into a Palette. The writers build one string and share small helpers for hex values,
 * big-endian numbers and line ends. Both readers pass each colour through Take, so the Palette
 * itself decides on duplicates and room, and a refused colour is counted without ending the read.
 * They differ on damage: the GIMP reader skips a bad line and goes on, while the ASE reader gives
 * up the whole file, since a wrong length leaves no sure place to resume.
 */
#include "color/palette_formats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr const char* GIMP_MAGIC = "GIMP Palette";
// ReadGimpPalette compares the whole line with this text, so changing it would lose the pins of
// palettes already stored.
constexpr const char* PINNED_MARK = "# pinned";
constexpr const char* GROUP_NAME = "Hueglass";
constexpr const char* LINE_END = "\r\n";

// ASE block types and colour types.
constexpr unsigned GROUP_START = 0xC001;
constexpr unsigned GROUP_END = 0xC002;
constexpr unsigned COLOR_ENTRY = 0x0001;
constexpr unsigned GLOBAL_COLOR = 0;

// Only A to F are changed; the "#" and the digits fall outside that range and pass through.
std::string LowerHex(Color color) {
    std::string hex = DefaultColorName(color);
    for (char& c : hex) {
        if (c >= 'A' && c <= 'F') c = static_cast<char>(c - 'A' + 'a');
    }
    return hex;
}

// Takes a line end off a line: LF or CR LF.
std::string TrimLineEnd(std::string line) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

// Bytes below 0x20 other than the tab, and 0x7F, make a line binary.
bool HasControlBytes(const std::string& line) {
    // The cast matters where char is signed: the bytes of a UTF-8 name from 0x80 up would be
    // negative and count as below 0x20.
    for (char c : line) {
        const unsigned char b = static_cast<unsigned char>(c);
        if ((b < 0x20 && c != '\t') || b == 0x7F) return true;
    }
    return false;
}

// One number 0 to 255 at pos, after blanks; false for anything else.
bool ReadComponent(const std::string& line, size_t& pos, int& value) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    size_t start = pos;
    value = 0;
    // At most four digits are taken, so value stays within 9999 and cannot overflow. "0255" gives
    // 255; "00255" stops before its last digit, which is no blank, and is refused.
    while (pos < line.size() && line[pos] >= '0' && line[pos] <= '9' && pos - start < 4) {
        value = value * 10 + (line[pos] - '0');
        ++pos;
    }
    // A number must end at a blank or at the end of the line, so "12 34 56abc" is no colour with
    // the name "abc".
    return pos > start && value <= 255 && (pos == line.size() || IsBlank(line[pos]));
}

// Lines of a text, a last one without its line end included.
int LineCount(const std::string& bytes) {
    const int breaks = static_cast<int>(std::count(bytes.begin(), bytes.end(), '\n'));
    // "a\nb" has one break and an open last line, so 2; "a\nb\n" has two breaks and gives 2 as
    // well.
    return breaks + (!bytes.empty() && bytes.back() != '\n' ? 1 : 0);
}

bool StartsWith(const std::string& line, const char* prefix) {
    // compare clamps the length to the line, so a line shorter than the prefix is simply unequal.
    return line.compare(0, std::strlen(prefix), prefix) == 0;
}

// Taken into the palette, or counted as skipped.
void Take(PaletteRead& read, const PaletteEntry& entry, long long where) {
    // A colour refused here is well formed but a duplicate or beyond the room, so it raises
    // skippedLines and leaves badLines alone. where is a line number for GIMP and a byte offset
    // for ASE.
    if (!read.palette.Append(entry)) {
        ++read.skippedLines;
        if (read.firstFault < 0) read.firstFault = where;
    }
}

void PutU16(std::string& out, unsigned v) {
    out += static_cast<char>((v >> 8) & 0xFF);
    out += static_cast<char>(v & 0xFF);
}

void PutU32(std::string& out, unsigned long v) {
    PutU16(out, static_cast<unsigned>(v >> 16));
    PutU16(out, static_cast<unsigned>(v & 0xFFFF));
}

// The float's bits are copied into an integer first, so that PutU32 sets the byte order whatever
// the machine's own is.
void PutFloat(std::string& out, float f) {
    static_assert(sizeof(float) == 4, "IEEE single");
    std::uint32_t raw;
    std::memcpy(&raw, &f, 4);
    PutU32(out, raw);
}

// A name as ASE keeps it: its length in UTF-16 units with the final NUL, then
// the units big-endian.
void PutAseName(std::string& out, const std::string& name) {
    std::u16string wide;
    if (!Utf8ToUtf16(name, wide)) wide.clear();
    PutU16(out, static_cast<unsigned>(wide.size() + 1));
    for (char16_t unit : wide) PutU16(out, unit);
    PutU16(out, 0);
}

// The length stands before the body and leaves out the 6 bytes of type and length, so callers must
// finish the body first.
void PutBlock(std::string& out, unsigned type, const std::string& body) {
    PutU16(out, type);
    PutU32(out, static_cast<unsigned long>(body.size()));
    out += body;
}

// A reader over big-endian bytes that remembers where it failed.
class BigEndianReader {
public:
    explicit BigEndianReader(const std::string& bytes) : data(bytes), pos(0), failed(false) {}
    // pos never passes data.size(), so the subtraction cannot wrap; comparing pos + n with the
    // size could overflow for a huge n.
    bool Has(size_t n) const { return !failed && data.size() - pos >= n; }
    unsigned U16() {
        if (!Need(2)) return 0;
        unsigned v = (Byte(pos) << 8) | Byte(pos + 1);
        pos += 2;
        return v;
    }
    unsigned long U32() {
        // The high half is read in a statement of its own, because the operands of | have no fixed
        // order of evaluation.
        unsigned long high = U16();
        return (high << 16) | U16();
    }
    float Float() {
        std::uint32_t raw = static_cast<std::uint32_t>(U32());
        float f;
        std::memcpy(&f, &raw, 4);
        return f;
    }
    std::string Bytes(size_t n) {
        if (!Need(n)) return std::string();
        std::string s = data.substr(pos, n);
        pos += n;
        return s;
    }
    void Fail() { failed = true; }
    bool Failed() const { return failed; }
    size_t Position() const { return pos; }
    void Seek(size_t to) {
        if (to > data.size()) {
            failed = true;
        } else {
            pos = to;
        }
    }

private:
    unsigned Byte(size_t at) const { return static_cast<unsigned char>(data[at]); }
    bool Need(size_t n) {
        if (!Has(n)) {
            failed = true;
            return false;
        }
        return true;
    }
    const std::string& data;
    size_t pos;
    bool failed;
};

// Clamps and rounds to the nearest step: 0.2 gives 51 and 0.5 gives 128 (127.5 rounded up). Values
// written as v / 255 therefore come back as v.
int Channel(float v) {
    if (!(v >= 0.0f)) return 0;  // also NaN
    if (v >= 1.0f) return 255;
    return static_cast<int>(std::lround(v * 255.0f));
}

}  // namespace

std::string WriteGimpPalette(const std::vector<PaletteEntry>& entries) {
    std::string out;
    for (const char* header : {GIMP_MAGIC, "Name: Hueglass", "Columns: 8", "#"}) {
        out.append(header).append(LINE_END);
    }
    for (const PaletteEntry& e : entries) {
        if (e.pinned) out.append(PINNED_MARK).append(LINE_END);
        // Three fields of three digits, two spaces and a tab are 12 characters, 13 with the NUL.
        char components[16];
        std::snprintf(components, sizeof components, "%3d %3d %3d\t", RedOf(e.color), GreenOf(e.color),
                      BlueOf(e.color));
        // The name goes out unescaped, which relies on the rule that it holds no line break.
        // Blanks at its ends would not survive a read.
        out.append(components).append(e.name).append(LINE_END);
    }
    return out;
}

// Works line by line, with pinnedNext carrying a pin mark over to the next colour line. Blank
// lines, comments and header lines between the two leave the mark standing; a bad line uses it up,
// so that the pin does not slip to a later colour.
PaletteRead ReadGimpPalette(const std::string& bytes) {
    PaletteRead read;
    size_t start = 0;
    // A byte order mark, which GIMP itself refuses; it is never written.
    if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) start = 3;
    long long lineNumber = 0;
    bool pinnedNext = false;
    bool sawMagic = false;
    while (start < bytes.size()) {
        size_t end = bytes.find('\n', start);
        if (end == std::string::npos) end = bytes.size();
        const std::string line = TrimLineEnd(bytes.substr(start, end - start));
        // For a last line without a line end this is one past the size, which ends the loop.
        start = end + 1;
        ++lineNumber;
        const auto fault = [&] {
            ++read.skippedLines;
            if (read.firstFault < 0) read.firstFault = lineNumber;
            if (read.badLines++ == 0) read.firstBadLine = lineNumber;
        };
        if (!sawMagic) {
            sawMagic = true;
            // The first line must match exactly; even a trailing blank makes the file no palette.
            if (line != GIMP_MAGIC) {
                read.isPalette = false;
                read.firstFault = lineNumber;
                // Nothing of a file that is no palette is taken; every line counts.
                read.skippedLines = LineCount(bytes);
                return read;
            }
            continue;
        }
        if (HasControlBytes(line)) {
            fault();
            pinnedNext = false;
            continue;
        }
        // This must come before the test for "#", which would skip the mark as an ordinary
        // comment.
        if (line == PINNED_MARK) {
            pinnedNext = true;
            continue;
        }
        if (line.empty() || line[0] == '#' || StartsWith(line, "Name:") || StartsWith(line, "Columns:")) {
            continue;
        }
        size_t pos = 0;
        int r, g, b;
        // Each call goes on from where the last one left pos, so the order of the three is the
        // order of red, green and blue.
        if (!ReadComponent(line, pos, r) || !ReadComponent(line, pos, g) || !ReadComponent(line, pos, b)) {
            fault();
            pinnedNext = false;
            continue;
        }
        while (pos < line.size() && IsBlank(line[pos])) ++pos;
        std::string name = line.substr(pos);
        while (!name.empty() && IsBlank(name.back())) name.pop_back();
        Take(read, PaletteEntry{MakeColor(r, g, b), name, pinnedNext}, lineNumber);
        pinnedNext = false;
    }
    // Reached without a first line only when the file is empty or holds nothing but a byte order
    // mark.
    if (!sawMagic) {
        read.isPalette = false;
        read.firstFault = 1;
    }
    return read;
}

std::string WriteAdobeSwatches(const std::vector<PaletteEntry>& entries) {
    std::string out("ASEF");
    PutU16(out, 1);
    PutU16(out, 0);
    // The count covers the start and the end of the group as well: 3 colours make 5 blocks.
    PutU32(out, static_cast<unsigned long>(entries.size() + 2));
    std::string group;
    PutAseName(group, GROUP_NAME);
    PutBlock(out, GROUP_START, group);
    for (const PaletteEntry& e : entries) {
        std::string body;
        PutAseName(body, e.name);
        body += "RGB ";
        for (int v : {RedOf(e.color), GreenOf(e.color), BlueOf(e.color)}) {
            PutFloat(body, static_cast<float>(v) / 255.0f);
        }
        PutU16(body, GLOBAL_COLOR);
        PutBlock(out, COLOR_ENTRY, body);
    }
    PutBlock(out, GROUP_END, std::string());
    return out;
}

// Walks the blocks by their stated lengths, and the position is set to the end of the body after
// each one, whatever was read of it. Faults are reported at the start of the block they are in.
PaletteRead ReadAdobeSwatches(const std::string& bytes) {
    PaletteRead read;
    BigEndianReader in(bytes);
    // Starts from a fresh PaletteRead, so colours and counts gathered before the fault are
    // dropped.
    const auto refuse = [&](size_t where) {
        read = PaletteRead();
        read.isPalette = false;
        read.firstFault = static_cast<long long>(where);
        return read;
    };
    if (in.Bytes(4) != "ASEF") return refuse(0);
    if (in.U16() != 1) return refuse(4);
    // The minor version is read only to step over it.
    in.U16();
    const unsigned long blocks = in.U32();
    if (in.Failed()) return refuse(8);
    for (unsigned long i = 0; i < blocks; ++i) {
        const size_t blockStart = in.Position();
        const unsigned type = in.U16();
        const unsigned long length = in.U32();
        // Checking the length against the bytes left keeps bodyEnd inside the file.
        if (in.Failed() || !in.Has(length)) return refuse(blockStart);
        const size_t bodyEnd = in.Position() + length;
        if (type == COLOR_ENTRY) {
            const unsigned units = in.U16();
            std::u16string wide;
            for (unsigned k = 0; k < units && !in.Failed(); ++k) {
                char16_t unit = static_cast<char16_t>(in.U16());
                // Drops the final NUL that the count includes, and any zero unit inside the name.
                if (unit != 0) wide += unit;
            }
            const std::string model = in.Bytes(4);
            std::string name;
            // Reads are bounded by the file, not by the block, so a name that runs into the next
            // block shows only by the position.
            if (in.Failed() || in.Position() > bodyEnd || !Utf16ToUtf8(wide, name)) return refuse(blockStart);
            Color color = 0;
            bool known = true;
            if (model == "RGB ") {
                // Separate declarators are evaluated from left to right; as arguments of MakeColor
                // the three reads could happen in any order and swap channels.
                const float r = in.Float(), g = in.Float(), b = in.Float();
                color = MakeColor(Channel(r), Channel(g), Channel(b));
            } else if (model == "Gray") {
                const int v = Channel(in.Float());
                color = MakeColor(v, v, v);
            } else if (model == "CMYK") {
                const float c = in.Float(), m = in.Float(), y = in.Float(), k = in.Float();
                // Each ink and the black both darken: c = 0 with k = 0.5 leaves 0.5, a red of 128,
                // and k = 1 gives black whatever the inks are.
                color = MakeColor(Channel((1 - c) * (1 - k)), Channel((1 - m) * (1 - k)), Channel((1 - y) * (1 - k)));
            } else if (model == "LAB ") {
                // The Lab values stay unread; the Seek below steps over them.
                known = false;
            } else {
                return refuse(blockStart);
            }
            if (in.Failed() || in.Position() > bodyEnd) return refuse(blockStart);
            if (known) {
                // The entry is taken as unpinned, since the block has no pin to read.
                Take(read, PaletteEntry{color, name, false}, static_cast<long long>(blockStart));
            } else {
                ++read.skippedLines;
                if (read.firstFault < 0) read.firstFault = static_cast<long long>(blockStart);
            }
        } else if (type != GROUP_START && type != GROUP_END) {
            return refuse(blockStart);
        }
        in.Seek(bodyEnd);
    }
    if (in.Failed()) return refuse(in.Position());
    return read;
}

// "Sky Blue!" becomes "sky-blue": a run of other characters gives one hyphen, none at the start,
// and hyphens at the end are cut. Each byte of a non-ASCII letter counts as such a character, so a
// name made only of them ends up as "color".
std::string CssIdentifier(const std::string& name) {
    std::string id;
    for (char c : name) {
        const bool keep = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (c >= 'A' && c <= 'Z') {
            id += static_cast<char>(c - 'A' + 'a');
        } else if (keep) {
            id += c;
        } else if (!id.empty() && id.back() != '-') {
            id += '-';
        }
    }
    while (!id.empty() && id.back() == '-') id.pop_back();
    return id.empty() ? std::string("color") : id;
}

std::string WriteCssProperties(const std::vector<PaletteEntry>& entries) {
    std::string out(":root {");
    out += LINE_END;
    std::vector<std::string> used;
    for (const PaletteEntry& e : entries) {
        const std::string base = CssIdentifier(e.name);
        std::string id = base;
        // Tests against all identifiers given so far, not just the bases: after "red" and "red-2",
        // another "red" becomes "red-3".
        for (int n = 2; std::find(used.begin(), used.end(), id) != used.end(); ++n) {
            id = base + "-" + std::to_string(n);
        }
        used.push_back(id);
        out.append("  --").append(id).append(": ").append(LowerHex(e.color)).append(";").append(LINE_END);
    }
    return out.append("}").append(LINE_END);
}

// Escapes quotes, backslashes and control bytes in names; bytes from 0x80 up pass unchanged, so a
// UTF-8 name stays UTF-8.
std::string WriteJsonPalette(const std::vector<PaletteEntry>& entries) {
    std::string out("[");
    for (size_t i = 0; i < entries.size(); ++i) {
        const PaletteEntry& e = entries[i];
        std::string name;
        for (char c : e.name) {
            if (c == '"' || c == '\\') {
                name += '\\';
                name += c;
            } else if (static_cast<unsigned char>(c) < 0x20) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(c));
                name += escaped;
            } else {
                name += c;
            }
        }
        char rgb[40];
        std::snprintf(rgb, sizeof rgb, "[%d, %d, %d]", RedOf(e.color), GreenOf(e.color), BlueOf(e.color));
        out.append(i == 0 ? "" : ",").append(LINE_END);
        out.append("  {\"name\": \"").append(name).append("\", \"hex\": \"").append(LowerHex(e.color));
        out.append("\", \"rgb\": ").append(rgb).append("}");
    }
    return out.append(LINE_END).append("]").append(LINE_END);
}

std::string WriteValueList(const std::vector<PaletteEntry>& entries, const ValueFormat& format) {
    std::string out;
    for (const PaletteEntry& e : entries) {
        out.append(FormatColorValue(e.color, format).Text()).append(LINE_END);
    }
    return out;
}

// format matters only for PALETTE_TXT. Any kind without a case of its own, PALETTE_GPL included,
// gives a GIMP palette.
std::string WritePaletteFile(int kind, const std::vector<PaletteEntry>& entries, const ValueFormat& format) {
    switch (kind) {
    case PALETTE_ASE:
        return WriteAdobeSwatches(entries);
    case PALETTE_CSS:
        return WriteCssProperties(entries);
    case PALETTE_JSON:
        return WriteJsonPalette(entries);
    case PALETTE_TXT:
        return WriteValueList(entries, format);
    default:
        return WriteGimpPalette(entries);
    }
}
