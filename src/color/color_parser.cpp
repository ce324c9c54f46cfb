/*
 * Turns text typed or pasted by a user into a 24-bit colour, or into a message that says what is
 * wrong with it. ParseColorText trims the text and picks one reader by its first characters: the
 * current custom format, hex digits, a function such as "oklch(...)", a name, or a plain list.
 * Functions and lists share SplitValues and ReadPart, which check each value against a PartRule
 * and bring it to the model's units. Function values then pass through the conversions of
 * color_models and MapIntoGamut, so colours outside sRGB are mapped and not refused. The first
 * problem met ends the reading, and its message is what the caller gets.
 */
#include "color/color_parser.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "color/color_models.h"
#include "foundation/string_resources.h"

namespace {

// Infinity lets the ordinary "value > max" test pass for any finite number, and ReadNumber lets no
// other through.
constexpr double NO_LIMIT = std::numeric_limits<double>::infinity();

// The most of the user's own text a message repeats.
constexpr std::size_t QUOTED_TEXT_LIMIT = 24;

// The cast is needed because isspace is undefined for a negative char, which bytes above 127 are
// where char is signed. The other character tests here cast for the same reason.
bool IsSpace(char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; }

// Text of white space alone gives an empty string, as the second loop stops at first.
std::string Trim(const std::string& s) {
    std::size_t first = 0;
    std::size_t last = s.size();
    while (first < last && IsSpace(s[first])) ++first;
    while (last > first && IsSpace(s[last - 1])) --last;
    return s.substr(first, last - first);
}

std::string Lower(std::string s) {
    for (char& c : s) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return s;
}

std::string Quoted(const std::string& s) {
    return s.size() <= QUOTED_TEXT_LIMIT ? s : s.substr(0, QUOTED_TEXT_LIMIT) + "...";
}

// The arguments have to match the placeholders of the resource string in number, order and type,
// which the compiler cannot check as the pattern is loaded at run time. Strings are passed as
// const char*, since a std::string cannot go through snprintf. A longer message is cut to fit the
// buffer.
template <typename... Args>
ParsedColor Refusal(int id, Args... args) {
    const CountedString pattern = LoadResourceString(id);
    char text[512];
    std::snprintf(text, sizeof text, pattern.Text(), args...);
    ParsedColor result;
    result.message.Assign(text);
    return result;
}

ParsedColor Accepted(Color c) {
    ParsedColor result;
    result.ok = true;
    result.color = c & 0xFFFFFF;
    return result;
}

// The pieces of a list: parted by commas where there is one, else by spaces.
std::vector<std::string> SplitValues(const std::string& s) {
    std::vector<std::string> parts;
    // A single comma anywhere makes commas the separator, so "255 128, 0" is two pieces. Empty
    // pieces are kept here: "255,,0" has three, and the empty one is later refused as a value
    // instead of silently dropped.
    if (s.find(',') != std::string::npos) {
        std::size_t start = 0;
        for (;;) {
            const std::size_t comma = s.find(',', start);
            parts.push_back(Trim(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start)));
            if (comma == std::string::npos) break;
            start = comma + 1;
        }
        return parts;
    }
    // Runs of white space count as one separator, so this branch yields no empty pieces.
    std::size_t i = 0;
    while (i < s.size()) {
        while (i < s.size() && IsSpace(s[i])) ++i;
        std::size_t start = i;
        while (i < s.size() && !IsSpace(s[i])) ++i;
        if (i > start) parts.push_back(s.substr(start, i - start));
    }
    return parts;
}

// A CSS number at the start of token: sign, digits with an optional point,
// an optional exponent. The rest of the token is its unit.
bool ReadNumber(const std::string& token, double& value, std::string& unit) {
    std::size_t i = 0;
    if (i < token.size() && (token[i] == '+' || token[i] == '-')) ++i;
    // Counts digits on both sides of the point, so ".5" and "5." are numbers while "." and "-" are
    // not.
    std::size_t digits = 0;
    while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++digits;
    if (i < token.size() && token[i] == '.') {
        ++i;
        while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i, ++digits;
    }
    if (digits == 0) return false;
    // An "e" belongs to the number only when a digit follows, after a sign or not. "1e3" is 1000,
    // while "2em" is 2 with the unit "em".
    if (i + 1 < token.size() && (token[i] == 'e' || token[i] == 'E')) {
        std::size_t j = i + 1;
        if (j < token.size() && (token[j] == '+' || token[j] == '-')) ++j;
        if (j < token.size() && std::isdigit(static_cast<unsigned char>(token[j]))) {
            i = j;
            while (i < token.size() && std::isdigit(static_cast<unsigned char>(token[i]))) ++i;
        }
    }
    // strtod sees just the characters scanned above, so the other forms it knows, such as "inf" or
    // hexadecimal, do not get in: "0x10" reads as 0 with the unit "x10".
    value = std::strtod(token.substr(0, i).c_str(), nullptr);
    unit = Lower(token.substr(i));
    // Digits can still overflow: "1e999" becomes infinity and is refused, which keeps the later
    // arithmetic finite.
    return std::isfinite(value);
}

// How one value of a function is read: its name for messages, the largest
// number it takes (NO_LIMIT for none), what 100% stands for (0 where a
// percentage has no place), and whether it is a hue or a signed axis.
struct PartRule {
    int nameId;
    double numberMax;
    double percentMeans;
    bool hue;
    bool axis;
};

// One function by its lower-case name, with its three values in the order they are written. A new
// row also needs a branch in ModelToSrgb, which otherwise takes it for LCH.
struct ModelRule {
    const char* name;
    PartRule parts[3];
};

const PartRule RGB_RED = {STR_PART_RED, 255, 255, false, false};
const PartRule RGB_GREEN = {STR_PART_GREEN, 255, 255, false, false};
const PartRule RGB_BLUE = {STR_PART_BLUE, 255, 255, false, false};
// A hue is wrapped and not bounded, so its maximum plays no part; the 0 makes ReadPart refuse a
// percentage.
const PartRule HUE = {STR_PART_HUE, NO_LIMIT, 0, true, false};
const PartRule PERCENT_SATURATION = {STR_PART_SATURATION, 100, 100, false, false};
// The number runs from 0 to 1 here and to 100 in LAB_LIGHTNESS, but "50%" means the middle of the
// range in both.
const PartRule OK_LIGHTNESS = {STR_PART_LIGHTNESS, 1, 1, false, false};
const PartRule LAB_LIGHTNESS = {STR_PART_LIGHTNESS, 100, 100, false, false};

// CSS Color 4's reference ranges: 100% is 0.4 in OKLab and OKLCH, 125 for
// lab()'s axes and 150 for lch()'s chroma.
const ModelRule MODELS[] = {
    {"rgb", {RGB_RED, RGB_GREEN, RGB_BLUE}},
    {"hsl", {HUE, PERCENT_SATURATION, {STR_PART_LIGHTNESS, 100, 100, false, false}}},
    {"hsv", {HUE, PERCENT_SATURATION, {STR_PART_VALUE, 100, 100, false, false}}},
    {"oklch", {OK_LIGHTNESS, {STR_PART_CHROMA, NO_LIMIT, 0.4, false, false}, HUE}},
    {"oklab", {OK_LIGHTNESS, {STR_PART_A, NO_LIMIT, 0.4, false, true}, {STR_PART_B, NO_LIMIT, 0.4, false, true}}},
    {"lab", {LAB_LIGHTNESS, {STR_PART_A, NO_LIMIT, 125, false, true}, {STR_PART_B, NO_LIMIT, 125, false, true}}},
    {"lch", {LAB_LIGHTNESS, {STR_PART_CHROMA, NO_LIMIT, 150, false, false}, HUE}},
};

// Gives the limit in the form the user wrote the value in, "100%" or "255"; %g leaves out trailing
// zeros.
std::string BoundText(double v, bool percent) {
    char text[32];
    std::snprintf(text, sizeof text, "%g%s", v, percent ? "%" : "");
    return text;
}

// One value read by its rule into value, in the model's own units; the
// refusal otherwise.
bool ReadPart(const std::string& context, const std::string& token, const PartRule& rule, double& value,
              ParsedColor& refusal) {
    // Copied into a std::string because the loaded text is a temporary that ends with this
    // statement.
    const std::string part = LoadResourceString(rule.nameId).Text();
    const char* where = context.c_str();
    std::string unit;
    // ReadNumber has to run first, as it fills unit. Any unit but "%", or "deg" on a hue, is
    // refused as not a number, so "0.5turn" does not pass as 0.5 degrees.
    if (!ReadNumber(token, value, unit) || !(unit.empty() || unit == "%" || (rule.hue && unit == "deg"))) {
        refusal = Refusal(STR_PARSE_NOT_NUMBER, where, part.c_str(), Quoted(token).c_str());
        return false;
    }
    const bool percent = unit == "%";
    if (percent && rule.percentMeans == 0) {
        refusal = Refusal(STR_PARSE_NO_PERCENT, where, part.c_str(), token.c_str());
        return false;
    }
    if (rule.hue) {
        // fmod keeps the sign, so -30 stays -30 and becomes 330 in the next step; 750 becomes 30.
        // HslToSrgb and HsvToSrgb count on a hue that is not negative.
        value = std::fmod(value, 360.0);
        if (value < 0) value += 360;
        return true;
    }
    // The limit is in the unit the user wrote: a bounded part stops at 100%, an unbounded one
    // takes more, so a chroma of "150%" in oklch() is 0.6.
    const double max = percent ? (rule.numberMax == NO_LIMIT ? NO_LIMIT : 100) : rule.numberMax;
    // Only the a and b axes may be negative; a negative chroma is refused like a negative channel.
    if (!rule.axis && value < 0) {
        refusal = Refusal(STR_PARSE_BELOW, where, part.c_str(), token.c_str(), BoundText(0, percent).c_str());
        return false;
    }
    if (value > max) {
        refusal = Refusal(STR_PARSE_ABOVE, where, part.c_str(), token.c_str(), BoundText(max, percent).c_str());
        return false;
    }
    if (percent) {
        // Done after the range checks, which look at the number as written. "50%" becomes 127.5
        // for a channel of rgb() and 62.5 for an axis of lab().
        value = value / 100 * rule.percentMeans;
    }
    return true;
}

bool ReadParts(const std::string& context, const std::vector<std::string>& tokens, const PartRule (&rules)[3],
               Coords& out, ParsedColor& refusal) {
    // Has to precede the reads, which index three tokens. Those stop at the first refusal, so the
    // message names the leftmost wrong value.
    if (tokens.size() != 3) {
        refusal = Refusal(STR_PARSE_COUNT, context.c_str(), static_cast<int>(tokens.size()));
        return false;
    }
    return ReadPart(context, tokens[0], rules[0], out.x, refusal) &&
           ReadPart(context, tokens[1], rules[1], out.y, refusal) &&
           ReadPart(context, tokens[2], rules[2], out.z, refusal);
}

// CSS Color 4's hsl-to-rgb, and the same shape for HSV; saturation and
// lightness or value in percent.
Coords HslToSrgb(Coords hsl) {
    const double s = hsl.y / 100;
    const double l = hsl.z / 100;
    // One formula serves the three channels, each shifted round the hue circle by its own n. For
    // hsl(30, 100%, 50%) a is 0.5 and k is 1, 9 and 5, which gives 1, 0.5 and 0.
    auto f = [&](double n) {
        const double k = std::fmod(n + hsl.x / 30, 12);
        const double a = s * std::min(l, 1 - l);
        return l - a * std::max(-1.0, std::min({k - 3, 9 - k, 1.0}));
    };
    return Coords{f(0), f(8), f(4)};
}

Coords HsvToSrgb(Coords hsv) {
    const double s = hsv.y / 100;
    const double v = hsv.z / 100;
    // The same idea with six steps of 60 degrees. For hsv(30, 100%, 100%) k is 5.5, 3.5 and 1.5,
    // which gives 1, 0.5 and 0.
    auto f = [&](double n) {
        const double k = std::fmod(n + hsv.x / 60, 6);
        return v - v * s * std::max(0.0, std::min({k, 4 - k, 1.0}));
    };
    return Coords{f(5), f(3), f(1)};
}

// Expects a name from MODELS and values in the units ReadPart leaves. The last line is the "lch"
// case.
Coords ModelToSrgb(const std::string& name, Coords v) {
    if (name == "rgb") return Coords{v.x / 255, v.y / 255, v.z / 255};
    if (name == "hsl") return HslToSrgb(v);
    if (name == "hsv") return HsvToSrgb(v);
    if (name == "oklch") return OklabToSrgb(FromPolar(v));
    if (name == "oklab") return OklabToSrgb(v);
    if (name == "lab") return LabToSrgb(v);
    return LabToSrgb(FromPolar(v));
}

// open is the index of the first "(" in text. The name before it is matched whole and in any case,
// so "RGB (" is found and "rgba(" is not.
ParsedColor ParseFunction(const std::string& text, std::size_t open) {
    const std::string name = Lower(Trim(text.substr(0, open)));
    const std::string context = name + "()";
    for (const ModelRule& model : MODELS) {
        if (name != model.name) continue;
        const std::size_t close = text.find(')', open);
        if (close == std::string::npos) {
            return Refusal(STR_PARSE_UNCLOSED, context.c_str());
        }
        // The first ")" ends the function; anything but white space after it is refused, so that a
        // second value in the text is not silently ignored.
        const std::string after = Trim(text.substr(close + 1));
        if (!after.empty()) {
            return Refusal(STR_PARSE_TRAILING, context.c_str(), Quoted(after).c_str());
        }
        Coords v;
        ParsedColor refusal;
        if (!ReadParts(context, SplitValues(text.substr(open + 1, close - open - 1)), model.parts, v, refusal)) {
            return refusal;
        }
        return Accepted(MapIntoGamut(ModelToSrgb(name, v)));
    }
    return Refusal(STR_PARSE_UNKNOWN, Quoted(text).c_str());
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

ParsedColor ParseHexColor(const std::string& digits) {
    const std::string quoted = Quoted(digits);
    // Digits are checked before the length, so "#12G" is reported for its letter, and the
    // conversions below cannot meet a -1. An empty string passes this loop and fails on its
    // length.
    for (char c : digits) {
        if (HexDigit(c) < 0) return Refusal(STR_PARSE_HEX_DIGIT, quoted.c_str(), c);
    }
    int channels[3];
    if (digits.size() == 3) {
        // One digit stands for itself doubled, d * 16 + d = d * 17: "F80" gives 255, 136 and 0.
        for (int i = 0; i < 3; ++i) channels[i] = HexDigit(digits[i]) * 17;
    } else if (digits.size() == 6) {
        for (int i = 0; i < 3; ++i) channels[i] = HexDigit(digits[2 * i]) * 16 + HexDigit(digits[2 * i + 1]);
    } else {
        return Refusal(STR_PARSE_HEX_LENGTH, quoted.c_str(), static_cast<int>(digits.size()));
    }
    return Accepted(MakeColor(channels[0], channels[1], channels[2]));
}

// One component of a decimal or hexadecimal list: a whole number 0 to 255,
// or "0x" with one or two hex digits.
bool ReadByte(const std::string& token, bool hex, int& value) {
    std::size_t start = 0;
    if (hex) {
        if (Lower(token.substr(0, 2)) == "0x") start = 2;
        // The prefix is optional, but a digit has to follow it. With two hex digits or three
        // decimal ones at most, value cannot overflow; a decimal such as 999 is caught by the
        // final comparison.
        if (token.size() <= start || token.size() > start + 2) return false;
    } else if (token.empty() || token.size() > 3) {
        return false;
    }
    value = 0;
    for (std::size_t i = start; i < token.size(); ++i) {
        const int d = hex ? HexDigit(token[i]) : (std::isdigit(static_cast<unsigned char>(token[i])) ? token[i] - '0' : -1);
        if (d < 0) return false;
        value = value * (hex ? 16 : 10) + d;
    }
    return value <= 255;
}

// c is written only after the three components have been read, so a failed attempt leaves the
// caller's colour alone.
bool ReadBytes(const std::vector<std::string>& tokens, bool hex, Color& c) {
    int channels[3];
    if (tokens.size() != 3) return false;
    for (int i = 0; i < 3; ++i) {
        if (!ReadByte(tokens[i], hex, channels[i])) return false;
    }
    c = MakeColor(channels[0], channels[1], channels[2]);
    return true;
}

// "255, 128, 0", "0xFF, 0x80, 0x00" or "1.000, 0.502, 0.000".
ParsedColor ParseList(const std::string& text) {
    const std::vector<std::string> tokens = SplitValues(text);
    Color c = 0;
    // Hexadecimal is tried first, but needs a "0x" somewhere: "10, 20, 30" also reads as hex
    // digits and would come out as 16, 32, 48. One prefix is enough for the list, so in "0xFF, 80,
    // 00" the 80 is 128.
    if (ReadBytes(tokens, true, c) && Lower(text).find("0x") != std::string::npos) {
        return Accepted(c);
    }
    // A point or an exponent anywhere makes the list one of 0 to 1 floats. "1, 0, 0" is therefore
    // almost black, and "1.0, 0, 0" is full red.
    const bool floats = text.find('.') != std::string::npos || Lower(text).find('e') != std::string::npos;
    const std::string context = LoadResourceString(floats ? STR_PARSE_FLOAT_LIST : STR_PARSE_DECIMAL_LIST).Text();
    // Percentages have no place in plain lists, hence the 0 in each rule.
    const PartRule byte[3] = {{STR_PART_RED, 255, 0, false, false},
                              {STR_PART_GREEN, 255, 0, false, false},
                              {STR_PART_BLUE, 255, 0, false, false}};
    const PartRule unit[3] = {{STR_PART_RED, 1, 0, false, false},
                              {STR_PART_GREEN, 1, 0, false, false},
                              {STR_PART_BLUE, 1, 0, false, false}};
    Coords v;
    ParsedColor refusal;
    if (!ReadParts(context, tokens, floats ? unit : byte, v, refusal)) {
        return refusal;
    }
    const double scale = floats ? 1 : 255;
    // ReadParts has already bounded the values, so they lie within 0 to 1 after scaling and need
    // no gamut mapping.
    return Accepted(ColorFromSrgb(Coords{v.x / scale, v.y / scale, v.z / scale}));
}

// The texts of the current custom prefix, separator and suffix.
bool ParseCustom(const std::string& text, const ValueFormat& format, Color& c) {
    const std::string prefix = format.prefix.Text();
    const std::string separator = format.separator.Text();
    const std::string suffix = format.suffix.Text();
    // The length test comes first: it keeps the subtraction for the suffix from wrapping below
    // zero, and a prefix and suffix from sharing characters. Both have to match exactly, including
    // case.
    if (text.size() < prefix.size() + suffix.size() || text.compare(0, prefix.size(), prefix) != 0 ||
        text.compare(text.size() - suffix.size(), suffix.size(), suffix) != 0) {
        return false;
    }
    const std::string middle = text.substr(prefix.size(), text.size() - prefix.size() - suffix.size());
    std::vector<std::string> tokens;
    // Searching for an empty separator would match at the same place without end. Without one,
    // only hex can be split, into equal thirds: "FF8000" is FF, 80 and 00, while run-together
    // decimals have no fixed width.
    if (separator.empty()) {
        if (format.hex == 0 || middle.size() % 3 != 0) return false;
        const std::size_t n = middle.size() / 3;
        for (std::size_t i = 0; i < 3; ++i) tokens.push_back(middle.substr(i * n, n));
    } else {
        std::size_t start = 0;
        for (;;) {
            const std::size_t at = middle.find(separator, start);
            tokens.push_back(Trim(middle.substr(start, at == std::string::npos ? std::string::npos : at - start)));
            if (at == std::string::npos) break;
            start = at + separator.size();
        }
    }
    // Empty or surplus pieces are not filtered above; ReadBytes refuses them, and the caller goes
    // on to the other forms.
    return ReadBytes(tokens, format.hex != 0, c);
}

}  // namespace

ParsedColor ParseColorText(const char* input, const ValueFormat& current) {
    std::string text = Trim(input);
    // One trailing semicolon is dropped, as a value copied from a style sheet has it. A lone ";"
    // then counts as empty.
    if (!text.empty() && text.back() == ';') {
        text = Trim(text.substr(0, text.size() - 1));
    }
    if (text.empty()) {
        return Refusal(STR_PARSE_EMPTY);
    }
    Color c = 0;
    // The custom format goes first because its prefix may look like another form, "#" or "rgb("
    // for instance. A mismatch gives no message; the text is simply tried as the standard forms.
    if (current.kind == FORMAT_CUSTOM && ParseCustom(text, current, c)) {
        return Accepted(c);
    }
    if (text[0] == '#') {
        return ParseHexColor(text.substr(1));
    }
    // Looked for before names, since a function also begins with a letter.
    const std::size_t open = text.find('(');
    if (open != std::string::npos) {
        return ParseFunction(text, open);
    }
    // The "~" that FormatColorName puts before a nearest name is accepted, and gives the named
    // colour itself. Hex digits without "#" that begin with a letter, such as "FF8000", end here
    // as unknown.
    if (std::isalpha(static_cast<unsigned char>(text[0])) || text[0] == '~') {
        const std::string name = text[0] == '~' ? text.substr(1) : text;
        if (FindNamedColor(name.c_str(), static_cast<int>(name.size()), c)) {
            return Accepted(c);
        }
        return Refusal(STR_PARSE_UNKNOWN, Quoted(text).c_str());
    }
    return ParseList(text);
}
