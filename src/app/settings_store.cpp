// The options file through the platform's profile functions: which file
// (portable, per user, or an earlier version's in the Windows folder), the
// load, and a save that replaces the whole file in one step.
#include <cstdio>
#include <vector>
#include <windows.h>

#include "app/settings.h"
#include "color/color_format.h"
#include "foundation/errors.h"
#include "foundation/scoped_handles.h"
#include "foundation/string_resources.h"
#include "foundation/system_text.h"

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

// %APPDATA%\Hueglass, through the shell's known-folder call; empty when the
// system cannot name it.
FilePath UserSettingsFolder() {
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
        return FilePath();
    }
    wchar_t* wide = nullptr;
    FilePath folder;
    if (SUCCEEDED(getPath(&ROAMING_APP_DATA, KNOWN_FOLDER_CREATE, nullptr, &wide)) && wide != nullptr) {
        folder = wide;
    }
    freeMemory(wide);
    return folder.empty() ? folder : JoinPath(folder, PathFromUtf8(PER_USER_FOLDER));
}

FilePath ProgramFolder() {
    wchar_t path[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, path, MAX_PATH);
    if (n == 0 || n >= MAX_PATH) {
        return FilePath();
    }
    return PathFolder(path);
}

FilePath WindowsFolder() {
    wchar_t path[MAX_PATH];
    UINT n = GetWindowsDirectoryW(path, MAX_PATH);
    return n > 0 && n < MAX_PATH ? FilePath(path) : FilePath();
}

bool FileExists(const FilePath& path) {
    DWORD attributes = GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

bool FileExistsIn(const FilePath& folder) {
    return !folder.empty() && FileExists(SettingsFileIn(folder));
}

SettingsPaths FindSettingsFiles() {
    SettingsPlaces places;
    places.programFolder = ProgramFolder();
    places.portableExists = FileExistsIn(places.programFolder);
    places.userFolder = places.portableExists ? FilePath() : UserSettingsFolder();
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

FilePath NewFileBeside(const FilePath& target) {
    return target + PathFromUtf8(NEW_FILE_SUFFIX);
}

// The keys and values go through the wide profile functions, which take a
// path in any script. The values are interface texts in the system code
// page, converted with it both ways as the ANSI functions convert them, so
// that a file reads and is written byte for byte as before (0x85 and all).
std::wstring Wide(const char* text) {
    return WideFromAnsi(text);
}

// The profile functions keep files they have read; this one is read afresh
// next time.
void ForgetCachedFile(const FilePath& path) {
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, path.c_str());
}

int ReadInt(const char* key, int defaultValue) {
    return static_cast<int>(GetPrivateProfileIntW(Wide(SETTINGS_SECTION).c_str(), Wide(key).c_str(), defaultValue,
                                                  chosenPaths.readFrom.c_str()));
}

int ReadFlag(const char* key, int defaultValue = 0) {
    return ReadInt(key, defaultValue) != 0 ? 1 : 0;
}

int ReadPosition(const char* key) {
    int value = ReadInt(key, 0);
    return value == 0 ? UNSET_POSITION : value;
}

// The value in the system code page, cut at `size` units as the reader
// cuts it.
CountedString ReadString(const char* key, const char* defaultValue, int size) {
    std::vector<wchar_t> text(static_cast<size_t>(size));
    GetPrivateProfileStringW(Wide(SETTINGS_SECTION).c_str(), Wide(key).c_str(), Wide(defaultValue).c_str(),
                             text.data(), static_cast<DWORD>(size), chosenPaths.readFrom.c_str());
    return AnsiFromWide(text.data());
}

void ReadText(const char* key, const char* defaultValue, CountedString& out) {
    // Room for a full-length text inside the quote pair that the writer may
    // add: the reader cuts at the buffer before it takes the pair off.
    char text[STORED_TEXT_SIZE + 1];
    std::snprintf(text, MAX_TEXT_SETTING + 1, "%s", ReadString(key, defaultValue, STORED_TEXT_SIZE + 1).Text());
    DecodeProfileText(text);
    out.Assign(text);
}

int ReadReference() {
    return ParseStoredColor(ReadString("REFERENCE", "", 16).Text());
}

// 0, or the code of the failed write; a null value removes the key.
int WriteString(const char* key, const char* value, const FilePath& file) {
    SetLastError(0);
    if (!WritePrivateProfileStringW(Wide(SETTINGS_SECTION).c_str(), Wide(key).c_str(),
                                    value != nullptr ? Wide(value).c_str() : nullptr, file.c_str())) {
        return LastErrorOr(ERROR_CODE_UNSPECIFIED);
    }
    return 0;
}

int WriteInt(const char* key, int value, const FilePath& file) {
    char text[12];
    FormatProfileInt(value, text);
    return WriteString(key, text, file);
}

int WriteText(const char* key, const CountedString& value, const FilePath& file) {
    char text[STORED_TEXT_SIZE];
    MakeStoredText(value, text);
    return WriteString(key, text, file);
}

// #RRGGBB, or no key at all while there is no reference (deleting a key
// that is not there succeeds too).
// A path is stored as UTF-8, which the file keeps byte for byte as it keeps
// the texts, so that a name in any script survives the code page.
int WritePath(const char* key, const FilePath& value, const FilePath& file) {
    return WriteString(key, PathToUtf8(value).c_str(), file);
}

FilePath ReadPath(const char* key) {
    return PathFromUtf8(ReadString(key, "", 4 * MAX_PATH).Text());
}

int WriteReference(const FilePath& file) {
    if (AppSettings::REFERENCE == NO_REFERENCE) {
        return WriteString("REFERENCE", nullptr, file);
    }
    char text[8];
    FormatStoredColor(AppSettings::REFERENCE, text);
    return WriteString("REFERENCE", text, file);
}

// Every option in the write order; 0 or the code of the first failure.
int WriteEveryOption(const FilePath& file) {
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
    if (int code = WriteInt("SIMULATE", SIMULATE, file)) return code;
    if (int code = WriteInt("SEVERITY", SEVERITY, file)) return code;
    if (int code = WriteReference(file)) return code;
    const struct {
        const char* key;
        int value;
    } later[] = {{"SHOW_CONTRAST", SHOW_CONTRAST},   {"SHOW_PALETTE", SHOW_PALETTE},
                 {"PALETTE_LEFT", PALETTE_LEFT},     {"PALETTE_TOP", PALETTE_TOP},
                 {"PALETTE_WIDTH", PALETTE_WIDTH},   {"PALETTE_HEIGHT", PALETTE_HEIGHT},
                 {"SHOW_COPY_TEXT", SHOW_COPY_TEXT}, {"MARKER_AROUND", MARKER_AROUND},
                 {"FREEZE_KEY", FREEZE_KEY}};
    for (const auto& n : later) {
        if (int code = WriteInt(n.key, n.value, file)) return code;
    }
    if (int code = WriteInt("COLOR_SPACE", COLOR_SPACE, file)) return code;
    return WritePath("MONITOR_PROFILE", MONITOR_PROFILE, file);
}

// The folder of the file, made when it is missing. A file of the folder's
// name would otherwise show only as a path that is not found.
int MakeFolderOf(const FilePath& file) {
    FilePath folder = PathFolder(file);
    if (folder.empty() || CreateDirectoryW(folder.c_str(), nullptr)) {
        return 0;
    }
    int code = LastErrorOr(ERROR_CODE_UNSPECIFIED);
    if (code != ERROR_ALREADY_EXISTS) {
        return code;
    }
    DWORD attributes = GetFileAttributesW(folder.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0
               ? ProgramError(STR_OPTIONS_FOLDER_IS_A_FILE)
               : 0;
}

// The new file starts as a copy of the old one, so that sections and keys a
// user added stay; a file without options starts empty.
int StartNewFile(const FilePath& base, const FilePath& fresh) {
    ForgetCachedFile(fresh);
    SetLastError(0);
    if (!base.empty() ? !CopyFileW(base.c_str(), fresh.c_str(), FALSE)
                      : !ScopedFile(CreateFileW(fresh.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                FILE_ATTRIBUTE_NORMAL, nullptr))
                             .IsValid()) {
        return LastErrorOr(ERROR_CODE_UNSPECIFIED);
    }
    // A read-only original must not make its copy unwritable.
    SetFileAttributesW(fresh.c_str(), FILE_ATTRIBUTE_NORMAL);
    return 0;
}

// The new file's bytes on the disk before it takes the old one's place.
int FlushToDisk(const FilePath& path) {
    ForgetCachedFile(path);
    SetLastError(0);
    ScopedFile file(
        CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.IsValid() || !FlushFileBuffers(file.Get())) {
        return LastErrorOr(ERROR_CODE_UNSPECIFIED);
    }
    return 0;
}

}  // namespace

void LoadSettings() {
    using namespace AppSettings;
    chosenPaths = FindSettingsFiles();
    pathsChosen = true;
    // A new file found here was left by a save cut short: only a save
    // writes one, and only the copy that runs saves.
    DeleteFileW(NewFileBeside(chosenPaths.writeTo).c_str());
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
    SIMULATE = ReadInt("SIMULATE", 0);
    SEVERITY = ReadInt("SEVERITY", DEFAULT_SEVERITY);
    REFERENCE = ReadReference();
    SHOW_CONTRAST = ReadFlag("SHOW_CONTRAST");
    SHOW_PALETTE = ReadFlag("SHOW_PALETTE");
    PALETTE_LEFT = ReadPosition("PALETTE_LEFT");
    PALETTE_TOP = ReadPosition("PALETTE_TOP");
    PALETTE_WIDTH = ReadInt("PALETTE_WIDTH", DEFAULT_PALETTE_WIDTH);
    PALETTE_HEIGHT = ReadInt("PALETTE_HEIGHT", DEFAULT_PALETTE_HEIGHT);
    SHOW_COPY_TEXT = ReadFlag("SHOW_COPY_TEXT");
    MARKER_AROUND = ReadFlag("MARKER_AROUND");
    FREEZE_KEY = ReadInt("FREEZE_KEY", FREEZE_CAPS_LOCK);
    COLOR_SPACE = ReadInt("COLOR_SPACE", 0);
    MONITOR_PROFILE = ReadPath("MONITOR_PROFILE");
    CorrectLoadedSettings(GetSystemMetrics(SM_CXVIRTUALSCREEN), GetSystemMetrics(SM_CYVIRTUALSCREEN));
    // CSS, HSL, HSV and the models after them are chosen and stored as such;
    // every other format follows from the texts, as in the files of earlier
    // versions.
    if (!IsModelFormat(FORMAT)) {
        ValueFormat format = StoredValueFormat();
        ClassifyFormat(format);
        StoreValueFormat(format);
    }
}

int SaveSettings() {
    const SettingsPaths& paths = ChosenPaths();
    const FilePath& target = paths.writeTo;
    const FilePath fresh = NewFileBeside(target);
    FilePath base;
    if (FileExists(target)) {
        base = target;
    } else if (FileExists(paths.readFrom)) {
        base = paths.readFrom;
    }
    // A file the user made read-only stays as it is, as Windows keeps it,
    // also where the platform would let its owner replace it.
    DWORD attributes = GetFileAttributesW(target.c_str());
    int code = attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0
                   ? ERROR_ACCESS_DENIED
                   : MakeFolderOf(target);
    if (code == 0) code = StartNewFile(base, fresh);
    if (code == 0) code = WriteEveryOption(fresh);
    if (code == 0) code = FlushToDisk(fresh);
    if (code == 0) {
        SetLastError(0);
        if (!MoveFileExW(fresh.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
            code = LastErrorOr(ERROR_CODE_UNSPECIFIED);
        }
    }
    if (code != 0) {
        DeleteFileW(fresh.c_str());
    }
    ForgetCachedFile(fresh);
    ForgetCachedFile(target);
    return code;
}

FilePath SettingsTargetPath() {
    return ChosenPaths().writeTo;
}

void ReportSettingsSaveFailure(int code) {
    FileFailure(code, STR_OPTIONS_NOT_SAVED, SettingsTargetPath()).Report();
}
