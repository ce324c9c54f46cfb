// The main window: its class and styles, its frame, the window procedure that
// routes every message to the object, the command table, the context menu and
// the small menu functions the commands use.
#include "window/magnifier_window.h"

#include <cstdio>
#include <vector>

#include "app/settings.h"
#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "foundation/string_resources.h"
#include "render/source_change_detector.h"
#include "resources/resource_ids.h"
#include "window/pointer_source.h"

namespace {

// The Magnification items and their factors.
struct MagnificationItem {
    int command;
    int factor;
};
constexpr MagnificationItem MAGNIFICATION_ITEMS[] = {{CMD_MAGNIFY_1, 1}, {CMD_MAGNIFY_2, 2},   {CMD_MAGNIFY_4, 4},
                                                     {CMD_MAGNIFY_8, 8}, {CMD_MAGNIFY_16, 16}, {CMD_MAGNIFY_32, 32}};

// The Sample Size items and their squares.
struct SampleSizeItem {
    int command;
    int size;
};
constexpr SampleSizeItem SAMPLE_SIZE_ITEMS[] = {
    {CMD_SAMPLE_1, 1}, {CMD_SAMPLE_3, 3}, {CMD_SAMPLE_5, 5}, {CMD_SAMPLE_7, 7}};

// WS_EX_PALETTEWINDOW: always on top, small caption, no task bar button.
constexpr DWORD WINDOW_EX_STYLE = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;
// A caption with a close box and a sizable border, no minimise or maximise box.
constexpr DWORD WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

constexpr int MENU_TEXT_BUFFER = 260;

POINT PointFromLParam(LPARAM lParam) {
    POINT p;
    p.x = static_cast<short>(LOWORD(static_cast<DWORD>(lParam)));
    p.y = static_cast<short>(HIWORD(static_cast<DWORD>(lParam)));
    return p;
}

bool IsUnsetPosition(int value) {
    return value == UNSET_POSITION;
}

// The frame the platform computes for the window's styles, for the times
// when there is no window to measure.
FrameThickness ComputedFrame(bool withMenu) {
    RECT r = {0, 0, 0, 0};
    AdjustWindowRectEx(&r, WINDOW_STYLE, withMenu ? TRUE : FALSE, WINDOW_EX_STYLE);
    return FrameThickness{-r.left, -r.top, r.right, r.bottom};
}

BOOL CALLBACK CollectWorkArea(HMONITOR monitor, HDC, LPRECT, LPARAM list) {
    MONITORINFO info = {};
    info.cbSize = sizeof info;
    if (GetMonitorInfoA(monitor, &info)) {
        const RECT& r = info.rcWork;
        reinterpret_cast<std::vector<PixelRect>*>(list)->push_back(PixelRect{r.left, r.top, r.right, r.bottom});
    }
    return TRUE;
}

// The work areas of all monitors, on the whole virtual screen.
std::vector<PixelRect> MonitorWorkAreas() {
    std::vector<PixelRect> areas;
    EnumDisplayMonitors(nullptr, nullptr, CollectWorkArea, reinterpret_cast<LPARAM>(&areas));
    if (areas.empty()) {
        RECT r;
        if (SystemParametersInfoA(SPI_GETWORKAREA, 0, &r, 0)) {
            areas.push_back(PixelRect{r.left, r.top, r.right, r.bottom});
        }
    }
    return areas;
}

// Where the window goes: the stored client position grown by the frame, or
// the platform's default when there is no stored position or when the
// window's caption bar would not lie wholly on the monitors' work areas (a
// screen since removed, a position barely on screen, a hand-edited file).
struct Placement {
    int x;
    int y;
    int width;
    int height;
    bool stored;
};

Placement PlaceWindow() {
    using namespace AppSettings;
    // The class menu is attached while the window is created, whatever
    // HEADER_KIND says; FitClientArea corrects the rest.
    FrameThickness f = ComputedFrame(true);
    Placement p;
    p.width = WIDTH + f.left + f.right;
    p.height = HEIGHT + f.top + f.bottom;
    p.x = CW_USEDEFAULT;
    p.y = CW_USEDEFAULT;
    p.stored = false;
    if (IsUnsetPosition(LEFT) || IsUnsetPosition(TOP)) {
        return p;
    }
    long long left = static_cast<long long>(LEFT) - f.left;
    long long top = static_cast<long long>(TOP) - f.top;
    long long right = left + p.width;
    long long bottom = top + p.height;
    const long long low = -2147483647LL - 1;
    const long long high = 2147483647LL;
    if (left < low || top < low || right > high || bottom > high) {
        return p;
    }
    PixelRect client = {LEFT, TOP, LEFT + WIDTH, TOP + HEIGHT};
    if (!CaptionOnWorkAreas(client, f, MonitorWorkAreas())) {
        return p;
    }
    p.x = static_cast<int>(left);
    p.y = static_cast<int>(top);
    p.stored = true;
    return p;
}

// BeginPaint and EndPaint around the update, on every path.
class PaintScope {
public:
    explicit PaintScope(HWND window) : window(window) { BeginPaint(window, &paint); }
    ~PaintScope() { EndPaint(window, &paint); }
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;

private:
    HWND window;
    PAINTSTRUCT paint;
};

// A menu loaded from the resources, destroyed with the scope.
class LoadedMenu {
public:
    explicit LoadedMenu(int id) : menu(LoadMenuA(GetAppInstance(), MAKEINTRESOURCEA(id))) {}
    ~LoadedMenu() {
        if (menu != nullptr) {
            DestroyMenu(menu);
        }
    }
    LoadedMenu(const LoadedMenu&) = delete;
    LoadedMenu& operator=(const LoadedMenu&) = delete;
    HMENU Get() const { return menu; }

private:
    HMENU menu;
};

}  // namespace

MagnifierWindow::MagnifierWindow()
    : window(nullptr),
      hiddenMenu(nullptr),
      windowClass(),
      pointer{NO_POINT, NO_POINT},
      sampledColor(0),
      frozen(GetKeyState(VK_CAPITAL) & 1),
      frozenPoint{NO_POINT, NO_POINT},
      dragging(0),
      dragAnchor{NO_POINT, NO_POINT},
      dragCurrent{NO_POINT, NO_POINT},
      dragSpan{0, 0},
      spanKept(false),
      spanPointer{NO_POINT, NO_POINT},
      readPoint{NO_POINT, NO_POINT},
      composeFrozen(false),
      sampledPixel{NO_POINT, NO_POINT},
      snapshotCount(0),
      headerHeight(0),
      lineHeight(0),
      textRight(0),
      infoLineCount(COLOR_LINES),
      normalClient{0, 0, 0, 0} {
    using namespace AppSettings;
    windowClass.cbSize = sizeof windowClass;
    // A DC of its own, which the frame keeps for the window's life.
    windowClass.style = CS_DBLCLKS | CS_OWNDC;
    windowClass.lpfnWndProc = WindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = sizeof(LONG_PTR);
    windowClass.hInstance = GetAppInstance();
    windowClass.hIcon = nullptr;
    windowClass.hCursor = LoadCursorA(nullptr, IDC_CROSS);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = MAKEINTRESOURCEA(IDR_MAIN_MENU);
    windowClass.lpszClassName = WINDOW_CLASS_NAME;
    windowClass.hIconSm = nullptr;
    if (RegisterClassExA(&windowClass) == 0) {
        // A failure that leaves no code must not read as success.
        ThrowLastError();
    }

    Placement place = PlaceWindow();
    window = CreateWindowExA(WINDOW_EX_STYLE, WINDOW_CLASS_NAME, PRODUCT_NAME, WINDOW_STYLE, place.x, place.y,
                             place.width, place.height, nullptr, nullptr, GetAppInstance(), nullptr);
    ThrowIfNull(window);
    SetWindowLongPtrA(window, 0, reinterpret_cast<LONG_PTR>(this));
    SetMainWindow(window);

    try {
        if (HEADER_KIND == HEADER_HIDDEN) {
            hiddenMenu = GetMenu(window);
            SetMenu(window, nullptr);
        }
        FitClientArea(place.stored);
        normalClient = ClientRectOnScreen(window);

        RefreshInfoLabels();
        RefreshInfoValues();

        HMENU menu = MenuHandle();
        GrayMenuCommand(menu, CMD_TAKE_NEXT_SNAPSHOT);
        if (WEB_SAFE != 0) {
            SetMenuCheck(menu, CMD_WEB_SAFE, 1);
        }
        SetMenuCheck(menu, MagnificationCommand(MAGNIFICATION), 1);
        SetMenuCheck(menu, SampleSizeCommand(SAMPLE_SIZE), 1);
        SetMenuCheck(menu, CMD_SHOW_CONTRAST, SHOW_CONTRAST);
        if (REFERENCE == NO_REFERENCE) {
            GrayMenuCommand(menu, CMD_COPY_CONTRAST);
        }
        SetMenuItemText(menu, CMD_TOGGLE_GRID, LoadResourceString(SHOW_GRID != 0 ? STR_HIDE_GRID : STR_SHOW_GRID));
        SetMenuItemText(menu, CMD_TOGGLE_INFO,
                        LoadResourceString(HEADER_KIND == HEADER_SHOWN ? STR_HIDE_INFO : STR_SHOW_INFO));
        SetMenuItemText(menu, CMD_TOGGLE_POSITION,
                        LoadResourceString(SHOW_POSITION != 0 ? STR_HIDE_POSITION : STR_SHOW_POSITION));
        // A shortcut held by another program is no reason to stop: the menu
        // item says so, and the user can try again from there.
        globalShortcuts.reset(new GlobalShortcuts(window));
        if (GLOBAL_SHORTCUTS != 0) {
            globalShortcuts->Register();
        }
        ShowGlobalShortcutsState(menu);

        RECT client;
        GetClientRect(window, &client);
        displayBitmap.reset(new ViewFrame(window, client));
        captureBitmap.Attach(*displayBitmap, client);
        sourceWatch.reset(new SourceChangeDetector());
        pointerSource.reset(new PointerSource(window, POINTER_MOVED_MESSAGE, POLL_TIMER_ID, TIMER));
    } catch (...) {
        // The destructor will not run for a half-built object, so the window,
        // which outlives it and owns the error box, must stop forwarding now.
        DetachFromWindow();
        throw;
    }
}

MagnifierWindow::~MagnifierWindow() {
    DetachFromWindow();
    captureBitmap.Detach();
    displayBitmap.reset();
}

// The window may outlive the object (after Exit it is never destroyed), so
// no message may find the object any more; its timer and its pointer hook
// stop and a detached menu bar goes with the object.
void MagnifierWindow::DetachFromWindow() {
    SetWindowLongPtrA(window, 0, 0);
    pointerSource.reset();
    KillTimer(window, CATCH_UP_TIMER_ID);
    globalShortcuts.reset();
    if (hiddenMenu != nullptr) {
        DestroyMenu(hiddenMenu);
        hiddenMenu = nullptr;
    }
}

// Sizes the window so that its client area is exactly WIDTH x HEIGHT, at
// LEFT, TOP when the window was placed there, and then keeps the whole
// window on the work area of its monitor when it would reach past it. The
// frame computed before creation can differ from the one the platform draws
// (a menu bar that wraps to two rows on a narrow window, a caption a pixel
// off), so the correction comes from the client rectangle the platform
// reports. A width change can change the wrapping, hence a few rounds.
void MagnifierWindow::FitClientArea(bool keepStoredPosition) {
    using namespace AppSettings;
    std::vector<PixelRect> workAreas = MonitorWorkAreas();
    for (int round = 0; round < 4; ++round) {
        RECT outer;
        GetWindowRect(window, &outer);
        RECT client = ClientRectOnScreen(window);
        FrameThickness f = {client.left - outer.left, client.top - outer.top, outer.right - client.right,
                            outer.bottom - client.bottom};
        int left = keepStoredPosition ? LEFT : client.left;
        int top = keepStoredPosition ? TOP : client.top;
        PixelRect wanted = FitClientToWorkAreas(PixelRect{left, top, left + WIDTH, top + HEIGHT}, f, workAreas);
        int dw = (wanted.right - wanted.left) - (client.right - client.left);
        int dh = (wanted.bottom - wanted.top) - (client.bottom - client.top);
        int dx = wanted.left - client.left;
        int dy = wanted.top - client.top;
        if (dw == 0 && dh == 0 && dx == 0 && dy == 0) {
            return;
        }
        SetWindowPos(window, nullptr, outer.left + dx, outer.top + dy, outer.right - outer.left + dw,
                     outer.bottom - outer.top + dh, SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
}

HMENU MagnifierWindow::MenuHandle() const {
    return hiddenMenu != nullptr ? hiddenMenu : GetMenu(window);
}

// The non-client thickness on each side as the platform draws it. Measured on
// the window itself, since the sum of the system metrics is off by a pixel on
// some platforms and knows nothing of a menu bar wrapped to two rows.
FrameThickness MagnifierWindow::FrameMetrics() const {
    if (window == nullptr || !IsWindow(window) || IsIconic(window)) {
        return ComputedFrame(AppSettings::HEADER_KIND == HEADER_SHOWN);
    }
    RECT outer;
    GetWindowRect(window, &outer);
    RECT client = ClientRectOnScreen(window);
    return FrameThickness{client.left - outer.left, client.top - outer.top, outer.right - client.right,
                          outer.bottom - client.bottom};
}

// The top thickness once the window is at its narrowest. A menu bar that
// fits on one row at the current width can wrap there, and the minimum height
// must allow for that, since the platform takes the minimum once for a whole
// resize. The platform's own frame calculation lays the menu bar out for the
// narrow width; a second one lays it out again for the real width.
int MagnifierWindow::FrameTopAtMinimumWidth(const FrameThickness& f) const {
    if (GetMenu(window) == nullptr) {
        return f.top;
    }
    RECT outer;
    GetWindowRect(window, &outer);
    RECT narrow = {outer.left, outer.top, outer.left + f.left + MIN_CLIENT_WIDTH + f.right, outer.bottom};
    DefWindowProcA(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&narrow));
    RECT actual = outer;
    DefWindowProcA(window, WM_NCCALCSIZE, FALSE, reinterpret_cast<LPARAM>(&actual));
    int top = narrow.top - outer.top;
    return top > f.top ? top : f.top;
}

LRESULT MagnifierWindow::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_LBUTTONDOWN:
        if (frozen) {
            SetCapture(window);
            BeginDrag(PointFromLParam(lParam));
        }
        return 0;
    case WM_LBUTTONUP:
        if (dragging) {
            // Ended first, so that the capture change the release sends finds
            // no drag left to end.
            EndDrag();
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Alt+Tab, a right click or the Win key can take the capture in the
        // middle of a drag; no release will come, so the drag ends here.
        if (dragging) {
            EndDrag();
        }
        return 0;
    case WM_CHAR:
        if ((wParam & 0xFF) == ' ') {
            ToggleInfo();
        }
        return 0;
    case WM_LBUTTONDBLCLK:
        ToggleInfo();
        return 0;
    case WM_KEYDOWN:
        if (wParam == VK_LEFT || wParam == VK_RIGHT || wParam == VK_UP || wParam == VK_DOWN) {
            StepWithArrowKey(static_cast<int>(wParam));
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_MOUSEWHEEL: {
        // The platform may send the wheel to the active window wherever the
        // pointer is; only a wheel over this window zooms it.
        RECT outer;
        GetWindowRect(window, &outer);
        if (PtInRect(&outer, PointFromLParam(lParam))) {
            if (int notches = wheelNotches.Add(GET_WHEEL_DELTA_WPARAM(wParam))) {
                ZoomBy(notches);
            }
        }
        return 0;
    }
    case WM_HOTKEY:
        CopyFromShortcut(static_cast<int>(wParam));
        return 0;
    case WM_CONTEXTMENU: {
        POINT p = PointFromLParam(lParam);
        if (lParam == -1) {
            // Shift+F10 or the Apps key: no pointer position comes with it.
            RECT client = ClientRectOnScreen(window);
            p = POINT{client.left, client.top};
        }
        ShowContextMenu(p.x, p.y);
        return 0;
    }
    case WM_COMMAND:
        RunCommand(LOWORD(wParam));
        return 0;
    case WM_DESTROY:
        QuitApplication();
        return 0;
    case WM_GETMINMAXINFO:
        if (!IsIconic(window)) {
            FrameThickness f = FrameMetrics();
            MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
            info->ptMinTrackSize.x = f.left + MIN_CLIENT_WIDTH + f.right;
            info->ptMinTrackSize.y = FrameTopAtMinimumWidth(f) + MIN_CLIENT_HEIGHT + f.bottom;
        }
        return 0;
    case WM_PAINT: {
        PaintScope paint(window);
        UpdateView(UPDATE_INFO | UPDATE_VIEW | UPDATE_EXPOSED, false);
        return 0;
    }
    case WM_SIZE:
        InvalidateRect(window, nullptr, FALSE);
        return 0;
    case WM_WINDOWPOSCHANGED:
        if (!IsIconic(window) && !IsZoomed(window)) {
            normalClient = ClientRectOnScreen(window);
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_DISPLAYCHANGE:
        // A monitor added, removed, moved or resized: the view, the drags and
        // the averaged value cover all monitors as they are now.
        if (displayBitmap) {
            displayBitmap->DisplaysChanged();
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_ENDSESSION:
        // The session ends without a quit message and the process with it:
        // keep the options as Exit would. A box about a failed save would
        // only hold up the logoff, so none is shown.
        if (wParam) {
            StoreWindowRectangle();
            SaveSettings();
        }
        return 0;
    case WM_TIMER:
        if (wParam == CATCH_UP_TIMER_ID) {
            FollowHookPointer();
        } else if (dragging) {
            // With no position to read (e.g. the desktop is locked) the tick
            // is skipped: an unset point would scroll the view at full speed.
            POINT p;
            if (GetCursorPos(&p)) {
                ScreenToClient(window, &p);
                ContinueDrag(p);
            }
        } else {
            PollPointer();
        }
        return 0;
    case POINTER_MOVED_MESSAGE:
        FollowHookPointer();
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void MagnifierWindow::RunCommand(int id) {
    switch (id) {
    case CMD_TAKE_FIRST_SNAPSHOT:
        TakeFirstSnapshot();
        break;
    case CMD_TAKE_NEXT_SNAPSHOT:
        TakeSnapshot();
        break;
    case CMD_EXIT:
        QuitApplication();
        break;
    case CMD_COPY_VALUES:
        CopyValues();
        break;
    case CMD_COPY_IMAGE:
        CopyImage();
        break;
    case CMD_COLOR_FORMAT:
        ShowColorFormatDialog();
        break;
    case CMD_WEB_SAFE:
        ToggleWebSafe();
        break;
    case CMD_TOGGLE_GRID:
        ToggleGrid();
        break;
    case CMD_TOGGLE_INFO:
        ToggleInfo();
        break;
    case CMD_TOGGLE_POSITION:
        TogglePosition();
        break;
    case CMD_GLOBAL_SHORTCUTS:
        ToggleGlobalShortcuts();
        break;
    case CMD_ZOOM_IN:
        ZoomBy(1);
        break;
    case CMD_ZOOM_OUT:
        ZoomBy(-1);
        break;
    case CMD_ABOUT:
        ShowAboutBox();
        break;
    case CMD_SET_REFERENCE:
        SetReferenceColor();
        break;
    case CMD_COPY_CONTRAST:
        CopyContrast();
        break;
    case CMD_SHOW_CONTRAST:
        ToggleContrast();
        break;
    default:
        // Commands 400 to 405 and 420 to 423, or one that is none of this window's.
        for (const MagnificationItem& item : MAGNIFICATION_ITEMS) {
            if (item.command == id) SetMagnification(item.factor);
        }
        for (const SampleSizeItem& item : SAMPLE_SIZE_ITEMS) {
            if (item.command == id) SetSampleSize(item.size);
        }
        break;
    }
}

void MagnifierWindow::PrepareContextMenu(HMENU popup) const {
    // Copying from the context menu needs a frozen view; the main menu and
    // the shortcuts do not gray these items.
    // Live, the value under the pointer is this menu's own.
    if (!frozen) {
        GrayMenuCommand(popup, CMD_COPY_VALUES);
        GrayMenuCommand(popup, CMD_COPY_IMAGE);
        GrayMenuCommand(popup, CMD_SET_REFERENCE);
    }
    if (!frozen || AppSettings::REFERENCE == NO_REFERENCE) {
        GrayMenuCommand(popup, CMD_COPY_CONTRAST);
    }
    SetMenuCheck(popup, CMD_WEB_SAFE, AppSettings::WEB_SAFE);
    SetMenuCheck(popup, MagnificationCommand(AppSettings::MAGNIFICATION), 1);
    SetMenuCheck(popup, SampleSizeCommand(AppSettings::SAMPLE_SIZE), 1);
    SetMenuCheck(popup, CMD_SHOW_CONTRAST, AppSettings::SHOW_CONTRAST);
    // The main menu's Show/Hide texts, so that both menus say the same.
    CountedString text;
    GetMenuItemText(MenuHandle(), CMD_TOGGLE_GRID, text);
    SetMenuItemText(popup, CMD_TOGGLE_GRID, text);
    GetMenuItemText(MenuHandle(), CMD_TOGGLE_INFO, text);
    SetMenuItemText(popup, CMD_TOGGLE_INFO, text);
    GetMenuItemText(MenuHandle(), CMD_TOGGLE_POSITION, text);
    SetMenuItemText(popup, CMD_TOGGLE_POSITION, text);
    ShowGlobalShortcutsState(popup);
}

void MagnifierWindow::ShowGlobalShortcutsState(HMENU menu) const {
    bool held = globalShortcuts && globalShortcuts->AnyHeldElsewhere();
    bool on = globalShortcuts && globalShortcuts->Registered();
    SetMenuItemText(menu, CMD_GLOBAL_SHORTCUTS, LoadResourceString(held ? STR_GLOBAL_SHORTCUTS_IN_USE : STR_GLOBAL_SHORTCUTS));
    SetMenuCheck(menu, CMD_GLOBAL_SHORTCUTS, on ? 1 : 0);
}

void MagnifierWindow::ShowContextMenu(int x, int y) {
    LoadedMenu menu(IDR_CONTEXT_MENU);
    HMENU popup = menu.Get() != nullptr ? GetSubMenu(menu.Get(), 0) : nullptr;
    if (popup == nullptr) {
        return;
    }
    PrepareContextMenu(popup);
    TrackPopupMenu(popup, 0, x, y, 0, window, nullptr);
}

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MagnifierWindow* object = reinterpret_cast<MagnifierWindow*>(GetWindowLongPtrA(hwnd, 0));
    if (object != nullptr) {
        return object->HandleMessage(hwnd, message, wParam, lParam);
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

RECT ClientRectOnScreen(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    POINT topLeft = {client.left, client.top};
    POINT bottomRight = {client.right, client.bottom};
    ClientToScreen(window, &topLeft);
    ClientToScreen(window, &bottomRight);
    RECT r = {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y};
    return r;
}

int MagnificationCommand(int factor) {
    for (const MagnificationItem& item : MAGNIFICATION_ITEMS) {
        if (item.factor == factor) return item.command;
    }
    return 0;
}

int SampleSizeCommand(int size) {
    for (const SampleSizeItem& item : SAMPLE_SIZE_ITEMS) {
        if (item.size == size) return item.command;
    }
    return 0;
}

void GetMenuItemText(HMENU menu, int id, CountedString& text) {
    text.Clear();
    if (menu == nullptr) {
        return;
    }
    char buffer[MENU_TEXT_BUFFER];
    buffer[0] = 0;
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    info.dwTypeData = buffer;
    info.cch = sizeof buffer;
    if (GetMenuItemInfoA(menu, static_cast<UINT>(id), FALSE, &info)) {
        text.Assign(buffer);
    }
}

void SetMenuItemText(HMENU menu, int id, const CountedString& text) {
    if (menu == nullptr) {
        return;
    }
    MENUITEMINFOA info = {};
    info.cbSize = sizeof info;
    info.fMask = MIIM_TYPE;
    info.fType = MFT_STRING;
    info.dwTypeData = const_cast<char*>(text.Text());
    SetMenuItemInfoA(menu, static_cast<UINT>(id), FALSE, &info);
}

void SetMenuCheck(HMENU menu, int id, int flag) {
    if (menu == nullptr) {
        return;
    }
    CheckMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | (flag != 0 ? MF_CHECKED : MF_UNCHECKED));
}

void EnableMenuCommand(HMENU menu, int id) {
    if (menu == nullptr) {
        return;
    }
    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_ENABLED);
}

void GrayMenuCommand(HMENU menu, int id) {
    if (menu == nullptr) {
        return;
    }
    EnableMenuItem(menu, static_cast<UINT>(id), MF_BYCOMMAND | MF_GRAYED);
}
