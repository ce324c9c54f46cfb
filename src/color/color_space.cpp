/*
 * Does the arithmetic round a colour conversion and reads and writes ICC profile bytes. Channel
 * values, whether 16-bit words, 0 to 1 numbers or a device colour, become a SpaceValue that pairs
 * an 8-bit colour with its unrounded channels. XyzPassThroughProfile builds a profile whose RGB is
 * XYZ, and DisplayP3FromXyzD50 takes such XYZ on to encoded Display P3. ReadProfileFacts checks a
 * profile's header and walks its tag table for a description. The functions keep no state between
 * calls, and the profile code shares one big-endian layout through Word32, Put32 and Signature.
 */
#include "color/color_space.h"

#include <cmath>
#include <cstdio>

#include "foundation/string_resources.h"
#include "resources/string_ids.h"

namespace {

int Round255(double v) {
    // Written as a negated test so that NaN, which fails every comparison, also gives 0 and never
    // reaches lround.
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    // Halves round away from zero: 0.5 gives 127.5 and so 128.
    return static_cast<int>(std::lround(v * 255));
}

// Reads four bytes, high byte first, with no bounds check: the caller must know that at + 3 lies
// inside b. The casts come before the shifts because a byte of 0x80 or more shifted by 24 would
// overflow a signed int.
unsigned Word32(const std::vector<unsigned char>& b, size_t at) {
    return (unsigned(b[at]) << 24) | (unsigned(b[at + 1]) << 16) | (unsigned(b[at + 2]) << 8) | b[at + 3];
}

// Packs the characters in the order Word32 reads them, so the two compare directly: "acsp" is
// 0x61637370. The array of 5 admits four characters and their null; a literal of another length
// does not compile.
constexpr unsigned Signature(const char (&s)[5]) {
    return (unsigned(static_cast<unsigned char>(s[0])) << 24) | (unsigned(static_cast<unsigned char>(s[1])) << 16) |
           (unsigned(static_cast<unsigned char>(s[2])) << 8) | static_cast<unsigned char>(s[3]);
}

// Expects at + size to lie inside b, which ReadProfileFacts checks before the call. The tests here
// then need to look no further than size. A tag of another type, or one too short, gives an empty
// text.
std::u16string TextDescription(const std::vector<unsigned char>& b, size_t at, size_t size) {
    std::u16string text;
    if (size < 12) return text;
    const unsigned type = Word32(b, at);
    if (type == Signature("desc")) {
        const size_t count = Word32(b, at + 8);
        // The stored count is not relied on alone: the text also ends at the tag's end or at the
        // first null.
        for (size_t i = 0; i < count && 12 + i < size && b[at + 12 + i] != 0; ++i) {
            text.push_back(static_cast<char16_t>(b[at + 12 + i]));
        }
    } else if (type == Signature("mluc") && size >= 16) {
        const size_t records = Word32(b, at + 8);
        const size_t recordSize = Word32(b, at + 12);
        // The first record serves when none is marked "en".
        size_t chosen = 0;
        // A record needs 12 bytes: language and country in 4, then the length and the offset in 4
        // each. The stored record size is the stride, so larger records are stepped over properly.
        for (size_t r = 0; r < records && 16 + (r + 1) * recordSize <= size && recordSize >= 12; ++r) {
            const size_t rec = at + 16 + r * recordSize;
            if (b[rec] == 'e' && b[rec + 1] == 'n') {
                chosen = r;
                break;
            }
        }
        if (records == 0 || recordSize < 12 || 16 + (chosen + 1) * recordSize > size) return text;
        const size_t rec = at + 16 + chosen * recordSize;
        const size_t length = Word32(b, rec + 4);
        const size_t offset = Word32(b, rec + 8);
        // The string's offset counts from the start of the tag, not of the file, so it is held
        // against the tag's size.
        if (offset + length > size) return text;
        // Length is in bytes and the text is UTF-16, high byte first; i + 1 < length leaves out an
        // odd last byte.
        for (size_t i = 0; i + 1 < length; i += 2) {
            char16_t unit = static_cast<char16_t>((b[at + offset + i] << 8) | b[at + offset + i + 1]);
            if (unit == 0) break;
            text.push_back(unit);
        }
    }
    return text;
}

void Put32(std::vector<unsigned char>& b, size_t at, unsigned v) {
    b[at] = static_cast<unsigned char>(v >> 24);
    b[at + 1] = static_cast<unsigned char>(v >> 16);
    b[at + 2] = static_cast<unsigned char>(v >> 8);
    b[at + 3] = static_cast<unsigned char>(v);
}

// A signed number with 16 fraction bits, as ICC stores XYZ values: 1.0 becomes 0x00010000 and
// 0.9642 becomes 63190.
unsigned Fixed16(double v) {
    return static_cast<unsigned>(static_cast<int>(std::lround(v * 65536)));
}

}  // namespace

CountedString ColorSpaceName(int space) {
    if (space == SPACE_AS_DISPLAYED) return CountedString();
    return LoadResourceString(space == SPACE_DISPLAY_P3 ? STR_SPACE_DISPLAY_P3 : STR_SPACE_SRGB);
}

int ColorSpaceOfStored(int stored) {
    return stored == SPACE_SRGB || stored == SPACE_DISPLAY_P3 ? stored : SPACE_AS_DISPLAYED;
}

SpaceValue ValueFromWords(const unsigned short words[3]) {
    double channels[3];
    // Dividing by 65535, not 65536, makes the full word exactly 1 and so 255. 32768 gives a little
    // over 0.5 and rounds to 128.
    for (int i = 0; i < 3; ++i) channels[i] = words[i] / 65535.0;
    return ValueFromChannels(channels);
}

SpaceValue ValueFromChannels(const double channels[3]) {
    SpaceValue value;
    for (int i = 0; i < 3; ++i) {
        double c = channels[i];
        value.channels[i] = c < 0 ? 0 : c > 1 ? 1 : c;
    }
    // Rounded from the clamped channels, so the colour and the channels tell of the same value.
    value.color = MakeColor(Round255(value.channels[0]), Round255(value.channels[1]), Round255(value.channels[2]));
    return value;
}

SpaceValue ValueOfDevice(Color device) {
    SpaceValue value;
    // Bits above the three colour bytes are dropped. The bytes are kept as they are, and the
    // channels derive from them without a second rounding.
    value.color = device & 0xFFFFFF;
    value.channels[0] = RedOf(device) / 255.0;
    value.channels[1] = GreenOf(device) / 255.0;
    value.channels[2] = BlueOf(device) / 255.0;
    return value;
}

void DisplayP3FromXyzD50(const double xyz[3], double p3[3]) {
    // CSS Color 4: Bradford from D50 to D65, then XYZ (D65) to linear
    // Display P3.
    static const double D50_TO_D65[3][3] = {
        {0.955473421488075, -0.02309845494876471, 0.06325924320057072},
        {-0.0283697093338637, 1.0099953980813041, 0.021041441191917323},
        {0.012314014864481998, -0.020507649298898964, 1.330365926242124},
    };
    static const double XYZ_TO_LINEAR_P3[3][3] = {
        {446124.0 / 178915.0, -333277.0 / 357830.0, -72051.0 / 178915.0},
        {-14852.0 / 17905.0, 63121.0 / 35810.0, 423.0 / 17905.0},
        {11844.0 / 330415.0, -50337.0 / 660830.0, 316169.0 / 330415.0},
    };
    // The white point must be adapted first, as the second matrix expects D65. D50 white (0.9642,
    // 1, 0.8249) becomes about (0.950, 1, 1.089) here, which the second matrix takes to about (1,
    // 1, 1).
    double d65[3];
    for (int i = 0; i < 3; ++i) {
        d65[i] = D50_TO_D65[i][0] * xyz[0] + D50_TO_D65[i][1] * xyz[1] + D50_TO_D65[i][2] * xyz[2];
    }
    for (int i = 0; i < 3; ++i) {
        double linear =
            XYZ_TO_LINEAR_P3[i][0] * d65[0] + XYZ_TO_LINEAR_P3[i][1] * d65[1] + XYZ_TO_LINEAR_P3[i][2] * d65[2];
        // The sRGB transfer curve, which Display P3 shares.
        double v = linear <= 0.0031308 ? 12.92 * linear : 1.055 * std::pow(linear, 1 / 2.4) - 0.055;
        // Clipped after encoding. A negative linear value, from a colour outside Display P3, takes
        // the straight part of the curve, so pow never gets a negative base.
        p3[i] = v < 0 ? 0 : v > 1 ? 1 : v;
    }
}

CountedString FormatDisplayP3(const double channels[3]) {
    char text[64];
    std::snprintf(text, sizeof text, "color(display-p3 %.4f %.4f %.4f)", channels[0], channels[1], channels[2]);
    return CountedString(text);
}

FilePath ChooseMonitorProfile(const FilePath& chosenFile, const FilePath& systemProfile) {
    return chosenFile.empty() ? systemProfile : chosenFile;
}

ProfileFacts ReadProfileFacts(const std::vector<unsigned char>& b) {
    ProfileFacts facts;
    // 132 bytes are the 128-byte header and the tag count, so the fixed reads below stay inside
    // the data. Without them or the "acsp" mark the facts keep their defaults.
    if (b.size() < 132 || Word32(b, 36) != Signature("acsp")) return facts;
    const size_t declared = Word32(b, 0);
    const unsigned deviceClass = Word32(b, 12);
    const bool displayClass = deviceClass == Signature("mntr") || deviceClass == Signature("scnr") ||
                              deviceClass == Signature("spac");
    facts.rgbDisplay = declared <= b.size() && displayClass && Word32(b, 16) == Signature("RGB ");
    const size_t tags = Word32(b, 128);
    // Bounded by the file as well as by the stored count, so a count too large ends the walk at
    // the last whole 12-byte entry. The description is looked for even when rgbDisplay is false.
    for (size_t i = 0; i < tags && 132 + (i + 1) * 12 <= b.size(); ++i) {
        const size_t entry = 132 + i * 12;
        const size_t offset = Word32(b, entry + 4);
        const size_t size = Word32(b, entry + 8);
        if (Word32(b, entry) == Signature("desc") && offset + size <= b.size()) {
            facts.description = TextDescription(b, offset, size);
        }
    }
    return facts;
}

std::vector<unsigned char> XyzPassThroughProfile() {
    // Header, then the tag table: desc, cprt, wtpt, rXYZ, gXYZ, bXYZ and
    // one straight curve for the three TRCs.
    static const char DESCRIPTION[] = "XYZ";
    // The sizes include the string's null. Here 12 + 4 covers the type, reserved word, count and
    // text; the remaining 78 bytes are the Unicode and script parts, left empty.
    const unsigned descSize = 12 + sizeof DESCRIPTION + 4 + 4 + 2 + 1 + 67;
    const unsigned cprtSize = 8 + sizeof DESCRIPTION;
    const unsigned tagCount = 9;
    const unsigned tableEnd = 128 + 4 + tagCount * 12;
    // Tag data must start on a multiple of 4. The description starts at 240 and is 94 bytes long,
    // so it ends at 334 and the next tag starts at 336.
    auto aligned = [](unsigned v) { return (v + 3) & ~3u; };
    const unsigned descAt = tableEnd;
    const unsigned cprtAt = aligned(descAt + descSize);
    const unsigned xyzAt = aligned(cprtAt + cprtSize);
    const unsigned curveAt = xyzAt + 4 * 20;
    const unsigned total = curveAt + 12;
    // The zero fill matters: reserved words, the empty parts of the description and the curve's
    // entry count are not written below.
    std::vector<unsigned char> b(total, 0);
    Put32(b, 0, total);
    Put32(b, 8, 0x02100000);
    Put32(b, 12, Signature("mntr"));
    Put32(b, 16, Signature("RGB "));
    Put32(b, 20, Signature("XYZ "));
    Put32(b, 36, Signature("acsp"));
    const double D50[3] = {0.9642, 1.0, 0.8249};
    for (int i = 0; i < 3; ++i) Put32(b, 68 + 4 * i, Fixed16(D50[i]));
    Put32(b, 128, tagCount);
    const struct {
        const char* name;
        // The offsets must follow the order of the axes written below: white point, then red,
        // green and blue, 20 bytes apart. The three curve tags point to the same 12 bytes.
        unsigned at, size;
    } tags[] = {{"desc", descAt, descSize},  {"cprt", cprtAt, cprtSize},   {"wtpt", xyzAt, 20},
                {"rXYZ", xyzAt + 20, 20},    {"gXYZ", xyzAt + 40, 20},     {"bXYZ", xyzAt + 60, 20},
                {"rTRC", curveAt, 12},       {"gTRC", curveAt, 12},        {"bTRC", curveAt, 12}};
    for (unsigned i = 0; i < tagCount; ++i) {
        const char* n = tags[i].name;
        Put32(b, 132 + i * 12, (unsigned(n[0]) << 24) | (unsigned(n[1]) << 16) | (unsigned(n[2]) << 8) | n[3]);
        Put32(b, 136 + i * 12, tags[i].at);
        Put32(b, 140 + i * 12, tags[i].size);
    }
    Put32(b, descAt, Signature("desc"));
    Put32(b, descAt + 8, sizeof DESCRIPTION);
    for (unsigned i = 0; i < sizeof DESCRIPTION; ++i) b[descAt + 12 + i] = DESCRIPTION[i];
    Put32(b, cprtAt, Signature("text"));
    for (unsigned i = 0; i < sizeof DESCRIPTION; ++i) b[cprtAt + 8 + i] = DESCRIPTION[i];
    const double axes[4][3] = {{D50[0], D50[1], D50[2]}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (int t = 0; t < 4; ++t) {
        Put32(b, xyzAt + 20 * t, Signature("XYZ "));
        for (int i = 0; i < 3; ++i) Put32(b, xyzAt + 20 * t + 8 + 4 * i, Fixed16(axes[t][i]));
    }
    // A curve of no entries is the identity.
    Put32(b, curveAt, Signature("curv"));
    return b;
}

std::u16string FitSourceName(const std::u16string& name, int maxUnits) {
    if (static_cast<int>(name.size()) <= maxUnits || maxUnits < 4) return name;
    // The three dots count towards the limit: with maxUnits 10, a name of 14 units keeps 7 and
    // ends up 10 long.
    return name.substr(0, maxUnits - 3) + u"...";
}
