// The program's one top-level window. It owns the components that hold the
// view's state, each the one writer of its part (the tracking state, the
// renderer, the menus, the snapshot series, the pointer source and the
// system-wide shortcuts), routes every message to them and runs the
// commands: dispatch here, tracking in tracking.cpp, view commands in
// view_commands.cpp, copies, snapshots and dialogs in output_commands.cpp.
#pragma once

#include <memory>
#include <windows.h>

#include "color/info_texts.h"
#include "output/snapshot.h"
#include "render/color_conversion.h"
#include "render/view_renderer.h"
#include "window/global_shortcuts.h"
#include "window/tracking_state.h"
#include "window/palette_window.h"
#include "window/window_menus.h"
#include "window/window_placement.h"
#include "window/zoom_steps.h"

constexpr const char* WINDOW_CLASS_NAME = "Hueglass";
constexpr const char* PRODUCT_NAME = "Hueglass";
constexpr UINT_PTR POLL_TIMER_ID = 1;
// Posted by the pointer hook's thread when the pointer has moved.
constexpr UINT POINTER_MOVED_MESSAGE = WM_APP + 1;
// Takes up a hook's move that came while input was waiting.
constexpr UINT_PTR CATCH_UP_TIMER_ID = 2;
// Posted when a menu's loop ends; handled twice, so that it comes after the
// command the menu posted as it closed.
constexpr UINT MENU_CLOSED_MESSAGE = WM_APP + 2;

class PointerSource;

class MagnifierWindow {
public:
    MagnifierWindow();
    virtual ~MagnifierWindow();
    MagnifierWindow(const MagnifierWindow&) = delete;
    MagnifierWindow& operator=(const MagnifierWindow&) = delete;

    virtual LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    HWND Handle() const { return window; }
    HMENU MenuHandle() const { return menus.Handle(); }
    FrameThickness FrameMetrics() const;

    // The components, to be looked at (tests and the benchmark read what
    // they hold; only the window's operations change it).
    const TrackingState& Tracking() const { return tracking; }
    ViewRenderer& Renderer() { return *renderer; }
    const ViewSample& Sample() const { return renderer->Sample(); }
    // The texts the header (or the title) shows now.
    const InfoTexts& Texts() const { return texts.Texts(); }
    const SnapshotSeries& Snapshots() const { return snapshots; }
    PointerSource& Pointer() { return *pointerSource; }
    PaletteWindow& Palette() { return *palette; }

    // A key message for the palette window goes through its keys, any
    // other through the magnifier's accelerators; true when one was taken.
    bool TranslateKeys(MSG& msg, HACCEL accelerators);

    // The one entry for every redraw: UPDATE_INFO for texts, UPDATE_VIEW for
    // the picture; force captures a frozen view afresh.
    void UpdateView(int flags, bool force);

    // Tracking, freeze and drag (tracking.cpp).
    // A tick of timer 1, or a look at once (cursorNow: the cursor is read
    // whatever the tracking policy's period).
    void PollPointer(bool cursorNow);
    void FollowHookPointer();
    void FollowPointer(POINT p);
    void RefreshIfSourceChanged();
    // A menu closed and the command chosen from it ran.
    void FollowAfterMenu();
    void BeginDrag(POINT p);
    void ContinueDrag(POINT p);
    void EndDrag();
    // An arrow key (VK_LEFT to VK_DOWN) while the window is active: live, the
    // pointer moves one screen pixel (ten with Shift) and the view follows;
    // frozen, the read point moves over the frozen picture.
    void StepWithArrowKey(int key);

    // View and window commands (view_commands.cpp).
    void SetMagnification(int factor);
    // The factor steps along 1x to 32x, positive steps zooming in.
    void ZoomBy(int steps);
    void ToggleGlobalShortcuts();
    void TogglePosition();
    void ToggleGrid();
    void ToggleMarkerAround();
    // Caps Lock or Scroll Lock freezes the view from now on.
    void SetFreezeKey(int key);
    void ToggleInfo();
    void ToggleWebSafe();
    void SetSampleSize(int size);
    void SetSimulation(int kind);
    void SetSeverity(int percent);
    // COLOR_SPACE: the values as displayed, in sRGB or in Display P3.
    void SetColorSpace(int space);
    void ToggleContrast();
    void ToggleCopyText();
    // The value as shown keeps being the reference of the contrast line.
    void SetReferenceColor();
    void UseAsReference(Color color);
    void TogglePalette();
    // No reference: the contrast line shows its hint again.
    void ClearReferenceColor();
    void QuitApplication();
    // The client rectangle into LEFT, TOP, WIDTH and HEIGHT: the one last
    // shown in the normal state, so that a minimised window stores where
    // it will come back.
    void StoreWindowRectangle();

    // Copies, snapshots and dialogs (output_commands.cpp).
    void CopyValues();
    void CopyImage();
    void CopyContrast();
    // The value shown, to the front of the palette, without a copy.
    void AddToPalette();
    // A system-wide shortcut (HOTKEY_COPY_VALUES or HOTKEY_COPY_IMAGE),
    // pressed while any program is active.
    void CopyFromShortcut(int hotKey);
    void TakeFirstSnapshot();
    void TakeSnapshot();
    void ShowAboutBox();
    void ShowColorFormatDialog();
    void EnterReferenceColor();
    // A profile file for every monitor, refused with the system's reason
    // when it cannot be used; or the system's profiles again.
    void ChooseMonitorProfile();
    void UseSystemProfile();

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    void RunCommand(int id);
    void FitClientArea(bool keepStoredPosition);
    void DestroyWindowDetached();
    int FrameTopAtMinimumWidth(const FrameThickness& f) const;

    // Carries out what an operation of the tracking state asks for.
    void Apply(const Redraw& redraw);
    // Where the view stands now.
    ViewPlacement Placement() const;
    // The settings as the components take them.
    MenuChoices Choices() const;
    // The sample as the texts and copies take it, in the chosen space.
    InfoSubject Subject();
    // The menus show the settings as they stand.
    void ShowChoices();

    HWND window;
    TrackingState tracking;
    WindowMenus menus;
    SnapshotSeries snapshots;
    std::unique_ptr<ViewRenderer> renderer;
    std::unique_ptr<PointerSource> pointerSource;
    std::unique_ptr<GlobalShortcuts> globalShortcuts;
    std::unique_ptr<PaletteWindow> palette;
    WheelNotches wheelNotches;
    InfoTextBuilder texts;
    ColorConversion conversion;
    // The client rectangle on screen while the window was last neither
    // minimised nor maximised.
    RECT normalClient;
};

// Whether the freeze key that the settings name is toggled on for this
// thread's input (tracking.cpp).
int FreezeKeyToggled();

// A window's client rectangle in screen coordinates.
RECT ClientRectOnScreen(HWND window);
