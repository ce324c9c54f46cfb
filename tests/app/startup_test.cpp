// The real Hueglass.exe started as a user starts it: the first start, a second
// start while one copy runs, two starts at once, the stored options it opens
// with, the end through the close box, and a start-up that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "foundation/errors.h"
#include "foundation/string_resources.h"
#include "magnifier_harness.h"
#include "resources/resource_ids.h"
#include "test_support.h"

#include <tlhelp32.h>

namespace {

// The keys a save writes: every option but REFERENCE, which is absent while
// there is none.
constexpr size_t SAVED_KEYS = 30;

// Greek, CJK and an emoji: a name that no system code page holds whole.
const std::string ANY_SCRIPT = "\xCE\xA9mega \xE5\x86\x99\xE7\x9C\x9F \xF0\x9F\x98\x80";

bool SettingsFileExists() {
    return PathExists(SettingsFilePath());
}

void WriteSettingsFile(const std::string& options) {
    RemoveSettingsFile();
    WriteWholeFile(SettingsFilePath(), "[OPTIONS]\r\n" + options);
}

struct WindowCount {
    const char* className;
    DWORD processId;  // 0 for any process
    int count;
};

BOOL CALLBACK CountWindow(HWND hwnd, LPARAM param) {
    WindowCount* c = reinterpret_cast<WindowCount*>(param);
    char name[64] = "";
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if ((c->processId == 0 || owner == c->processId) && GetClassNameA(hwnd, name, sizeof name) &&
        lstrcmpiA(name, c->className) == 0) {
        ++c->count;
    }
    return TRUE;
}

int CountWindows(const char* className, DWORD processId = 0) {
    WindowCount c = {className, processId, 0};
    EnumWindows(CountWindow, reinterpret_cast<LPARAM>(&c));
    return c.count;
}

// In UTF-8, so that a path in any script reads as it is shown.
BOOL CALLBACK CollectText(HWND hwnd, LPARAM param) {
    wchar_t text[1024] = L"";
    GetWindowTextW(hwnd, text, 1024);
    reinterpret_cast<std::vector<std::string>*>(param)->push_back(Utf8(text));
    return TRUE;
}

std::vector<std::string> ChildTexts(HWND parent) {
    std::vector<std::string> texts;
    EnumChildWindows(parent, CollectText, reinterpret_cast<LPARAM>(&texts));
    return texts;
}

std::string Trimmed(const std::string& text) {
    size_t begin = text.find_first_not_of(" \r\n");
    size_t end = text.find_last_not_of(" \r\n");
    return begin == std::string::npos ? std::string() : text.substr(begin, end - begin + 1);
}

// A folder of the prefix made read-only for the length of a scope: a
// read-only bind mount over it, since the root user that runs the tests
// writes whatever the file modes say.
class ReadOnlyFolder {
public:
    explicit ReadOnlyFolder(const std::string& windowsPath) : host(HostPath(windowsPath)), mounted(false) {
        std::string output;
        std::string quoted = HostQuoted(host);
        mounted = RunHostCommand("mount --bind " + quoted + " " + quoted, output) == 0;
        if (mounted && RunHostCommand("mount -o remount,bind,ro " + quoted, output) != 0) {
            std::printf("remount read-only failed: %s\n", output.c_str());
        }
    }
    ~ReadOnlyFolder() {
        std::string output;
        if (mounted) RunHostCommand("umount " + HostQuoted(host), output);
    }
    ReadOnlyFolder(const ReadOnlyFolder&) = delete;
    ReadOnlyFolder& operator=(const ReadOnlyFolder&) = delete;

    static std::string HostQuoted(const std::string& text) {
        std::string quoted = "'";
        for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
        return quoted + "'";
    }

private:
    std::string host;
    bool mounted;
};

// The code the system gives for a new file in the folder, 0 when it can be made.
int CreateFileFailure(const std::string& folder) {
    std::wstring probe = Wide(folder + "\\probe.tmp");
    SetLastError(0);
    HANDLE file = CreateFileW(probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return static_cast<int>(GetLastError());
    CloseHandle(file);
    DeleteFileW(probe.c_str());
    return 0;
}

bool FileExists(const std::string& path) {
    return PathExists(path);
}

// A folder of its own under the temporary folder, its name in UTF-8 (in any
// script), removed with everything in it at the end of the scope.
class TemporaryFolder {
public:
    explicit TemporaryFolder(const std::string& name) {
        wchar_t temp[MAX_PATH];
        GetTempPathW(MAX_PATH, temp);
        path = Utf8(temp) + name + "-" + std::to_string(GetCurrentProcessId());
        CreateDirectoryW(Wide(path).c_str(), nullptr);
    }
    ~TemporaryFolder() { RemoveTree(path); }
    TemporaryFolder(const TemporaryFolder&) = delete;
    TemporaryFolder& operator=(const TemporaryFolder&) = delete;
    const std::string& Path() const { return path; }

private:
    std::string path;
};

// %APPDATA% elsewhere for the length of a scope, as for a user whose
// profile folder has another name: the shell's entry for the roaming folder
// in the prefix's registry, which SHGetKnownFolderPath reads on Windows and
// under Wine alike; the entry as it was comes back at the end.
class RoamingFolderAt {
public:
    explicit RoamingFolderAt(const std::string& folder) : key(nullptr), type(0), old() {
        if (RegOpenKeyExW(HKEY_CURRENT_USER, SHELL_FOLDERS, 0, KEY_QUERY_VALUE | KEY_SET_VALUE, &key) != ERROR_SUCCESS) {
            key = nullptr;
            return;
        }
        DWORD size = 0;
        RegQueryValueExW(key, L"AppData", nullptr, &type, nullptr, &size);
        old.resize(size);
        RegQueryValueExW(key, L"AppData", nullptr, &type, old.data(), &size);
        std::wstring wide = Wide(folder);
        RegSetValueExW(key, L"AppData", 0, REG_EXPAND_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                       static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t)));
    }
    ~RoamingFolderAt() {
        if (key == nullptr) return;
        RegSetValueExW(key, L"AppData", 0, type, old.data(), static_cast<DWORD>(old.size()));
        RegCloseKey(key);
    }
    RoamingFolderAt(const RoamingFolderAt&) = delete;
    RoamingFolderAt& operator=(const RoamingFolderAt&) = delete;

private:
    static constexpr const wchar_t* SHELL_FOLDERS =
        L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\User Shell Folders";
    HKEY key;
    DWORD type;
    std::vector<BYTE> old;
};

// The Linux process of a program started under Wine, found by its command
// line (Wine shows the program's Windows path there), stopped with SIGSTOP
// and let go on at the end of the scope.
class StoppedProcess {
public:
    explicit StoppedProcess(const std::string& windowsPath) : pid() {
        std::string output;
        // The first word of the command line only: this very search names the path too.
        RunHostCommand("for p in /proc/[0-9]*; do { tr '\\0' '\\n' <$p/cmdline; } 2>/dev/null | head -n 1 | "
                       "grep -qixF " + ReadOnlyFolder::HostQuoted(windowsPath) + " && echo ${p#/proc/}; done",
                       output);
        size_t end = output.find_first_not_of("0123456789");
        if (end == 0 || output.empty() || output.find_first_of("0123456789", end) != std::string::npos) {
            std::printf("no single process runs %s: %s\n", windowsPath.c_str(), output.c_str());
            return;
        }
        std::string candidate = output.substr(0, end);
        if (RunHostCommand("kill -STOP " + candidate + "; for i in $(seq 500); do grep -q '^State:.*T' /proc/" +
                               candidate + "/status && exit 0; sleep 0.01; done; exit 1",
                           output) == 0) {
            pid = candidate;
        }
    }
    ~StoppedProcess() {
        std::string output;
        if (!pid.empty()) RunHostCommand("kill -CONT " + pid, output);
    }
    StoppedProcess(const StoppedProcess&) = delete;
    StoppedProcess& operator=(const StoppedProcess&) = delete;
    bool Stopped() const { return !pid.empty(); }

private:
    std::string pid;
};

// Hueglass.exe copied into a folder of its own under the temporary folder
// (its name in UTF-8, in any script), both removed with the scope.
class ProgramCopy {
public:
    explicit ProgramCopy(const std::string& name)
        : folder(name), path(folder.Path() + "\\Hueglass.exe"),
          copied(CopyFileW(Wide(HueglassExePath()).c_str(), Wide(path).c_str(), FALSE) != 0) {}
    bool Copied() const { return copied; }
    const std::string& Path() const { return path; }
    // The portable options file beside the copy.
    std::string Ini() const { return folder.Path() + "\\" + SETTINGS_FILE; }

private:
    TemporaryFolder folder;
    std::string path;
    bool copied;
};

// The message box of the process once it shows, or null.
HWND WaitForBox(const HueglassProcess& process) {
    HWND box = nullptr;
    WaitFor([&] {
        box = FindProcessWindow(process.ProcessId(), "#32770");
        return box != nullptr && IsWindowVisible(box);
    }, 10000);
    return box;
}

// The text of a message box of the process that holds every one of the parts.
bool BoxSays(HWND box, const std::vector<std::string>& parts) {
    for (const std::string& text : ChildTexts(box)) {
        bool all = true;
        for (const std::string& part : parts) all = all && text.find(part) != std::string::npos;
        if (all) return true;
    }
    return false;
}

// One resource of a program file, copied out.
struct Resource {
    std::string type;  // "#n" for a numeric type
    std::string name;
    WORD language;
    std::vector<char> data;
};

std::string ResourceKey(LPCSTR id) {
    return IS_INTRESOURCE(id) ? "#" + std::to_string(reinterpret_cast<ULONG_PTR>(id)) : std::string(id);
}

BOOL CALLBACK CollectLanguage(HMODULE module, LPCSTR type, LPCSTR name, WORD language, LONG_PTR param) {
    HRSRC found = FindResourceExA(module, type, name, language);
    const char* bytes = static_cast<const char*>(LockResource(LoadResource(module, found)));
    DWORD size = SizeofResource(module, found);
    reinterpret_cast<std::vector<Resource>*>(param)->push_back(
        Resource{ResourceKey(type), ResourceKey(name), language, std::vector<char>(bytes, bytes + size)});
    return TRUE;
}

BOOL CALLBACK CollectName(HMODULE module, LPCSTR type, LPSTR name, LONG_PTR param) {
    return EnumResourceLanguagesA(module, type, name, CollectLanguage, param);
}

BOOL CALLBACK CollectType(HMODULE module, LPSTR type, LONG_PTR param) {
    return EnumResourceNamesA(module, type, CollectName, param);
}

std::vector<Resource> ReadResources(const std::string& path) {
    std::vector<Resource> resources;
    HMODULE image = LoadLibraryExA(path.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    if (image != nullptr) {
        EnumResourceTypesA(image, CollectType, reinterpret_cast<LONG_PTR>(&resources));
        FreeLibrary(image);
    }
    return resources;
}

// Replaces all resources of a program file. (Wine deletes no single
// resource, so the whole set is written again.)
bool WriteResources(const std::string& path, const std::vector<Resource>& resources) {
    HANDLE update = BeginUpdateResourceA(path.c_str(), TRUE);
    if (update == nullptr) return false;
    bool ok = true;
    for (const Resource& r : resources) {
        ok = ok && UpdateResourceA(update, r.type.c_str(), r.name.c_str(), r.language,
                                   const_cast<char*>(r.data.data()), static_cast<DWORD>(r.data.size()));
    }
    return EndUpdateResourceA(update, ok ? FALSE : TRUE) && ok;
}

// Moves the shortcut table of a program file to another id (its type stays,
// its name is gone), so that the program's start fails once its window is built.
bool MoveShortcutTable(const std::string& path) {
    std::vector<Resource> resources = ReadResources(path);
    bool moved = false;
    for (Resource& r : resources) {
        if (r.type == ResourceKey(RT_ACCELERATOR) && r.name == ResourceKey(MAKEINTRESOURCEA(IDR_ACCELERATORS))) {
            r.name = ResourceKey(MAKEINTRESOURCEA(IDR_ACCELERATORS + 1));
            moved = true;
        }
    }
    return moved && WriteResources(path, resources);
}

// A setting of the program's manifest as the system reads it, or "" when the
// manifest does not say.
constexpr const wchar_t* WINDOWS_SETTINGS_2005 = L"http://schemas.microsoft.com/SMI/2005/WindowsSettings";
constexpr const wchar_t* WINDOWS_SETTINGS_2016 = L"http://schemas.microsoft.com/SMI/2016/WindowsSettings";

std::string ManifestWindowsSetting(const std::string& exePath, const wchar_t* space, const wchar_t* setting) {
    typedef BOOL(WINAPI * QuerySettings)(DWORD, HANDLE, const WCHAR*, const WCHAR*, WCHAR*, SIZE_T, SIZE_T*);
    QuerySettings query = reinterpret_cast<QuerySettings>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("kernel32.dll"), "QueryActCtxSettingsW")));
    ACTCTXA request = {};
    request.cbSize = sizeof request;
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = exePath.c_str();
    request.lpResourceName = MAKEINTRESOURCEA(1);
    HANDLE context = CreateActCtxA(&request);
    if (query == nullptr || context == INVALID_HANDLE_VALUE) return std::string();
    WCHAR value[64] = L"";
    SIZE_T length = 0;
    BOOL found = query(0, context, space, setting, value,
                       sizeof value / sizeof value[0], &length);
    ReleaseActCtx(context);
    char text[64] = "";
    if (found) WideCharToMultiByte(CP_ACP, 0, value, -1, text, sizeof text, nullptr, nullptr);
    return text;
}

void PressKey(BYTE key) {
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), 0, 0);
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), KEYEVENTF_KEYUP, 0);
}

void PressWithAlt(BYTE key) {
    keybd_event(VK_MENU, static_cast<BYTE>(MapVirtualKeyA(VK_MENU, 0)), 0, 0);
    PressKey(key);
    keybd_event(VK_MENU, static_cast<BYTE>(MapVirtualKeyA(VK_MENU, 0)), KEYEVENTF_KEYUP, 0);
}

// The pixels of a rectangle of the screen.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<DWORD> pixels;
    bool operator==(const Picture& o) const { return width == o.width && height == o.height && pixels == o.pixels; }
};

Picture ScreenPicture(const RECT& r) {
    Picture picture;
    picture.width = r.right - r.left;
    picture.height = r.bottom - r.top;
    picture.pixels.resize(static_cast<size_t>(picture.width) * picture.height);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    BITMAPINFO info = TopDownInfo(picture.width, picture.height);
    void* bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, picture.width, picture.height, screen, r.left, r.top, SRCCOPY);
    GdiFlush();
    const DWORD* p = static_cast<const DWORD*>(bits);
    picture.pixels.assign(p, p + picture.pixels.size());
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    return picture;
}

// Whether any pixel of the picture (0x00RRGGBB) has the colour.
bool Holds(const Picture& picture, COLORREF color) {
    const DWORD pixel = (GetRValue(color) << 16) | (GetGValue(color) << 8) | GetBValue(color);
    return std::find(picture.pixels.begin(), picture.pixels.end(), pixel) != picture.pixels.end();
}

struct PopupSearch {
    DWORD processId;
    std::vector<RECT> rects;
};

BOOL CALLBACK CollectPopup(HWND hwnd, LPARAM param) {
    PopupSearch* search = reinterpret_cast<PopupSearch*>(param);
    char name[16] = "";
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == search->processId && IsWindowVisible(hwnd) && GetClassNameA(hwnd, name, sizeof name) &&
        lstrcmpA(name, "#32768") == 0) {
        RECT r;
        GetWindowRect(hwnd, &r);
        search->rects.push_back(r);
    }
    return TRUE;
}

// The open menus of a process, left to right.
std::vector<Picture> OpenMenuPictures(DWORD processId) {
    PopupSearch search = {processId, {}};
    EnumWindows(CollectPopup, reinterpret_cast<LPARAM>(&search));
    std::sort(search.rects.begin(), search.rects.end(),
              [](const RECT& a, const RECT& b) { return a.left < b.left; });
    std::vector<Picture> pictures;
    for (const RECT& r : search.rects) pictures.push_back(ScreenPicture(r));
    return pictures;
}

// Opens a menu of the window from the keyboard (Alt and the first key, then
// the others inside it), takes the pictures of the open menus once they stand
// still, and closes them again.
std::vector<Picture> MenuPictures(HWND window, DWORD processId, const std::string& keys, size_t menus) {
    SetForegroundWindow(window);
    if (!WaitFor([&] { return GetForegroundWindow() == window; })) return {};
    PressWithAlt(static_cast<BYTE>(keys[0]));
    for (size_t i = 1; i < keys.size(); ++i) {
        WaitFor([&] { return OpenMenuPictures(processId).size() == i; });
        PressKey(static_cast<BYTE>(keys[i]));
    }
    std::vector<Picture> last;
    std::vector<Picture> now;
    WaitFor([&] {
        last = now;
        now = OpenMenuPictures(processId);
        return now.size() == menus && now == last;
    });
    for (size_t i = 0; i <= menus; ++i) PressKey(VK_ESCAPE);
    WaitFor([&] { return OpenMenuPictures(processId).empty(); });
    return now;
}

LRESULT CALLBACK ReferenceProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        // Even from inside a menu loop that was left open.
        EndMenu();
        DestroyWindow(hwnd);
        return 0;
    }
    if (message == WM_DESTROY) PostQuitMessage(0);
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

// A window with the program's styles and its main menu, put into given
// states, on a thread of its own, so that its menu loop runs while the test
// presses keys and reads the screen.
class MenuReference {
public:
    explicit MenuReference(const std::function<void(HMENU)>& prepare) : window(nullptr) {
        HANDLE ready = CreateEventA(nullptr, TRUE, FALSE, nullptr);
        thread = std::thread([this, prepare, ready] {
            WNDCLASSA wc = {};
            wc.lpfnWndProc = ReferenceProc;
            wc.hInstance = GetModuleHandleA(nullptr);
            wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
            wc.lpszClassName = "HueglassMenuReference";
            RegisterClassA(&wc);
            HMENU menu = LoadMenuA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDR_MAIN_MENU));
            prepare(menu);
            window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE, wc.lpszClassName, "Reference",
                                     WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 600, 300, 170, 260, nullptr, menu,
                                     wc.hInstance, nullptr);
            ShowWindow(window, SW_SHOWNORMAL);
            SetEvent(ready);
            MSG msg;
            while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            UnregisterClassA(wc.lpszClassName, wc.hInstance);
        });
        WaitForSingleObject(ready, 10000);
        CloseHandle(ready);
    }
    ~MenuReference() {
        PostMessageA(window, WM_APP, 0, 0);
        thread.join();
    }
    MenuReference(const MenuReference&) = delete;
    MenuReference& operator=(const MenuReference&) = delete;
    HWND Window() const { return window; }

private:
    HWND window;
    std::thread thread;
};

void SetReferenceText(HMENU menu, int id, int stringId) {
    ModifyMenuA(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_STRING, static_cast<UINT_PTR>(id),
                LoadResourceString(stringId).Text());
}

// The main menu as a first start must show it.
void FirstStartMenu(HMENU menu) {
    EnableMenuItem(menu, CMD_TAKE_NEXT_SNAPSHOT, MF_BYCOMMAND | MF_GRAYED);
    CheckMenuItem(menu, CMD_MAGNIFY_4, MF_BYCOMMAND | MF_CHECKED);
    SetReferenceText(menu, CMD_TOGGLE_GRID, STR_SHOW_GRID);
    SetReferenceText(menu, CMD_TOGGLE_INFO, STR_HIDE_INFO);
    SetReferenceText(menu, CMD_TOGGLE_POSITION, STR_SHOW_POSITION);
    SetReferenceText(menu, CMD_GLOBAL_SHORTCUTS, STR_GLOBAL_SHORTCUTS);
    CheckMenuItem(menu, CMD_GLOBAL_SHORTCUTS, MF_BYCOMMAND | MF_CHECKED);
    CheckMenuItem(menu, CMD_SPACE_AS_DISPLAYED, MF_BYCOMMAND | MF_CHECKED);
    EnableMenuItem(menu, CMD_SYSTEM_PROFILE, MF_BYCOMMAND | MF_GRAYED);
}

// The File menu, the Options menu, and Options with its Magnification submenu.
struct MenuPath {
    const char* keys;
    size_t menus;
};
const MenuPath MENU_PATHS[] = {{"F", 1}, {"O", 1}, {"OM", 2}};

class Startup : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(nullptr, FindWindowA(WINDOW_CLASS_NAME, nullptr)) << "a copy is still running";
        RemoveSettingsFile();
    }
    void TearDown() override { RemoveSettingsFile(); }

    HWND Start(HueglassProcess& process) {
        EXPECT_TRUE(process.Start());
        HWND window = process.WaitForWindow();
        EXPECT_NE(nullptr, window) << "no window appeared";
        return window;
    }

    void Close(HueglassProcess& process, HWND window) {
        PostMessageA(window, WM_SYSCOMMAND, SC_CLOSE, 0);
        EXPECT_EQ(0, process.WaitForExit());
    }
};

// A system-wide shortcut that another program holds is no error: the
// program starts without a box, its menu item reads "(in use)" unchecked,
// and once the other program lets go the item turns the shortcuts on.
TEST_F(Startup, AShortcutHeldByAnotherProgramReadsInUseWithoutABox) {
    ASSERT_TRUE(RegisterHotKey(nullptr, 1, MOD_WIN | MOD_SHIFT, 'C'));
    HueglassProcess process;
    HWND window = Start(process);
    ASSERT_NE(nullptr, window);
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(window) != 0; }));
    EXPECT_EQ(nullptr, FindProcessWindow(process.ProcessId(), "#32770")) << "a box came up";
    const MenuPath options = MENU_PATHS[1];
    std::vector<Picture> held = MenuPictures(window, process.ProcessId(), options.keys, options.menus);
    UnregisterHotKey(nullptr, 1);
    ASSERT_EQ(options.menus, held.size());
    {
        MenuReference expected([](HMENU m) {
            FirstStartMenu(m);
            SetReferenceText(m, CMD_GLOBAL_SHORTCUTS, STR_GLOBAL_SHORTCUTS_IN_USE);
            CheckMenuItem(m, CMD_GLOBAL_SHORTCUTS, MF_BYCOMMAND | MF_UNCHECKED);
        });
        EXPECT_TRUE(held == MenuPictures(expected.Window(), GetCurrentProcessId(), options.keys, options.menus))
            << "the Options menu does not say the shortcuts are in use";
    }

    // Chosen again with the shortcut free, the item is checked and reads as usual.
    SetForegroundWindow(window);
    ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == window; }));
    PressWithAlt('O');
    PressKey('B');
    ASSERT_TRUE(WaitFor([&] { return OpenMenuPictures(process.ProcessId()).empty(); }));
    std::vector<Picture> free = MenuPictures(window, process.ProcessId(), options.keys, options.menus);
    {
        MenuReference expected(FirstStartMenu);
        EXPECT_TRUE(free == MenuPictures(expected.Window(), GetCurrentProcessId(), options.keys, options.menus))
            << "the shortcuts were not turned on";
    }
    // Now this program cannot take it: the running copy holds it.
    if (RegisterHotKey(nullptr, 2, MOD_WIN | MOD_SHIFT, 'C')) {
        UnregisterHotKey(nullptr, 2);
        ADD_FAILURE() << "Win+Shift+C is not the program's";
    }
    Close(process, window);
}

// The colour space and the chosen profile outlast a restart: the title of a
// hidden header ends with the space, and the file keeps both as they were.
TEST_F(Startup, TheColorSpaceAndProfileOutlastARestart) {
    const std::string profile = "Z:\\usr\\share\\color\\icc\\colord\\SwappedRedAndGreen.icc";
    WriteWholeFile(SettingsFilePath(), "[OPTIONS]\r\nHEADER_KIND=1\r\nCOLOR_SPACE=2\r\nMONITOR_PROFILE=" + profile +
                                           "\r\n");
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        EXPECT_TRUE(WaitFor([&] {
            const std::string title = TitleOf(window);
            return title.size() > 12 && title.substr(title.size() - 12) == ", Display P3";
        })) << TitleOf(window);
        EXPECT_EQ(nullptr, FindProcessWindow(process.ProcessId(), "#32770")) << "a box came up";
        Close(process, window);
        std::map<std::string, std::string> keys = SettingsFileKeys();
        EXPECT_EQ("2", keys["COLOR_SPACE"]);
        EXPECT_EQ(profile, keys["MONITOR_PROFILE"]);
    }
}

TEST_F(Startup, FirstStartWithoutSettingsFile) {
    HueglassProcess process;
    HWND window = Start(process);
    ASSERT_NE(nullptr, window);
    RECT client = ClientOnScreen(window);
    EXPECT_EQ(150, client.right - client.left);
    EXPECT_EQ(200, client.bottom - client.top);
    EXPECT_NE(nullptr, GetMenu(window)) << "menu bar attached";
    char title[64] = "";
    GetWindowTextA(window, title, sizeof title);
    EXPECT_STREQ(PRODUCT_NAME, title);
    EXPECT_TRUE((GetWindowLongA(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
    EXPECT_FALSE(SettingsFileExists()) << "nothing is written before the end";

    // Menus cannot be read across processes, so their pictures are compared
    // with those of the same menu put into the expected states here.
    std::vector<std::vector<Picture>> shown;
    for (const MenuPath& path : MENU_PATHS) {
        shown.push_back(MenuPictures(window, process.ProcessId(), path.keys, path.menus));
        ASSERT_EQ(path.menus, shown.back().size()) << "menu " << path.keys << " did not open";
    }
    Close(process, window);

    {
        MenuReference expected(FirstStartMenu);
        for (size_t i = 0; i < shown.size(); ++i) {
            EXPECT_TRUE(shown[i] == MenuPictures(expected.Window(), GetCurrentProcessId(), MENU_PATHS[i].keys,
                                                 MENU_PATHS[i].menus))
                << "menu " << MENU_PATHS[i].keys << " differs from the expected one";
        }
    }
    // The comparison tells a state or a text apart.
    const std::function<void(HMENU)> wrong[] = {
        [](HMENU m) { FirstStartMenu(m); EnableMenuItem(m, CMD_TAKE_NEXT_SNAPSHOT, MF_BYCOMMAND | MF_ENABLED); },
        [](HMENU m) { FirstStartMenu(m); SetReferenceText(m, CMD_TOGGLE_INFO, STR_SHOW_INFO); },
        [](HMENU m) { FirstStartMenu(m); CheckMenuItem(m, CMD_MAGNIFY_4, MF_BYCOMMAND | MF_UNCHECKED); },
    };
    for (size_t i = 0; i < shown.size(); ++i) {
        MenuReference other(wrong[i]);
        EXPECT_FALSE(shown[i] == MenuPictures(other.Window(), GetCurrentProcessId(), MENU_PATHS[i].keys,
                                              MENU_PATHS[i].menus))
            << "menu " << MENU_PATHS[i].keys << " shows no difference";
    }
}

// The libraries that only some commands need are not mapped at start, where
// each would weigh on the working set of every run: the common dialogs and
// the shell (a snapshot's save dialog, an About link) and winmm with what it
// brings (the shutter of Copy Image and snapshots).
TEST_F(Startup, LibrariesForLaterCommandsAreNotMappedAtStart) {
    HueglassProcess process;
    HWND window = Start(process);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(WaitFor([&] { return IsWindowVisible(window) != 0; }));
    std::vector<std::string> modules;
    HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPMODULE, process.ProcessId());
    ASSERT_NE(INVALID_HANDLE_VALUE, snapshot);
    MODULEENTRY32 entry = {};
    entry.dwSize = sizeof entry;
    for (BOOL more = Module32First(snapshot, &entry); more; more = Module32Next(snapshot, &entry)) {
        std::string name = entry.szModule;
        std::transform(name.begin(), name.end(), name.begin(), [](char c) { return static_cast<char>(tolower(c)); });
        modules.push_back(name);
    }
    CloseHandle(snapshot);
    EXPECT_NE(modules.end(), std::find(modules.begin(), modules.end(), "user32.dll")) << "the list is read";
    for (const char* later : {"comdlg32.dll", "shell32.dll", "winmm.dll", "msacm32.dll"}) {
        EXPECT_EQ(modules.end(), std::find(modules.begin(), modules.end(), later)) << later << " is mapped";
    }
    Close(process, window);
}

TEST_F(Startup, ManifestMakesTheProgramDpiAwarePerMonitor) {
    // On a scaled display the screen is then read in real pixels, on every
    // monitor where the system knows per-monitor awareness, else on all as one.
    EXPECT_EQ("true", ManifestWindowsSetting(HueglassExePath(), WINDOWS_SETTINGS_2005, L"dpiAware"));
    EXPECT_EQ("PerMonitorV2, PerMonitor",
              ManifestWindowsSetting(HueglassExePath(), WINDOWS_SETTINGS_2016, L"dpiAwareness"));
}

TEST_F(Startup, SecondStartBringsTheFirstToTheFrontAndEnds) {
    WriteSettingsFile("LEFT=300\r\nTOP=200\r\nWIDTH=160\r\nHEIGHT=150\r\n");
    HueglassProcess first;
    HWND window = Start(first);
    ASSERT_NE(nullptr, window);
    ShowWindow(window, SW_HIDE);
    ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window); }));
    std::string before = ReadWholeFile(SettingsFilePath());

    HueglassProcess second;
    ASSERT_TRUE(second.Start());
    EXPECT_EQ(0, second.WaitForExit());
    EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(window) && GetForegroundWindow() == window; }))
        << "the first copy's window was not brought back to the front";
    EXPECT_EQ(1, CountWindows(WINDOW_CLASS_NAME));
    EXPECT_TRUE(first.IsRunning());
    EXPECT_EQ(before, ReadWholeFile(SettingsFilePath())) << "the second start touched the settings file";
    Close(first, window);
}

// A start while the first copy is ending, its box up (about a failed save
// after Exit or the close box, or about a start that failed) and the user
// gone on in another window, waits for it: it brings that box to the front,
// and once the box is answered and the first copy has ended, it starts and
// shows its own window.
TEST_F(Startup, SecondStartWhileTheFirstEndsWaitsForItAndStarts) {
    auto startBehind = [&](HueglassProcess& first, HWND box) {
        MenuReference other([](HMENU) {});
        SetForegroundWindow(other.Window());
        ASSERT_TRUE(WaitFor([&] { return GetForegroundWindow() == other.Window(); }));
        HueglassProcess second;
        ASSERT_TRUE(second.Start());
        EXPECT_TRUE(WaitFor([&] { return GetForegroundWindow() == box; })) << "the box is not in front";
        EXPECT_TRUE(second.IsRunning()) << "the second start ended while the first was ending";
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(0, first.WaitForExit());
        HWND window = second.WaitForWindow();
        ASSERT_NE(nullptr, window) << "the second start showed no window";
        EXPECT_EQ(1, CountWindows(WINDOW_CLASS_NAME));
        Close(second, window);
    };
    CreateDirectoryA(UserSettingsFolder().c_str(), nullptr);
    const struct {
        const char* name;
        UINT message;
        WPARAM wParam;
    } ends[] = {{"Exit", WM_COMMAND, CMD_EXIT}, {"close box", WM_SYSCOMMAND, SC_CLOSE}};
    for (const auto& end : ends) {
        SCOPED_TRACE(end.name);
        HueglassProcess first;
        HWND box = nullptr;
        {
            // Once the box is up the save has failed, and the folder can be
            // written again for the second copy.
            ReadOnlyFolder readOnly(UserSettingsFolder());
            ASSERT_NE(0, CreateFileFailure(UserSettingsFolder())) << "the per-user folder is not read-only";
            HWND window = Start(first);
            ASSERT_NE(nullptr, window);
            PostMessageA(window, end.message, end.wParam, 0);
            box = WaitForBox(first);
            ASSERT_NE(nullptr, box) << "no box about the failed save";
        }
        startBehind(first, box);
    }
    {
        SCOPED_TRACE("a start that failed");
        ProgramCopy program("hueglass-failing");
        ASSERT_TRUE(program.Copied());
        ASSERT_TRUE(MoveShortcutTable(program.Path()));
        HueglassProcess first;
        ASSERT_TRUE(first.Start(program.Path()));
        HWND box = WaitForBox(first);
        ASSERT_NE(nullptr, box) << "no error box";
        startBehind(first, box);
    }
}

TEST_F(Startup, TwoStartsAtTheSameMomentLeaveOneRunning) {
    HueglassProcess a;
    HueglassProcess b;
    ASSERT_TRUE(a.Start());
    ASSERT_TRUE(b.Start());
    ASSERT_TRUE(WaitFor([&] { return !a.IsRunning() || !b.IsRunning(); }, 15000)) << "both copies run";
    HueglassProcess& ended = a.IsRunning() ? b : a;
    HueglassProcess& running = a.IsRunning() ? a : b;
    EXPECT_EQ(0, ended.WaitForExit());
    HWND window = running.WaitForWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(1, CountWindows(WINDOW_CLASS_NAME));
    EXPECT_TRUE(running.IsRunning());
    Close(running, window);
}

TEST_F(Startup, HiddenHeaderOpensWithoutMenuBarAtTheStoredClientSize) {
    WriteSettingsFile("LEFT=220\r\nTOP=180\r\nWIDTH=210\r\nHEIGHT=170\r\nHEADER_KIND=1\r\n");
    HueglassProcess process;
    HWND window = Start(process);
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(nullptr, GetMenu(window));
    RECT client = ClientOnScreen(window);
    EXPECT_EQ(220, client.left);
    EXPECT_EQ(180, client.top);
    EXPECT_EQ(210, client.right - client.left);
    EXPECT_EQ(170, client.bottom - client.top);
    Close(process, window);
}

// A header kind other than hidden (1), hand-edited or unreadable, opens as a
// shown one (2) does: the same client area with the header and its values,
// the same Options menu, and 2 in the file at the end.
TEST_F(Startup, AHeaderKindOtherThanHiddenOpensShown) {
    TestScene scene;
    SetCursorPos(600, 500);
    struct Shown {
        Picture client;
        std::vector<Picture> options;
        std::string stored;
    };
    auto start = [&](const std::string& kind) {
        Shown shown;
        WriteSettingsFile("LEFT=220\r\nTOP=180\r\nHEADER_KIND=" + kind + "\r\n");
        HueglassProcess process;
        HWND window = Start(process);
        if (window == nullptr) return shown;
        // Drawn once the picture round the pointer and a header band show:
        // the band's face colour is no colour of the scene.
        WaitFor([&] {
            shown.client = ScreenPicture(ClientOnScreen(window));
            return Holds(shown.client, SceneColor(601, 500)) && Holds(shown.client, GetSysColor(COLOR_BTNFACE));
        });
        const MenuPath options = MENU_PATHS[1];
        shown.options = MenuPictures(window, process.ProcessId(), options.keys, options.menus);
        Close(process, window);
        shown.stored = SettingsFileKeys()["HEADER_KIND"];
        return shown;
    };
    const Shown expected = start("2");
    ASSERT_EQ(1u, expected.options.size());
    ASSERT_EQ("2", expected.stored);
    for (const char* kind : {"3", "0", "-1", "abc", "2147483647"}) {
        SCOPED_TRACE(testing::Message() << "HEADER_KIND=" << kind);
        const Shown shown = start(kind);
        EXPECT_TRUE(shown.client == expected.client) << "the client area differs from a shown header's";
        EXPECT_TRUE(shown.options == expected.options) << "the Options menu differs from a shown header's";
        EXPECT_EQ("2", shown.stored);
    }
}

TEST_F(Startup, StoredPositionOnNoMonitorOpensOnScreen) {
    WriteSettingsFile("LEFT=6000\r\nTOP=-5000\r\n");
    HueglassProcess process;
    HWND window = Start(process);
    ASSERT_NE(nullptr, window);
    RECT client = ClientOnScreen(window);
    RECT screen = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    RECT visible;
    EXPECT_TRUE(IntersectRect(&visible, &client, &screen) && EqualRect(&visible, &client))
        << "client at " << client.left << ", " << client.top;
    EXPECT_EQ(150, client.right - client.left);
    EXPECT_EQ(200, client.bottom - client.top);
    Close(process, window);
}

// Closing the window (its close box, or the system menu's Close) is a normal
// end: code 0, and the options written, with the client rectangle as shown.
TEST_F(Startup, ClosingTheWindowEndsWithCodeZeroAndWritesTheSettings) {
    struct Case {
        const char* name;
        UINT message;
        WPARAM wParam;
    };
    const Case cases[] = {{"WM_CLOSE", WM_CLOSE, 0}, {"SC_CLOSE", WM_SYSCOMMAND, SC_CLOSE}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSettingsFile();
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        RECT client = ClientOnScreen(window);
        PostMessageA(window, c.message, c.wParam, 0);
        EXPECT_EQ(0, process.WaitForExit());
        ASSERT_TRUE(SettingsFileExists());
        std::map<std::string, std::string> keys = SettingsFileKeys();
        EXPECT_EQ(SAVED_KEYS, keys.size());
        EXPECT_EQ(std::to_string(client.left), keys["LEFT"]);
        EXPECT_EQ(std::to_string(client.top), keys["TOP"]);
        EXPECT_EQ("150", keys["WIDTH"]);
        EXPECT_EQ("200", keys["HEIGHT"]);
        EXPECT_EQ("2", keys["HEADER_KIND"]);
    }
}

// Where the options come from and go to, by the files that exist: the
// Windows folder's file of an earlier version is read and the options are
// then saved per user (also with that folder read-only, as it is for a
// standard user); a per-user file wins over it; a file beside Hueglass.exe
// makes the program portable. The written file holds every option in its
// stored form and keeps the section a user added; the other files stay
// byte for byte as they were.
TEST_F(Startup, OptionsAreReadAndWrittenWhereTheyBelong) {
    auto file = [](int width) {
        return "[OPTIONS]\r\nLEFT=300\r\nTOP=200\r\nWIDTH=" + std::to_string(width) +
               "\r\nHEIGHT=160\r\n[Mine]\r\nnote=kept\r\n";
    };
    auto saved = [](int width) {
        return "[OPTIONS]\r\nLEFT=300\r\nTOP=200\r\nWIDTH=" + std::to_string(width) +
               "\r\nHEIGHT=160\r\nHEADER_KIND=2\r\nMAGNIFICATION=4\r\nSHOW_GRID=0\r\nWEB_SAFE=0\r\nFORMAT=1\r\n"
               "HEX=0\r\nPREFIX=\r\nSEPARATOR=,\x85\r\nSUFFIX=\r\nTIMER=2\r\n"
               "GLOBAL_SHORTCUTS=1\r\nSHOW_POSITION=0\r\nSAMPLE_SIZE=1\r\nSIMULATE=0\r\nSEVERITY=100\r\nSHOW_CONTRAST=0\r\n"
               "SHOW_PALETTE=0\r\nPALETTE_LEFT=-2147483648\r\nPALETTE_TOP=-2147483648\r\nPALETTE_WIDTH=240\r\nPALETTE_HEIGHT=160\r\n"
               "SHOW_COPY_TEXT=0\r\nMARKER_AROUND=0\r\nFREEZE_KEY=0\r\nCOLOR_SPACE=0\r\nMONITOR_PROFILE=\r\n[Mine]\r\nnote=kept\r\n";
    };
    const std::string windowsFile = file(170);
    const std::string userFile = file(190);
    const std::string portableFile = file(210);
    enum Place { NONE, WINDOWS, USER, PORTABLE };
    const struct {
        const char* name;
        bool windows, user, portable;
        bool readOnlyWindowsFolder;
        int width;      // the client width shown: whose options were read
        Place written;  // the file that then holds the saved options
    } cases[] = {
        {"none", false, false, false, false, 150, USER},
        {"Windows folder only", true, false, false, false, 170, USER},
        {"Windows folder only, read-only", true, false, false, true, 170, USER},
        {"per user only", false, true, false, false, 190, USER},
        {"per user and Windows folder", true, true, false, false, 190, USER},
        {"portable", false, false, true, false, 210, PORTABLE},
        {"portable beside the others", true, true, true, false, 210, PORTABLE},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RemoveSettingsFile();
        if (c.windows) WriteWholeFile(WindowsSettingsFilePath(), windowsFile);
        if (c.user) WriteWholeFile(SettingsFilePath(), userFile);
        if (c.portable) WriteWholeFile(PortableSettingsFilePath(), portableFile);
        std::string shownClient;
        {
            std::unique_ptr<ReadOnlyFolder> readOnly;
            if (c.readOnlyWindowsFolder) {
                std::string folder = WindowsSettingsFilePath().substr(0, WindowsSettingsFilePath().find_last_of('\\'));
                readOnly.reset(new ReadOnlyFolder(folder));
                ASSERT_NE(0, CreateFileFailure(folder)) << "the Windows folder is not read-only";
            }
            HueglassProcess process;
            HWND window = Start(process);
            ASSERT_NE(nullptr, window);
            RECT client = ClientOnScreen(window);
            EXPECT_EQ(c.width, client.right - client.left);
            shownClient = "LEFT=" + std::to_string(client.left) + "\r\nTOP=" + std::to_string(client.top) + "\r\n";
            PostMessageA(window, WM_CLOSE, 0, 0);
            EXPECT_EQ(0, process.WaitForExit());
            EXPECT_EQ(nullptr, FindProcessWindow(process.ProcessId(), "#32770")) << "a box came up";
        }
        std::string expected =
            c.width == 150 ? "[OPTIONS]\r\n" + shownClient +
                                 "WIDTH=150\r\nHEIGHT=200\r\nHEADER_KIND=2\r\nMAGNIFICATION=4\r\nSHOW_GRID=0\r\n"
                                 "WEB_SAFE=0\r\nFORMAT=1\r\nHEX=0\r\nPREFIX=\r\nSEPARATOR=,\x85\r\nSUFFIX=\r\nTIMER=2\r\n"
                                 "GLOBAL_SHORTCUTS=1\r\nSHOW_POSITION=0\r\nSAMPLE_SIZE=1\r\nSIMULATE=0\r\nSEVERITY=100\r\nSHOW_CONTRAST=0\r\n"
                                 "SHOW_PALETTE=0\r\nPALETTE_LEFT=-2147483648\r\nPALETTE_TOP=-2147483648\r\nPALETTE_WIDTH=240\r\nPALETTE_HEIGHT=160\r\n"
                                 "SHOW_COPY_TEXT=0\r\nMARKER_AROUND=0\r\nFREEZE_KEY=0\r\nCOLOR_SPACE=0\r\nMONITOR_PROFILE=\r\n"
                           : saved(c.width);
        EXPECT_EQ(c.written == USER ? expected : c.user ? userFile : "", ReadWholeFile(SettingsFilePath()));
        EXPECT_EQ(c.written == PORTABLE ? expected : "", ReadWholeFile(PortableSettingsFilePath()));
        EXPECT_EQ(c.windows ? windowsFile : "", ReadWholeFile(WindowsSettingsFilePath()));
        EXPECT_FALSE(FileExists(SettingsFilePath() + ".new")) << "the new file was left behind";
    }
}

// A save that fails: one box with the reason and the file's path as it is
// named, then the normal end, code 0. A per-user folder that cannot be
// written gives the system's reason, also under an %APPDATA% named in any
// script; a file where the folder should be gives the program's own.
TEST_F(Startup, AFailedSaveIsSaidInOneBox) {
    TemporaryFolder anyScript("hueglass-roaming " + ANY_SCRIPT);
    enum Kind { READ_ONLY, FILE_FOR_FOLDER };
    const struct {
        const char* name;
        Kind kind;
        bool roamingInAnyScript;
    } cases[] = {
        {"a read-only folder", READ_ONLY, false},
        {"a read-only folder in any script", READ_ONLY, true},
        {"a file where the folder should be", FILE_FOR_FOLDER, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<RoamingFolderAt> roaming;
        if (c.roamingInAnyScript) {
            roaming.reset(new RoamingFolderAt(anyScript.Path()));
            ASSERT_EQ(anyScript.Path() + "\\Hueglass", UserSettingsFolder());
        }
        RemoveDirectoryW(Wide(UserSettingsFolder()).c_str());
        std::unique_ptr<ReadOnlyFolder> readOnly;
        std::string reason;
        if (c.kind == READ_ONLY) {
            CreateDirectoryW(Wide(UserSettingsFolder()).c_str(), nullptr);
            readOnly.reset(new ReadOnlyFolder(UserSettingsFolder()));
            int code = CreateFileFailure(UserSettingsFolder());
            ASSERT_NE(0, code) << "the per-user folder is not read-only";
            reason = FormatErrorText(code).Text();
        } else {
            WriteWholeFile(UserSettingsFolder(), "not a folder");
            reason = "There is a file where the options folder should be.";
        }
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        PostMessageA(window, WM_CLOSE, 0, 0);
        HWND box = WaitForBox(process);
        ASSERT_NE(nullptr, box) << "no box about the failed save";
        EXPECT_EQ(1, CountWindows("#32770", process.ProcessId()));
        EXPECT_TRUE(BoxSays(box, {Trimmed(reason), SettingsFilePath()}))
            << "the box does not give the failure and the path " << SettingsFilePath() << ": "
            << ChildTexts(box).back();
        PostMessageA(box, WM_COMMAND, IDOK, 0);
        EXPECT_EQ(0, process.WaitForExit());
        EXPECT_FALSE(SettingsFileExists());
        if (c.kind == FILE_FOR_FOLDER) {
            EXPECT_EQ("not a folder", ReadWholeFile(UserSettingsFolder())) << "the file was changed";
            DeleteFileW(Wide(UserSettingsFolder()).c_str());
        }
    }
}

// The options in folders named in any script, on every wide call from the
// name the system gives to the file written: the per-user file under such
// an %APPDATA% is read and written there, and so is a portable file beside
// a program in such a folder.
TEST_F(Startup, OptionsLiveInFoldersNamedInAnyScript) {
    const std::string options = "[OPTIONS]\r\nLEFT=300\r\nTOP=200\r\nWIDTH=190\r\nHEIGHT=160\r\nPREFIX=\x85(\r\n";
    auto expectSaved = [](const std::string& path) {
        std::map<std::string, std::string> keys = SettingsFileKeys(path);
        EXPECT_EQ(SAVED_KEYS, keys.size()) << path;
        EXPECT_EQ("190", keys["WIDTH"]);
        EXPECT_EQ("\x85(", keys["PREFIX"]);
        EXPECT_FALSE(FileExists(path + ".new")) << "the new file was left behind";
    };
    {
        TemporaryFolder anyScript("hueglass-roaming " + ANY_SCRIPT);
        RoamingFolderAt roaming(anyScript.Path());
        ASSERT_EQ(anyScript.Path() + "\\Hueglass\\Hueglass.ini", SettingsFilePath());
        WriteWholeFile(SettingsFilePath(), options);
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        EXPECT_EQ(190, ClientOnScreen(window).right - ClientOnScreen(window).left) << "the options were not read";
        Close(process, window);
        EXPECT_EQ(nullptr, FindProcessWindow(process.ProcessId(), "#32770")) << "a box came up";
        expectSaved(SettingsFilePath());
    }
    ProgramCopy program("hueglass-portable " + ANY_SCRIPT);
    ASSERT_TRUE(program.Copied());
    WriteWholeFile(program.Ini(), options);
    HueglassProcess process;
    ASSERT_TRUE(process.Start(program.Path()));
    HWND window = process.WaitForWindow();
    ASSERT_NE(nullptr, window);
    EXPECT_EQ(190, ClientOnScreen(window).right - ClientOnScreen(window).left) << "the portable file was not read";
    Close(process, window);
    expectSaved(program.Ini());
    EXPECT_FALSE(SettingsFileExists()) << "the per-user file was written instead";
}

// A save cut short by a kill leaves Hueglass.ini.new beside the options; the
// next start removes it, and reads the options file as it was.
TEST_F(Startup, TheNextStartRemovesTheNewFileOfASaveCutShort) {
    WriteSettingsFile("WIDTH=170\r\n");
    WriteWholeFile(SettingsFilePath() + ".new", "[OPTIONS]\r\nWIDTH=300\r\n");
    HueglassProcess process;
    HWND window = Start(process);
    ASSERT_NE(nullptr, window);
    EXPECT_FALSE(FileExists(SettingsFilePath() + ".new")) << "the stale new file is still there";
    EXPECT_EQ(170, ClientOnScreen(window).right - ClientOnScreen(window).left);
    Close(process, window);
}

// Logoff ends the program without a quit message: WM_ENDSESSION keeps the
// options of the session, and the next start has them after a kill.
TEST_F(Startup, TheSessionsOptionsSurviveLogoff) {
    WriteSettingsFile("LEFT=300\r\nTOP=200\r\nWIDTH=160\r\nHEIGHT=150\r\n");
    RECT moved;
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        PostMessageA(window, WM_COMMAND, CMD_MAGNIFY_2, 0);
        SetWindowPos(window, nullptr, 420, 310, 220, 280, SWP_NOZORDER | SWP_NOACTIVATE);
        moved = ClientOnScreen(window);
        RECT outer;
        GetWindowRect(window, &outer);
        ASSERT_EQ(420, outer.left);
        DWORD_PTR result = 0;
        ASSERT_NE(0, SendMessageTimeoutA(window, WM_ENDSESSION, TRUE, 0, SMTO_ABORTIFHUNG, 5000, &result));
        TerminateProcess(process.Handle(), 1);
        EXPECT_EQ(1, process.WaitForExit());
    }
    std::map<std::string, std::string> keys = SettingsFileKeys();
    EXPECT_EQ("2", keys["MAGNIFICATION"]);
    EXPECT_EQ(std::to_string(moved.left), keys["LEFT"]);
    EXPECT_EQ(std::to_string(moved.top), keys["TOP"]);
    EXPECT_EQ(std::to_string(moved.right - moved.left), keys["WIDTH"]);
    EXPECT_EQ(std::to_string(moved.bottom - moved.top), keys["HEIGHT"]);
    HueglassProcess next;
    HWND window = Start(next);
    ASSERT_NE(nullptr, window);
    RECT client = ClientOnScreen(window);
    EXPECT_TRUE(EqualRect(&moved, &client)) << "the next start is not where the session ended";
    Close(next, window);
}

// Closed while minimised, the window comes back with its last normal client
// rectangle, not the minimised one.
TEST_F(Startup, ClosingWhileMinimisedKeepsTheNormalRectangle) {
    WriteSettingsFile("LEFT=320\r\nTOP=240\r\nWIDTH=170\r\nHEIGHT=190\r\n");
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        ShowWindow(window, SW_MINIMIZE);
        ASSERT_TRUE(WaitFor([&] { return IsIconic(window) != 0; }));
        PostMessageA(window, WM_CLOSE, 0, 0);
        EXPECT_EQ(0, process.WaitForExit());
    }
    std::map<std::string, std::string> keys = SettingsFileKeys();
    EXPECT_EQ("320", keys["LEFT"]);
    EXPECT_EQ("240", keys["TOP"]);
    EXPECT_EQ("170", keys["WIDTH"]);
    EXPECT_EQ("190", keys["HEIGHT"]);
    HueglassProcess next;
    HWND window = Start(next);
    ASSERT_NE(nullptr, window);
    RECT client = ClientOnScreen(window);
    RECT expected = {320, 240, 490, 430};
    EXPECT_TRUE(EqualRect(&expected, &client));
    Close(next, window);
}

// A second start while the first copy does not answer (its process stopped)
// still ends at once; the first comes to the front once it goes on.
TEST_F(Startup, SecondStartEndsAtOnceWhileTheFirstIsStopped) {
    // The first copy runs from a folder of its own, so that its process is
    // told apart from every other Hueglass on the machine.
    ProgramCopy copy("hueglass-stopped");
    ASSERT_TRUE(copy.Copied());
    {
        HueglassProcess first;
        ASSERT_TRUE(first.Start(copy.Path()));
        HWND window = first.WaitForWindow();
        ASSERT_NE(nullptr, window);
        ShowWindow(window, SW_HIDE);
        ASSERT_TRUE(WaitFor([&] { return !IsWindowVisible(window); }));
        {
            StoppedProcess stopped(copy.Path());
            ASSERT_TRUE(stopped.Stopped());
            HueglassProcess second;
            ASSERT_TRUE(second.Start());
            EXPECT_EQ(0, second.WaitForExit(1000)) << "the second start waits for the stopped first one";
        }
        EXPECT_TRUE(WaitFor([&] { return IsWindowVisible(window) != 0; })) << "the first copy was not shown again";
        Close(first, window);
    }
}

// A copy of the program without its shortcut table cannot start: one error
// box with the system's text for the missing resource, then code 0, and the
// settings file is not written.
TEST_F(Startup, StartupFailureShowsOneBoxAndWritesNothing) {
    ProgramCopy program("hueglass-startup");
    ASSERT_TRUE(program.Copied());
    const std::string& copy = program.Path();
    ASSERT_TRUE(MoveShortcutTable(copy));
    HMODULE image = LoadLibraryExA(copy.c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE);
    ASSERT_NE(nullptr, image);
    EXPECT_EQ(nullptr, FindResourceA(image, MAKEINTRESOURCEA(IDR_ACCELERATORS), RT_ACCELERATOR));
    EXPECT_NE(nullptr, FindResourceA(image, MAKEINTRESOURCEA(IDR_MAIN_MENU), RT_MENU));
    FreeLibrary(image);

    HueglassProcess process;
    ASSERT_TRUE(process.Start(copy));
    HWND box = WaitForBox(process);
    ASSERT_NE(nullptr, box) << "no error box";
    EXPECT_EQ(1, CountWindows("#32770", process.ProcessId()));
    std::string expected = Trimmed(FormatErrorText(ERROR_RESOURCE_NAME_NOT_FOUND).Text());
    std::vector<std::string> texts = ChildTexts(box);
    bool found = false;
    for (const std::string& t : texts) found = found || Trimmed(t) == expected;
    EXPECT_TRUE(found) << "the box does not say: " << expected;

    // The window built before the failure went with its object: the box
    // stands alone, and a second start takes the copy for one that ends.
    EXPECT_EQ(0, CountWindows(WINDOW_CLASS_NAME, process.ProcessId()));
    EXPECT_EQ(nullptr, GetWindow(box, GW_OWNER));

    PostMessageA(box, WM_COMMAND, IDOK, 0);
    EXPECT_EQ(0, process.WaitForExit());
    EXPECT_FALSE(SettingsFileExists());
}

}  // namespace
