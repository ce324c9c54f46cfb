// The least any magnifier must do, as the yardstick benchmarks/run measures
// Hueglass against under the same Wine: a top-most window whose client area
// is the given screen rectangle, and on each pointer move one StretchBlt of
// the screen round the pointer into it. A low-level mouse hook brings the
// moves over Wine's windows; a timer polls the pointer for the rest (and
// shows what changes under a still pointer). Nothing else: no header, no
// compare, no double buffer.
//
//   minimal_magnifier.exe LEFT TOP WIDTH HEIGHT FACTOR TIMER_MS
#include <windows.h>

#include <cstdlib>

namespace {

// What the hook procedure needs; a hook has no parameter of its own.
struct Magnifier {
    HDC screen = nullptr;
    HDC view = nullptr;
    int screenWidth = 0;
    int screenHeight = 0;
    int width = 0;
    int height = 0;
    int sourceWidth = 1;
    int sourceHeight = 1;
};

Magnifier magnifier;

int Clamped(int value, int low, int high) {
    return value < low ? low : (value > high ? high : value);
}

// The source centred on the pointer and kept inside the screen, since a
// source that crosses the edge copies nothing.
void Show(POINT pointer) {
    const Magnifier& m = magnifier;
    const int left = Clamped(pointer.x - m.sourceWidth / 2, 0, m.screenWidth - m.sourceWidth);
    const int top = Clamped(pointer.y - m.sourceHeight / 2, 0, m.screenHeight - m.sourceHeight);
    StretchBlt(m.view, 0, 0, m.width, m.height, m.screen, left, top, m.sourceWidth, m.sourceHeight, SRCCOPY);
}

LRESULT CALLBACK MouseHook(int code, WPARAM message, LPARAM data) {
    if (code == HC_ACTION && message == WM_MOUSEMOVE) {
        // The hook's own position: GetCursorPos lags behind it while a hook is in.
        Show(reinterpret_cast<const MSLLHOOKSTRUCT*>(data)->pt);
    }
    return CallNextHookEx(nullptr, code, message, data);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        POINT pointer;
        if (GetCursorPos(&pointer)) Show(pointer);
        return 0;
    }
    if (message == WM_DESTROY) {
        PostQuitMessage(0);
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 7) return 2;
    const int left = std::atoi(argv[1]);
    const int top = std::atoi(argv[2]);
    const int width = std::atoi(argv[3]);
    const int height = std::atoi(argv[4]);
    const int factor = std::atoi(argv[5]);
    const int timerMs = std::atoi(argv[6]);
    if (width <= 0 || height <= 0 || factor <= 0 || timerMs <= 0) return 2;

    HINSTANCE instance = GetModuleHandleA(nullptr);
    WNDCLASSA windowClass = {};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    windowClass.lpszClassName = "MinimalMagnifier";
    if (RegisterClassA(&windowClass) == 0) return 1;
    HWND window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, windowClass.lpszClassName, "", WS_POPUP, left,
                                  top, width, height, nullptr, nullptr, instance, nullptr);
    if (window == nullptr) return 1;

    Magnifier& m = magnifier;
    m.screen = GetDC(nullptr);
    m.view = GetDC(window);
    m.screenWidth = GetSystemMetrics(SM_CXSCREEN);
    m.screenHeight = GetSystemMetrics(SM_CYSCREEN);
    m.width = width;
    m.height = height;
    m.sourceWidth = width / factor > 0 ? width / factor : 1;
    m.sourceHeight = height / factor > 0 ? height / factor : 1;

    ShowWindow(window, SW_SHOWNOACTIVATE);
    HHOOK hook = SetWindowsHookExA(WH_MOUSE_LL, MouseHook, instance, 0);
    SetTimer(window, 1, static_cast<UINT>(timerMs), nullptr);

    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    if (hook != nullptr) UnhookWindowsHookEx(hook);
    ReleaseDC(window, m.view);
    ReleaseDC(nullptr, m.screen);
    return 0;
}
