// The main window: its class and styles, its frame, the window procedure that
// routes every message to the object, the command table and the one redraw
// entry.
#include "window/magnifier_window.h"

#include <new>
#include <vector>

#include "app/settings.h"
#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "foundation/file_path.h"
#include "foundation/scoped_handles.h"
#include "foundation/win_geometry.h"
#include "render/capture_geometry.h"
#include "resources/resource_ids.h"
#include "output/palette_store.h"
#include "window/pointer_source.h"
#include "window/settings_options.h"

namespace {

// WS_EX_PALETTEWINDOW: always on top, small caption, no task bar button.
constexpr DWORD WINDOW_EX_STYLE = WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_WINDOWEDGE;
// A caption with a close box and a sizable border, no minimise or maximise box.
constexpr DWORD WINDOW_STYLE = WS_CAPTION | WS_SYSMENU | WS_THICKFRAME;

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
struct WindowPlace {
    int x;
    int y;
    int width;
    int height;
    bool stored;
};

WindowPlace PlaceWindow() {
    using namespace AppSettings;
    // The class menu is attached while the window is created, whatever
    // HEADER_KIND says; FitClientArea corrects the rest.
    FrameThickness f = ComputedFrame(true);
    WindowPlace p;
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

}  // namespace

MagnifierWindow::MagnifierWindow()
    : window(nullptr), tracking(FreezeKeyToggled()), normalClient{0, 0, 0, 0} {
    using namespace AppSettings;
    WNDCLASSEXA windowClass = {};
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

    // The object is bound to the window at WM_NCCREATE, so that the messages
    // of the creation itself reach it.
    WindowPlace place = PlaceWindow();
    HWND created = CreateWindowExA(WINDOW_EX_STYLE, WINDOW_CLASS_NAME, PRODUCT_NAME, WINDOW_STYLE, place.x, place.y,
                                   place.width, place.height, nullptr, nullptr, GetAppInstance(), this);
    ThrowIfNull(created);
    window = created;
    SetMainWindow(window);

    try {
        menus.Attach(window);
        if (HEADER_KIND == HEADER_HIDDEN) {
            menus.ShowMenuBar(false);
        }
        FitClientArea(place.stored);
        normalClient = ClientRectOnScreen(window);

        // A shortcut held by another program is no reason to stop: the menu
        // item says so, and the user can try again from there.
        globalShortcuts.reset(new GlobalShortcuts(window));
        if (GLOBAL_SHORTCUTS != 0) {
            globalShortcuts->Register();
        }
        ShowChoices();

        RECT client;
        GetClientRect(window, &client);
        renderer.reset(new ViewRenderer(window, client));
        texts.Build(Subject(), CurrentInfoOptions());
        pointerSource.reset(new PointerSource(window, POINTER_MOVED_MESSAGE, POLL_TIMER_ID, CATCH_UP_TIMER_ID, TIMER));
        // The palette lives beside the options file.
        palette.reset(new PaletteWindow(window, PaletteFileIn(PathFolder(SettingsTargetPath()))));
    } catch (...) {
        // The destructor will not run for a half-built object.
        DestroyWindowDetached();
        throw;
    }
}

MagnifierWindow::~MagnifierWindow() {
    DestroyWindowDetached();
}

// The window goes with the object, so that a copy that is ending (saving its
// options, or showing a box about an error) has no window that a second
// start would take for a running copy's. No message of the destruction may
// find the object: a quit posted now would close that box at once. Timer 1,
// the pointer hook and the shortcuts stop while the window still exists, the
// renderer gives back its DC, and a detached menu bar goes with the object's
// menus. The window is gone already when it was closed.
void MagnifierWindow::DestroyWindowDetached() {
    SetWindowLongPtrA(window, 0, 0);
    pointerSource.reset();
    globalShortcuts.reset();
    renderer.reset();
    if (IsWindow(window)) {
        DestroyWindow(window);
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
        if (tracking.Frozen()) {
            SetCapture(window);
            BeginDrag(PointFromLParam(lParam));
        }
        return 0;
    case WM_LBUTTONUP:
        if (tracking.Dragging()) {
            // Ended first, so that the capture change the release sends finds
            // no drag left to end.
            EndDrag();
            ReleaseCapture();
        }
        return 0;
    case WM_CAPTURECHANGED:
        // Alt+Tab, a right click or the Win key can take the capture in the
        // middle of a drag; no release will come, so the drag ends here.
        if (tracking.Dragging()) {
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
        menus.ShowContextMenu(p.x, p.y, Choices(), tracking.Frozen());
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
        ScopedPaint paint(window);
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
        if (renderer) {
            renderer->DisplaysChanged();
        }
        conversion.DisplaysChanged();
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
        } else if (tracking.Dragging()) {
            // With no position to read (e.g. the desktop is locked) the tick
            // is skipped: an unset point would scroll the view at full speed.
            POINT p;
            if (GetCursorPos(&p)) {
                ScreenToClient(window, &p);
                ContinueDrag(p);
            }
        } else {
            PollPointer(false);
        }
        return 0;
    case POINTER_MOVED_MESSAGE:
        FollowHookPointer();
        return 0;
    case WM_ENTERMENULOOP:
        tracking.MenuOpened();
        return 0;
    case WM_EXITMENULOOP:
        PostMessageA(window, MENU_CLOSED_MESSAGE, 0, 0);
        return 0;
    case MENU_CLOSED_MESSAGE:
        // The platform posts the chosen command as the menu ends, before or
        // just after this message's first posting: posted again, it comes
        // after the command, which thus reads the value the menu opened over.
        if (wParam == 0) {
            PostMessageA(window, MENU_CLOSED_MESSAGE, 1, 0);
        } else {
            FollowAfterMenu();
        }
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
    case CMD_ENTER_REFERENCE:
        EnterReferenceColor();
        break;
    case CMD_COPY_CONTRAST:
        CopyContrast();
        break;
    case CMD_CLEAR_REFERENCE:
        ClearReferenceColor();
        break;
    case CMD_SHOW_COPY_TEXT:
        ToggleCopyText();
        break;
    case CMD_MARKER_AROUND:
        ToggleMarkerAround();
        break;
    case CMD_FREEZE_CAPS_LOCK:
        SetFreezeKey(FREEZE_CAPS_LOCK);
        break;
    case CMD_FREEZE_SCROLL_LOCK:
        SetFreezeKey(FREEZE_SCROLL_LOCK);
        break;
    case CMD_SHOW_CONTRAST:
        ToggleContrast();
        break;
    case CMD_ADD_TO_PALETTE:
        AddToPalette();
        break;
    case CMD_SHOW_PALETTE:
        TogglePalette();
        break;
    case CMD_EXPORT_PALETTE:
        palette->Export();
        break;
    case CMD_IMPORT_PALETTE:
        palette->Import();
        break;
    case CMD_PALETTE_REFERENCE: {
        Color color;
        if (palette->Focused(color)) UseAsReference(color);
        break;
    }
    case CMD_SPACE_AS_DISPLAYED:
    case CMD_SPACE_SRGB:
    case CMD_SPACE_DISPLAY_P3:
        SetColorSpace(id - CMD_SPACE_AS_DISPLAYED);
        break;
    case CMD_MONITOR_PROFILE:
        ChooseMonitorProfile();
        break;
    case CMD_SYSTEM_PROFILE:
        UseSystemProfile();
        break;
    default:
        // Commands 370 to 374, 380 to 389, 400 to 405 and 420 to 423, or one
        // that is none of this window's.
        if (int factor = FactorOfCommand(id)) {
            SetMagnification(factor);
        } else if (int size = SampleSizeOfCommand(id)) {
            SetSampleSize(size);
        } else if (int kind = SimulationOfCommand(id); kind >= 0) {
            SetSimulation(kind);
        } else if (int percent = SeverityOfCommand(id)) {
            SetSeverity(percent);
        }
        break;
    }
}

bool MagnifierWindow::TranslateKeys(MSG& msg, HACCEL accelerators) {
    HWND tool = palette ? palette->Handle() : nullptr;
    if (tool != nullptr && (msg.hwnd == tool || IsChild(tool, msg.hwnd))) {
        return palette->TranslateKeys(msg);
    }
    return TranslateAcceleratorA(window, accelerators, &msg) != 0;
}

LRESULT CALLBACK MagnifierWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* object = static_cast<MagnifierWindow*>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams);
        SetWindowLongPtrA(hwnd, 0, reinterpret_cast<LONG_PTR>(object));
        if (object != nullptr) {
            object->window = hwnd;
        }
    }
    MagnifierWindow* object = reinterpret_cast<MagnifierWindow*>(GetWindowLongPtrA(hwnd, 0));
    if (object == nullptr) {
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
    // An exception must not unwind into the system's code, which called this
    // procedure and has no unwind information: a failure is reported here
    // and the program goes on.
    try {
        return object->HandleMessage(hwnd, message, wParam, lParam);
    } catch (const CException& e) {
        ReportException(e);
    } catch (const std::bad_alloc&) {
        ReportException(CException(ERROR_NOT_ENOUGH_MEMORY));
    } catch (...) {
        ReportException(CException(ERROR_CODE_UNSPECIFIED));
    }
    return 0;
}

void MagnifierWindow::UpdateView(int flags, bool force) {
    if (!renderer) {
        // The window is not fully built yet (or no longer).
        return;
    }
    const InfoOptions info = CurrentInfoOptions();
    renderer->SetHeaderLines(CurrentHeaderLines(info));
    const ViewPlacement placement = Placement();
    // While a menu is open the screen is not looked at unless a command asks
    // for a new picture: the menu itself may lie over the view's source.
    if ((flags & UPDATE_VIEW) != 0 && tracking.Pointer().x != NO_POINT && (force || !tracking.Held())) {
        const ViewOptions view = CurrentViewOptions();
        const bool grid = GridShown(view.showGrid, view.magnification);
        renderer->CaptureView(tracking.PrepareUpdate(placement, view.magnification, grid, force), view, placement);
    }
    const InfoTexts& shown = texts.Build(Subject(), info);
    if ((flags & UPDATE_INFO) != 0 && renderer->HeaderHeight() > 0) {
        renderer->DrawInfoHeader(shown, info, tracking.Frozen(), placement.client,
                                 force || (flags & UPDATE_EXPOSED) != 0);
    }
    if ((flags & UPDATE_INFO) != 0 && info.inTitle) {
        SetWindowTextA(window, BuildTitleText(shown, info).Text());
    }
    renderer->Present();
}

void MagnifierWindow::Apply(const Redraw& redraw) {
    if (redraw.flags != 0) {
        UpdateView(redraw.flags, redraw.force);
    }
}

ViewPlacement MagnifierWindow::Placement() const {
    RECT client;
    GetClientRect(window, &client);
    POINT origin = {0, 0};
    ClientToScreen(window, &origin);
    return ViewPlacement{ToPixelRect(client), ToPixelPoint(origin), renderer ? renderer->HeaderHeight() : 0};
}

InfoSubject MagnifierWindow::Subject() {
    const ViewSample none;
    const ViewSample& sample = renderer ? renderer->Sample() : none;
    const Color simulated = renderer ? renderer->Vision().Color(sample.sampledColor) : sample.sampledColor;
    const int space = AppSettings::COLOR_SPACE;
    const SpaceValue& value = conversion.Convert(sample.sampledColor, sample.sampledPixel, space,
                                                 AppSettings::MONITOR_PROFILE);
    InfoSubject subject{value.color, sample.sampledPixel, tracking.SpanShown(), tracking.DragSpan(), simulated};
    for (int i = 0; i < 3; ++i) subject.channels[i] = value.channels[i];
    subject.spaceName = ColorSpaceName(space);
    subject.spaceLine = conversion.SourceLine();
    return subject;
}

MenuChoices MagnifierWindow::Choices() const {
    using namespace AppSettings;
    MenuChoices choices;
    choices.magnification = MAGNIFICATION;
    choices.sampleSize = SAMPLE_SIZE;
    choices.webSafe = WEB_SAFE;
    choices.showGrid = SHOW_GRID;
    choices.headerShown = HEADER_KIND == HEADER_SHOWN ? 1 : 0;
    choices.showPosition = SHOW_POSITION;
    choices.showContrast = SHOW_CONTRAST;
    choices.showPalette = SHOW_PALETTE;
    choices.showCopyText = SHOW_COPY_TEXT;
    choices.markerAround = MARKER_AROUND;
    choices.freezeKey = FREEZE_KEY;
    choices.simulate = SIMULATE;
    choices.severity = SEVERITY;
    choices.referenceSet = REFERENCE != NO_REFERENCE;
    choices.seriesStarted = snapshots.Started();
    choices.shortcutsOn = globalShortcuts && globalShortcuts->Registered();
    choices.shortcutsHeldElsewhere = globalShortcuts && globalShortcuts->AnyHeldElsewhere();
    choices.colorSpace = COLOR_SPACE;
    choices.profileChosen = !MONITOR_PROFILE.empty();
    return choices;
}

void MagnifierWindow::ShowChoices() {
    menus.Show(Choices());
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
