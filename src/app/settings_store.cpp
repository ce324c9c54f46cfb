// The options file through the platform's profile functions: which file
// (portable, per user, or an earlier version's in the Windows folder), the
// load, and a save that replaces the whole file in one step.
#include <cstdio>
#include <cstring>
#include <windows.h>

#include "app/settings.h"
#include "color/color_format.h"
#include "foundation/errors.h"
#include "foundation/scoped_handles.h"
#include "foundation/string_resources.h"

namespace {

// The files of this run, chosen at the load.
SettingsPaths chosenPaths;
bool pathsChosen = false;

// FOLDERID_RoamingAppData.
constexpr GUID ROAMING_APP_DATA = {0x3EB685DB, 0x65F9, 0x4CF6, {0xA0, 0x3A, 0xE3, 0xEF, 0x65, 0x72, 0x9F, 0x3D}};
constexpr DWORD KNOWN_FOLDER_CREATE = 0x00008000;  // KF_FLAG_CREATE
constexpr const char* PER_USER_FOLDER = "Hueglass";
// The whole new file is written under this name beside the real one.
constexpr const char* NEW_FILE_SUFFIX = ".new";

// A function of a library that may have failed to load: GetProcAddress
// would look a null module's name up in the program itself.
FARPROC FunctionIn(const ScopedLibrary& library, const char* name) {
    return library.IsValid() ? GetProcAddress(library.Get(), name) : nullptr;
}

// A path in the system code page, or empty when some character of it has no
// place there and the short form of the path does not help either.
CountedString NarrowPath(const wchar_t* wide) {
    char text[MAX_PATH];
    BOOL lost = FALSE;
    int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, wide, -1, text, sizeof text, nullptr, &lost);
    if (n > 0 && !lost) {
        return CountedString(text);
    }
    wchar_t shortForm[MAX_PATH];
    DWORD length = GetShortPathNameW(wide, shortForm, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) {
        return CountedString();
    }
    lost = FALSE;
    n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, shortForm, -1, text, sizeof text, nullptr, &lost);
    return n > 0 && !lost ? CountedString(text) : CountedString();
}

// %APPDATA%\Hueglass, through the shell's known-folder call; empty when the
// system cannot name it.
CountedString UserSettingsFolder() {
    typedef HRESULT(WINAPI * KnownFolderPath)(const GUID*, DWORD, HANDLE, wchar_t**);
    typedef void(WINAPI * TaskMemoryFree)(void*);
    // Loaded for this one look-up and freed after it, so that a start maps the
    // shell's libraries only while it asks for the folder.
    ScopedLibrary shell(LoadLibraryA("shell32.dll"));
    ScopedLibrary com(LoadLibraryA("ole32.dll"));
    KnownFolderPath getPath =
        reinterpret_cast<KnownFolderPath>(reinterpret_cast<void*>(FunctionIn(shell, "SHGetKnownFolderPath")));
    TaskMemoryFree freeMemory =
        reinterpret_cast<TaskMemoryFree>(reinterpret_cast<void*>(FunctionIn(com, "CoTaskMemFree")));
    if (getPath == nullptr || freeMemory == nullptr) {
        return CountedString();
    }
    wchar_t* wide = nullptr;
    CountedString folder;
    if (SUCCEEDED(getPath(&ROAMING_APP_DATA, KNOWN_FOLDER_CREATE, nullptr, &wide)) && wide != nullptr) {
        folder = NarrowPath(wide);
    }
    freeMemory(wide);
    if (folder.Length() == 0) {
        return folder;
    }
    return folder.Append("\\").Append(PER_USER_FOLDER);
}

CountedString ProgramFolder() {
    char path[MAX_PATH];
    DWORD n = GetModuleFileNameA(nullptr, path, sizeof path);
    if (n == 0 || n >= sizeof path) {
        return CountedString();
    }
    return PathDirectory(CountedString(path));
}

CountedString WindowsFolder() {
    char path[MAX_PATH];
    UINT n = GetWindowsDirectoryA(path, sizeof path);
    return n > 0 && n < sizeof path ? CountedString(path) : CountedString();
}

bool FileExists(const CountedString& path) {
    DWORD attributes = GetFileAttributesA(path.Text());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FileExistsIn(const CountedString& folder) {
    return folder.Length() > 0 && FileExists(SettingsFileIn(folder));
}

SettingsPaths FindSettingsFiles() {
    SettingsPlaces places;
    places.programFolder = ProgramFolder();
    places.portableExists = FileExistsIn(places.programFolder);
    places.userFolder = places.portableExists ? CountedString() : UserSettingsFolder();
    places.userFileExists = FileExistsIn(places.userFolder);
    places.windowsFolder = WindowsFolder();
    places.windowsFileExists = FileExistsIn(places.windowsFolder);
    return ChooseSettingsPaths(places);
}

const SettingsPaths& ChosenPaths() {
    if (!pathsChosen) {
        chosenPaths = FindSettingsFiles();
        pathsChosen = true;
    }
    return chosenPaths;
}

// The profile functions keep files they have read; this one is read afresh
// next time.
void ForgetCachedFile(const CountedString& path) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, path.Text());
}

int ReadInt(const char* key, int defaultValue) {
    return static_cast<int>(
        GetPrivateProfileIntA(SETTINGS_SECTION, key, defaultValue, chosenPaths.readFrom.Text()));
}

int ReadFlag(const char* key, int defaultValue = 0) {
    return ReadInt(key, defaultValue) != 0 ? 1 : 0;
}

int ReadPosition(const char* key) {
    int value = ReadInt(key, 0);
    return value == 0 ? UNSET_POSITION : value;
}

void ReadText(const char* key, const char* defaultValue, CountedString& out) {
    // Room for a full-length text inside the quote pair that the writer may
    // add: the reader cuts at the buffer before it takes the pair off.
    char text[STORED_TEXT_SIZE + 1];
    GetPrivateProfileStringA(SETTINGS_SECTION, key, defaultValue, text, sizeof text, chosenPaths.readFrom.Text());
    text[MAX_TEXT_SETTING] = 0;
    DecodeProfileText(text);
    out.Assign(text);
}

int ReadReference() {
    char text[16];
    GetPrivateProfileStringA(SETTINGS_SECTION, "REFERENCE", "", text, sizeof text, chosenPaths.readFrom.Text());
    return ParseStoredColor(text);
}

// 0, or the code of the failed write.
int WriteString(const char* key, const char* value, const CountedString& file) {
    SetLastError(0);
    if (!WritePrivateProfileStringA(SETTINGS_SECTION, key, value, file.Text())) {
        return LastErrorOr(ERROR_CODE_UNSPECIFIED);
    }
    return 0;
}

int WriteInt(const char* key, int value, const CountedString& file) {
    char text[12];
    FormatProfileInt(value, text);
    return WriteString(key, text, file);
}

int WriteText(const char* key, const CountedString& value, const CountedString& file) {
    char text[STORED_TEXT_SIZE];
    MakeStoredText(value, text);
    return WriteString(key, text, file);
}

// #RRGGBB, or no key at all while there is no reference.
int WriteReference(const CountedString& file) {
    if (AppSettings::REFERENCE == NO_REFERENCE) {
        SetLastError(0);
        // Deleting a key that is not there succeeds too.
        if (!WritePrivateProfileStringA(SETTINGS_SECTION, "REFERENCE", nullptr, file.Text())) {
            return LastErrorOr(ERROR_CODE_UNSPECIFIED);
        }
        return 0;
    }
    char text[8];
    FormatStoredColor(AppSettings::REFERENCE, text);
    return WriteString("REFERENCE", text, file);
}

// Every option in the write order; 0 or the code of the first failure.
int WriteEveryOption(const CountedString& file) {
    using namespace AppSettings;
    const struct {
        const char* key;
        int value;
    } numbers[] = {{"LEFT", LEFT},          {"TOP", TOP},
                   {"WIDTH", WIDTH},        {"HEIGHT", HEIGHT},
                   {"HEADER_KIND", HEADER_KIND}, {"MAGNIFICATION", MAGNIFICATION},
                   {"SHOW_GRID", SHOW_GRID}, {"WEB_SAFE", WEB_SAFE},
                   {"FORMAT", FORMAT},      {"HEX", HEX}};
    for (const auto& n : numbers) {
        if (int code = WriteInt(n.key, n.value, file)) return code;
    }
    if (int code = WriteText("PREFIX", PREFIX, file)) return code;
    if (int code = WriteText("SEPARATOR", SEPARATOR, file)) return code;
    if (int code = WriteText("SUFFIX", SUFFIX, file)) return code;
    if (int code = WriteInt("TIMER", TIMER, file)) return code;
    if (int code = WriteInt("GLOBAL_SHORTCUTS", GLOBAL_SHORTCUTS, file)) return code;
    if (int code = WriteInt("SHOW_POSITION", SHOW_POSITION, file)) return code;
    if (int code = WriteInt("SAMPLE_SIZE", SAMPLE_SIZE, file)) return code;
    if (int code = WriteReference(file)) return code;
    if (int code = WriteInt("SHOW_CONTRAST", SHOW_CONTRAST, file)) return code;
    if (int code = WriteInt("SHOW_COPY_TEXT", SHOW_COPY_TEXT, file)) return code;
    if (int code = WriteInt("MARKER_AROUND", MARKER_AROUND, file)) return code;
    return WriteInt("FREEZE_KEY", FREEZE_KEY, file);
}

// The folder of the file, made when it is missing.
int MakeFolderOf(const CountedString& file) {
    CountedString folder = PathDirectory(file);
    if (folder.Length() == 0 || CreateDirectoryA(folder.Text(), nullptr)) {
        return 0;
    }
    int code = LastErrorOr(ERROR_CODE_UNSPECIFIED);
    return code == ERROR_ALREADY_EXISTS ? 0 : code;
}

// The new file starts as a copy of the old one, so that sections and keys a
// user added stay; a file without options starts empty.
int StartNewFile(const CountedString& base, const CountedString& fresh) {
    ForgetCachedFile(fresh);
    SetLastError(0);
    if (base.Length() > 0 ? !CopyFileA(base.Text(), fresh.Text(), FALSE)
                          : !ScopedFile(CreateFileA(fresh.Text(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                    FILE_ATTRIBUTE_NORMAL, nullptr))
                                 .IsValid()) {
        return LastErrorOr(ERROR_CODE_UNSPECIFIED);
    }
    // A read-only original must not make its copy unwritable.
    SetFileAttributesA(fresh.Text(), FILE_ATTRIBUTE_NORMAL);
    return 0;
}

// The new file's bytes on the disk before it takes the old one's place.
int FlushToDisk(const CountedString& path) {
    ForgetCachedFile(path);
    SetLastError(0);
    ScopedFile file(CreateFileA(path.Text(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid() || !FlushFileBuffers(file.Get())) {
        return LastErrorOr(ERROR_CODE_UNSPECIFIED);
    }
    return 0;
}

}  // namespace

void WriteProfileInt(const char* section, const char* key, int value, const char* file) {
    char text[12];
    FormatProfileInt(value, text);
    WritePrivateProfileStringA(section, key, text, file);
}

void LoadSettings() {
    using namespace AppSettings;
    chosenPaths = FindSettingsFiles();
    pathsChosen = true;
    ForgetCachedFile(chosenPaths.readFrom);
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
    GLOBAL_SHORTCUTS = ReadFlag("GLOBAL_SHORTCUTS", 1);
    SHOW_POSITION = ReadFlag("SHOW_POSITION");
    FORMAT = ReadInt("FORMAT", FORMAT_DECIMAL);
    SAMPLE_SIZE = ReadInt("SAMPLE_SIZE", 1);
    REFERENCE = ReadReference();
    SHOW_CONTRAST = ReadFlag("SHOW_CONTRAST");
    SHOW_COPY_TEXT = ReadFlag("SHOW_COPY_TEXT");
    MARKER_AROUND = ReadFlag("MARKER_AROUND");
    FREEZE_KEY = ReadInt("FREEZE_KEY", FREEZE_CAPS_LOCK);
    CorrectLoadedSettings(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    // CSS, HSL and HSV are chosen and stored as such; every other format
    // follows from the texts, as in the files of earlier versions.
    if (!IsModelFormat(FORMAT)) {
        ValueFormat format = StoredValueFormat();
        ClassifyFormat(format);
        StoreValueFormat(format);
    }
}

int SaveSettings() {
    const SettingsPaths& paths = ChosenPaths();
    const CountedString& target = paths.writeTo;
    CountedString fresh(target);
    fresh.Append(NEW_FILE_SUFFIX);
    CountedString base;
    if (FileExists(target)) {
        base = target;
    } else if (FileExists(paths.readFrom)) {
        base = paths.readFrom;
    }
    // A file the user made read-only stays as it is, as Windows keeps it,
    // also where the platform would let its owner replace it.
    DWORD attributes = GetFileAttributesA(target.Text());
    int code = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0
                   ? ERROR_ACCESS_DENIED
                   : MakeFolderOf(target);
    if (code == 0) code = StartNewFile(base, fresh);
    if (code == 0) code = WriteEveryOption(fresh);
    if (code == 0) code = FlushToDisk(fresh);
    if (code == 0) {
        SetLastError(0);
        if (!MoveFileExA(fresh.Text(), target.Text(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            code = LastErrorOr(ERROR_CODE_UNSPECIFIED);
        }
    }
    if (code != 0) {
        DeleteFileA(fresh.Text());
    }
    ForgetCachedFile(fresh);
    ForgetCachedFile(target);
    return code;
}

CountedString SettingsTargetPath() {
    return ChosenPaths().writeTo;
}

void ReportSettingsSaveFailure(int code) {
    CountedString text = FormatErrorText(code);
    // The system's texts end with a line break of their own.
    while (text.Length() > 0 && (text.Text()[text.Length() - 1] == '\n' || text.Text()[text.Length() - 1] == '\r')) {
        text.Truncate(text.Length() - 1);
    }
    text.Append("\r\n\r\n").Append(LoadResourceString(STR_OPTIONS_NOT_SAVED)).Append("\r\n").Append(SettingsTargetPath());
    ShowErrorBox(text);
}
