// A demonstration scene for screenshots of Hueglass: fills the screen with
// colour bands, swatches and text, starts Hueglass over it with the pointer
// on the scene, waits until the magnified picture shows, saves the screen as a
// BMP file and closes Hueglass again. With --measure the view also shows the
// position line, and is frozen and measured by a drag whose span stays in
// the header after the release. With --palette a palette of picked, pinned
// and named colours is shown in its window beside the magnifier, the second
// colour selected.
//
//   hueglass_demo.exe <Hueglass.exe> <screenshot.bmp> [--measure | --palette] [KEY=VALUE ...]
//
// The KEY=VALUE pairs are further options of the INI file, e.g. SAMPLE_SIZE=5.
#include <windows.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

COLORREF Hue(double h, double value) {
    double r = std::fabs(h * 6 - 3) - 1, g = 2 - std::fabs(h * 6 - 2), b = 2 - std::fabs(h * 6 - 4);
    auto clamp = [](double v) { return v < 0 ? 0.0 : (v > 1 ? 1.0 : v); };
    return RGB(static_cast<int>(clamp(r) * value * 255), static_cast<int>(clamp(g) * value * 255),
               static_cast<int>(clamp(b) * value * 255));
}

void PaintScene(HDC dc, int width, int height) {
    // Hue across, brightness down: every colour the picker can read.
    for (int y = 0; y < height / 2; ++y) {
        for (int x = 0; x < width; x += 4) {
            HBRUSH brush = CreateSolidBrush(Hue(static_cast<double>(x) / width, 1.0 - 0.8 * y / (height / 2.0)));
            RECT r = {x, y, x + 4, y + 1};
            FillRect(dc, &r, brush);
            DeleteObject(brush);
        }
    }
    // Swatches with one-pixel details for the grid to show.
    const COLORREF swatches[] = {RGB(255, 128, 0), RGB(0, 153, 255), RGB(51, 204, 102), RGB(204, 0, 102),
                                 RGB(255, 255, 255), RGB(32, 32, 32)};
    for (int i = 0; i < 6; ++i) {
        HBRUSH brush = CreateSolidBrush(swatches[i]);
        RECT r = {40 + i * 110, height / 2 + 8, 130 + i * 110, height / 2 + 98};
        FillRect(dc, &r, brush);
        DeleteObject(brush);
        for (int k = 0; k < 12; ++k) {
            SetPixel(dc, r.left + 4 + k * 3, r.top + 6, RGB(0, 0, 0));
        }
    }
    HFONT font = CreateFontA(64, 0, 0, 0, FW_BOLD, 0, 0, 0, DEFAULT_CHARSET, 0, 0, ANTIALIASED_QUALITY, 0, "Arial");
    HGDIOBJ old = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(20, 20, 60));
    TextOutA(dc, 40, height / 2 + 170, "Hueglass", 8);
    SelectObject(dc, old);
    DeleteObject(font);
}

LRESULT CALLBACK SceneProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_PAINT) {
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(hwnd, &ps);
        RECT client;
        GetClientRect(hwnd, &client);
        HBRUSH back = CreateSolidBrush(RGB(236, 236, 240));
        FillRect(dc, &client, back);
        DeleteObject(back);
        PaintScene(dc, client.right, client.bottom);
        EndPaint(hwnd, &ps);
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

void Pump(DWORD milliseconds) {
    DWORD start = GetTickCount();
    do {
        MSG msg;
        while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
        MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    } while (GetTickCount() - start < milliseconds);
}

bool SaveScreen(const char* path) {
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    BITMAPINFOHEADER info = {};
    info.biSize = sizeof info;
    info.biWidth = width;
    info.biHeight = height;
    info.biPlanes = 1;
    info.biBitCount = 24;
    info.biCompression = BI_RGB;
    int rowSize = (width * 3 + 3) & ~3;
    info.biSizeImage = rowSize * height;
    std::vector<unsigned char> pixels(info.biSizeImage);
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    HGDIOBJ old = SelectObject(memory, bitmap);
    BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
    SelectObject(memory, old);
    GetDIBits(memory, bitmap, 0, height, pixels.data(), reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    BITMAPFILEHEADER file = {};
    file.bfType = 0x4D42;
    file.bfOffBits = sizeof file + sizeof info;
    file.bfSize = file.bfOffBits + info.biSizeImage;
    FILE* out = std::fopen(path, "wb");
    if (out == nullptr) return false;
    bool ok = std::fwrite(&file, sizeof file, 1, out) == 1 && std::fwrite(&info, sizeof info, 1, out) == 1 &&
              std::fwrite(pixels.data(), pixels.size(), 1, out) == 1;
    return std::fclose(out) == 0 && ok;
}

// The palette the screenshot shows: two pinned brand colours, then picks.
constexpr const char* DEMO_PALETTE =
    "GIMP Palette\r\nName: Hueglass\r\nColumns: 8\r\n#\r\n"
    "# pinned\r\n 33 102 204\tBrand blue\r\n# pinned\r\n255 153   0\tBrand orange\r\n"
    "204  51  51\t#CC3333\r\n 51 153 102\tLeaf\r\n240 240 230\tPaper\r\n 34  34  34\t#222222\r\n"
    "153 102 204\t#9966CC\r\n102 204 255\tSky\r\n255 204  51\t#FFCC33\r\n128 128 128\t#808080\r\n";

HWND FindWindowOf(DWORD processId, const char* className = "Hueglass") {
    HWND found = nullptr;
    for (HWND w = FindWindowA(className, nullptr); w != nullptr; w = FindWindowExA(nullptr, w, className, nullptr)) {
        DWORD owner = 0;
        GetWindowThreadProcessId(w, &owner);
        if (owner == processId) found = w;
    }
    return found;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: hueglass_demo <Hueglass.exe> <screenshot.bmp>\n");
        return 2;
    }
    WNDCLASSA wc = {};
    wc.lpfnWndProc = SceneProc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "HueglassDemoScene";
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    RegisterClassA(&wc);
    int width = GetSystemMetrics(SM_CXSCREEN);
    int height = GetSystemMetrics(SM_CYSCREEN);
    HWND scene = CreateWindowExA(0, wc.lpszClassName, "Hueglass demo", WS_POPUP | WS_VISIBLE, 0, 0, width, height,
                                 nullptr, nullptr, wc.hInstance, nullptr);
    UpdateWindow(scene);
    Pump(300);

    const bool measure = argc > 3 && std::string(argv[3]) == "--measure";
    const bool palette = argc > 3 && std::string(argv[3]) == "--palette";
    // The view the screenshot shows: 8x with grid and the info header, in
    // the per-user options file, which Hueglass reads first.
    std::string ini = "Hueglass.ini";
    char appData[MAX_PATH];
    DWORD n = GetEnvironmentVariableA("APPDATA", appData, sizeof appData);
    if (n > 0 && n < sizeof appData) {
        std::string folder = std::string(appData) + "\\Hueglass";
        CreateDirectoryA(folder.c_str(), nullptr);
        ini = folder + "\\Hueglass.ini";
    }
    // The options and palette of an earlier demonstration go.
    DeleteFileA(ini.c_str());
    const std::string paletteFile = ini.substr(0, ini.find_last_of('\\') + 1) + "Palette.gpl";
    DeleteFileA(paletteFile.c_str());
    if (palette) {
        HANDLE file = CreateFileA(paletteFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        DWORD written = 0;
        WriteFile(file, DEMO_PALETTE, static_cast<DWORD>(std::strlen(DEMO_PALETTE)), &written, nullptr);
        CloseHandle(file);
    }
    const struct {
        const char* key;
        std::string value;
    } options[] = {{"LEFT", std::to_string(width / 2 + 40)}, {"TOP", std::to_string(height / 2 - 40)},
                   {"WIDTH", "320"},                         {"HEIGHT", "300"},
                   {"HEADER_KIND", "2"},                     {"MAGNIFICATION", "8"},
                   {"SHOW_GRID", "1"},                       {"SHOW_POSITION", measure ? "1" : "0"},
                   {"SHOW_PALETTE", palette ? "1" : "0"},    {"PALETTE_LEFT", std::to_string(width / 2 - 230)},
                   {"PALETTE_TOP", std::to_string(height / 2 - 60)}, {"PALETTE_WIDTH", "250"},
                   {"PALETTE_HEIGHT", "130"}};
    for (const auto& option : options) {
        WritePrivateProfileStringA("OPTIONS", option.key, option.value.c_str(), ini.c_str());
    }
    for (int i = 3; i < argc; ++i) {
        const std::string option = argv[i];
        const size_t equals = option.find('=');
        if (equals != std::string::npos) {
            WritePrivateProfileStringA("OPTIONS", option.substr(0, equals).c_str(), option.substr(equals + 1).c_str(),
                                       ini.c_str());
        }
    }
    WritePrivateProfileStringA(nullptr, nullptr, nullptr, ini.c_str());
    // On the corner of a swatch, below the colour bands and beside a row of dots.
    SetCursorPos(40 + 2 * 110 + 2, height / 2 + 8 + 4);

    std::string commandLine = std::string("\"") + argv[1] + "\"";
    std::vector<char> line(commandLine.begin(), commandLine.end());
    line.push_back(0);
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessA(argv[1], line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
        std::fprintf(stderr, "could not start %s\n", argv[1]);
        return 1;
    }
    // The first picture is there when the magnified area no longer shows the
    // window's white background.
    HWND magnifier = nullptr;
    bool shown = false;
    for (int i = 0; i < 1000 && !shown; ++i) {
        Pump(10);
        magnifier = FindWindowOf(process.dwProcessId);
        if (magnifier == nullptr || !IsWindowVisible(magnifier)) continue;
        RECT client;
        GetClientRect(magnifier, &client);
        POINT probe = {client.right / 2, client.bottom - 20};
        ClientToScreen(magnifier, &probe);
        HDC screen = GetDC(nullptr);
        shown = GetPixel(screen, probe.x, probe.y) != RGB(255, 255, 255);
        ReleaseDC(nullptr, screen);
    }
    Pump(300);
    if (shown && palette) {
        // Two steps of the arrow keys select the second colour, whose name
        // and value the status line then shows.
        HWND paletteWindow = FindWindowOf(process.dwProcessId, "HueglassPalette");
        for (int i = 0; i < 2; ++i) {
            PostMessageA(paletteWindow, WM_KEYDOWN, VK_RIGHT, 0);
            Pump(100);
        }
        Pump(300);
    }
    bool frozen = false;
    if (shown && measure) {
        // Caps Lock freezes the view; a drag over the picture measures.
        keybd_event(VK_CAPITAL, 0x3A, 0, 0);
        keybd_event(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP, 0);
        frozen = true;
        Pump(300);
        RECT client;
        GetClientRect(magnifier, &client);
        POINT from = {client.right / 2 - 5 * 8 + 3, client.bottom - 13 * 8 + 3};
        POINT to = {from.x + 11 * 8, from.y + 4 * 8};
        ClientToScreen(magnifier, &from);
        ClientToScreen(magnifier, &to);
        SetCursorPos(from.x, from.y);
        Pump(100);
        mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
        Pump(100);
        for (int i = 1; i <= 10; ++i) {
            SetCursorPos(from.x + (to.x - from.x) * i / 10, from.y + (to.y - from.y) * i / 10);
            Pump(30);
        }
        mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
        Pump(400);
    }
    bool saved = shown && SaveScreen(argv[2]);
    if (frozen) {
        keybd_event(VK_CAPITAL, 0x3A, 0, 0);
        keybd_event(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP, 0);
        Pump(100);
    }
    if (magnifier != nullptr) PostMessageA(magnifier, WM_CLOSE, 0, 0);
    WaitForSingleObject(process.hProcess, 5000);
    CloseHandle(process.hProcess);
    CloseHandle(process.hThread);
    DestroyWindow(scene);
    if (!saved) {
        std::fprintf(stderr, shown ? "could not write %s\n" : "Hueglass showed no picture\n", argv[2]);
        return 1;
    }
    return 0;
}
