// The commands that change how the view looks, and Exit. Each changes the
// settings in memory, has the menus show them and asks for the redraw it
// needs.
#include "app/settings.h"
#include "foundation/errors.h"
#include "window/magnifier_window.h"

void MagnifierWindow::SetMagnification(int factor) {
    if (factor == AppSettings::MAGNIFICATION) return;
    AppSettings::MAGNIFICATION = factor;
    ShowChoices();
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
    ShowChoices();
}

void MagnifierWindow::TogglePosition() {
    AppSettings::SHOW_POSITION = AppSettings::SHOW_POSITION == 0 ? 1 : 0;
    ShowChoices();
    // The header's height changes, and with it the picture below.
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::ToggleGrid() {
    AppSettings::SHOW_GRID = AppSettings::SHOW_GRID == 0 ? 1 : 0;
    ShowChoices();
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::ToggleMarkerAround() {
    AppSettings::MARKER_AROUND = AppSettings::MARKER_AROUND == 0 ? 1 : 0;
    ShowChoices();
    UpdateView(UPDATE_VIEW, true);
}

void MagnifierWindow::SetFreezeKey(int key) {
    AppSettings::FREEZE_KEY = key;
    ShowChoices();
    // The view freezes or thaws with the new key's state at once.
    PollPointer(true);
}

void MagnifierWindow::ToggleInfo() {
    const bool show = AppSettings::HEADER_KIND == HEADER_HIDDEN;
    AppSettings::HEADER_KIND = show ? HEADER_SHOWN : HEADER_HIDDEN;
    menus.ShowMenuBar(show);
    if (show) {
        SetWindowTextA(window, PRODUCT_NAME);
    }
    ShowChoices();
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::ToggleWebSafe() {
    AppSettings::WEB_SAFE = AppSettings::WEB_SAFE == 0 ? 1 : 0;
    ShowChoices();
    // Snapping changes only the texts, so the picture is not captured again.
    UpdateView(UPDATE_INFO, false);
}

void MagnifierWindow::SetSampleSize(int size) {
    if (size == AppSettings::SAMPLE_SIZE) return;
    AppSettings::SAMPLE_SIZE = size;
    ShowChoices();
    Apply(tracking.SampleSizeChanged());
}

// The picture keeps its pixels, shown in other colours: a frozen one is not
// taken again.
void MagnifierWindow::SetSimulation(int kind) {
    if (kind == AppSettings::SIMULATE) return;
    AppSettings::SIMULATE = kind;
    ShowChoices();
    Apply(tracking.ColoursChanged());
}

void MagnifierWindow::SetSeverity(int percent) {
    if (percent == AppSettings::SEVERITY) return;
    AppSettings::SEVERITY = percent;
    ShowChoices();
    Apply(tracking.ColoursChanged());
}

void MagnifierWindow::ToggleContrast() {
    AppSettings::SHOW_CONTRAST = AppSettings::SHOW_CONTRAST == 0 ? 1 : 0;
    ShowChoices();
    // The header gains or loses a line, and the picture its height.
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::TogglePalette() {
    RunReportingFailure([this] { palette->Show(!palette->Shown()); });
    ShowChoices();
}

void MagnifierWindow::ToggleCopyText() {
    AppSettings::SHOW_COPY_TEXT = AppSettings::SHOW_COPY_TEXT == 0 ? 1 : 0;
    ShowChoices();
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}

void MagnifierWindow::SetReferenceColor() {
    UseAsReference(ShownColor(Subject().sampledColor, AppSettings::WEB_SAFE));
}

void MagnifierWindow::UseAsReference(Color color) {
    AppSettings::REFERENCE = static_cast<int>(color & 0xFFFFFF);
    ShowChoices();
    UpdateView(UPDATE_INFO, false);
}

void MagnifierWindow::ClearReferenceColor() {
    AppSettings::REFERENCE = NO_REFERENCE;
    ShowChoices();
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

void MagnifierWindow::SetColorSpace(int space) {
    if (space == AppSettings::COLOR_SPACE) return;
    AppSettings::COLOR_SPACE = space;
    ShowChoices();
    // The header gains or loses the line that names the space.
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}
