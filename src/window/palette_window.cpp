// The palette's tool window: its class, placement, swatches, selection,
// tooltip and status line, keys and mouse.
#include "window/palette_window.h"

#include <algorithm>
#include <windows.h>
#include <commctrl.h>

#include "app/settings.h"
#include "foundation/app_handles.h"
#include "foundation/errors.h"
#include "foundation/file_path.h"
#include "foundation/system_text.h"
#include "foundation/string_resources.h"
#include "output/palette_store.h"
#include "resources/resource_ids.h"

namespace {

// A tool window has no button in the taskbar, and topmost keeps it above ordinary windows.
constexpr DWORD PALETTE_EX_STYLE = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
// WS_CLIPCHILDREN matters while a colour is renamed: the picture that Paint copies to the window
// then leaves out the edit field.
constexpr DWORD PALETTE_STYLE = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | WS_CLIPCHILDREN;
// Swatch, gap and status padding at 96 DPI.
constexpr int SWATCH_AT_96 = 22;
constexpr int GAP_AT_96 = 4;
constexpr int STATUS_PADDING_AT_96 = 6;
// WM_DPICHANGED, which the headers for Windows Vista leave out.
constexpr UINT DPI_CHANGED_MESSAGE = 0x02E0;

// The DPI of the window's monitor where the system can tell it, else that of the device context.
// The function is looked up at run time, because older Windows versions lack it and a direct
// import would keep the program from starting there.
int WindowDpi(HWND window) {
    typedef UINT(WINAPI * DpiForWindow)(HWND);
    auto forWindow = reinterpret_cast<DpiForWindow>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), "GetDpiForWindow")));
    if (forWindow != nullptr) {
        // Zero means no valid window, as for the null window that Layout passes to learn the
        // system's DPI; the device context answers then.
        if (UINT dpi = forWindow(window)) return static_cast<int>(dpi);
    }
    ScopedGetDC dc(window);
    const int dpi = dc.Get() != nullptr ? GetDeviceCaps(dc.Get(), LOGPIXELSY) : 96;
    return dpi > 0 ? dpi : 96;
}

POINT PointOf(LPARAM lParam) {
    // The casts to short keep the sign. On a monitor to the left of the main one, a coordinate of
    // -10 comes as 0xFFF6 and would otherwise be read as 65526.
    return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

void FillWithSystemColor(HDC dc, const RECT& r, int index) {
    // The brush belongs to the system and must not be deleted.
    FillRect(dc, &r, GetSysColorBrush(index));
}

// Home and End count as well; MoveFocus has a case for each of the six keys.
bool IsArrowKey(WPARAM key) {
    return key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN || key == VK_HOME || key == VK_END;
}

// A stored place that no monitor shows is no place to put the window.
bool OnSomeMonitor(const RECT& r) {
    // Only the caption strip is tested, as that is what the user needs to drag the window back. A
    // window whose body is on a monitor but whose caption lies above it counts as lost.
    RECT caption = {r.left, r.top, r.right, r.top + GetSystemMetrics(SM_CYSMCAPTION)};
    return MonitorFromRect(&caption, MONITOR_DEFAULTTONULL) != nullptr;
}

}  // namespace

// Reads the palette file at once, with or without a window, since picks are added and saved while
// the palette is hidden. The window itself is made on first show.
PaletteWindow::PaletteWindow(HWND ownerWindow, const std::wstring& filePath)
    : owner(ownerWindow), path(filePath), keepFileAsItIs(false), tool(nullptr), tip(nullptr), nameEdit(nullptr),
      editProc(nullptr),
      tipIndex(-1), keys(LoadAcceleratorsA(GetAppInstance(), MAKEINTRESOURCEA(IDR_PALETTE_ACCELERATORS))), dpi(96),
      swatch(SWATCH_AT_96), gap(GAP_AT_96), statusHeight(0), focus(0), anchor(0), hasFocus(false) {
    PaletteLoad load = LoadPaletteFile(path);
    palette = load.palette;
    // The box names the file the load reports as kept, if there is one, so that the user can find
    // the skipped lines there.
    const std::wstring shownPath = load.keptAs.empty() ? path : load.keptAs;
    if (load.code != 0) {
        // Unread or not kept beside, the file must stay as it is.
        keepFileAsItIs = true;
        ShowPaletteBox(WideFromAnsi(LoadResourceString(STR_PALETTE_NOT_READ)) + L"\r\n" + path, true);
    } else if (load.skippedLines > 0) {
        ShowPaletteBox(std::to_wstring(load.skippedLines) + WideFromAnsi(LoadResourceString(STR_PALETTE_SKIPPED)) +
                           L"\r\n" + shownPath,
                       true);
    }
    if (AppSettings::SHOW_PALETTE != 0) {
        Show(true);
    }
}

PaletteWindow::~PaletteWindow() {
    if (tool != nullptr) {
        // With the slot cleared, WindowProc hands the messages of the destruction to the system's
        // default instead of to an object that is going away.
        SetWindowLongPtrW(tool, 0, 0);
        DestroyWindow(tool);
    }
}

// Show calls this while there is no window. The class has to be registered before the window is
// created, and the tooltip needs the window as its owner. Layout comes last, since it measures the
// finished window and sets the tooltip's area.
void PaletteWindow::Create() {
    {
        // The tooltip's class, and the palette's, once per process; a class
        // that a window made before registered is taken as it is.
        controls.Reset(LoadLibraryW(L"comctl32.dll"));
        typedef BOOL(WINAPI * InitControls)(const INITCOMMONCONTROLSEX*);
        auto init = reinterpret_cast<InitControls>(reinterpret_cast<void*>(
            controls.IsValid() ? GetProcAddress(controls.Get(), "InitCommonControlsEx") : nullptr));
        INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_WIN95_CLASSES};
        // Without it the window works on, without tooltips.
        if (init != nullptr) init(&classes);
        WNDCLASSEXW windowClass = {};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_DBLCLKS | CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = WindowProc;
        // Room for one pointer at offset 0, where WindowProc keeps the object.
        windowClass.cbWndExtra = sizeof(LONG_PTR);
        windowClass.hInstance = GetAppInstance();
        windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
        windowClass.lpszClassName = PALETTE_CLASS_NAME;
        if (RegisterClassExW(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
            ThrowLastError();
        }
    }
    using namespace AppSettings;
    RECT place = {PALETTE_LEFT, PALETTE_TOP, PALETTE_LEFT + PALETTE_WIDTH, PALETTE_TOP + PALETTE_HEIGHT};
    if (PALETTE_LEFT == UNSET_POSITION || PALETTE_TOP == UNSET_POSITION || !OnSomeMonitor(place)) {
        // Beside the magnifier at first, on the side with room.
        RECT main;
        GetWindowRect(owner, &main);
        // The right side is taken if the palette ends within the virtual screen, which spans the
        // monitors. With the magnifier's right edge at 1700, a width of 240 and a screen ending at
        // 1920, 1940 is too far, so the palette goes to the left.
        const int right = main.right + PALETTE_WIDTH <= GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN);
        place.left = right ? main.right : main.left - PALETTE_WIDTH;
        place.top = main.top;
        place.right = place.left + PALETTE_WIDTH;
        place.bottom = place.top + PALETTE_HEIGHT;
    }
    // The last argument, this, comes back in WM_NCCREATE, where WindowProc stores it and sets
    // tool. That is why tool can be used below without an assignment here.
    HWND created = CreateWindowExW(PALETTE_EX_STYLE, PALETTE_CLASS_NAME,
                                   WideFromAnsi(LoadResourceString(STR_PALETTE_TITLE)).c_str(), PALETTE_STYLE,
                                   place.left, place.top, place.right - place.left, place.bottom - place.top, owner,
                                   nullptr, GetAppInstance(), this);
    ThrowIfNull(created);
    // TTS_ALWAYSTIP shows tips while the window is inactive, which is its usual state after Show.
    // TTS_NOPREFIX leaves an ampersand in the text as it is.
    tip = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, tool, nullptr, GetAppInstance(),
                          nullptr);
    if (tip != nullptr) {
        TOOLINFOW info = {};
        info.cbSize = sizeof info;
        // The tooltip watches the window's mouse messages itself, so HandleMessage need not relay
        // them.
        info.uFlags = TTF_SUBCLASS;
        info.hwnd = tool;
        // One tool covers the whole client area, and UpdateTip changes its text as the pointer
        // moves from swatch to swatch. Layout and UpdateTip must use the same window and id to
        // reach it.
        info.uId = 1;
        GetClientRect(tool, &info.rect);
        info.lpszText = const_cast<wchar_t*>(L"");
        SendMessageW(tip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
    Layout();
}

// Recomputes what depends on DPI, fonts and window size, and must run after any of these changes.
// At 144 DPI the swatch becomes 33 pixels, the gap 6 and the status padding 9.
void PaletteWindow::Layout() {
    dpi = WindowDpi(tool);
    swatch = MulDiv(SWATCH_AT_96, dpi, 96);
    gap = MulDiv(GAP_AT_96, dpi, 96);
    NONCLIENTMETRICSW metrics = {};
    metrics.cbSize = sizeof metrics;
    if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof metrics, &metrics, 0)) {
        // The system's message font, at the palette's own DPI.
        metrics.lfMessageFont.lfHeight = MulDiv(metrics.lfMessageFont.lfHeight, dpi, WindowDpi(nullptr));
        font.Reset(CreateFontIndirectW(&metrics.lfMessageFont));
    }
    // The height to go by if no font can be made or measured.
    int textHeight = MulDiv(16, dpi, 96);
    if (font.IsValid()) {
        ScopedGetDC dc(tool);
        ScopedSelection select(dc.Get(), font.Get());
        TEXTMETRICW tm;
        if (GetTextMetricsW(dc.Get(), &tm)) textHeight = tm.tmHeight;
    }
    statusHeight = textHeight + MulDiv(STATUS_PADDING_AT_96, dpi, 96);
    if (tip != nullptr) {
        TOOLINFOW info = {};
        info.cbSize = sizeof info;
        info.hwnd = tool;
        info.uId = 1;
        GetClientRect(tool, &info.rect);
        // The tool's area does not follow the window by itself; without this, a window made larger
        // would show no tips in its new part.
        SendMessageW(tip, TTM_NEWTOOLRECTW, 0, reinterpret_cast<LPARAM>(&info));
    }
    // No erasing is asked for, as Paint covers the whole client area.
    InvalidateRect(tool, nullptr, FALSE);
}

RECT PaletteWindow::SwatchRect(int index) const {
    RECT client;
    GetClientRect(tool, &client);
    const int step = swatch + gap;
    // At least one column, so that a very narrow window does not lead to a division by zero below.
    // With a width of 200, a swatch of 22 and a gap of 4, 196 / 26 gives 7 columns, and index 9
    // lies in column 2 of row 1, at x 56 and y 30. MoveFocus counts columns the same way and has
    // to be changed along with this.
    const int columns = std::max(1, static_cast<int>((client.right - gap) / step));
    const int x = gap + (index % columns) * step;
    const int y = gap + (index / columns) * step;
    return RECT{x, y, x + swatch, y + swatch};
}

RECT PaletteWindow::StatusRect() const {
    RECT client;
    GetClientRect(tool, &client);
    // A window lower than the status line gives the line the whole client area, not a rectangle
    // that starts above it.
    client.top = std::max(client.top, client.bottom - statusHeight);
    return client;
}

int PaletteWindow::HitTest(POINT p) const {
    for (int i = 0; i < palette.Count(); ++i) {
        RECT r = SwatchRect(i);
        // Swatches are grown until neighbours meet, so that a click in the gap still finds one.
        // With a gap of 4 each side grows by 3: a swatch from 4 to 26 reaches from 1 to 29, the
        // next one starts at 27, and where they overlap the lower index wins.
        InflateRect(&r, gap / 2 + 1, gap / 2 + 1);
        if (PtInRect(&r, p)) return i;
    }
    return -1;
}

// Draws back to front: background, selection frames, swatches with their marks, then the status
// line, which covers the lower part of a row that reaches into it. The finished picture goes to
// the window in one copy.
void PaletteWindow::Paint(HDC target) {
    RECT client;
    GetClientRect(tool, &client);
    // Drawn off the screen first, so that a change never flickers.
    ScopedCreatedDC dc(CreateCompatibleDC(target));
    // At least one pixel each way, since the client area can be empty.
    ScopedGdiObject<HBITMAP> pixels(CreateCompatibleBitmap(target, std::max(1L, client.right), std::max(1L, client.bottom)));
    if (!dc.IsValid() || !pixels.IsValid()) return;
    // Declared after the context and the bitmap, so it ends before they do; a bitmap still
    // selected into a context cannot be deleted.
    ScopedSelection selectPixels(dc.Get(), pixels.Get());
    FillWithSystemColor(dc.Get(), client, COLOR_WINDOW);
    const RECT status = StatusRect();
    const int edge = std::max(1, MulDiv(1, dpi, 96));
    for (int i = 0; i < palette.Count(); ++i) {
        const PaletteEntry& e = palette.Entries()[i];
        RECT r = SwatchRect(i);
        // Rows go downwards, so once a swatch starts at the status line or below, the later ones
        // do too.
        if (r.top >= status.top) break;
        const bool selected = std::find(selection.begin(), selection.end(), e.color) != selection.end();
        if (selected) {
            RECT frame = r;
            // A larger square under the swatch, of which a ring stays visible: 3 pixels wide with
            // a gap of 4 and an edge of 1.
            InflateRect(&frame, gap / 2 + edge, gap / 2 + edge);
            FillWithSystemColor(dc.Get(), frame, COLOR_HIGHLIGHT);
        }
        // The full square in the text colour, then the colour itself on a smaller one, which
        // leaves a thin border. It keeps a swatch visible when its colour equals the background.
        FillWithSystemColor(dc.Get(), r, COLOR_WINDOWTEXT);
        RECT inner = r;
        InflateRect(&inner, -edge, -edge);
        // The mask clears the top byte, which in a COLORREF can select a palette entry instead of
        // a plain RGB colour.
        ScopedGdiObject<HBRUSH> brush(CreateSolidBrush(e.color & 0xFFFFFF));
        FillRect(dc.Get(), &inner, brush.Get());
        if (e.pinned) {
            // A corner in the text colour on the window colour marks a pinned one.
            const int corner = swatch / 3;
            // The outer triangle is larger by the border's width, so a line in the window colour
            // separates the mark from a swatch of similar colour.
            POINT outer[3] = {{r.left, r.top}, {r.left + corner + edge, r.top}, {r.left, r.top + corner + edge}};
            POINT mark[3] = {{r.left, r.top}, {r.left + corner, r.top}, {r.left, r.top + corner}};
            // Until the end of this block edge is the region, no longer the width in pixels; both
            // triangles above were computed with the width.
            ScopedGdiObject<HRGN> edge(CreatePolygonRgn(outer, 3, WINDING));
            ScopedGdiObject<HRGN> fill(CreatePolygonRgn(mark, 3, WINDING));
            FillRgn(dc.Get(), edge.Get(), GetSysColorBrush(COLOR_WINDOW));
            FillRgn(dc.Get(), fill.Get(), GetSysColorBrush(COLOR_WINDOWTEXT));
        }
        // Drawn while this window has the keyboard, which is why HandleMessage repaints when the
        // focus comes or goes.
        if (hasFocus && e.color == focus && GetFocus() == tool) {
            RECT f = r;
            InflateRect(&f, gap / 2, gap / 2);
            DrawFocusRect(dc.Get(), &f);
        }
    }
    FillWithSystemColor(dc.Get(), status, COLOR_BTNFACE);
    const std::wstring line = StatusText();
    ScopedSelection selectFont(dc.Get(), font.IsValid() ? static_cast<HGDIOBJ>(font.Get()) : GetStockObject(DEFAULT_GUI_FONT));
    SetBkMode(dc.Get(), TRANSPARENT);
    SetTextColor(dc.Get(), GetSysColor(COLOR_BTNTEXT));
    RECT textArea = status;
    textArea.left += gap;
    // DT_NOPREFIX because a colour's name may contain an ampersand, which would otherwise
    // underline the next letter.
    DrawTextW(dc.Get(), line.c_str(), static_cast<int>(line.size()), &textArea,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    BitBlt(target, 0, 0, client.right, client.bottom, dc.Get(), 0, 0, SRCCOPY);
}

// An empty palette shows its hint, a focused colour its name and value, and without a focus the
// line gives the number of colours and of pinned ones.
std::wstring PaletteWindow::StatusText() const {
    const int index = FocusIndex();
    if (palette.Count() == 0) {
        return WideFromAnsi(LoadResourceString(STR_PALETTE_EMPTY));
    }
    if (index >= 0) {
        return PathFromUtf8(palette.Entries()[index].name) + L"  " + ValueText(palette.Entries()[index].color);
    }
    return std::to_wstring(palette.Count()) + WideFromAnsi(LoadResourceString(STR_PALETTE_COUNT)) +
           std::to_wstring(palette.PinnedCount()) + WideFromAnsi(LoadResourceString(STR_PALETTE_PINNED));
}

void PaletteWindow::Show(bool show) {
    // Creation comes before the setting: if Create throws, SHOW_PALETTE keeps its old value.
    // Hiding keeps the window, so that the next show finds it with its place and selection.
    if (show && tool == nullptr) {
        Create();
    }
    AppSettings::SHOW_PALETTE = show ? 1 : 0;
    if (tool != nullptr) {
        // Shown without activation, so that the keyboard stays with the window that had it.
        ShowWindow(tool, show ? SW_SHOWNOACTIVATE : SW_HIDE);
    }
}

bool PaletteWindow::TranslateKeys(MSG& msg) {
    // The test of msg.hwnd leaves keys typed into the rename field alone: they belong to the edit
    // control, and Delete, for one, has to work on the text there.
    return tool != nullptr && msg.hwnd == tool && keys != nullptr && TranslateAcceleratorW(tool, keys, &msg) != 0;
}

// The colour is left untouched when the result is false.
bool PaletteWindow::Focused(Color& color) const {
    if (FocusIndex() < 0) return false;
    color = focus;
    return true;
}

int PaletteWindow::FocusIndex() const {
    // The focus is kept as a colour, not an index, so it stays on the same swatch when entries
    // before it come or go. The result is -1 without a focus.
    return hasFocus ? palette.Find(focus) : -1;
}

// Walks the palette rather than the selection, so the indices rise whatever the order of the
// clicks. Copy and export get their order from this.
std::vector<int> PaletteWindow::SelectedIndices() const {
    std::vector<int> indices;
    for (int i = 0; i < palette.Count(); ++i) {
        if (std::find(selection.begin(), selection.end(), palette.Entries()[i].color) != selection.end()) {
            indices.push_back(i);
        }
    }
    return indices;
}

// Takes the ends in either order, both included, and passes over indices outside the palette.
void PaletteWindow::SelectRange(int from, int to) {
    selection.clear();
    for (int i = std::min(from, to); i <= std::max(from, to) && i < palette.Count(); ++i) {
        if (i >= 0) selection.push_back(palette.Entries()[i].color);
    }
}

void PaletteWindow::Click(int index, bool shift, bool control) {
    if (index < 0) {
        // A plain click on empty ground drops the selection but leaves the focus. With Shift or
        // Ctrl held the selection stays, so that a near miss does not undo it.
        if (!shift && !control) selection.clear();
        Changed();
        return;
    }
    Choose(index, shift, control, true);
}

void PaletteWindow::MoveFocus(int key, bool shift, bool control) {
    if (palette.Count() == 0) return;
    RECT client;
    GetClientRect(tool, &client);
    const int columns = std::max(1, static_cast<int>((client.right - gap) / (swatch + gap)));
    int index = FocusIndex();
    if (index < 0) {
        // Without a focus, whichever key was pressed starts at the first swatch.
        index = 0;
    } else {
        switch (key) {
        case VK_LEFT: index -= 1; break;
        case VK_RIGHT: index += 1; break;
        case VK_UP: index -= columns; break;
        case VK_DOWN: index += columns; break;
        case VK_HOME: index = 0; break;
        case VK_END: index = palette.Count() - 1; break;
        }
        // Held within the palette instead of wrapping round. With 7 columns and 10 colours, Down
        // from index 5 gives 12 and ends at 9.
        index = std::max(0, std::min(index, palette.Count() - 1));
    }
    // Without toggle, Ctrl with an arrow key adds the swatch it reaches but does not take a
    // selected one out.
    Choose(index, shift, control, false);
}

// Shared by mouse and keys; index must be a valid one. Shift is tested before Ctrl, so it wins
// when both are held.
void PaletteWindow::Choose(int index, bool shift, bool control, bool toggle) {
    const Color color = palette.Entries()[index].color;
    // The anchor's colour may have been removed since. Then there is no range to span, and a Shift
    // click acts like one without Shift.
    const int anchorIndex = hasFocus ? palette.Find(anchor) : -1;
    if (shift && anchorIndex >= 0) {
        // The anchor stays, so a further Shift click spans anew from the same place: with the
        // anchor at 2, a click at 5 selects 2 to 5, and one at 0 after it selects 0 to 2.
        SelectRange(anchorIndex, index);
    } else if (control) {
        auto at = std::find(selection.begin(), selection.end(), color);
        if (at == selection.end()) {
            selection.push_back(color);
        } else if (toggle) {
            selection.erase(at);
        }
        anchor = color;
    } else {
        selection.assign(1, color);
        anchor = color;
    }
    // The focus moves here even if Ctrl has just taken the colour out of the selection.
    focus = color;
    hasFocus = true;
    Changed();
}

// The selection keeps only colours still there; the window shows the change.
void PaletteWindow::Changed() {
    selection.erase(std::remove_if(selection.begin(), selection.end(), [this](Color c) { return palette.Find(c) < 0; }),
                    selection.end());
    // The anchor is not checked here; Choose looks it up before using it.
    if (hasFocus && palette.Find(focus) < 0) hasFocus = false;
    if (tool != nullptr) {
        InvalidateRect(tool, nullptr, FALSE);
        // The swatches may have moved under the pointer, so the old tip goes; the next mouse move
        // sets the right one.
        UpdateTip(-1);
    }
}

void PaletteWindow::UpdateTip(int index) {
    // Mouse moves within one swatch end here, so the tip is not set again for each of them.
    if (tip == nullptr || index == tipIndex) return;
    tipIndex = index;
    std::wstring text = index >= 0 && index < palette.Count() ? ValueText(palette.Entries()[index].color) : L"";
    TOOLINFOW info = {};
    info.cbSize = sizeof info;
    info.hwnd = tool;
    info.uId = 1;
    // Also valid for an empty text, where it points at the closing NUL. An empty text gives no
    // tip.
    info.lpszText = &text[0];
    SendMessageW(tip, TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&info));
    if (text.empty()) SendMessageW(tip, TTM_POP, 0, 0);
}

void PaletteWindow::StorePlacement() {
    // A minimised window reports a place off the screen, and a hidden one has nothing new to say;
    // either way the last visible place is kept.
    if (tool == nullptr || !IsWindowVisible(tool) || IsIconic(tool)) return;
    RECT r;
    // The outer rectangle, which is what Create passes to CreateWindowExW. The client area here
    // would make the window shrink at each start.
    GetWindowRect(tool, &r);
    using namespace AppSettings;
    PALETTE_LEFT = r.left;
    PALETTE_TOP = r.top;
    PALETTE_WIDTH = r.right - r.left;
    PALETTE_HEIGHT = r.bottom - r.top;
}

LRESULT PaletteWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        ScopedPaint paint(tool);
        Paint(paint.Get());
        return 0;
    }
    case WM_ERASEBKGND:
        // Says that the background is done, though nothing was drawn. Paint fills the whole area,
        // and erasing first would flicker.
        return 1;
    case WM_SIZE:
        Layout();
        return 0;
    case WM_WINDOWPOSCHANGED:
        StorePlacement();
        // The default handling must still run, because it is what sends WM_SIZE, and Layout
        // depends on that.
        return DefWindowProcW(tool, message, wParam, lParam);
    case DPI_CHANGED_MESSAGE: {
        const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
        // The system suggests a rectangle that keeps the window's apparent size on the new
        // monitor.
        SetWindowPos(tool, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                     suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
        // Called directly too, as WM_SIZE does not come if the size happens to stay the same.
        Layout();
        return 0;
    }
    case WM_SYSCOLORCHANGE:
    case WM_SETTINGCHANGE:
    case WM_THEMECHANGED:
        Layout();
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        InvalidateRect(tool, nullptr, FALSE);
        return 0;
    case WM_LBUTTONDOWN:
        // Before the click is handled: taking the focus ends a rename in progress, and its name
        // must go to the colour focused so far, not to the one just clicked.
        SetFocus(tool);
        Click(HitTest(PointOf(lParam)), (wParam & MK_SHIFT) != 0, (wParam & MK_CONTROL) != 0);
        return 0;
    case WM_LBUTTONDBLCLK:
        // The first press of the double click came as WM_LBUTTONDOWN and has already put the focus
        // on the swatch.
        if (HitTest(PointOf(lParam)) >= 0) CopyFocused();
        return 0;
    case WM_MOUSEMOVE:
        UpdateTip(HitTest(PointOf(lParam)));
        return 0;
    case WM_RBUTTONDOWN: {
        const int index = HitTest(PointOf(lParam));
        // A right click on an unselected swatch selects it alone; on a selected one it leaves the
        // selection, so that the menu can act on several colours.
        if (index >= 0 && std::find(selection.begin(), selection.end(), palette.Entries()[index].color) == selection.end()) {
            Click(index, false, false);
        }
        return DefWindowProcW(tool, message, wParam, lParam);
    }
    case WM_CONTEXTMENU: {
        POINT p = PointOf(lParam);
        // This value marks a menu opened from the keyboard. Otherwise the point is the pointer's,
        // already in screen coordinates.
        if (lParam == -1) {
            // The menu key: at the focused swatch, or the window's corner.
            RECT r = FocusIndex() >= 0 ? SwatchRect(FocusIndex()) : RECT{0, 0, 0, 0};
            p = POINT{r.left, r.bottom};
            ClientToScreen(tool, &p);
        }
        ScopedMenu menu(LoadMenuA(GetAppInstance(), MAKEINTRESOURCEA(IDR_PALETTE_MENU)));
        // The popup is a part of the loaded menu and goes with it, so it needs no release of its
        // own.
        HMENU popup = menu.Get() != nullptr ? GetSubMenu(menu.Get(), 0) : nullptr;
        if (popup != nullptr) {
            const UINT one = FocusIndex() >= 0 ? MF_ENABLED : MF_GRAYED;
            // These commands fall back to the focused colour when nothing is selected, so they are
            // grayed only when both are missing.
            const UINT any = selection.empty() && FocusIndex() < 0 ? MF_GRAYED : MF_ENABLED;
            for (int id : {CMD_PALETTE_COPY_VALUE, CMD_PALETTE_RENAME, CMD_PALETTE_REFERENCE}) EnableMenuItem(popup, id, one);
            for (int id : {CMD_PALETTE_COPY_SELECTION, CMD_PALETTE_PIN, CMD_PALETTE_REMOVE}) EnableMenuItem(popup, id, any);
            // The choice arrives as a WM_COMMAND to this window and runs through RunCommand, like
            // a key.
            TrackPopupMenu(popup, 0, p.x, p.y, 0, tool, nullptr);
        }
        return 0;
    }
    case WM_KEYDOWN:
        if (IsArrowKey(wParam)) {
            MoveFocus(static_cast<int>(wParam), GetKeyState(VK_SHIFT) < 0, GetKeyState(VK_CONTROL) < 0);
            return 0;
        }
        return DefWindowProcW(tool, message, wParam, lParam);
    case WM_COMMAND:
        RunCommand(LOWORD(wParam));
        return 0;
    case WM_CLOSE:
        // The close box is Options > Show Palette, so that the menu's check follows.
        SendMessageW(owner, WM_COMMAND, CMD_SHOW_PALETTE, 0);
        return 0;
    default:
        return DefWindowProcW(tool, message, wParam, lParam);
    }
}

LRESULT CALLBACK PaletteWindow::WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The first message that carries the pointer given to CreateWindowExW. Setting tool here lets
    // handlers use it while the creation is still under way.
    if (message == WM_NCCREATE) {
        auto* object = static_cast<PaletteWindow*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        SetWindowLongPtrW(hwnd, 0, reinterpret_cast<LONG_PTR>(object));
        object->tool = hwnd;
    }
    auto* object = reinterpret_cast<PaletteWindow*>(GetWindowLongPtrW(hwnd, 0));
    // True for messages that come before WM_NCCREATE and for those sent after the destructor has
    // cleared the slot.
    if (object == nullptr) {
        return DefWindowProcW(hwnd, message, wParam, lParam);
    }
    // As in the main window: nothing may unwind into the system's code.
    try {
        return object->HandleMessage(message, wParam, lParam);
    } catch (const CException& e) {
        ReportException(e);
    } catch (...) {
        ReportException(CException(ERROR_CODE_UNSPECIFIED));
    }
    return 0;
}
