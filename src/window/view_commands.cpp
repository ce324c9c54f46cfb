// The commands that change how the view looks, and Exit. Each changes the
// settings in memory, keeps the main menu's checks and texts in step and asks
// for the redraw it needs.
#include "app/settings.h"
#include "foundation/string_resources.h"
#include "resources/resource_ids.h"
#include "window/magnifier_window.h"

void MagnifierWindow::SetMagnification(int factor) {
    if (factor == AppSettings::MAGNIFICATION) return;
    SetMenuCheck(MenuHandle(), MagnificationCommand(AppSettings::MAGNIFICATION), 0);
    AppSettings::MAGNIFICATION = factor;
    SetMenuCheck(MenuHandle(), MagnificationCommand(factor), 1);
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::ZoomBy(int steps) {
    SetMagnification(StepMagnification(AppSettings::MAGNIFICATION, steps));
}

void MagnifierWindow::ToggleGlobalShortcuts() {
    if (globalShortcuts->Registered()) {
        globalShortcuts->Unregister();
        AppSettings::GLOBAL_SHORTCUTS = 0;
    } else {
        // Held elsewhere, the wish stays stored and the next start tries again.
        AppSettings::GLOBAL_SHORTCUTS = 1;
        globalShortcuts->Register();
    }
    ShowGlobalShortcutsState(MenuHandle());
}

void MagnifierWindow::TogglePosition() {
    AppSettings::SHOW_POSITION = AppSettings::SHOW_POSITION == 0 ? 1 : 0;
    SetMenuItemText(MenuHandle(), CMD_TOGGLE_POSITION,
                    LoadResourceString(AppSettings::SHOW_POSITION != 0 ? STR_HIDE_POSITION : STR_SHOW_POSITION));
    RefreshInfoLabels();
    RefreshInfoValues();
    // The header's height changes, and with it the picture below.
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::ToggleGrid() {
    AppSettings::SHOW_GRID = AppSettings::SHOW_GRID == 0 ? 1 : 0;
    SetMenuItemText(MenuHandle(), CMD_TOGGLE_GRID,
                    LoadResourceString(AppSettings::SHOW_GRID == 1 ? STR_HIDE_GRID : STR_SHOW_GRID));
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::ToggleInfo() {
    if (AppSettings::HEADER_KIND == HEADER_HIDDEN) {
        AppSettings::HEADER_KIND = HEADER_SHOWN;
        SetMenu(window, hiddenMenu);
        hiddenMenu = nullptr;
        SetWindowTextA(window, PRODUCT_NAME);
    } else {
        AppSettings::HEADER_KIND = HEADER_HIDDEN;
        hiddenMenu = GetMenu(window);
        SetMenu(window, nullptr);
    }
    SetMenuItemText(MenuHandle(), CMD_TOGGLE_INFO,
                    LoadResourceString(AppSettings::HEADER_KIND == HEADER_SHOWN ? STR_HIDE_INFO : STR_SHOW_INFO));
    RefreshInfoLabels();
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::ToggleWebSafe() {
    AppSettings::WEB_SAFE = AppSettings::WEB_SAFE == 0 ? 1 : 0;
    SetMenuCheck(MenuHandle(), CMD_WEB_SAFE, AppSettings::WEB_SAFE);
    RefreshInfoValues();
    // Snapping changes only the texts, so the picture is not captured again.
    UpdateView(UPDATE_INFO, false);
}

void MagnifierWindow::SetSampleSize(int size) {
    if (size == AppSettings::SAMPLE_SIZE) return;
    SetMenuCheck(MenuHandle(), SampleSizeCommand(AppSettings::SAMPLE_SIZE), 0);
    AppSettings::SAMPLE_SIZE = size;
    SetMenuCheck(MenuHandle(), SampleSizeCommand(size), 1);
    // Not forced: a frozen view averages the pixels it froze, which were
    // kept with its picture, and only draws the marker again.
    composeFrozen = frozen != 0;
    UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
}

void MagnifierWindow::ToggleContrast() {
    AppSettings::SHOW_CONTRAST = AppSettings::SHOW_CONTRAST == 0 ? 1 : 0;
    SetMenuCheck(MenuHandle(), CMD_SHOW_CONTRAST, AppSettings::SHOW_CONTRAST);
    // The header gains or loses a line, and the picture its height.
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::SetReferenceColor() {
    AppSettings::REFERENCE = static_cast<int>(ShownColor(sampledColor) & 0xFFFFFF);
    EnableMenuCommand(MenuHandle(), CMD_COPY_CONTRAST);
    RefreshInfoValues();
    UpdateView(UPDATE_INFO, false);
}

// The client rectangle as the platform reports it, rather than the window
// rectangle less computed frame sizes: Exit and the close box then store the
// same rectangle, and the next start restores exactly what was shown. A
// minimised window has no client area to speak of; its normal one counts.
void MagnifierWindow::StoreWindowRectangle() {
    if (!IsWindow(window)) {
        return;
    }
    RECT client = IsIconic(window) || IsZoomed(window) ? normalClient : ClientRectOnScreen(window);
    AppSettings::LEFT = client.left;
    AppSettings::TOP = client.top;
    AppSettings::WIDTH = client.right - client.left;
    AppSettings::HEIGHT = client.bottom - client.top;
}

void MagnifierWindow::QuitApplication() {
    StoreWindowRectangle();
    PostQuitMessage(0);
}
