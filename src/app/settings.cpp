#include "app/settings.h"

#include <cstdio>

namespace AppSettings {
int LEFT = UNSET_POSITION;
int TOP = UNSET_POSITION;
int WIDTH = 150;
int HEIGHT = 200;
int HEADER_KIND = HEADER_SHOWN;
int MAGNIFICATION = 4;
int SHOW_GRID = 0;
int WEB_SAFE = 0;
int FORMAT = 1;
int HEX = 0;
CountedString PREFIX;
CountedString SEPARATOR;
CountedString SUFFIX;
int TIMER = 2;
}  // namespace AppSettings

namespace {
constexpr unsigned char STORED_SPACE = 0x85;
constexpr int DEFAULT_MAGNIFICATION = 4;
constexpr int MAX_MAGNIFICATION = 32;
constexpr int DEFAULT_TIMER = 2;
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

void FormatProfileInt(int value, char* out) {
    std::snprintf(out, 12, "%d", value);
}

void CorrectLoadedSettings(int screenWidth, int screenHeight) {
    using namespace AppSettings;
    // A divisor of the capture and drag arithmetic; large factors overflow it.
    if (MAGNIFICATION < 1 || MAGNIFICATION > MAX_MAGNIFICATION) {
        MAGNIFICATION = DEFAULT_MAGNIFICATION;
    }
    // Zero or a negative period would spin or stop the poll.
    if (TIMER < 1) {
        TIMER = DEFAULT_TIMER;
    }
    // Two bitmaps of the client size are made at start-up.
    if (WIDTH < MIN_CLIENT_WIDTH) WIDTH = MIN_CLIENT_WIDTH;
    if (HEIGHT < MIN_CLIENT_HEIGHT) HEIGHT = MIN_CLIENT_HEIGHT;
    if (screenWidth >= MIN_CLIENT_WIDTH && WIDTH > screenWidth) WIDTH = screenWidth;
    if (screenHeight >= MIN_CLIENT_HEIGHT && HEIGHT > screenHeight) HEIGHT = screenHeight;
}
