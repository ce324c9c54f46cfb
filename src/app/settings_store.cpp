#include <cstdio>
#include <cstring>
#include <windows.h>

#include "app/settings.h"
#include "color/color_format.h"
#include "foundation/string_resources.h"

namespace {

int ReadInt(const char* key, int defaultValue) {
    return static_cast<int>(GetPrivateProfileIntA(SETTINGS_SECTION, key, defaultValue, SETTINGS_FILE));
}

int ReadFlag(const char* key) {
    return ReadInt(key, 0) != 0 ? 1 : 0;
}

int ReadPosition(const char* key) {
    int value = ReadInt(key, 0);
    return value == 0 ? UNSET_POSITION : value;
}

void ReadText(const char* key, const char* defaultValue, CountedString& out) {
    // Room for a full-length text inside the quote pair that the writer may
    // add: the reader cuts at the buffer before it takes the pair off.
    char text[STORED_TEXT_SIZE + 1];
    GetPrivateProfileStringA(SETTINGS_SECTION, key, defaultValue, text, sizeof text, SETTINGS_FILE);
    text[MAX_TEXT_SETTING] = 0;
    DecodeProfileText(text);
    out.Assign(text);
}

void WriteText(const char* key, const CountedString& value) {
    char text[STORED_TEXT_SIZE];
    MakeStoredText(value, text);
    WritePrivateProfileStringA(SETTINGS_SECTION, key, text, SETTINGS_FILE);
}

}  // namespace

void WriteProfileInt(const char* section, const char* key, int value, const char* file) {
    char text[12];
    FormatProfileInt(value, text);
    WritePrivateProfileStringA(section, key, text, file);
}

void LoadSettings() {
    using namespace AppSettings;
    LEFT = ReadPosition("LEFT");
    TOP = ReadPosition("TOP");
    WIDTH = ReadInt("WIDTH", DEFAULT_WIDTH);
    HEIGHT = ReadInt("HEIGHT", DEFAULT_HEIGHT);
    HEADER_KIND = ReadInt("HEADER_KIND", HEADER_SHOWN);
    MAGNIFICATION = ReadInt("MAGNIFICATION", DEFAULT_MAGNIFICATION);
    SHOW_GRID = ReadFlag("SHOW_GRID");
    WEB_SAFE = ReadFlag("WEB_SAFE");
    HEX = ReadFlag("HEX");
    ReadText("PREFIX", "", PREFIX);
    char separator[260];
    std::snprintf(separator, sizeof separator, "%s", LoadResourceString(STR_DEFAULT_SEPARATOR).Text());
    EncodeProfileText(separator);
    ReadText("SEPARATOR", separator, SEPARATOR);
    ReadText("SUFFIX", "", SUFFIX);
    TIMER = ReadInt("TIMER", DEFAULT_TIMER);
    CorrectLoadedSettings(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    ClassifyFormat();
}

void SaveSettings() {
    using namespace AppSettings;
    WriteProfileInt(SETTINGS_SECTION, "LEFT", LEFT, SETTINGS_FILE);
    WriteProfileInt(SETTINGS_SECTION, "TOP", TOP, SETTINGS_FILE);
    WriteProfileInt(SETTINGS_SECTION, "WIDTH", WIDTH, SETTINGS_FILE);
    WriteProfileInt(SETTINGS_SECTION, "HEIGHT", HEIGHT, SETTINGS_FILE);
    WriteProfileInt(SETTINGS_SECTION, "HEADER_KIND", HEADER_KIND, SETTINGS_FILE);
    WriteProfileInt(SETTINGS_SECTION, "MAGNIFICATION", MAGNIFICATION, SETTINGS_FILE);
    WriteProfileInt(SETTINGS_SECTION, "SHOW_GRID", SHOW_GRID, SETTINGS_FILE);
    WriteProfileInt(SETTINGS_SECTION, "WEB_SAFE", WEB_SAFE, SETTINGS_FILE);
    WriteProfileInt(SETTINGS_SECTION, "FORMAT", FORMAT, SETTINGS_FILE);
    WriteProfileInt(SETTINGS_SECTION, "HEX", HEX, SETTINGS_FILE);
    WriteText("PREFIX", PREFIX);
    WriteText("SEPARATOR", SEPARATOR);
    WriteText("SUFFIX", SUFFIX);
    WriteProfileInt(SETTINGS_SECTION, "TIMER", TIMER, SETTINGS_FILE);
}
