#include "app/settings.h"

#include <cstdio>
#include <cstring>

#include "color/color_format.h"
#include "color/color_measures.h"
#include "color/color_space.h"

namespace AppSettings {
int LEFT = UNSET_POSITION;
int TOP = UNSET_POSITION;
int WIDTH = DEFAULT_WIDTH;
int HEIGHT = DEFAULT_HEIGHT;
int HEADER_KIND = HEADER_SHOWN;
int MAGNIFICATION = DEFAULT_MAGNIFICATION;
int SHOW_GRID = 0;
int WEB_SAFE = 0;
int FORMAT = FORMAT_DECIMAL;
int HEX = 0;
CountedString PREFIX;
CountedString SEPARATOR;
CountedString SUFFIX;
int TIMER = DEFAULT_TIMER;
int SAMPLE_SIZE = 1;
int REFERENCE = NO_REFERENCE;
int SHOW_CONTRAST = 0;
int GLOBAL_SHORTCUTS = 1;
int SHOW_POSITION = 0;
int SHOW_PALETTE = 0;
int PALETTE_LEFT = UNSET_POSITION;
int PALETTE_TOP = UNSET_POSITION;
int PALETTE_WIDTH = DEFAULT_PALETTE_WIDTH;
int PALETTE_HEIGHT = DEFAULT_PALETTE_HEIGHT;
int SHOW_COPY_TEXT = 0;
int MARKER_AROUND = 0;
int FREEZE_KEY = FREEZE_CAPS_LOCK;
int SIMULATE = 0;
int SEVERITY = DEFAULT_SEVERITY;
int COLOR_SPACE = 0;
FilePath MONITOR_PROFILE;
}  // namespace AppSettings

namespace {
constexpr unsigned char STORED_SPACE = 0x85;
constexpr int MAX_MAGNIFICATION = 32;
}  // namespace

void EncodeProfileText(char* text) {
    for (; *text != 0; ++text) {
        if (*text == ' ') *text = static_cast<char>(STORED_SPACE);
    }
}

void DecodeProfileText(char* text) {
    for (; *text != 0; ++text) {
        if (static_cast<unsigned char>(*text) == STORED_SPACE) *text = ' ';
    }
}

void MakeStoredText(const CountedString& value, char* out) {
    int n = value.Length() < MAX_TEXT_SETTING ? value.Length() : MAX_TEXT_SETTING;
    char* text = out + 1;
    std::memcpy(text, value.Text(), n);
    text[n] = 0;
    EncodeProfileText(text);
    char first = text[0];
    char quote = 0;
    if (n >= 2 && (first == '"' || first == '\'') && text[n - 1] == first) {
        quote = first;
    } else if (n >= 1 && (first == '\t' || text[n - 1] == '\t')) {
        // The reader trims tabs as well; inside quotes they stay.
        quote = '"';
    }
    if (quote != 0) {
        out[0] = quote;
        text[n] = quote;
        text[n + 1] = 0;
    } else {
        std::memmove(out, text, n + 1);
    }
}

void FormatStoredColor(int color, char* out) {
    out[0] = '#';
    HexByte(color & 0xFF, out + 1);
    HexByte((color >> 8) & 0xFF, out + 3);
    HexByte((color >> 16) & 0xFF, out + 5);
}

int ParseStoredColor(const char* text) {
    if (text[0] != '#') {
        return NO_REFERENCE;
    }
    int digits[6];
    for (int i = 0; i < 6; ++i) {
        char c = text[1 + i];
        if (c >= '0' && c <= '9') {
            digits[i] = c - '0';
        } else if (c >= 'A' && c <= 'F') {
            digits[i] = c - 'A' + 10;
        } else if (c >= 'a' && c <= 'f') {
            digits[i] = c - 'a' + 10;
        } else {
            return NO_REFERENCE;
        }
    }
    if (text[7] != 0) {
        return NO_REFERENCE;
    }
    int red = digits[0] * 16 + digits[1];
    int green = digits[2] * 16 + digits[3];
    int blue = digits[4] * 16 + digits[5];
    return red | (green << 8) | (blue << 16);
}

void FormatProfileInt(int value, char* out) {
    std::snprintf(out, 12, "%d", value);
}

ValueFormat StoredValueFormat() {
    using namespace AppSettings;
    ValueFormat format;
    format.kind = FORMAT;
    format.hex = HEX;
    format.prefix = PREFIX;
    format.separator = SEPARATOR;
    format.suffix = SUFFIX;
    format.webSafe = WEB_SAFE;
    return format;
}

void StoreValueFormat(const ValueFormat& format) {
    using namespace AppSettings;
    FORMAT = format.kind;
    HEX = format.hex;
    PREFIX = format.prefix;
    SEPARATOR = format.separator;
    SUFFIX = format.suffix;
}

namespace {
// Within minimum and screen, the minimum winning over a smaller screen.
int ClampSize(int value, int minimum, int screen) {
    const int limit = screen > minimum ? screen : minimum;
    return value < minimum ? minimum : value > limit ? limit : value;
}
}  // namespace

void CorrectLoadedSettings(int screenWidth, int screenHeight) {
    using namespace AppSettings;
    // A divisor of the capture and drag arithmetic; large factors overflow it.
    if (MAGNIFICATION < 1 || MAGNIFICATION > MAX_MAGNIFICATION) {
        MAGNIFICATION = DEFAULT_MAGNIFICATION;
    }
    // Zero or a negative period would spin or stop the poll; a very long one
    // leaves the view blank until the first tick.
    if (TIMER < 1 || TIMER > MAX_TIMER) {
        TIMER = DEFAULT_TIMER;
    }
    // Two bitmaps of the client size are made at start-up.
    if (WIDTH < MIN_CLIENT_WIDTH) WIDTH = MIN_CLIENT_WIDTH;
    if (HEIGHT < MIN_CLIENT_HEIGHT) HEIGHT = MIN_CLIENT_HEIGHT;
    // The minimum wins over a screen smaller than it.
    int widthLimit = screenWidth > MIN_CLIENT_WIDTH ? screenWidth : MIN_CLIENT_WIDTH;
    int heightLimit = screenHeight > MIN_CLIENT_HEIGHT ? screenHeight : MIN_CLIENT_HEIGHT;
    if (WIDTH > widthLimit) WIDTH = widthLimit;
    if (HEIGHT > heightLimit) HEIGHT = heightLimit;
    if (!IsSampleSize(SAMPLE_SIZE)) {
        SAMPLE_SIZE = 1;
    }
    if (SIMULATE < 0 || SIMULATE > MAX_SIMULATE) {
        SIMULATE = 0;
    }
    constexpr int STEP = 10;
    SEVERITY = SEVERITY < STEP || SEVERITY > DEFAULT_SEVERITY ? DEFAULT_SEVERITY : (SEVERITY + STEP / 2) / STEP * STEP;
    // The values stand in the header or in the title: a kind that is neither
    // would show them nowhere.
    if (HEADER_KIND != HEADER_HIDDEN) {
        HEADER_KIND = HEADER_SHOWN;
    }
    // The palette window likewise; where it stands is checked against the
    // monitors when it is shown.
    PALETTE_WIDTH = ClampSize(PALETTE_WIDTH, MIN_PALETTE_WIDTH, screenWidth);
    PALETTE_HEIGHT = ClampSize(PALETTE_HEIGHT, MIN_PALETTE_HEIGHT, screenHeight);
    if (FREEZE_KEY != FREEZE_CAPS_LOCK && FREEZE_KEY != FREEZE_SCROLL_LOCK) {
        FREEZE_KEY = FREEZE_CAPS_LOCK;
    }
    COLOR_SPACE = ColorSpaceOfStored(COLOR_SPACE);
}

FilePath SettingsFileIn(const FilePath& folder) {
    return JoinPath(folder, PathFromUtf8(SETTINGS_FILE));
}

SettingsPaths ChooseSettingsPaths(const SettingsPlaces& places) {
    SettingsPaths paths;
    if (!places.programFolder.empty() && places.portableExists) {
        paths.writeTo = SettingsFileIn(places.programFolder);
        paths.readFrom = paths.writeTo;
        return paths;
    }
    // The bare name puts the file into the Windows folder, as earlier
    // versions did, when even that folder is unknown.
    FilePath windowsFile =
        !places.windowsFolder.empty() ? SettingsFileIn(places.windowsFolder) : PathFromUtf8(SETTINGS_FILE);
    if (places.userFolder.empty()) {
        paths.writeTo = windowsFile;
        paths.readFrom = windowsFile;
        return paths;
    }
    paths.writeTo = SettingsFileIn(places.userFolder);
    paths.readFrom = !places.userFileExists && places.windowsFileExists ? windowsFile : paths.writeTo;
    return paths;
}
