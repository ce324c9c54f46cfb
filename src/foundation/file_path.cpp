/*
 * Converts paths between UTF-8 and UTF-16 and splits, joins or shortens them by plain string
 * operations, without asking the file system. PathFromUtf8 decodes one code point at a time
 * through NextUtf8, and PathToUtf8 encodes through AppendUtf8. Bad input is replaced rather than
 * refused, so neither direction reports an error.
 */
#include "foundation/file_path.h"

namespace {

constexpr char32_t REPLACEMENT = 0xFFFD;
constexpr PathUnit BACKSLASH = '\\';
constexpr PathUnit DOT = '.';

bool IsHighSurrogate(char32_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLowSurrogate(char32_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// The code point that starts at text[i], and i moved past it.
char32_t NextUtf8(const std::string& text, size_t& i) {
    unsigned char lead = static_cast<unsigned char>(text[i++]);
    if (lead < 0x80) return lead;
    // The lead byte tells how many continuation bytes follow. Zero marks a byte that can start no
    // valid sequence: a stray continuation (0x80 to 0xBF), 0xC0, 0xC1, or 0xF5 and above.
    int more = lead >= 0xC2 && lead <= 0xDF ? 1 : lead >= 0xE0 && lead <= 0xEF ? 2 : lead >= 0xF0 && lead <= 0xF4 ? 3 : 0;
    if (more == 0) return REPLACEMENT;
    // Keeps the lead's payload bits. For E2 82 AC, more is 2 and the mask 0x0F leaves 2; the loop
    // then makes 0x82 and 0x20AC.
    char32_t point = lead & (0x3F >> more);
    for (int k = 0; k < more; ++k) {
        // The byte that breaks a sequence is not consumed, so decoding resumes at it: C3 41 gives
        // U+FFFD and then the letter A.
        if (i >= text.size() || (static_cast<unsigned char>(text[i]) & 0xC0) != 0x80) return REPLACEMENT;
        point = (point << 6) | (static_cast<unsigned char>(text[i++]) & 0x3F);
    }
    // Overlong forms, surrogates and points beyond U+10FFFF are no characters.
    static const char32_t SMALLEST[] = {0, 0x80, 0x800, 0x10000};
    if (point < SMALLEST[more] || point > 0x10FFFF || IsHighSurrogate(point) || IsLowSurrogate(point)) {
        return REPLACEMENT;
    }
    return point;
}

void AppendUtf8(char32_t point, std::string& out) {
    if (point < 0x80) {
        out += static_cast<char>(point);
    } else if (point < 0x800) {
        out += static_cast<char>(0xC0 | (point >> 6));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else if (point < 0x10000) {
        out += static_cast<char>(0xE0 | (point >> 12));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (point >> 18));
        out += static_cast<char>(0x80 | ((point >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((point >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (point & 0x3F));
    }
}

}  // namespace

FilePath PathFromUtf8(const std::string& text) {
    FilePath path;
    for (size_t i = 0; i < text.size();) {
        char32_t point = NextUtf8(text, i);
        if (point >= 0x10000) {
            // Split into a surrogate pair: 0x1F600 less 0x10000 is 0xF600, whose upper and lower
            // ten bits give 0xD83D and 0xDE00.
            point -= 0x10000;
            path += static_cast<PathUnit>(0xD800 + (point >> 10));
            path += static_cast<PathUnit>(0xDC00 + (point & 0x3FF));
        } else {
            path += static_cast<PathUnit>(point);
        }
    }
    return path;
}

std::string PathToUtf8(const FilePath& path) {
    std::string text;
    for (size_t i = 0; i < path.size(); ++i) {
        char32_t unit = static_cast<char16_t>(path[i]);
        if (IsHighSurrogate(unit) && i + 1 < path.size() && IsLowSurrogate(static_cast<char16_t>(path[i + 1]))) {
            // Moves i onto the low half, so that the loop does not meet it again as an unpaired
            // surrogate.
            char32_t low = static_cast<char16_t>(path[++i]);
            AppendUtf8(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00), text);
        } else {
            AppendUtf8(IsHighSurrogate(unit) || IsLowSurrogate(unit) ? REPLACEMENT : unit, text);
        }
    }
    return text;
}

FilePath PathFolder(const FilePath& path) {
    size_t slash = path.rfind(BACKSLASH);
    return slash == FilePath::npos ? FilePath() : path.substr(0, slash);
}

FilePath PathFileTitle(const FilePath& path) {
    size_t slash = path.rfind(BACKSLASH);
    if (slash == FilePath::npos) {
        return FilePath();
    }
    // For a name "a.tar.gz" the title is "a.tar": only the last dot and what follows it go.
    FilePath title = path.substr(slash + 1);
    size_t dot = title.rfind(DOT);
    // A name that starts with its only dot is all title.
    if (dot != FilePath::npos && dot > 0) {
        title.resize(dot);
    }
    return title;
}

FilePath PathExtension(const FilePath& path) {
    size_t dot = path.rfind(DOT);
    return dot == FilePath::npos ? FilePath() : path.substr(dot + 1);
}

FilePath JoinPath(const FilePath& folder, const FilePath& name) {
    FilePath path(folder);
    // An empty folder gets no backslash, which would turn a relative name into one that starts at
    // the drive's root.
    if (!path.empty() && path.back() != BACKSLASH) {
        path += BACKSLASH;
    }
    return path + name;
}

FilePath PathPrefix(const FilePath& path, int units) {
    if (units >= PathLength(path)) {
        return path;
    }
    if (units <= 0) {
        return FilePath();
    }
    size_t n = static_cast<size_t>(units);
    // Here n is at least 1 and below the path's length, so path[n - 1] exists. A high surrogate
    // there has its partner beyond the cut: for "a" and one pair, a limit of 2 keeps just "a".
    if (IsHighSurrogate(static_cast<char16_t>(path[n - 1]))) {
        --n;
    }
    return path.substr(0, n);
}
