// The thirty-one options that survive from one run to the next, named by their
// INI keys, and the rules for their stored forms. No Win32 call here; the
// profile file itself is read and written by settings_store.cpp.
#pragma once

#include "color/color_format.h"
#include "foundation/counted_string.h"
#include "foundation/file_path.h"

// No stored position: the platform's CW_USEDEFAULT.
constexpr int UNSET_POSITION = -2147483647 - 1;

namespace AppSettings {
extern int LEFT;
extern int TOP;
extern int WIDTH;
extern int HEIGHT;
extern int HEADER_KIND;
extern int MAGNIFICATION;
extern int SHOW_GRID;
extern int WEB_SAFE;
extern int FORMAT;
extern int HEX;
extern CountedString PREFIX;
extern CountedString SEPARATOR;
extern CountedString SUFFIX;
extern int TIMER;
// The side of the square of pixels whose mean is the value: 1, 3, 5 or 7.
extern int SAMPLE_SIZE;
// The colour that contrast ratios are measured against, 0x00BBGGRR, or
// NO_REFERENCE; stored as #RRGGBB, absent when there is none.
extern int REFERENCE;
// 1: the header shows the contrast against REFERENCE.
extern int SHOW_CONTRAST;
// 1: the system-wide copy shortcuts are registered at start.
extern int GLOBAL_SHORTCUTS;
// 1: the header (or the title) shows where the sampled pixel is.
extern int SHOW_POSITION;
// 1: the palette window is shown.
extern int SHOW_PALETTE;
// The palette window's outer rectangle; PALETTE_LEFT and PALETTE_TOP are
// UNSET_POSITION until it was first placed.
extern int PALETTE_LEFT;
extern int PALETTE_TOP;
extern int PALETTE_WIDTH;
extern int PALETTE_HEIGHT;
// 1: the header shows a swatch of the value and the text Copy Values copies.
extern int SHOW_COPY_TEXT;
// 1: the marker is a two-tone frame outside the sampled cells.
extern int MARKER_AROUND;
// The toggle key that freezes the view: FREEZE_CAPS_LOCK or FREEZE_SCROLL_LOCK.
extern int FREEZE_KEY;
// The colour-vision deficiency the view simulates, 0 (none) to
// MAX_SIMULATE, and its severity in percent, a step of 10 from 10 to 100.
extern int SIMULATE;
extern int SEVERITY;
// The space the values are written in (ColorSpace): 0 the device's own.
extern int COLOR_SPACE;
// The profile file taken for every monitor; empty for the system's.
extern FilePath MONITOR_PROFILE;
}

constexpr int FREEZE_CAPS_LOCK = 0;
constexpr int FREEZE_SCROLL_LOCK = 1;

// The values of a first start, and of keys missing from the file.
constexpr int DEFAULT_WIDTH = 150;
constexpr int DEFAULT_HEIGHT = 200;
constexpr int DEFAULT_MAGNIFICATION = 4;
constexpr int DEFAULT_TIMER = 2;
constexpr int MAX_SIMULATE = 4;
constexpr int DEFAULT_SEVERITY = 100;
// A longer poll period leaves the view blank for that long after a start.
constexpr int MAX_TIMER = 1000;

constexpr const char* SETTINGS_FILE = "Hueglass.ini";
constexpr const char* SETTINGS_SECTION = "OPTIONS";

// Header kinds.
constexpr int HEADER_HIDDEN = 1;
constexpr int HEADER_SHOWN = 2;

// The palette window's size at first and its limits.
constexpr int DEFAULT_PALETTE_WIDTH = 240;
constexpr int DEFAULT_PALETTE_HEIGHT = 160;
constexpr int MIN_PALETTE_WIDTH = 120;
constexpr int MIN_PALETTE_HEIGHT = 80;

// The size limits of a hand-edited file.
constexpr int MIN_CLIENT_WIDTH = 150;
constexpr int MIN_CLIENT_HEIGHT = 128;

// Spaces are stored as byte 0x85 so that the profile reader, which trims
// blanks, keeps leading and trailing spaces.
void EncodeProfileText(char* text);
void DecodeProfileText(char* text);

// A text setting holds at most this many characters.
constexpr int MAX_TEXT_SETTING = 259;
// The size of a buffer for a text's stored form: the characters, a pair of
// quote marks and the NUL.
constexpr int STORED_TEXT_SIZE = MAX_TEXT_SETTING + 3;

// The stored form of a text into out (STORED_TEXT_SIZE bytes): at most
// MAX_TEXT_SETTING characters, every space as 0x85, and, when the result
// begins and ends with the same quote mark, one more pair of that mark round
// it, because the profile reader takes such a pair off the value it returns;
// a text that begins or ends with a tab, which the reader would trim, goes
// inside a pair of double quotes.
void MakeStoredText(const CountedString& value, char* out);

// The stored form of a colour, #RRGGBB, into out (8 bytes).
void FormatStoredColor(int color, char* out);
// A colour from its stored form: # and six hexadecimal digits of either
// case, nothing else; NO_REFERENCE for any other text.
int ParseStoredColor(const char* text);

// Signed decimal text of a value, into out (at least 12 bytes).
void FormatProfileInt(int value, char* out);

// The value format as the settings hold it (WEB_SAFE included), and the
// kind, digits and texts of one stored back.
ValueFormat StoredValueFormat();
void StoreValueFormat(const ValueFormat& format);

// Corrects, after a load, only the values that would break the program:
// a magnification that is no factor the view can divide by, a poll period
// that would spin, stop or starve the view, and a client size below the
// window's minimum or beyond what the screen can hold, a sample size that is
// none of the squares offered, a header kind other than hidden, which becomes
// shown, a freeze key that is neither of the two, a simulation other than
// those offered, which is none, and a severity, rounded to its nearest step
// (100 when beyond the steps). Everything else stays as read.
void CorrectLoadedSettings(int screenWidth, int screenHeight);

// The file the options are read from and the one they are written to.
struct SettingsPaths {
    FilePath readFrom;
    FilePath writeTo;
};

// The three places a Hueglass.ini can be, each a folder (empty when the
// system could not name it) and whether the file exists there.
struct SettingsPlaces {
    FilePath programFolder;  // beside Hueglass.exe: a portable copy
    bool portableExists;
    FilePath userFolder;  // %APPDATA%\Hueglass
    bool userFileExists;
    FilePath windowsFolder;  // where earlier versions kept it
    bool windowsFileExists;
};

// A file beside Hueglass.exe is read and written; otherwise the per-user
// file is written, and read when it exists, else the Windows folder's file
// of an earlier version. Without a per-user folder the Windows folder's
// file is used as before. A file that exists nowhere reads as the defaults.
SettingsPaths ChooseSettingsPaths(const SettingsPlaces& places);

// folder\Hueglass.ini
FilePath SettingsFileIn(const FilePath& folder);

// LoadSettings and SaveSettings through the platform's profile functions, on
// the files that ChooseSettingsPaths picks at the load. The load also removes
// the new file of a save that was cut short (the program killed meanwhile).
void LoadSettings();
// Writes every option into a whole new file beside the target and puts it in
// the target's place in one step, keeping the other sections and keys of the
// file. 0, or the system's code for the failure.
int SaveSettings();
// The file SaveSettings writes to.
FilePath SettingsTargetPath();
// One error box: the system's text for the failure (or the program's, when
// a file stands where the folder should be) and the file's path.
void ReportSettingsSaveFailure(int code);
