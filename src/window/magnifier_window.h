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
#include "render/plain_picture.h"
#include "render/view_frame.h"
#include "window/global_shortcuts.h"
#include "window/window_placement.h"
#include "window/zoom_steps.h"

// A coordinate with no value yet.
constexpr int NO_POINT = -32000;

// UpdateView flags.
constexpr int UPDATE_INFO = 1;
constexpr int UPDATE_VIEW = 2;
// The window lost its pixels (a paint): what is drawn is shown again.
constexpr int UPDATE_EXPOSED = 4;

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
    // An arrow key (VK_LEFT to VK_DOWN) while the window is active: live, the
    // pointer moves one screen pixel (ten with Shift) and the view follows;
    // frozen, the read point moves over the frozen picture.
    void StepWithArrowKey(int key);
    // The span of the last drag is in the header (during the drag, and after
    // it until the pointer moves, Caps Lock changes or a new drag starts).
    bool SpanShown() const;

    // View and window commands (view_commands.cpp).
    void SetMagnification(int factor);
    // The factor steps along 1x to 32x, positive steps zooming in.
    void ZoomBy(int steps);
    void ToggleGlobalShortcuts();
    void TogglePosition();
    void ToggleGrid();
    void ToggleInfo();
    void ToggleWebSafe();
    void SetSampleSize(int size);
    void ToggleContrast();
    // The value as shown keeps being the reference of the contrast line.
    void SetReferenceColor();
    void QuitApplication();
    // The client rectangle into LEFT, TOP, WIDTH and HEIGHT: the one last
    // shown in the normal state, so that a minimised window stores where
    // it will come back.
    void StoreWindowRectangle();

    // Update and paint pipeline (render/).
    void UpdateView(int flags, bool force);
    void CaptureView(bool force);
    void DrawInfoHeader(bool showAgain);
    void DrawInfoText();
    void DrawContrastLine();

    // Info texts (color/info_refresh.cpp).
    void RefreshInfoLabels();
    void RefreshInfoValues();

    // Output (output/).
    void CopyValues();
    void CopyImage();
    void CopyContrast();
    // A system-wide shortcut (HOTKEY_COPY_VALUES or HOTKEY_COPY_IMAGE),
    // pressed while any program is active.
    void CopyFromShortcut(int hotKey);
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
    // A released drag's span stays shown while the pointer is here.
    bool spanKept;
    POINT spanPointer;
    // The pixel of the frozen picture that the arrow keys read (NO_POINT
    // when the pointer decides), and whether the picture must be composed
    // again although nothing was captured (the read point's marker went).
    POINT readPoint;
    bool composeFrozen;
    // The screen pixel whose value the header shows.
    POINT sampledPixel;
    int snapshotCount;
    CountedString snapshotPath;
    int headerHeight;
    int lineHeight;
    int textRight;
    // The header's lines: infoLineCount of them are shown.
    int infoLineCount;
    InfoLineTexts labels;
    CountedString labelSample;
    InfoLineTexts values;
    CountedString valueSample;
    // The contrast line: the ratio against REFERENCE with its grade, or the
    // hint that Ctrl+R sets a reference.
    CountedString contrastText;
    // The client rectangle on screen while the window was last neither
    // minimised nor maximised.
    RECT normalClient;
    InfoFonts infoFonts;
    // The plain picture, made from the frame when asked for.
    PlainPicture captureBitmap;
    // The frame: header and view as the window shows them, and the screen
    // pixels round the picture's source that the averaged value is read from.
    std::unique_ptr<ViewFrame> displayBitmap;
    std::unique_ptr<PointerSource> pointerSource;
    std::unique_ptr<SourceChangeDetector> sourceWatch;
    std::unique_ptr<GlobalShortcuts> globalShortcuts;
    WheelNotches wheelNotches;

private:
    // The Global Shortcuts item's text and check as the registration stands.
    void ShowGlobalShortcutsState(HMENU menu) const;
    void ShowContextMenu(int x, int y);
    void PrepareContextMenu(HMENU popup) const;
    void RunCommand(int id);
    void FitClientArea(bool keepStoredPosition);
    void DetachFromWindow();
    int FrameTopAtMinimumWidth(const FrameThickness& f) const;
};

LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

int MagnificationCommand(int factor);
int SampleSizeCommand(int size);

// A window's client rectangle in screen coordinates.
RECT ClientRectOnScreen(HWND window);

// Menu items by command id; each does nothing on a null menu.
void GetMenuItemText(HMENU menu, int id, CountedString& text);
void SetMenuItemText(HMENU menu, int id, const CountedString& text);
void SetMenuCheck(HMENU menu, int id, int flag);
void EnableMenuCommand(HMENU menu, int id);
void GrayMenuCommand(HMENU menu, int id);
