/*
 * Keeps the menu items of a magnifier window in step with its settings, and translates between
 * item commands and the values they choose. Constant tables pair commands with values; lookups
 * read them both ways, and the check marks come from the same rows. A MenuChoices passes through
 * ShowOptions to the menu bar or to a freshly loaded context menu, and each then gets grey states
 * of its own. Attach must come before the rest, since the menu bar is found through the window
 * unless it is detached. The free functions at the end wrap the Win32 item calls and ignore a null
 * menu.
 */
#include "window/window_menus.h"

#include <cstddef>

#include "foundation/app_handles.h"
#include "foundation/scoped_handles.h"
#include "foundation/string_resources.h"
#include "resources/resource_ids.h"

namespace {

// A menu item that chooses one value of an option.
struct ChoiceItem {
    int command;
    int value;
};
// The Magnification items and their factors, the Sample Size items and their
// squares.
constexpr ChoiceItem MAGNIFICATION_ITEMS[] = {{CMD_MAGNIFY_1, 1}, {CMD_MAGNIFY_2, 2},   {CMD_MAGNIFY_4, 4},
                                              {CMD_MAGNIFY_8, 8}, {CMD_MAGNIFY_16, 16}, {CMD_MAGNIFY_32, 32}};
// No row here has the value 0, which leaves 0 free to mean "no such item" in SampleSizeOfCommand.
constexpr ChoiceItem SAMPLE_SIZE_ITEMS[] = {{CMD_SAMPLE_1, 1}, {CMD_SAMPLE_3, 3}, {CMD_SAMPLE_5, 5}, {CMD_SAMPLE_7, 7}};
// The Freeze With items; the values are those of FREEZE_KEY.
constexpr ChoiceItem FREEZE_KEY_ITEMS[] = {{CMD_FREEZE_CAPS_LOCK, 0}, {CMD_FREEZE_SCROLL_LOCK, 1}};
// The Simulate items and their SIMULATE values, the Severity items and their
// percent.
constexpr ChoiceItem SIMULATE_ITEMS[] = {{CMD_SIMULATE_NORMAL, 0},
                                         {CMD_SIMULATE_PROTANOPIA, 1},
                                         {CMD_SIMULATE_DEUTERANOPIA, 2},
                                         {CMD_SIMULATE_TRITANOPIA, 3},
                                         {CMD_SIMULATE_ACHROMATOPSIA, 4}};
constexpr ChoiceItem SEVERITY_ITEMS[] = {{CMD_SEVERITY_10, 10}, {CMD_SEVERITY_20, 20}, {CMD_SEVERITY_30, 30},
                                         {CMD_SEVERITY_40, 40}, {CMD_SEVERITY_50, 50}, {CMD_SEVERITY_60, 60},
                                         {CMD_SEVERITY_70, 70}, {CMD_SEVERITY_80, 80}, {CMD_SEVERITY_90, 90},
                                         {CMD_SEVERITY_100, 100}};
// Here 0 is a real choice, so a lookup from command to value over this table would need another
// "none" than the default.
constexpr ChoiceItem SPACE_ITEMS[] = {{CMD_SPACE_AS_DISPLAYED, 0}, {CMD_SPACE_SRGB, 1}, {CMD_SPACE_DISPLAY_P3, 2}};

// Taking the array by reference lets N follow the table, so a new row is found without a count to
// update. The first match wins: 8 in MAGNIFICATION_ITEMS gives CMD_MAGNIFY_8, while 5 has no row
// and gives 0.
template <std::size_t N>
int CommandOfValue(const ChoiceItem (&items)[N], int value) {
    for (const ChoiceItem& item : items) {
        if (item.value == value) return item.command;
    }
    return 0;
}

// The caller picks a none that is no value in its table, or a miss would look like a choice.
template <std::size_t N>
int ValueOfCommand(const ChoiceItem (&items)[N], int command, int none = 0) {
    for (const ChoiceItem& item : items) {
        if (item.command == command) return item.value;
    }
    return none;
}

// Checks the item of the chosen value and no other.
template <std::size_t N>
void ShowChoice(HMENU menu, const ChoiceItem (&items)[N], int chosen) {
    for (const ChoiceItem& item : items) {
        // The other items are unchecked explicitly, because the menu bar still carries the marks
        // of the previous call. A value without a row leaves the whole group unchecked.
        SetMenuCheck(menu, item.command, item.value == chosen ? 1 : 0);
    }
}

// Counts the terminating null, so a longer caption is cut to 259 characters.
constexpr int MENU_TEXT_BUFFER = 260;

void ShowText(HMENU menu, int id, bool on, int onText, int offText) {
    SetMenuItemText(menu, id, LoadResourceString(on ? onText : offText));
}

// Sets both states, since a menu bar item may have been grayed by an earlier call.
void ShowEnabled(HMENU menu, int id, bool enabled) {
    if (enabled) {
        EnableMenuCommand(menu, id);
    } else {
        GrayMenuCommand(menu, id);
    }
}

// What the menu bar and the context menu have alike.
void ShowOptions(HMENU menu, const MenuChoices& choices) {
    ShowChoice(menu, MAGNIFICATION_ITEMS, choices.magnification);
    ShowChoice(menu, SAMPLE_SIZE_ITEMS, choices.sampleSize);
    ShowChoice(menu, FREEZE_KEY_ITEMS, choices.freezeKey);
    ShowChoice(menu, SIMULATE_ITEMS, choices.simulate);
    // The chosen severity stays checked even where Show grays these items.
    ShowChoice(menu, SEVERITY_ITEMS, choices.severity);
    SetMenuCheck(menu, CMD_WEB_SAFE, choices.webSafe);
    ShowChoice(menu, SPACE_ITEMS, choices.colorSpace);
    SetMenuCheck(menu, CMD_MONITOR_PROFILE, choices.profileChosen ? 1 : 0);
    ShowEnabled(menu, CMD_SYSTEM_PROFILE, choices.profileChosen);
    SetMenuCheck(menu, CMD_SHOW_CONTRAST, choices.showContrast);
    SetMenuCheck(menu, CMD_SHOW_PALETTE, choices.showPalette);
    SetMenuCheck(menu, CMD_SHOW_COPY_TEXT, choices.showCopyText);
    SetMenuCheck(menu, CMD_MARKER_AROUND, choices.markerAround);
    // These captions name what a click will do, so the Hide text goes with a grid that is showing.
    ShowText(menu, CMD_TOGGLE_GRID, choices.showGrid != 0, STR_HIDE_GRID, STR_SHOW_GRID);
    ShowText(menu, CMD_TOGGLE_INFO, choices.headerShown != 0, STR_HIDE_INFO, STR_SHOW_INFO);
    ShowText(menu, CMD_TOGGLE_POSITION, choices.showPosition != 0, STR_HIDE_POSITION, STR_SHOW_POSITION);
    ShowText(menu, CMD_GLOBAL_SHORTCUTS, choices.shortcutsHeldElsewhere, STR_GLOBAL_SHORTCUTS_IN_USE,
             STR_GLOBAL_SHORTCUTS);
    // The caption and the check are separate properties of this item; setting the text above
    // leaves the check alone.
    SetMenuCheck(menu, CMD_GLOBAL_SHORTCUTS, choices.shortcutsOn ? 1 : 0);
}

}  // namespace

WindowMenus::WindowMenus() : window(nullptr) {}

WindowMenus::~WindowMenus() {}

void WindowMenus::Attach(HWND newWindow) {
    window = newWindow;
}

// Callers can update the items while the bar is hidden, and the changes are there when it returns.
HMENU WindowMenus::Handle() const {
    return hiddenMenu.IsValid() ? hiddenMenu.Get() : GetMenu(window);
}

void WindowMenus::ShowMenuBar(bool shown) {
    // Both branches test the present state as well, so asking twice for the same state does
    // nothing.
    if (shown && hiddenMenu.IsValid()) {
        // The window owns the menu bar again.
        SetMenu(window, hiddenMenu.Release());
    } else if (!shown && !hiddenMenu.IsValid()) {
        // Fetched before the window lets go of it: after SetMenu with null, GetMenu would no
        // longer find it. SetMenu does not destroy the old menu, so hiddenMenu owns it from here.
        hiddenMenu.Reset(GetMenu(window));
        SetMenu(window, nullptr);
    }
}

void WindowMenus::Show(const MenuChoices& choices) {
    HMENU menu = Handle();
    ShowOptions(menu, choices);
    ShowEnabled(menu, CMD_TAKE_NEXT_SNAPSHOT, choices.seriesStarted);
    ShowEnabled(menu, CMD_COPY_CONTRAST, choices.referenceSet);
    ShowEnabled(menu, CMD_CLEAR_REFERENCE, choices.referenceSet);
    // Only the first three deficiencies come in degrees.
    const bool graded = choices.simulate >= 1 && choices.simulate <= 3;
    // With simulate 0 or 4 the whole group is gray; with 1 to 3 it is enabled.
    for (const ChoiceItem& item : SEVERITY_ITEMS) {
        ShowEnabled(menu, item.command, graded);
    }
}

void WindowMenus::ShowContextMenu(int x, int y, const MenuChoices& choices, int frozen) {
    // Loaded anew for each opening, so items start in their resource state and only graying is
    // needed. The popup belongs to this menu and goes with it.
    ScopedMenu menu(LoadMenuA(GetAppInstance(), MAKEINTRESOURCEA(IDR_CONTEXT_MENU)));
    HMENU popup = menu.Get() != nullptr ? GetSubMenu(menu.Get(), 0) : nullptr;
    if (popup == nullptr) {
        return;
    }
    // Copying from the context menu needs a frozen view; the main menu and
    // the shortcuts do not gray these items. Live, the value under the
    // pointer is this menu's own.
    if (!frozen) {
        GrayMenuCommand(popup, CMD_COPY_VALUES);
        GrayMenuCommand(popup, CMD_COPY_IMAGE);
        GrayMenuCommand(popup, CMD_ADD_TO_PALETTE);
        GrayMenuCommand(popup, CMD_SET_REFERENCE);
    }
    // Needs both a frozen view and a reference, whereas the menu bar asks only for the reference.
    if (!frozen || !choices.referenceSet) {
        GrayMenuCommand(popup, CMD_COPY_CONTRAST);
    }
    ShowOptions(popup, choices);
    // Returns once the menu has closed, so the menu outlives its use here. Without a
    // return-command flag, the choice reaches the window as WM_COMMAND.
    TrackPopupMenu(popup, 0, x, y, 0, window, nullptr);
}

int MagnificationCommand(int factor) {
    return CommandOfValue(MAGNIFICATION_ITEMS, factor);
}

int SampleSizeCommand(int size) {
    return CommandOfValue(SAMPLE_SIZE_ITEMS, size);
}

int FactorOfCommand(int command) {
    return ValueOfCommand(MAGNIFICATION_ITEMS, command);
}

int SampleSizeOfCommand(int command) {
    return ValueOfCommand(SAMPLE_SIZE_ITEMS, command);
}

// CMD_SIMULATE_NORMAL gives 0, so a miss must be -1 to be told apart from it.
int SimulationOfCommand(int command) {
    return ValueOfCommand(SIMULATE_ITEMS, command, -1);
}

int SeverityOfCommand(int command) {
    return ValueOfCommand(SEVERITY_ITEMS, command);
}

void GetMenuItemText(HMENU menu, int id, CountedString& text) {
    // Cleared first, so a null menu or an unknown id leaves the text empty rather than stale.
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
    // The structure serves reading and writing and so takes a non-const pointer; setting only
    // reads the text. Windows keeps its own copy, so the string may go after the call.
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
