// The program's one top-level window and the holder of all view state. Each
// group of operations lives in the file of its own topic: dispatch and menus
// here, tracking in tracking.cpp, view commands in view_commands.cpp, drawing
// under render/, clipboard and snapshots under output/, dialogs under dialogs/.
#pragma once

#include <memory>
#include <windows.h>

#include "color/color_format.h"
#include "foundation/counted_string.h"
#include "foundation/draw_context.h"
#include "foundation/offscreen_bitmap.h"
#include "render/info_fonts.h"
#include "window/window_placement.h"

// A coordinate with no value yet.
constexpr int NO_POINT = -32000;

// UpdateView flags.
constexpr int UPDATE_INFO = 1;
constexpr int UPDATE_VIEW = 2;

constexpr const char* WINDOW_CLASS_NAME = "Hueglass";
constexpr const char* PRODUCT_NAME = "Hueglass";
constexpr UINT_PTR POLL_TIMER_ID = 1;
// Posted by the pointer hook's thread when the pointer has moved.
constexpr UINT POINTER_MOVED_MESSAGE = WM_APP + 1;
// Takes up a hook's move that came while input was waiting.
constexpr UINT_PTR CATCH_UP_TIMER_ID = 2;

class PointerSource;
class SourceChangeDetector;

class MagnifierWindow {
public:
    MagnifierWindow();
    ~MagnifierWindow();
    MagnifierWindow(const MagnifierWindow&) = delete;
    MagnifierWindow& operator=(const MagnifierWindow&) = delete;

    virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HMENU MenuHandle() const;
    FrameThickness FrameMetrics() const;

    // Tracking, freeze and drag (tracking.cpp).
    void PollPointer();
    void FollowHookPointer();
    void FollowPointer(POINT p);
    void RefreshIfSourceChanged();
    RECT LiveSource() const;
    void BeginDrag(POINT p);
    void ContinueDrag(POINT p);
    void EndDrag();

    // View and window commands (view_commands.cpp).
    void SetMagnification(int factor);
    void ToggleGrid();
    void ToggleInfo();
    void ToggleWebSafe();
    void QuitApplication();
    // The client rectangle into LEFT, TOP, WIDTH and HEIGHT: the one last
    // shown in the normal state, so that a minimised window stores where
    // it will come back.
    void StoreWindowRectangle();

    // Update and paint pipeline (render/).
    void UpdateView(int flags, bool force);
    void CaptureView(bool force);
    void DrawInfoHeader();
    void DrawInfoText();

    // Info texts (color/info_refresh.cpp).
    void RefreshInfoLabels();
    void RefreshInfoValues();

    // Output (output/).
    void CopyValues();
    void CopyImage();
    void TakeFirstSnapshot();
    void TakeSnapshot();

    // Dialogs (dialogs/).
    void ShowAboutBox();
    void ShowColorFormatDialog();
    void RefreshAfterFormatChange();

    HWND window;
    HMENU hiddenMenu;
    WNDCLASSEXA windowClass;
    POINT pointer;
    COLORREF sampledColor;
    int frozen;
    POINT frozenPoint;
    int dragging;
    POINT dragAnchor;
    POINT dragCurrent;
    SpanSize dragSpan;
    int snapshotCount;
    CountedString snapshotPath;
    int headerHeight;
    int lineHeight;
    int textRight;
    CountedString labels[3];
    CountedString labelSample;
    CountedString values[3];
    CountedString valueSample;
    DrawContext* paintContext;
    // The client rectangle on screen while the window was last neither
    // minimised nor maximised.
    RECT normalClient;
    InfoFonts infoFonts;
    std::unique_ptr<OffscreenBitmap> captureBitmap;
    std::unique_ptr<OffscreenBitmap> displayBitmap;
    std::unique_ptr<PointerSource> pointerSource;
    std::unique_ptr<SourceChangeDetector> sourceWatch;

private:
    void ShowContextMenu(int x, int y);
    void PrepareContextMenu(HMENU popup) const;
    void RunCommand(int id);
    void FitClientArea(bool keepStoredPosition);
    void DetachFromWindow();
    int FrameTopAtMinimumWidth(const FrameThickness& f) const;
};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

int MagnificationCommand(int factor);

// A window's client rectangle in screen coordinates.
RECT ClientRectOnScreen(HWND window);

// Menu items by command id; each does nothing on a null menu.
void GetMenuItemText(HMENU menu, int id, CountedString& text);
void SetMenuItemText(HMENU menu, int id, const CountedString& text);
void SetMenuCheck(HMENU menu, int id, int flag);
void EnableMenuCommand(HMENU menu, int id);
void GrayMenuCommand(HMENU menu, int id);
