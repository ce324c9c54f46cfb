// Shared helpers of the Windows test programs.
#pragma once

#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>
#include <windows.h>

// Dispatches every message waiting for this thread.
void PumpMessages();

// Pumps messages until the condition holds or the deadline passes; returns
// whether it held. Tests wait for conditions, never for fixed times.
bool WaitFor(const std::function<bool()>& condition, int timeoutMs = 5000);

// The colour that the test scene shows at screen pixel (x, y): red and green
// are the low bytes of x and y, blue holds their high nibbles, so every pixel
// of a 4096 x 4096 screen tells its own coordinates (a negative one as the
// coordinate plus 4096).
COLORREF SceneColor(int x, int y);

// A top-most window over all monitors painted with SceneColour, so that
// whatever the magnifier captures can be checked pixel for pixel.
class TestScene {
public:
    TestScene();
    ~TestScene();
    TestScene(const TestScene&) = delete;
    TestScene& operator=(const TestScene&) = delete;
    HWND Window() const { return window; }

private:
    HWND window;
};

// The helpers' paths are UTF-8 (the same bytes as the system code page's
// for plain ASCII), and go through the wide calls, so that a test can name
// a file in any script. Wide and Utf8 convert for a test's own calls.
std::wstring Wide(const std::string& utf8);
std::string Utf8(const std::wstring& wide);
bool PathExists(const std::string& path);
// Removes a folder with everything in it, read-only files too.
void RemoveTree(const std::string& folder);

// The options files: the per-user one, where a start without a portable
// file writes (%APPDATA%\Hueglass\Hueglass.ini), the one earlier versions
// kept in the Windows folder, and the portable one beside Hueglass.exe.
std::string UserSettingsFolder();
std::string SettingsFilePath();
std::string WindowsSettingsFilePath();
std::string PortableSettingsFilePath();
// Removes all of them, so that no test's file decides another's start.
void RemoveSettingsFile();
std::string ReadWholeFile(const std::string& path);
void WriteWholeFile(const std::string& path, const std::string& bytes);
// An INI file's keys as written (the per-user file's by default), read as
// bytes rather than through this process's profile cache.
std::map<std::string, std::string> SettingsFileKeys(const std::string& path = std::string());

// The clipboard opened for this thread, waited for: the program may still
// hold it open for a moment after its data has arrived.
bool OpenClipboardSoon();
// The clipboard's text (CF_TEXT), empty if it holds none.
std::string CopiedText();

// The header of a top-down 32-bit DIB (0x00RRGGBB per pixel), as the tests
// read and write pixels.
BITMAPINFO TopDownInfo(int width, int height);

// A window's client area in screen coordinates, and its title.
RECT ClientOnScreen(HWND window);
std::string TitleOf(HWND window);

// The ids of a process's threads that are running now.
std::set<DWORD> ThreadsOfProcess(DWORD processId);

// The settings as a first start without an INI file has them.
void ResetSettingsToDefaults();

// The folder of the running test program, without a trailing backslash.
std::string TestProgramFolder();
// The Hueglass.exe built beside the tests.
std::string HueglassExePath();

// Runs a shell command of the host (Linux) system, e.g. ImageMagick's
// /usr/bin/identify, and returns its exit status (-1 on a time-out) with its
// output. Wine starts host programs without a process handle to wait on, so
// the command writes its status to a file that this waits for.
int RunHostCommand(const std::string& shellCommand, std::string& output, int timeoutMs = 20000);

// The host path of a Windows path (Z:\tmp\x -> /tmp/x), through wine_get_unix_file_name.
std::string HostPath(const std::string& windowsPath);

// Points this program's import of a function at a replacement for the length
// of a scope, for failures the platform cannot be made to produce on demand.
class ImportPatch {
public:
    ImportPatch(const char* dll, const char* function, void* replacement);
    ~ImportPatch();
    ImportPatch(const ImportPatch&) = delete;
    ImportPatch& operator=(const ImportPatch&) = delete;
    bool Applied() const { return slot != nullptr; }

private:
    void Write(void* value);
    decltype(IMAGE_THUNK_DATA().u1.Function)* slot;
    void* original;
};

// The screen's DC for the length of a scope: the reference that makes
// bitmaps in the screen's format.
class ScreenReference {
public:
    ScreenReference() : dc(GetDC(nullptr)) {}
    ~ScreenReference() { ReleaseDC(nullptr, dc); }
    ScreenReference(const ScreenReference&) = delete;
    ScreenReference& operator=(const ScreenReference&) = delete;
    HDC dc;
};

// A hidden pop-up window whose DCs come from the system's cache, so that
// ReleaseDC tells whether a DC was still out (1) or already given back (0).
class CachedDcWindow {
public:
    CachedDcWindow();
    ~CachedDcWindow();
    CachedDcWindow(const CachedDcWindow&) = delete;
    CachedDcWindow& operator=(const CachedDcWindow&) = delete;
    HWND window;
};

// The depth and colour table of a DIB section.
struct DibFormat {
    int bits;
    std::vector<RGBQUAD> palette;
};

// A memory DC with a bitmap selected into it, both owned.
class MemorySurface {
public:
    // A width x height bitmap in the screen's format.
    MemorySurface(int width, int height);
    // A 1 x 1 DIB section of the given depth and colour table. An
    // OffscreenBitmap made with it as reference gets a bitmap of that depth
    // (and, below 16 bits, of its colour table), as it gets the screen's
    // format from the screen; a 32-bit one also makes bitmaps that Wine
    // selects and frees far faster than bitmaps of the display.
    explicit MemorySurface(const DibFormat& format);
    ~MemorySurface();
    MemorySurface(const MemorySurface&) = delete;
    MemorySurface& operator=(const MemorySurface&) = delete;
    HDC dc;

private:
    HBITMAP bitmap;
    HGDIOBJ original;
};
