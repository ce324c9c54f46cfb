/*
 * Gives the tests their common tools: waiting, a screen of known colours, settings files, shell
 * commands on a Wine host, replaced imports and small GDI surfaces. Waiting goes through WaitFor,
 * which pumps this thread's messages between checks, so windows made by a test keep painting
 * meanwhile. The settings have two sides that are reset separately: RemoveSettingsFile clears the
 * files on disk, ResetSettingsToDefaults the values in memory. The classes here undo in their
 * destructors what their constructors set up, so their lifetime bounds the effect.
 */
#include "test_support.h"

#include <shlobj.h>
#include <tlhelp32.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "app/settings.h"
#include "color/color_format.h"
#include "foundation/file_path.h"
#include "foundation/offscreen_bitmap.h"
#include "foundation/string_resources.h"
#include "foundation/virtual_screen.h"

// Returns as soon as the queue is empty. A WM_QUIT is taken out like any other message and does
// not end the loop.
void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

// The condition is checked at least once, even with a timeout of 0, and each time after a pump, so
// it sees the effect of messages already queued. It may run many times and should be cheap.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        PumpMessages();
        if (condition()) return true;
        // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10
        // it gives 32 ms.
        if (static_cast<int>(GetTickCount() - start) > timeoutMs) return false;
        // Wake on the next message or after a moment, whichever comes first.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

// The colour tells the position: red and green hold the low 8 bits of x and y, blue holds bits 8
// to 11 of x in its low half and of y in its high half. For (301, 702), that is 0x12D and 0x2BE,
// it gives red 45, green 190 and blue 0x21. Colours repeat every 4096 pixels along either axis.
// Negative coordinates work too, since the masks keep the low bits: x = -1 gives red 255.
COLORREF SceneColor(int x, int y) {
    return RGB(x & 0xFF, y & 0xFF, ((x >> 8) & 0x0F) | (((y >> 8) & 0x0F) << 4));
}

namespace {

const char* SCENE_CLASS = "HueglassTestScene";

LRESULT CALLBACK SceneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        POINT origin = {0, 0};
        // The colours follow the position on the screen, not in the window, so a test can work out
        // any pixel from screen coordinates alone.
        ClientToScreen(hwnd, &origin);
        int width = client.right;
        int height = client.bottom;
        BITMAPINFO info = TopDownInfo(width, height);
        std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                COLORREF c = SceneColor(origin.x + x, origin.y + y);
                // A COLORREF has red in its low byte, a 32-bit DIB pixel has blue there, so the
                // channels change places.
                pixels[static_cast<size_t>(y) * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        }
        SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
        EndPaint(hwnd, &ps);
        return 0;
    }
    // Claims the background as erased: WM_PAINT covers the whole client area, and nothing else
    // should show before it.
    if (message == WM_ERASEBKGND) return 1;
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

}  // namespace

TestScene::TestScene() : window(nullptr) {
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SceneProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = SCENE_CLASS;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    // The class stays registered after the scene is gone. For a second scene this call fails, and
    // the window is made from the class that is already there.
    RegisterClassA(&wc);
    // Every monitor: left of or above the primary one the coordinates are negative.
    const RECT all = VirtualScreenRect();
    // Shown without taking the activation or the keyboard focus: those
    // belong to the window under test, and a scene that took them at its
    // start would hand them back late, from its own thread.
    window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, SCENE_CLASS, "scene", WS_POPUP,
                             all.left, all.top, all.right - all.left, all.bottom - all.top, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    ShowWindow(window, SW_SHOWNOACTIVATE);
    UpdateWindow(window);
    // The scene is ready when the screen shows it.
    HDC screen = ::GetDC(nullptr);
    WaitFor([&] { return GetPixel(screen, 301, 702) == SceneColor(301, 702); });
    ReleaseDC(nullptr, screen);
}

TestScene::~TestScene() {
    DestroyWindow(window);
    PumpMessages();
}

// Only one window at a time can have the clipboard open, so a failed attempt is repeated for up to
// three seconds. After true the caller has to close it.
bool OpenClipboardSoon() {
    return WaitFor([] { return OpenClipboard(nullptr) != 0; }, 3000);
}

// Empty when the clipboard could not be opened or holds no text. The handle belongs to the
// clipboard, so the text is copied before the clipboard is closed and the handle is not freed.
std::string CopiedText() {
    std::string text;
    if (!OpenClipboardSoon()) return text;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (data != nullptr) {
        const char* chars = static_cast<const char*>(GlobalLock(data));
        if (chars != nullptr) text = chars;
        GlobalUnlock(data);
    }
    CloseClipboard();
    return text;
}

std::wstring Wide(const std::string& utf8) {
    return PathFromUtf8(utf8);
}

std::string Utf8(const std::wstring& wide) {
    return PathToUtf8(wide);
}

bool PathExists(const std::string& path) {
    return GetFileAttributesW(Wide(path).c_str()) != INVALID_FILE_ATTRIBUTES;
}

// Works from the inside out, because RemoveDirectoryW takes only an empty folder. If the folder
// does not exist, the search and the removal both fail and nothing happens.
void RemoveTree(const std::string& folder) {
    WIN32_FIND_DATAW found;
    HANDLE search = FindFirstFileW(Wide(folder + "\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            std::string name = Utf8(found.cFileName);
            if (name == "." || name == "..") continue;
            std::string inside = folder + "\\" + name;
            // DeleteFileW refuses a read-only file. The directory test below still works, as it
            // reads the attributes that the search returned.
            SetFileAttributesW(Wide(inside).c_str(), FILE_ATTRIBUTE_NORMAL);
            if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                RemoveTree(inside);
            } else {
                DeleteFileW(Wide(inside).c_str());
            }
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    RemoveDirectoryW(Wide(folder).c_str());
}

namespace {

std::string FileIn(const std::string& folder) {
    return folder + "\\" + SETTINGS_FILE;
}

// With section, key and value all null, the call writes nothing but flushes the system's cached
// copy of this profile file.
void ForgetCachedFile(const std::string& path) {
    WritePrivateProfileStringW(nullptr, nullptr, nullptr, Wide(path).c_str());
}

}  // namespace

std::string UserSettingsFolder() {
    wchar_t folder[MAX_PATH] = L"";
    SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, folder);
    return Utf8(folder) + "\\Hueglass";
}

std::string SettingsFilePath() {
    return FileIn(UserSettingsFolder());
}

std::string WindowsSettingsFilePath() {
    wchar_t folder[MAX_PATH];
    GetWindowsDirectoryW(folder, MAX_PATH);
    return FileIn(Utf8(folder));
}

std::string PortableSettingsFilePath() {
    std::string exe = HueglassExePath();
    return FileIn(exe.substr(0, exe.find_last_of('\\')));
}

void RemoveSettingsFile() {
    // Every place a start may read, and the test program's own folder, which
    // is where the options of the program's objects in this process look for
    // a portable file. The profile cache is flushed before each file goes,
    // so no stale copy is written back.
    const std::string files[] = {SettingsFilePath(), SettingsFilePath() + ".new", WindowsSettingsFilePath(),
                                 PortableSettingsFilePath(), FileIn(TestProgramFolder())};
    for (const std::string& file : files) {
        ForgetCachedFile(file);
        SetFileAttributesW(Wide(file).c_str(), FILE_ATTRIBUTE_NORMAL);
        DeleteFileW(Wide(file).c_str());
        // The palette beside each of them goes too.
        const std::string palette = file.substr(0, file.find_last_of('\\') + 1) + "Palette.gpl";
        for (const char* suffix : {"", ".new", ".bad"}) DeleteFileW(Wide(palette + suffix).c_str());
    }
}

// Returns the bytes unchanged, or an empty string if the file cannot be opened. Sharing for
// writing lets it read a file that another process still holds open to write.
std::string ReadWholeFile(const std::string& path) {
    std::string bytes;
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return bytes;
    char block[4096];
    DWORD read = 0;
    while (ReadFile(file, block, sizeof block, &read, nullptr) && read > 0) bytes.append(block, read);
    CloseHandle(file);
    return bytes;
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    // Flushed first, so that later profile reads see the new bytes and no cached copy is written
    // over them.
    ForgetCachedFile(path);
    // Makes only the last folder of the path; its parent must exist. If the folder is already
    // there, the call fails without effect.
    CreateDirectoryW(Wide(path.substr(0, path.find_last_of('\\'))).c_str(), nullptr);
    HANDLE file = CreateFileW(Wide(path).c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL,
                              nullptr);
    if (file == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    CloseHandle(file);
}

// Sections are not told apart: a key that appears in two of them keeps its last value. An empty
// path means the user's settings file.
std::map<std::string, std::string> SettingsFileKeys(const std::string& path) {
    std::map<std::string, std::string> keys;
    std::string text = ReadWholeFile(path.empty() ? SettingsFilePath() : path);
    size_t pos = 0;
    while (pos < text.size()) {
        // Either character ends a line, so CR LF yields an extra empty line, which has no equals
        // sign and is skipped.
        size_t end = text.find_first_of("\r\n", pos);
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        size_t equals = line.find('=');
        // Splits at the first equals sign only, so "A=b=c" gives key "A" with value "b=c".
        if (equals != std::string::npos) keys[line.substr(0, equals)] = line.substr(equals + 1);
        pos = end + 1;
    }
    return keys;
}

BITMAPINFO TopDownInfo(int width, int height) {
    return Pixels32Info(width, height);
}

RECT ClientOnScreen(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    // A client rectangle starts at 0,0, so its right and bottom are the width and height to add to
    // the origin.
    return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

std::string TitleOf(HWND window) {
    char text[512] = "";
    GetWindowTextA(window, text, sizeof text);
    return text;
}

// Changes only the values in memory. A window reads them when it is built, so call this before
// constructing one.
void ResetSettingsToDefaults() {
    using namespace AppSettings;
    LEFT = UNSET_POSITION;
    TOP = UNSET_POSITION;
    WIDTH = 150;
    HEIGHT = 200;
    HEADER_KIND = HEADER_SHOWN;
    MAGNIFICATION = 4;
    SHOW_GRID = 0;
    WEB_SAFE = 0;
    HEX = 0;
    PREFIX.Clear();
    SEPARATOR = LoadResourceString(STR_DEFAULT_SEPARATOR);
    SUFFIX.Clear();
    TIMER = 2;
    GLOBAL_SHORTCUTS = 1;
    SHOW_POSITION = 0;
    SAMPLE_SIZE = 1;
    REFERENCE = NO_REFERENCE;
    SHOW_CONTRAST = 0;
    SHOW_PALETTE = 0;
    PALETTE_LEFT = UNSET_POSITION;
    PALETTE_TOP = UNSET_POSITION;
    PALETTE_WIDTH = DEFAULT_PALETTE_WIDTH;
    PALETTE_HEIGHT = DEFAULT_PALETTE_HEIGHT;
    SHOW_COPY_TEXT = 0;
    MARKER_AROUND = 0;
    FREEZE_KEY = FREEZE_CAPS_LOCK;
    SIMULATE = 0;
    SEVERITY = 100;
    COLOR_SPACE = 0;
    MONITOR_PROFILE.clear();
    // Comes after the assignments above, because the format is put together from the stored
    // settings, classified, and stored back.
    ValueFormat format = StoredValueFormat();
    ClassifyFormat(format);
    StoreValueFormat(format);
}

std::string TestProgramFolder() {
    wchar_t path[MAX_PATH];
    GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::string folder = Utf8(path);
    return folder.substr(0, folder.find_last_of('\\'));
}

// The program is expected one folder above the test program: tests in C:\build\tests give
// C:\build\Hueglass.exe.
std::string HueglassExePath() {
    std::string folder = TestProgramFolder();
    return folder.substr(0, folder.find_last_of('\\')) + "\\Hueglass.exe";
}

namespace {

// Inside single quotes the shell takes every character literally except the single quote. That one
// is written by closing the quotes, adding an escaped quote and opening them again, so it's
// becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

// One argument of a command line as the system splits it again: backslashes
// are doubled only where a quote mark follows them.
std::string WindowsArgument(const std::string& text) {
    std::string quoted = "\"";
    size_t backslashes = 0;
    for (char c : text) {
        if (c == '\\') {
            ++backslashes;
            continue;
        }
        // Before a quote mark, n backslashes become 2n + 1: the pairs are read back as n, and the
        // odd one keeps the quote mark from ending the argument. One backslash and a quote mark
        // thus become three and a quote mark. Before any other character the backslashes stay as
        // they are.
        quoted.append(c == '"' ? 2 * backslashes + 1 : backslashes, '\\');
        backslashes = 0;
        quoted += c;
    }
    // The closing quote mark follows these, so they are doubled; otherwise a text ending in a
    // backslash would escape it.
    quoted.append(2 * backslashes, '\\');
    return quoted + "\"";
}

}  // namespace

std::string HostPath(const std::string& windowsPath) {
    typedef char*(CDECL * UnixNameFunction)(const WCHAR*);
    // This function is exported by Wine only. On Windows the lookup gives null and the path is
    // returned unchanged.
    static UnixNameFunction toUnix = reinterpret_cast<UnixNameFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "wine_get_unix_file_name")));
    if (toUnix == nullptr) return windowsPath;
    char* unixName = toUnix(Wide(windowsPath).c_str());
    if (unixName == nullptr) return windowsPath;
    std::string result(unixName);
    // Wine allocates the name on the process heap and leaves freeing it to the caller.
    HeapFree(GetProcessHeap(), 0, unixName);
    return result;
}

// Returns the command's exit status, with its standard output and error together in output.
// Without a finished command the status is -1: either the shell did not start, or the deadline
// passed, and then output holds what had been written by that time.
int RunHostCommand(const std::string& shellCommand, std::string& output, int timeoutMs) {
    static int counter = 0;
    char base[MAX_PATH];
    // The process id and the counter keep the file names apart between test programs running side
    // by side and between calls in one of them.
    std::snprintf(base, sizeof base, "Z:\\tmp\\hueglass-host-%lu-%d", GetCurrentProcessId(), ++counter);
    std::string outPath = std::string(base) + ".out";
    std::string donePath = std::string(base) + ".done";
    DeleteFileA(outPath.c_str());
    DeleteFileA(donePath.c_str());
    std::string hostOut = HostPath(outPath);
    std::string hostDone = HostPath(donePath);
    // The parentheses run the command in a subshell, so an exit inside it still reaches the echo.
    // The status goes to a .part file that is then renamed: the .done file appears only with the
    // status already in it, and the wait below cannot read it half written.
    std::string script = "(" + shellCommand + ") >" + ShellQuote(hostOut) + " 2>&1; echo $? >" +
                         ShellQuote(hostDone + ".part") + "; mv " + ShellQuote(hostDone + ".part") + " " +
                         ShellQuote(hostDone);
    // Wide, so that a path in any script reaches the host as UTF-8.
    std::wstring commandLine = Wide("Z:\\bin\\sh -c " + WindowsArgument(script));
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::vector<wchar_t> mutableLine(commandLine.begin(), commandLine.end());
    mutableLine.push_back(0);
    if (!CreateProcessW(nullptr, mutableLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                        &process)) {
        output = "could not start /bin/sh";
        return -1;
    }
    // The handles are not needed, since the .done file reports both the end and the status.
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    bool done = WaitFor([&] { return GetFileAttributesA(donePath.c_str()) != INVALID_FILE_ATTRIBUTES; }, timeoutMs);
    output = ReadWholeFile(outPath);
    int status = done ? std::atoi(ReadWholeFile(donePath).c_str()) : -1;
    DeleteFileA(outPath.c_str());
    DeleteFileA(donePath.c_str());
    return status;
}

// Finds the function in the import table of the test program itself and replaces its address
// there. Calls from other modules, or through GetProcAddress, are not affected. If the import is
// not found, slot stays null and the object does nothing. Two patches of one function must be
// destroyed in reverse order, because the second saves the first one's replacement as its
// original.
ImportPatch::ImportPatch(const char* dll, const char* function, void* replacement) : slot(nullptr), original(nullptr) {
    BYTE* base = reinterpret_cast<BYTE*>(GetModuleHandleA(nullptr));
    const IMAGE_NT_HEADERS* nt =
        reinterpret_cast<const IMAGE_NT_HEADERS*>(base + reinterpret_cast<IMAGE_DOS_HEADER*>(base)->e_lfanew);
    const IMAGE_DATA_DIRECTORY& imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    for (const IMAGE_IMPORT_DESCRIPTOR* d =
             reinterpret_cast<const IMAGE_IMPORT_DESCRIPTOR*>(base + imports.VirtualAddress);
         d->Name != 0 && slot == nullptr; ++d) {
        if (lstrcmpiA(reinterpret_cast<const char*>(base + d->Name), dll) != 0) continue;
        // Two parallel arrays: the entry that names a function has the same index as the entry
        // holding its loaded address, so both pointers advance together.
        const IMAGE_THUNK_DATA* names = reinterpret_cast<const IMAGE_THUNK_DATA*>(base + d->OriginalFirstThunk);
        IMAGE_THUNK_DATA* addresses = reinterpret_cast<IMAGE_THUNK_DATA*>(base + d->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++addresses) {
            // An import by ordinal has no name to compare.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal)) continue;
            const IMAGE_IMPORT_BY_NAME* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (lstrcmpA(reinterpret_cast<const char*>(byName->Name), function) == 0) {
                slot = &addresses->u1.Function;
                break;
            }
        }
    }
    if (slot != nullptr) {
        original = reinterpret_cast<void*>(*slot);
        Write(replacement);
    }
}

ImportPatch::~ImportPatch() {
    if (slot != nullptr) Write(original);
}

// The import table may lie in read-only memory, so the page is made writable for the store and
// then gets its protection back. The second call needs a valid pointer for the old protection too,
// or it would fail.
void ImportPatch::Write(void* value) {
    DWORD protection = 0;
    VirtualProtect(slot, sizeof *slot, PAGE_READWRITE, &protection);
    *slot = reinterpret_cast<decltype(+*slot)>(value);
    VirtualProtect(slot, sizeof *slot, protection, &protection);
}

MemorySurface::MemorySurface(int width, int height) {
    ScreenReference screen;
    dc = CreateCompatibleDC(screen.dc);
    // Made to match the screen's DC, not the new one: a fresh memory DC holds a 1 x 1 monochrome
    // bitmap, and a bitmap compatible with it would be monochrome as well.
    bitmap = CreateCompatibleBitmap(screen.dc, width, height);
    original = SelectObject(dc, bitmap);
}

MemorySurface::MemorySurface(const DibFormat& format) {
    // BITMAPINFO declares a single palette entry, so the block makes room for 256, the most an
    // 8-bit format uses. Entries the format does not give stay zero, which is black, and those
    // past 256 are ignored.
    std::vector<unsigned char> block(sizeof(BITMAPINFOHEADER) + 256 * sizeof(RGBQUAD));
    BITMAPINFO* info = reinterpret_cast<BITMAPINFO*>(block.data());
    info->bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info->bmiHeader.biWidth = 1;
    info->bmiHeader.biHeight = 1;
    info->bmiHeader.biPlanes = 1;
    info->bmiHeader.biBitCount = static_cast<WORD>(format.bits);
    info->bmiHeader.biCompression = BI_RGB;
    for (size_t i = 0; i < format.palette.size() && i < 256; ++i) {
        info->bmiColors[i] = format.palette[i];
    }
    void* pixels = nullptr;
    dc = CreateCompatibleDC(nullptr);
    bitmap = CreateDIBSection(dc, info, DIB_RGB_COLORS, &pixels, nullptr, 0);
    original = SelectObject(dc, bitmap);
}

MemorySurface::~MemorySurface() {
    // A bitmap cannot be deleted properly while it is selected into a DC, so the original one goes
    // back first.
    SelectObject(dc, original);
    DeleteObject(bitmap);
    DeleteDC(dc);
}

// The class has no style bits, so neither the window nor the class owns a DC and GetDC takes one
// from the system's shared cache. The window is never shown.
CachedDcWindow::CachedDcWindow() {
    WNDCLASSA windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcA;
    windowClass.hInstance = GetModuleHandleA(nullptr);
    windowClass.lpszClassName = "HueglassCachedDcWindow";
    RegisterClassA(&windowClass);
    window = CreateWindowExA(0, windowClass.lpszClassName, "", WS_POPUP, 0, 0, 120, 80, nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
}

CachedDcWindow::~CachedDcWindow() {
    DestroyWindow(window);
}

std::set<DWORD> ThreadsOfProcess(DWORD processId) {
    std::set<DWORD> ids;
    // A thread snapshot covers the whole system whatever process id is passed, hence the
    // comparison with the owner in the loop. If it cannot be taken, the set is empty.
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0);
    if (snapshot == INVALID_HANDLE_VALUE) return ids;
    THREADENTRY32 entry = {};
    // Thread32First fails unless the size is set beforehand.
    entry.dwSize = sizeof entry;
    for (BOOL more = Thread32First(snapshot, &entry); more; more = Thread32Next(snapshot, &entry)) {
        if (entry.th32OwnerProcessID == processId) ids.insert(entry.th32ThreadID);
    }
    CloseHandle(snapshot);
    return ids;
}
