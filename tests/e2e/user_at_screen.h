// What a user at the screen does to the running Hueglass.exe, and what that
// user (or another program) can see of it: keys, the pointer and its buttons
// go in through the system's input queue; the screen, the window title, the
// clipboard, the dialogs' controls, the files and the INI file come out.
// Nothing here reaches into the program's own objects.
#pragma once

#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <string>
#include <vector>
#include <windows.h>

#include "magnifier_harness.h"
#include "resources/resource_ids.h"
#include "test_support.h"
#include "window/magnifier_window.h"

namespace e2e {

// ---- Keys -------------------------------------------------------------------

// Keys go in where a keyboard's do: into the X server, by its test extension
// (xdotool). Wine's X driver takes the X server's word for which keys are
// down whenever one of its windows gains the focus or the pointer (a dialog
// or a menu that closes, a pointer move); a key pressed with keybd_event,
// which the X server never saw, is then let go halfway through a shortcut,
// and Ctrl+C arrives as a plain C.
//
// The X server gives a key to the window that has its focus, and with no
// window manager on the virtual display nothing keeps that focus on the
// window in front: when a dialog closes, Wine's request to focus its owner
// carries an older time than the dialog's own and the X server ignores it,
// so the focus falls back to the root and the keys go to whatever window is
// under the pointer. As a window manager would, the focus is given to the
// foreground window's X window before each press; the X server handles the
// focus request and the keys of one client in the order they were sent.
//
// The X server keeps the order of the keys; the program sees them once the
// focused window's owner has taken them from X, which is why every step
// waits for what the keys do.
inline std::string XKeyName(BYTE key) {
    static const std::map<BYTE, std::string> names = {
        {VK_CONTROL, "Control_L"}, {VK_MENU, "Alt_L"},    {VK_SHIFT, "Shift_L"},  {VK_CAPITAL, "Caps_Lock"},
        {VK_SPACE, "space"},       {VK_RETURN, "Return"}, {VK_ESCAPE, "Escape"},  {VK_BACK, "BackSpace"},
        {VK_DOWN, "Down"},         {VK_UP, "Up"},         {VK_LEFT, "Left"},      {VK_RIGHT, "Right"},
        {VK_APPS, "Menu"},         {VK_F4, "F4"},         {VK_F10, "F10"},        {VK_TAB, "Tab"}};
    auto named = names.find(key);
    if (named != names.end()) return named->second;
    if ((key >= '0' && key <= '9') || (key >= 'A' && key <= 'Z')) {
        return std::string(1, static_cast<char>(std::tolower(key)));
    }
    ADD_FAILURE() << "no X key name for virtual key " << static_cast<int>(key);
    return "VoidSymbol";
}

// Runs xdotool with the arguments and waits until it has handed every key
// to the X server.
inline bool RunXdotool(const std::string& arguments) {
    std::string output;
    const int status = RunHostCommand("xdotool " + arguments, output, 10000);
    if (status != 0) ADD_FAILURE() << "xdotool " << arguments << ": status " << status << ", " << output;
    return status == 0;
}

// The X window that Wine made for a window, 0 if none.
inline unsigned long XWindowOf(HWND window) {
    return static_cast<unsigned long>(reinterpret_cast<ULONG_PTR>(GetPropA(window, "__wine_x11_whole_window")));
}

// Key strokes in order: each stroke is one key, or keys held together as
// "Control_L+c".
inline void PressKeys(const std::vector<std::string>& strokes) {
    std::string arguments;
    // Only a window of the program: the desktop's X window is the root, and
    // a focus taken from the program to the root or to a window of this
    // process makes Wine hand the program's activation to the desktop.
    HWND front = GetForegroundWindow();
    DWORD owner = 0;
    GetWindowThreadProcessId(front, &owner);
    if (front != nullptr && front != GetDesktopWindow() && owner != GetCurrentProcessId() && XWindowOf(front) != 0) {
        arguments = "windowfocus " + std::to_string(XWindowOf(front)) + " ";
    }
    arguments += "key --delay 0";
    for (const std::string& stroke : strokes) arguments += " " + stroke;
    RunXdotool(arguments);
}

inline void PressKey(BYTE key) {
    PressKeys({XKeyName(key)});
}

inline void PressWith(BYTE modifier, BYTE key) {
    PressKeys({XKeyName(modifier) + "+" + XKeyName(key)});
}

inline void PressControl(char key) {
    PressWith(VK_CONTROL, static_cast<BYTE>(key));
}

// A menu bar popup opened by its access key (Alt+F, Alt+O, ...), then the
// items chosen by theirs: "OM8" is Options, Magnification, 8x.
inline void ChooseFromMenuBar(const std::string& keys) {
    std::vector<std::string> strokes = {XKeyName(VK_MENU) + "+" + XKeyName(static_cast<BYTE>(keys[0]))};
    for (size_t i = 1; i < keys.size(); ++i) strokes.push_back(XKeyName(static_cast<BYTE>(keys[i])));
    PressKeys(strokes);
}

// The Caps Lock toggle as this thread's input sees it once the key has gone
// through the system's queue.
inline bool CapsLockOn() {
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
}

// The X server's Caps Lock as this driver's presses left it; a fresh display
// starts with it off. A press through the X server toggles it there, and in
// Wine only when a Wine window takes the key.
inline bool& XCapsLock() {
    static bool on = false;
    return on;
}

// Caps Lock set as wanted with at most one press, while the program's window
// is there to take it.
inline bool SetCapsLock(bool on) {
    if (CapsLockOn() == on) return true;
    PressKey(VK_CAPITAL);
    XCapsLock() = !XCapsLock();
    return WaitFor([on] { return CapsLockOn() == on; });
}

// Caps Lock off in the X server and in Wine alike, with no window of the
// program there to take a key (before and after each test): Wine's X driver
// takes the X server's Caps Lock state with the next key it sees, so the two
// must agree before the program starts.
inline bool ResetCapsLock() {
    if (XCapsLock()) {
        RunXdotool("key Caps_Lock");
        XCapsLock() = false;
    }
    if (!CapsLockOn()) return true;
    keybd_event(VK_CAPITAL, static_cast<BYTE>(MapVirtualKeyA(VK_CAPITAL, 0)), 0, 0);
    keybd_event(VK_CAPITAL, static_cast<BYTE>(MapVirtualKeyA(VK_CAPITAL, 0)), KEYEVENTF_KEYUP, 0);
    return WaitFor([] { return !CapsLockOn(); });
}

// ---- Pointer ----------------------------------------------------------------

// One event of the mouse, at a screen point: a real mouse reports where it
// is with every move and every button change. A button event without a
// position would land wherever the system last put the pointer, and under
// Wine a window of another program may report an older pointer position
// late, in between.
//
// Under Wine, while a low-level mouse hook is installed (Hueglass installs
// one), an injected move leaves the X pointer where it was, and GetCursorPos
// reads the X pointer once the position has been still for 100 ms: the
// pointer would seem to jump back. SetCursorPos first moves the X pointer
// too, and the injected event then goes through the hooks at the same point.
inline void MouseEventAt(POINT p, DWORD buttons) {
    static const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    static const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    SetCursorPos(p.x, p.y);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    // The normalised coordinate whose pixel is p.
    input.mi.dx = (p.x * 65536 + screenWidth - 1) / screenWidth;
    input.mi.dy = (p.y * 65536 + screenHeight - 1) / screenHeight;
    input.mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE | buttons;
    SendInput(1, &input, sizeof input);
}

inline POINT PointerPosition() {
    POINT p;
    GetCursorPos(&p);
    return p;
}

inline void MovePointer(POINT p) {
    MouseEventAt(p, 0);
}

inline void LeftButtonDown(POINT p) {
    MouseEventAt(p, MOUSEEVENTF_LEFTDOWN);
}

inline void LeftButtonUp(POINT p) {
    MouseEventAt(p, MOUSEEVENTF_LEFTUP);
}

inline void LeftButtonUp() {
    LeftButtonUp(PointerPosition());
}

inline void ClickAt(POINT p, int clicks = 1) {
    for (int i = 0; i < clicks; ++i) {
        LeftButtonDown(p);
        LeftButtonUp(p);
    }
}

inline void RightClickAt(POINT p) {
    MouseEventAt(p, MOUSEEVENTF_RIGHTDOWN);
    MouseEventAt(p, MOUSEEVENTF_RIGHTUP);
}

// The wheel turned by delta (WHEEL_DELTA a notch, away from the user) with
// the pointer at p.
inline void WheelAt(POINT p, int delta) {
    MovePointer(p);
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.mouseData = static_cast<DWORD>(delta);
    input.mi.dwFlags = MOUSEEVENTF_WHEEL;
    SendInput(1, &input, sizeof input);
}

// The pointer taken from one point to another in small steps, as a hand
// moves it (with the button held, a drag).
inline void DragPointer(POINT from, POINT to, int steps = 10) {
    for (int i = 1; i <= steps; ++i) {
        MovePointer(POINT{from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps});
        PumpMessages();
    }
}

// The left button pressed, the pointer taken along and the button released
// through the X server, as a mouse does it: for a move or size of a window by
// its frame, during which the program grabs the pointer in the X server. A
// pointer moved with SendInput is moved in the X server too, and each such
// move comes back to Wine through the grabbing program as input of its own,
// late: the last of them can land after the release, and the window ends a
// step short.
inline bool XButtonDown(POINT p) {
    return RunXdotool("mousemove " + std::to_string(p.x) + " " + std::to_string(p.y) + " mousedown 1");
}

inline bool XDragAndRelease(POINT from, POINT to, int steps = 10) {
    std::string arguments;
    for (int i = 1; i <= steps; ++i) {
        arguments += "mousemove " + std::to_string(from.x + (to.x - from.x) * i / steps) + " " +
                     std::to_string(from.y + (to.y - from.y) * i / steps) + " ";
    }
    return RunXdotool(arguments + "mouseup 1");
}

// ---- The window as the screen shows it ---------------------------------------

inline RECT OuterRect(HWND window) {
    RECT r;
    GetWindowRect(window, &r);
    return r;
}

inline int Width(const RECT& r) {
    return r.right - r.left;
}

inline int Height(const RECT& r) {
    return r.bottom - r.top;
}

inline POINT ScreenPointOf(HWND window, int clientX, int clientY) {
    POINT p = {clientX, clientY};
    ClientToScreen(window, &p);
    return p;
}

// The program answers a message within the deadline: its thread is not stuck.
inline bool Answers(HWND window, UINT timeoutMs = 5000) {
    DWORD_PTR result = 0;
    return SendMessageTimeoutA(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, timeoutMs, &result) != 0;
}

// Brings the window to the front so that key presses reach it.
inline bool Activate(HWND window) {
    SetForegroundWindow(window);
    if (!WaitFor([window] { return GetForegroundWindow() == window; }, 3000)) return false;
    // Under Wine the window's thread learns of its focus from X a moment
    // later and then releases every modifier key that X does not hold down,
    // which injected keys never are: an Alt or a Ctrl pressed before that
    // would be lost. Two round trips let the thread take in its activation and
    // then the focus events that follow it.
    return Answers(window) && Answers(window);
}

// A point of the window's caption or of its bottom-right sizing corner,
// found by asking the window what lies under the candidates near where that
// part belongs: where a user would take hold of it.
inline bool FindFramePart(HWND window, LRESULT part, POINT& found) {
    RECT outer = OuterRect(window);
    const int reach = 40;
    for (int dy = 0; dy < reach; ++dy) {
        for (int dx = 0; dx < reach; ++dx) {
            POINT p = part == HTCAPTION ? POINT{outer.left + reach + dx, outer.top + dy}
                                        : POINT{outer.right - 1 - dx, outer.bottom - 1 - dy};
            if (SendMessageA(window, WM_NCHITTEST, 0, MAKELPARAM(p.x, p.y)) == part) {
                found = p;
                return true;
            }
        }
    }
    return false;
}

// A move or size of the window by its frame runs a loop of its own in the
// program from the press until the release of the button.
inline bool InMoveOrSize(HWND window) {
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) && (info.flags & GUI_INMOVESIZE) != 0;
}

// What a press that had no effect met, for the failure message: the window in
// front, the program's active, focus and capture windows and its menu or
// move loop, the toggles and buttons as the system holds them, the
// clipboard's owner and formats.
inline std::string WindowName(HWND hwnd) {
    if (hwnd == nullptr) return "none";
    char name[64] = "";
    GetClassNameA(hwnd, name, sizeof name);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char text[160];
    std::snprintf(text, sizeof text, "%p \"%s\" (%s, process %lu)", static_cast<void*>(hwnd),
                  TitleOf(hwnd).c_str(), name, owner);
    return text;
}

inline std::string InputSituation(HWND window) {
    std::string s = "foreground " + WindowName(GetForegroundWindow());
    GUITHREADINFO info = {};
    info.cbSize = sizeof info;
    if (GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info)) {
        s += "; the program's active " + WindowName(info.hwndActive) + ", focus " + WindowName(info.hwndFocus) +
             ", capture " + WindowName(info.hwndCapture) + ", menu owner " + WindowName(info.hwndMenuOwner) +
             ", flags " + std::to_string(info.flags);
    }
    s += "; Caps Lock ";
    s += CapsLockOn() ? "on" : "off";
    s += ", async keys:";
    const std::pair<int, const char*> keys[] = {{VK_CONTROL, "Ctrl"}, {VK_MENU, "Alt"}, {VK_SHIFT, "Shift"},
                                                {VK_LBUTTON, "left"}, {VK_RBUTTON, "right"}};
    for (const auto& k : keys) {
        if (GetAsyncKeyState(k.first) & 0x8000) s += std::string(" ") + k.second;
    }
    s += "; menu bar ";
    s += GetMenu(window) != nullptr ? "shown" : "hidden";
    s += "; clipboard sequence " + std::to_string(GetClipboardSequenceNumber()) + ", owner " +
         WindowName(GetClipboardOwner()) + ", formats";
    char number[16];
    if (OpenClipboard(nullptr)) {
        for (UINT f = EnumClipboardFormats(0); f != 0; f = EnumClipboardFormats(f)) {
            std::snprintf(number, sizeof number, " %u", f);
            s += number;
        }
        CloseClipboard();
    } else {
        s += " (not opened)";
    }
    std::string xfocus;
    RunHostCommand("xdotool getwindowfocus getwindowname; xdotool getwindowfocus", xfocus, 5000);
    s += "; X focus " + xfocus;
    POINT p = PointerPosition();
    std::snprintf(number, sizeof number, " %ld, %ld", p.x, p.y);
    s += "; pointer at" + std::string(number) + " over " + WindowName(WindowFromPoint(p));
    return s;
}

// ---- Screen pixels and the test scene -----------------------------------------

// A copy of a screen rectangle, read once, so that a check looks at one
// moment. Pixels off the screen read as CLR_INVALID.
class ScreenGrab {
public:
    explicit ScreenGrab(const RECT& area)
        : area(area), pixels(static_cast<size_t>(Width(area)) * Height(area), CLR_INVALID) {
        RECT screenRect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        RECT onScreen;
        if (!IntersectRect(&onScreen, &area, &screenRect)) return;
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        BITMAPINFO info = TopDownInfo(Width(area), Height(area));
        void* bits = nullptr;
        HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        HGDIOBJ saved = SelectObject(memory, bitmap);
        // The platform copies nothing at all from a source partly off the screen.
        BitBlt(memory, onScreen.left - area.left, onScreen.top - area.top, Width(onScreen), Height(onScreen), screen,
               onScreen.left, onScreen.top, SRCCOPY);
        GdiFlush();
        const DWORD* source = static_cast<const DWORD*>(bits);
        for (int y = onScreen.top; y < onScreen.bottom; ++y) {
            for (int x = onScreen.left; x < onScreen.right; ++x) {
                size_t i = static_cast<size_t>(y - area.top) * Width(area) + (x - area.left);
                DWORD v = source[i];
                pixels[i] = RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
            }
        }
        SelectObject(memory, saved);
        DeleteObject(bitmap);
        DeleteDC(memory);
        ReleaseDC(nullptr, screen);
    }

    // x, y relative to the rectangle's top-left corner.
    COLORREF Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * Width(area) + x]; }
    int Columns() const { return Width(area); }
    int Rows() const { return Height(area); }

private:
    RECT area;
    std::vector<COLORREF> pixels;
};

inline ScreenGrab GrabClient(HWND window) {
    return ScreenGrab(ClientOnScreen(window));
}

// The screen pixel whose scene colour this is, if it is one: the scene's
// colours tell their own coordinates.
inline bool SceneCoordinates(COLORREF c, POINT& p) {
    // Asked once: the screen keeps its size for the whole run.
    static const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    static const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    if (c == CLR_INVALID) return false;
    int x = GetRValue(c) | ((GetBValue(c) & 0x0F) << 8);
    int y = GetGValue(c) | ((GetBValue(c) >> 4) << 8);
    if (x >= screenWidth || y >= screenHeight) return false;
    p = POINT{x, y};
    return SceneColor(x, y) == c;
}

// The grey of the pixel grid and of the picture's background.
constexpr COLORREF GRID_GREY = RGB(128, 128, 128);

// Where the magnified picture of a window lies and what it shows: M-pixel
// cells, the centre cell at column cw / 2 and row ch / 2 showing the centre
// screen pixel, below a header band of the given height.
struct PictureLayout {
    int magnification;
    int headerHeight;
    int width;   // client width
    int height;  // client height
    POINT centre;

    int Columns() const { return (width + magnification - 1) / magnification; }
    int Rows() const { return (height - headerHeight + magnification - 1) / magnification; }
    // The screen pixel that the client pixel (x, y) of the picture shows.
    POINT SourceOf(int x, int y) const {
        return POINT{centre.x - Columns() / 2 + x / magnification,
                     centre.y - Rows() / 2 + (y - headerHeight) / magnification};
    }
    // The client pixel at the top-left corner of the cell of a screen pixel.
    POINT CellOf(POINT source) const {
        return POINT{(source.x - centre.x + Columns() / 2) * magnification,
                     headerHeight + (source.y - centre.y + Rows() / 2) * magnification};
    }
};

// The pointer moved to a spot once the screen round it shows the scene: a
// dialog that just closed may have left it unpainted, and the program reads
// the screen there only when the pointer moves.
inline bool MovePointerOnScene(POINT p, int reach = 40) {
    RECT around = {p.x - reach, p.y - reach, p.x + reach, p.y + reach};
    bool painted = WaitFor([&] {
        ScreenGrab screen(around);
        for (int y = 0; y < screen.Rows(); ++y) {
            for (int x = 0; x < screen.Columns(); ++x) {
                if (screen.Pixel(x, y) != SceneColor(around.left + x, around.top + y)) return false;
            }
        }
        return true;
    });
    MovePointer(p);
    return painted;
}

// The first client row of the magnified picture: below the header band, whose
// colours are no scene colours. Column 0 never carries a grid line or marker.
inline int PictureTop(const ScreenGrab& client) {
    POINT p;
    for (int y = 0; y < client.Rows(); ++y) {
        if (SceneCoordinates(client.Pixel(0, y), p)) return y;
    }
    return -1;
}

// The picture shows the scene round the centre at the magnification: the
// first pixel of a few cells away from the centre cell (never a grid line,
// never the marker) is the scene pixel that the cell stands for, every cell
// is magnification pixels wide and high, and, with the grid, the last row and
// column of each cell are grey.
inline testing::AssertionResult PictureShows(HWND window, int magnification, POINT centre, bool grid) {
    ScreenGrab client = GrabClient(window);
    int top = PictureTop(client);
    if (top < 0) return testing::AssertionFailure() << "no picture in the window";
    PictureLayout layout = {magnification, top, client.Columns(), client.Rows(), centre};
    const POINT offsets[] = {{-3, -2}, {2, -1}, {-1, 2}, {3, 3}, {-2, 0}};
    for (const POINT& o : offsets) {
        POINT source = {centre.x + o.x, centre.y + o.y};
        POINT cell = layout.CellOf(source);
        if (cell.x < 0 || cell.y < top || cell.x + magnification > client.Columns() ||
            cell.y + magnification > client.Rows()) {
            continue;
        }
        for (int dy = 0; dy < magnification; ++dy) {
            for (int dx = 0; dx < magnification; ++dx) {
                bool onGrid = grid && magnification > 2 && (dx == magnification - 1 || dy == magnification - 1);
                COLORREF expected = onGrid ? GRID_GREY : SceneColor(source.x, source.y);
                COLORREF seen = client.Pixel(cell.x + dx, cell.y + dy);
                if (seen != expected) {
                    POINT shown = {-1, -1};
                    SceneCoordinates(seen, shown);
                    return testing::AssertionFailure()
                           << "client pixel (" << cell.x + dx << ", " << cell.y + dy << ") shows "
                           << std::hex << seen << std::dec << " (scene " << shown.x << ", " << shown.y
                           << ") instead of " << (onGrid ? "the grid" : "scene") << " (" << source.x << ", "
                           << source.y << ") at " << magnification << "x, header " << top;
                }
            }
        }
    }
    return testing::AssertionSuccess();
}

// The header band's height as the screen shows it (0 when hidden).
inline int HeaderHeightOnScreen(HWND window) {
    return PictureTop(GrabClient(window));
}

// The icon squares at the right end of the header band: the padlock of the
// frozen view (slot 0) and the globe of web-safe snapping (slot 1). A slot
// holds an icon when anything but the band's face colour shows there.
inline bool HeaderIconShown(HWND window, int slot) {
    ScreenGrab client = GrabClient(window);
    int left = client.Columns() - 18 - 18 * slot;
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    for (int y = 2; y < 18; ++y) {
        for (int x = left; x < left + 16; ++x) {
            if (client.Pixel(x, y) != face) return true;
        }
    }
    return false;
}

// ---- Texts of colours, as the program is expected to write them -------------

inline int SnapToWebPalette(int v) {
    return (v + 25) / 51 * 51;
}

inline std::string DecimalText(COLORREF c) {
    return std::to_string(GetRValue(c)) + ", " + std::to_string(GetGValue(c)) + ", " + std::to_string(GetBValue(c));
}

inline std::string HexByteText(int v) {
    char text[3];
    std::snprintf(text, sizeof text, "%02X", v & 0xFF);
    return text;
}

// ---- The clipboard, read from this process -----------------------------------

inline void EmptyTheClipboard() {
    if (OpenClipboardSoon()) {
        EmptyClipboard();
        CloseClipboard();
    }
}

inline bool ClipboardHolds(UINT format) {
    return IsClipboardFormatAvailable(format) != 0;
}

inline std::string ClipboardText() {
    return CopiedText();
}

// What the keys or the menu choice copy, in the window made active first.
inline std::string CopiedBy(HWND window, const std::function<void()>& copy) {
    EmptyTheClipboard();
    Activate(window);
    copy();
    WaitFor([] { return ClipboardHolds(CF_TEXT); });
    return ClipboardText();
}

// The clipboard's bitmap, read as 32-bit pixels, top row first.
struct ClipboardPicture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline bool ReadClipboardBitmap(ClipboardPicture& picture) {
    if (!OpenClipboardSoon()) return false;
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    bool ok = false;
    BITMAP info = {};
    if (bitmap != nullptr && GetObjectA(bitmap, sizeof info, &info) != 0) {
        picture.width = info.bmWidth;
        picture.height = info.bmHeight;
        BITMAPINFO request = TopDownInfo(info.bmWidth, info.bmHeight);
        std::vector<DWORD> raw(static_cast<size_t>(info.bmWidth) * info.bmHeight);
        HDC screen = GetDC(nullptr);
        ok = GetDIBits(screen, bitmap, 0, static_cast<UINT>(info.bmHeight), raw.data(), &request, DIB_RGB_COLORS) ==
             info.bmHeight;
        ReleaseDC(nullptr, screen);
        picture.pixels.clear();
        for (DWORD v : raw) picture.pixels.push_back(RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF));
    }
    CloseClipboard();
    return ok;
}

// The pixels of a copied picture that are not the scene magnified round the
// centre (the picture starts with the first row below the header).
inline int PixelsOtherThanTheScene(const ClipboardPicture& picture, int magnification, POINT centre) {
    PictureLayout layout = {magnification, 0, picture.width, picture.height, centre};
    int wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
        for (int x = 0; x < picture.width; ++x) {
            POINT source = layout.SourceOf(x, y);
            if (picture.Pixel(x, y) != SceneColor(source.x, source.y)) ++wrong;
        }
    }
    return wrong;
}

// ---- Dialogs of the program ---------------------------------------------------

// The ids of the common save dialog's controls, as the platform defines them.
constexpr int SAVE_FILE_NAME_COMBO = 0x47C;  // cmb13, an edit inside it takes the name
constexpr int SAVE_FILE_TYPE_LIST = 0x470;   // cmb1

struct DialogSearch {
    DWORD processId;
    std::function<bool(HWND)> accept;
    HWND found;
};

inline BOOL CALLBACK MatchDialog(HWND hwnd, LPARAM param) {
    DialogSearch* search = reinterpret_cast<DialogSearch*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    char name[16] = "";
    if (owner == search->processId && IsWindowVisible(hwnd) && GetClassNameA(hwnd, name, sizeof name) &&
        lstrcmpA(name, "#32770") == 0 && search->accept(hwnd)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// A visible dialog window of the process that passes the test, if any.
inline HWND FindDialog(DWORD processId, const std::function<bool(HWND)>& accept = [](HWND) { return true; }) {
    DialogSearch search = {processId, accept, nullptr};
    EnumWindows(MatchDialog, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

inline bool IsSaveDialog(HWND dialog) {
    return GetDlgItem(dialog, SAVE_FILE_TYPE_LIST) != nullptr;
}

inline bool IsColorFormatDialog(HWND dialog) {
    return GetDlgItem(dialog, IDC_FORMAT_LIST) != nullptr && GetDlgItem(dialog, IDC_PREVIEW) != nullptr;
}

inline bool IsReferenceDialog(HWND dialog) {
    return GetDlgItem(dialog, IDC_REFERENCE_TEXT) != nullptr && GetDlgItem(dialog, IDC_REFERENCE_MESSAGE) != nullptr;
}

inline bool IsAboutBox(HWND dialog) {
    return GetDlgItem(dialog, IDC_WEB_LINK) != nullptr && GetDlgItem(dialog, IDC_MAIL_LINK) != nullptr;
}

inline HWND WaitForDialog(DWORD processId, const std::function<bool(HWND)>& accept, int timeoutMs = 10000) {
    HWND found = nullptr;
    WaitFor([&] {
        found = FindDialog(processId, accept);
        return found != nullptr;
    }, timeoutMs);
    return found;
}

inline bool WaitUntilClosed(HWND dialog, int timeoutMs = 10000) {
    return WaitFor([dialog] { return !IsWindow(dialog) || !IsWindowVisible(dialog); }, timeoutMs);
}

// Messages to another process's controls go with a deadline, so that a hung
// program fails the test instead of hanging it.
inline LRESULT SendWithin(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD_PTR result = 0;
    SendMessageTimeoutA(window, message, wParam, lParam, SMTO_ABORTIFHUNG, 5000, &result);
    return static_cast<LRESULT>(result);
}

inline std::string ControlText(HWND dialog, int id) {
    char text[512] = "";
    HWND control = GetDlgItem(dialog, id);
    if (control != nullptr) SendWithin(control, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
    return text;
}

// A click on a push button or radio button.
inline void ClickButton(HWND dialog, int id) {
    SendWithin(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// A click that closes the dialog, posted: the dialog's end must not hold up
// this thread.
inline void ClickClosingButton(HWND dialog, int id) {
    PostMessageA(GetDlgItem(dialog, id), BM_CLICK, 0, 0);
}

// A pick in a drop-down list: the new selection, then the notification the
// list sends its dialog.
inline void PickListEntry(HWND dialog, int id, int index) {
    HWND list = GetDlgItem(dialog, id);
    SendWithin(list, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
    SendWithin(dialog, WM_COMMAND, MAKEWPARAM(id, CBN_SELCHANGE), reinterpret_cast<LPARAM>(list));
}

inline int ListSelection(HWND dialog, int id) {
    return static_cast<int>(SendWithin(GetDlgItem(dialog, id), CB_GETCURSEL, 0, 0));
}

// Typing into an edit field, replacing what it holds: the whole text selected,
// as a double click leaves it, then each character as the keyboard delivers it.
inline void TypeIntoField(HWND dialog, int id, const std::string& text) {
    HWND field = GetDlgItem(dialog, id);
    SendWithin(field, EM_SETSEL, 0, -1);
    if (text.empty()) SendWithin(field, WM_CHAR, VK_BACK, 1);
    for (char c : text) SendWithin(field, WM_CHAR, static_cast<unsigned char>(c), 1);
}

struct ChildSearch {
    const char* className;
    int id;
    HWND found;
};

inline BOOL CALLBACK MatchChild(HWND hwnd, LPARAM param) {
    ChildSearch* search = reinterpret_cast<ChildSearch*>(param);
    char name[32] = "";
    if (GetClassNameA(hwnd, name, sizeof name) && lstrcmpiA(name, search->className) == 0 &&
        (search->id < 0 || GetDlgCtrlID(hwnd) == search->id || GetDlgCtrlID(GetParent(hwnd)) == search->id)) {
        search->found = hwnd;
        return FALSE;
    }
    return TRUE;
}

// The save dialog answered as a user answers it: the path typed into the file
// name field, then Save.
inline bool AnswerSaveDialog(HWND dialog, const std::string& path) {
    ChildSearch field = {"Edit", SAVE_FILE_NAME_COMBO, nullptr};
    EnumChildWindows(dialog, MatchChild, reinterpret_cast<LPARAM>(&field));
    if (field.found == nullptr) return false;
    SendWithin(field.found, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
    ClickClosingButton(dialog, IDOK);
    return true;
}

// The text of a message box: its longest label.
inline std::string MessageBoxText(HWND box) {
    std::string longest;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr; child = GetWindow(child, GW_HWNDNEXT)) {
        char name[16] = "";
        char text[1024] = "";
        GetClassNameA(child, name, sizeof name);
        SendWithin(child, WM_GETTEXT, sizeof text, reinterpret_cast<LPARAM>(text));
        if (lstrcmpiA(name, "Static") == 0 && std::string(text).size() > longest.size()) longest = text;
    }
    return longest;
}

// ---- Files -------------------------------------------------------------------

inline bool FileExists(const std::string& path) {
    return GetFileAttributesA(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

// A BMP file is complete once it is as long as its header says.
inline bool BitmapFileComplete(const std::string& path) {
    std::string bytes = ReadWholeFile(path);
    if (bytes.size() < 14 || bytes[0] != 'B' || bytes[1] != 'M') return false;
    unsigned long declared = static_cast<unsigned char>(bytes[2]) | (static_cast<unsigned char>(bytes[3]) << 8) |
                             (static_cast<unsigned char>(bytes[4]) << 16) |
                             (static_cast<unsigned long>(static_cast<unsigned char>(bytes[5])) << 24);
    return declared == bytes.size();
}

inline void EmptyFolder(const std::string& folder) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) return;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) {
            DeleteFileA((folder + "\\" + found.cFileName).c_str());
        }
    } while (FindNextFileA(search, &found));
    FindClose(search);
}

// A folder of its own under the temporary folder, empty.
inline std::string FreshTempFolder(const std::string& name) {
    char temp[MAX_PATH];
    GetTempPathA(sizeof temp, temp);
    std::string folder = std::string(temp) + name + "-" + std::to_string(GetCurrentProcessId());
    CreateDirectoryA(folder.c_str(), nullptr);
    EmptyFolder(folder);
    return folder;
}

inline void RemoveFolder(const std::string& folder) {
    EmptyFolder(folder);
    RemoveDirectoryA(folder.c_str());
}

inline std::string ShellQuoted(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// A picture file as ImageMagick reads it: its size and its pixels, top row first.
struct FilePicture {
    int width = 0;
    int height = 0;
    std::vector<COLORREF> pixels;
    COLORREF Pixel(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }
};

inline testing::AssertionResult ReadPictureFile(const std::string& windowsPath, FilePicture& picture) {
    std::string host = ShellQuoted(HostPath(windowsPath));
    std::string output;
    if (RunHostCommand("/usr/bin/identify -format '%m %w %h' " + host, output) != 0) {
        return testing::AssertionFailure() << "identify: " << output;
    }
    char format[16] = "";
    if (std::sscanf(output.c_str(), "%15s %d %d", format, &picture.width, &picture.height) != 3 ||
        std::string(format).compare(0, 3, "BMP") != 0) {
        return testing::AssertionFailure() << "identify says: " << output;
    }
    std::string raw;
    if (RunHostCommand("/usr/bin/convert " + host + " -depth 8 rgb:-", raw) != 0 ||
        raw.size() != static_cast<size_t>(picture.width) * picture.height * 3) {
        return testing::AssertionFailure() << "convert gave " << raw.size() << " bytes";
    }
    picture.pixels.clear();
    for (size_t i = 0; i + 2 < raw.size(); i += 3) {
        picture.pixels.push_back(RGB(static_cast<unsigned char>(raw[i]), static_cast<unsigned char>(raw[i + 1]),
                                     static_cast<unsigned char>(raw[i + 2])));
    }
    return testing::AssertionSuccess();
}

// The program's input comes in order: once a space pressed after the other
// input has shown (or hidden) the menu bar, and a second one has put it
// back, everything before them has been handled. A check that nothing
// changed is only worth something after that.
inline testing::AssertionResult AllInputHandled(HWND window) {
    const bool withMenu = GetMenu(window) != nullptr;
    PressKey(VK_SPACE);
    if (!WaitFor([&] { return (GetMenu(window) != nullptr) != withMenu; })) {
        return testing::AssertionFailure() << "the space key was not handled";
    }
    PressKey(VK_SPACE);
    if (!WaitFor([&] { return (GetMenu(window) != nullptr) == withMenu; })) {
        return testing::AssertionFailure() << "the second space key was not handled";
    }
    return testing::AssertionSuccess();
}

// The program started from the given options with its client area at
// client, the pointer on the scene at spot.
inline HWND StartPlaced(HueglassProcess& process, const RECT& client, POINT spot, const std::string& options) {
    WriteWholeFile(SettingsFilePath(), "[OPTIONS]\r\nLEFT=" + std::to_string(client.left) +
                                           "\r\nTOP=" + std::to_string(client.top) +
                                           "\r\nWIDTH=" + std::to_string(client.right - client.left) +
                                           "\r\nHEIGHT=" + std::to_string(client.bottom - client.top) + "\r\n" +
                                           options);
    MovePointer(spot);
    EXPECT_TRUE(process.Start());
    HWND window = process.WaitForWindow();
    EXPECT_NE(nullptr, window);
    return window;
}

// ---- Ending the program as a user ends it --------------------------------------

// Exit from the File menu, by the keyboard; with the menu bar detached (info
// hidden) there is none, and the user closes the window with Alt+F4.
inline void EndByKeyboard(HWND window) {
    Activate(window);
    if (GetMenu(window) != nullptr) {
        ChooseFromMenuBar("FX");
    } else {
        PressWith(VK_MENU, VK_F4);
    }
}

// ---- The state each test starts from and leaves behind ---------------------------

// No copy of the program running, Caps Lock off, no INI file, and an empty
// folder of the test's own for the files the program writes; all put back
// afterwards, so that one test's leftovers never decide another's outcome.
class UserAtScreenTest : public testing::Test {
protected:
    explicit UserAtScreenTest(const char* folderName) : folderName(folderName) {}

    void SetUp() override {
        ASSERT_EQ(nullptr, FindWindowA(WINDOW_CLASS_NAME, nullptr)) << "a copy is still running";
        ASSERT_TRUE(ResetCapsLock());
        RemoveSettingsFile();
        folder = FreshTempFolder(folderName);
    }

    void TearDown() override {
        if (GetKeyState(VK_LBUTTON) & 0x8000) LeftButtonUp();
        EXPECT_TRUE(ResetCapsLock());
        RemoveSettingsFile();
        RemoveFolder(folder);
    }

    const char* folderName;
    std::string folder;
};

}  // namespace e2e
