#include "test_support.h"

#include <cstdio>
#include <fstream>
#include <iterator>
#include <sstream>
#include <vector>

#include "app/settings.h"
#include "color/color_format.h"
#include "foundation/string_resources.h"

void PumpMessages() {
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

bool WaitFor(const std::function<bool()>& condition, int timeoutMs) {
    DWORD start = GetTickCount();
    for (;;) {
        PumpMessages();
        if (condition()) return true;
        if (static_cast<int>(GetTickCount() - start) > timeoutMs) return false;
        // Wake on the next message or after a moment, whichever comes first.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
    }
}

COLORREF SceneColour(int x, int y) {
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
        ClientToScreen(hwnd, &origin);
        int width = client.right;
        int height = client.bottom;
        BITMAPINFO info = {};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width;
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        std::vector<DWORD> pixels(static_cast<size_t>(width) * height);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                COLORREF c = SceneColour(origin.x + x, origin.y + y);
                pixels[static_cast<size_t>(y) * width + x] = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
            }
        }
        SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, pixels.data(), &info, DIB_RGB_COLORS);
        EndPaint(hwnd, &ps);
        return 0;
    }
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
    RegisterClassA(&wc);
    window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, SCENE_CLASS, "scene", WS_POPUP | WS_VISIBLE, 0, 0,
                             GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), nullptr, nullptr,
                             GetModuleHandleA(nullptr), nullptr);
    UpdateWindow(window);
    // The scene is ready when the screen shows it.
    HDC screen = ::GetDC(nullptr);
    WaitFor([&] { return GetPixel(screen, 301, 702) == SceneColour(301, 702); });
    ReleaseDC(nullptr, screen);
}

TestScene::~TestScene() {
    DestroyWindow(window);
    PumpMessages();
}

std::string SettingsFilePath() {
    char folder[MAX_PATH];
    GetWindowsDirectoryA(folder, sizeof folder);
    return std::string(folder) + "\\" + SETTINGS_FILE;
}

void RemoveSettingsFile() {
    // Flush the profile cache before the file goes, so no stale copy is written back.
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, SETTINGS_FILE);
    DeleteFileA(SettingsFilePath().c_str());
}

std::string ReadWholeFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteWholeFile(const std::string& path, const std::string& bytes) {
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, SETTINGS_FILE);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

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
    ClassifyFormat();
}

std::string TestProgramFolder() {
    char path[MAX_PATH];
    GetModuleFileNameA(nullptr, path, sizeof path);
    std::string folder(path);
    return folder.substr(0, folder.find_last_of('\\'));
}

std::string HueglassExePath() {
    std::string folder = TestProgramFolder();
    return folder.substr(0, folder.find_last_of('\\')) + "\\Hueglass.exe";
}
