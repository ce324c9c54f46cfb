/*
 * Checks the palette's rules and its file formats. Table cases run steps on a fresh palette and
 * compare the resulting order, in which the pinned entries come first and the history follows,
 * newest at its front. The format tests write a palette as GIMP text, Adobe swatches, CSS, JSON or
 * a value list, compare the bytes, and for the first two read them back. Damaged input is then fed
 * to both readers to see what is kept, what is counted as skipped and where the first fault is
 * reported. Positions passed to the palette refer to its current order, so each change shifts what
 * the next index means.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "color/palette.h"
#include "color/palette_formats.h"
#include "fixtures/palette_sample.h"

namespace {

// Colour number n, distinct for every n below 2^24.
Color C(int n) {
    // The number lands in the low byte first, which is red: C(5) is #050000, as the CSS test below
    // expects.
    return static_cast<Color>(n);
}

// Keeps only the colours in list order; a wrong pin shows up here only if it changes that order.
std::vector<Color> Colors(const Palette& palette) {
    std::vector<Color> colors;
    for (const PaletteEntry& e : palette.Entries()) colors.push_back(e.color);
    return colors;
}

std::vector<Color> Range(int from, int to) {
    std::vector<Color> colors;
    // Counts up or down, both ends included, so Range(65, 2) gives the 64 colours 65, 64 ... 2, in
    // the order the history holds them.
    for (int n = from; from <= to ? n <= to : n >= to; n += from <= to ? 1 : -1) colors.push_back(C(n));
    return colors;
}

// The last colour added ends up at the front of the history: AddAll(p, 1, 3) on an empty palette
// leaves 3 2 1.
void AddAll(Palette& p, int from, int to) {
    for (int n = from; n <= to; ++n) p.Add(C(n));
}

struct RuleCase {
    const char* what;
    std::function<void(Palette&)> steps;
    // The whole list from front to back, pinned colours first, so an extra or a lost entry fails
    // the case too.
    std::vector<Color> expected;
};

TEST(PaletteRules, OrderAfterEachKindOfChange) {
    const RuleCase cases[] = {
        {"newest first", [](Palette& p) { AddAll(p, 1, 3); }, {C(3), C(2), C(1)}},
        {"a colour there moves to the front",
         [](Palette& p) {
             AddAll(p, 1, 3);
             p.Add(C(1));
         },
         {C(1), C(3), C(2)}},
        {"the front colour again changes nothing",
         [](Palette& p) {
             AddAll(p, 1, 2);
             p.Add(C(2));
         },
         {C(2), C(1)}},
        {"pinned first in the order pinned, picks after them",
         [](Palette& p) {
             AddAll(p, 1, 4);  // 4 3 2 1
             p.TogglePin(2);  // 2 | 4 3 1
             // The argument is a position, not a colour number: after the first pin, colour 1 is
             // at index 3. It joins behind the colour pinned before it.
             p.TogglePin(3);  // 2 1 | 4 3
             p.Add(C(5));
         },
         {C(2), C(1), C(5), C(4), C(3)}},
        {"a pinned colour picked again stays among the pinned",
         [](Palette& p) {
             AddAll(p, 1, 3);
             p.TogglePin(2);  // 1 | 3 2
             p.TogglePin(1);  // 1 3 | 2
             p.Add(C(1));
         },
         {C(1), C(3), C(2)}},
        {"unpinning goes to the front of the history",
         [](Palette& p) {
             AddAll(p, 1, 3);
             p.TogglePin(2);  // 1 | 3 2
             // Colour 1 leaves the pinned part and heads the history, before 3, although 3 was
             // picked later.
             p.TogglePin(0);
         },
         {C(1), C(3), C(2)}},
        {"65 picks keep the newest 64", [](Palette& p) { AddAll(p, 1, 65); }, Range(65, 2)},
        {"bits above the colour are no part of it",
         [](Palette& p) {
             p.Add(0xFF000007);
             // Equal to the colour above once its top byte is dropped, so one entry remains, not
             // two.
             p.Add(C(7));
         },
         {C(7)}},
        {"remove", [](Palette& p) {
             AddAll(p, 1, 3);
             p.Remove(1);
             // Positions past the end or below zero leave the list as it is; only index 1, colour
             // 2, goes.
             p.Remove(7);
             p.Remove(-1);
         },
         {C(3), C(1)}},
    };
    for (const RuleCase& c : cases) {
        Palette palette;
        c.steps(palette);
        EXPECT_EQ(Colors(palette), c.expected) << c.what;
    }
}

TEST(PaletteRules, PinnedColoursAreNeverDroppedAndTheWholeIsCapped) {
    Palette palette;
    for (int n = 1; n <= 300; ++n) {
        palette.Add(C(n));
        // A new colour enters right behind the pinned ones, at index PinnedCount(), so this pins
        // the colour just added. Once 256 are pinned, the colour is refused and the index lies
        // past the end, so the remaining rounds change nothing.
        palette.TogglePin(palette.PinnedCount());
    }
    // 256 pinned; the history has no room left at all.
    EXPECT_EQ(palette.Count(), MAX_PALETTE_COLORS);
    EXPECT_EQ(palette.PinnedCount(), MAX_PALETTE_COLORS);
    EXPECT_EQ(palette.Add(C(1000)), PaletteChange::FULL);
    // A full palette refuses only new colours. One it already holds is still reported as moved,
    // and the pinned order stays 1 to 256.
    EXPECT_EQ(palette.Add(C(1)), PaletteChange::MOVED);
    EXPECT_EQ(palette.Entries().front().color, C(1));
    EXPECT_EQ(palette.Entries().back().color, C(256));

    // Room for the history again once one is unpinned, never beyond 256.
    palette.TogglePin(0);
    // Unpinning put C(1) alone in the history beside 255 pinned colours. The new colour pushes it
    // out, which keeps the total at 256.
    EXPECT_EQ(palette.Add(C(1001)), PaletteChange::ADDED);
    EXPECT_EQ(palette.Count(), MAX_PALETTE_COLORS);
    EXPECT_EQ(palette.PinnedCount(), MAX_PALETTE_COLORS - 1);
    EXPECT_EQ(palette.Entries().back().color, C(1001));
}

TEST(PaletteRules, NamesAreTheValueUntilRenamedWithinTheLimits) {
    Palette palette;
    palette.Add(MakeColor(0x1A, 0x2B, 0xFF));
    EXPECT_EQ(palette.Entries()[0].name, "#1A2BFF");
    const struct {
        std::string name;
        bool accepted;
    } names[] = {
        {"Sky", true},
        {std::string(64, 'x'), true},
        {std::string(65, 'x'), false},
        {"", false},
        {"tab\there", false},
        {"line\nbreak", false},
        {"cr\rhere", false},
        {"Gr\xC3\xBCn \xE2\x82\xAC", true},  // Grün €, 6 code points
        {std::string(32, '\xC3') , false},  // no valid UTF-8
    };
    // All names go to the same entry in turn. The 32 bytes of C3 fail because each is a lead byte
    // with no continuation byte after it.
    for (const auto& n : names) {
        EXPECT_EQ(palette.Rename(0, n.name), n.accepted) << n.name;
    }
    // 64 code points of two bytes each are 64 characters.
    std::string umlauts;
    for (int i = 0; i < 64; ++i) umlauts += "\xC3\xBC";
    EXPECT_TRUE(palette.Rename(0, umlauts));
    // The palette holds one entry, so index 1 names nothing and the rename is refused.
    EXPECT_FALSE(palette.Rename(1, "Sky"));
}

// The GIMP text below and the decoded swatch fixture both spell out these three entries; a change
// here needs both brought up to date.
Palette Sample() {
    return SamplePalette();
}

TEST(PaletteFiles, GimpPaletteHasGimpsLayoutAndReadsBack) {
    const Palette palette = Sample();
    const std::string text = WriteGimpPalette(palette.Entries());
    EXPECT_EQ(text,
              "GIMP Palette\r\nName: Hueglass\r\nColumns: 8\r\n#\r\n"
              "# pinned\r\n255   0   0\tBrand red\r\n"
              "  7  77 177\tGr\xC3\xBCn \"sky\" \xF0\x9F\x8E\xA8\r\n"
              "  0 128 255\t#0080FF\r\n");
    const PaletteRead read = ReadGimpPalette(text);
    EXPECT_TRUE(read.isPalette);
    // The name, column and "#" lines are not counted as skipped. The "# pinned" line is what lets
    // the pins compared below survive the round trip.
    EXPECT_EQ(read.skippedLines, 0);
    ASSERT_EQ(read.palette.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.palette.Entries()[i].color, palette.Entries()[i].color);
        EXPECT_EQ(read.palette.Entries()[i].name, palette.Entries()[i].name);
        EXPECT_EQ(read.palette.Entries()[i].pinned, palette.Entries()[i].pinned);
    }
}

struct HostileCase {
    const char* what;
    std::string bytes;
    int colors;
    int skipped;
    long long firstFault;
    bool isPalette;
};

std::string Lines(int count, const char* line) {
    std::string s;
    for (int i = 0; i < count; ++i) s += line;
    return s;
}

TEST(PaletteFiles, DamagedGimpPalettesKeepTheGoodLinesAndCountTheRest) {
    const std::string head = "GIMP Palette\nName: x\n#\n";
    std::string many = head;
    for (int n = 0; n < 100000; ++n) {
        // The three parts are the base-256 digits of n, so all 100,000 colours differ and lines
        // are skipped for the limit alone, not as duplicates.
        many += std::to_string(n % 256) + " " + std::to_string((n / 256) % 256) + " " + std::to_string(n / 65536) + "\n";
    }
    // A well-formed line is also counted as skipped when its colour is already there or the limit
    // is reached. The strings with zero bytes need their explicit lengths, or they would end at
    // the first zero.
    const HostileCase cases[] = {
        {"a bad line", head + "1 2 3 a\nnot a colour\n4 5 6\n", 2, 1, 5, true},
        {"values above 255", head + "256 0 0\n1 2 3\n0 0 1000\n", 1, 2, 4, true},
        {"too few values", head + "1 2\n", 0, 1, 4, true},
        {"100,000 lines", many, MAX_UNPINNED_COLORS, 100000 - MAX_UNPINNED_COLORS, 4 + MAX_UNPINNED_COLORS, true},
        {"binary bytes", head + std::string("1 2 3\x01\x02\n", 8) + std::string("\0\0\0\n", 4) + "9 9 9\n", 1, 2, 4, true},
        {"a duplicate", head + "1 2 3\n1 2 3 again\n", 1, 1, 5, true},
        {"a byte order mark", "\xEF\xBB\xBF" + head + "1 2 3\n", 1, 0, -1, true},
        {"CR LF and a last line without one", "GIMP Palette\r\n1 2 3\r\n4 5 6", 2, 0, -1, true},
        {"no palette at all", Lines(3, "\x89PNG\x1A\n"), 0, 3, 1, false},
        {"empty", "", 0, 0, 1, false},
    };
    for (const HostileCase& c : cases) {
        const PaletteRead read = ReadGimpPalette(c.bytes);
        EXPECT_EQ(read.palette.Count(), c.colors) << c.what;
        EXPECT_EQ(read.skippedLines, c.skipped) << c.what;
        EXPECT_EQ(read.firstFault, c.firstFault) << c.what;
        EXPECT_EQ(read.isPalette, c.isPalette) << c.what;
    }
}

TEST(PaletteFiles, AdobeSwatchesReadBackAndHostileOnesAreRefusedWhereTheyStop) {
    const Palette palette = Sample();
    const std::string ase = WriteAdobeSwatches(palette.Entries());
    // Signature, version 1.0 and a big-endian count of 5 blocks: three colours between a group
    // start and a group end.
    ASSERT_EQ(ase.substr(0, 12), std::string("ASEF\0\1\0\0\0\0\0\5", 12));
    const PaletteRead read = ReadAdobeSwatches(ase);
    ASSERT_TRUE(read.isPalette);
    ASSERT_EQ(read.palette.Count(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(read.palette.Entries()[i].color, palette.Entries()[i].color);
        EXPECT_EQ(read.palette.Entries()[i].name, palette.Entries()[i].name);
    }
    // Cut anywhere inside, the file is refused and nothing is taken.
    for (size_t cut : {size_t(0), size_t(3), size_t(11), size_t(20), ase.size() - 1}) {
        const PaletteRead cutRead = ReadAdobeSwatches(ase.substr(0, cut));
        EXPECT_FALSE(cutRead.isPalette) << cut;
        EXPECT_EQ(cutRead.palette.Count(), 0) << cut;
        EXPECT_GE(cutRead.firstFault, 0) << cut;
        // For swatches the fault is a byte offset, not a line number, and may not lie beyond the
        // bytes given.
        EXPECT_LE(cutRead.firstFault, static_cast<long long>(cut)) << cut;
    }
    // A block claiming more bytes than the file has stops at that block.
    std::string longBlock = ase;
    // The first block starts at byte 12 with a two-byte type, so byte 14 is the top byte of its
    // length, which becomes over two billion. The fault reported is the block's start, 12, not the
    // length field.
    longBlock[12 + 2] = '\x7F';
    EXPECT_EQ(ReadAdobeSwatches(longBlock).firstFault, 12);
    EXPECT_FALSE(ReadAdobeSwatches(std::string("GIMP Palette\n")).isPalette);
}

// Declared before the include below, whose decoded table is read as these records.
struct DecodedSwatch {
    const char* group;
    const char* name;
    const char* model;
    const char* type;
    int r, g, b;
};
#include "fixtures/palette_ase_fixture.inc"

TEST(PaletteFiles, AdobeSwatchesAreWhatAnIndependentDecoderReads) {
    const Palette palette = Sample();
    const std::string ase = WriteAdobeSwatches(palette.Entries());
    // Any change to the writer must be decoded afresh by make_ase_fixture.sh.
    ASSERT_EQ(ase, std::string(reinterpret_cast<const char*>(SAMPLE_ASE), sizeof SAMPLE_ASE));
    ASSERT_EQ(DECODED_GROUPS, 1);
    ASSERT_EQ(DECODED_COLORS, palette.Count());
    for (int i = 0; i < palette.Count(); ++i) {
        const PaletteEntry& e = palette.Entries()[i];
        const DecodedSwatch& d = DECODED_ASE[i];
        EXPECT_STREQ(d.group, "Hueglass");
        EXPECT_EQ(d.name, e.name);
        EXPECT_STREQ(d.model, "RGB");
        EXPECT_STREQ(d.type, "global");
        EXPECT_EQ(MakeColor(d.r, d.g, d.b), e.color) << i;
    }
}

// One colour entry of the given model and values, big-endian.
std::string AseFile(const std::vector<std::pair<std::string, std::vector<float>>>& colors) {
    auto u16 = [](unsigned v) { return std::string{static_cast<char>(v >> 8), static_cast<char>(v & 0xFF)}; };
    // High half first, then low half, each big-endian through u16: 5 becomes 00 00 00 05.
    auto u32 = [&](unsigned long v) { return u16(static_cast<unsigned>(v >> 16)) + u16(v & 0xFFFF); };
    std::string out = "ASEF" + u16(1) + u16(0) + u32(colors.size());
    for (const auto& c : colors) {
        // The name length counts 16-bit units with the closing zero, hence 2 for the single letter
        // x. The model must be four characters, which is why "LAB " and "RGB " carry a space.
        std::string body = u16(2) + u16('x') + u16(0) + c.first;
        for (float f : c.second) {
            std::uint32_t raw;
            // Copies the float's bits unchanged, where a cast would convert the value: 0.5 becomes
            // 3F000000.
            std::memcpy(&raw, &f, 4);
            body += u32(raw);
        }
        body += u16(2);
        // The length covers the body alone, not the six bytes of type and length before it; for
        // the Gray entry it is 16.
        out += u16(1) + u32(body.size()) + body;
    }
    return out;
}

TEST(PaletteFiles, AdobeGrayAndCmykAreConvertedAndLabSkippedAndCounted) {
    const PaletteRead read = ReadAdobeSwatches(AseFile({{"Gray", {0.5f}},
                                                         {"CMYK", {0.0f, 1.0f, 1.0f, 0.0f}},
                                                         {"LAB ", {0.5f, 0.0f, 0.0f}},
                                                         {"RGB ", {0.0f, 0.2f, 2.0f}}}));
    ASSERT_TRUE(read.isPalette);
    // Gray 0.5 is 127.5, rounded to 128; no cyan or black with full magenta and yellow is red; 0.2
    // is 51 and 2.0 is held to 255. File order is kept, although colours added one by one would
    // come out reversed.
    EXPECT_EQ(Colors(read.palette), (std::vector<Color>{MakeColor(128, 128, 128), MakeColor(255, 0, 0), MakeColor(0, 51, 255)}));
    EXPECT_EQ(read.skippedLines, 1);
    // An unknown model is no swatch file this program understands.
    EXPECT_FALSE(ReadAdobeSwatches(AseFile({{"XYZ ", {0.5f, 0.5f, 0.5f}}})).isPalette);
}

TEST(PaletteFiles, CssNamesAreStrictIdentifiersAndRepeatsNumbered) {
    Palette palette;
    for (int n = 1; n <= 5; ++n) palette.Add(C(n));
    // The list reads 5 4 3 2 1, so index 4 is colour 1. Repeats are numbered in list order: colour
    // 2 comes first and takes brand-red, colour 1 gets brand-red-2.
    palette.Rename(4, "Brand Red");
    palette.Rename(3, "brand red!");
    palette.Rename(2, "\"}; body{");
    // Nothing of this name can be used in the identifier, so the writer falls back to "color".
    palette.Rename(1, "\xC3\xBC\xC3\xBC");
    EXPECT_EQ(WriteCssProperties(palette.Entries()),
              ":root {\r\n"
              "  --050000: #050000;\r\n"
              "  --color: #040000;\r\n"
              "  --body: #030000;\r\n"
              "  --brand-red: #020000;\r\n"
              "  --brand-red-2: #010000;\r\n"
              "}\r\n");
}

// Every line of the CSS as the grammar of a custom property with a hex colour
// allows, checked without the program's own rules, and no name twice.
TEST(PaletteFiles, CssOfHostileNamesIsStrictlyValid) {
    const char* names[] = {"#FF0000", "--x", "a b\tc", "}", ":root{", "\\9", "\xC3\xA9t\xC3\xA9", "/* x */", "1",
                           "-", "_", "a;b", "\"q\"", "<\\style>", "x", "X", "x!", "\xF0\x9F\x8E\xA8"};
    Palette palette;
    int n = 1;
    for (const char* name : names) {
        palette.Add(C(n++));
        // The colour just added is at the front, so index 0 gives each name to its own colour.
        palette.Rename(0, name);
    }
    const std::string css = WriteCssProperties(palette.Entries());
    const std::regex property("  --([A-Za-z0-9_-]+): #[0-9a-f]{6};");
    std::vector<std::string> lines;
    // Only text ended by CR LF becomes a line, so a missing last line end makes the count below
    // fail.
    for (size_t at = 0, end; (end = css.find("\r\n", at)) != std::string::npos; at = end + 2) {
        lines.push_back(css.substr(at, end - at));
    }
    // One line for each entry, plus the opening and the closing brace line.
    ASSERT_EQ(lines.size(), palette.Entries().size() + 2);
    EXPECT_EQ(lines.front(), ":root {");
    EXPECT_EQ(lines.back(), "}");
    std::set<std::string> seen;
    for (size_t i = 1; i + 1 < lines.size(); ++i) {
        std::smatch match;
        ASSERT_TRUE(std::regex_match(lines[i], match, property)) << lines[i];
        // Inserting a name already in the set gives false; names such as "x", "X" and "x!" put
        // this to the test.
        EXPECT_TRUE(seen.insert(match[1]).second) << lines[i];
    }
}

TEST(PaletteFiles, JsonAndTextLists) {
    Palette palette;
    palette.Add(MakeColor(1, 2, 255));
    palette.Rename(0, "say \"hi\" \\ there");
    EXPECT_EQ(WriteJsonPalette(palette.Entries()),
              "[\r\n  {\"name\": \"say \\\"hi\\\" \\\\ there\", \"hex\": \"#0102ff\", \"rgb\": [1, 2, 255]}\r\n]\r\n");
    // An empty palette still gives a complete JSON array.
    EXPECT_EQ(WriteJsonPalette({}), "[\r\n]\r\n");
    ValueFormat format;
    format.kind = FORMAT_HTML;
    ApplyFormat(format);
    palette.Add(MakeColor(16, 32, 48));
    // The colour added last comes first. This list writes hex digits in capitals, while the JSON
    // above uses small letters.
    EXPECT_EQ(WriteValueList(palette.Entries(), format), "#102030\r\n#0102FF\r\n");
}

}  // namespace
