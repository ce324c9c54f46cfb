// The main window's menus: the menu bar (detached and kept while the info is
// hidden), every check, grey state and changing text of its items, and the
// context menu made ready for the moment it opens. The one place that knows
// which item shows which option.
#pragma once

#include <windows.h>

#include "foundation/counted_string.h"
#include "foundation/scoped_handles.h"

// What the menus show.
struct MenuChoices {
    int magnification;
    int sampleSize;
    int webSafe;
    int showGrid;
    int headerShown;
    int showPosition;
    int showContrast;
    int showPalette;
    int showCopyText;
    int markerAround;
    int freezeKey;
    // The simulated deficiency (SIMULATE) and its severity in percent.
    int simulate;
    int severity;
    bool referenceSet;
    // A snapshot series is under way: Take Next Snapshot works.
    bool seriesStarted;
    bool shortcutsOn;
    // Another program holds one of the system-wide shortcuts.
    bool shortcutsHeldElsewhere;
    int colorSpace;
    // A profile file is taken in place of the system's.
    bool profileChosen;
};

class WindowMenus {
public:
    WindowMenus();
    // A detached menu bar is destroyed with the object; an attached one goes
    // with its window.
    ~WindowMenus();
    WindowMenus(const WindowMenus&) = delete;
    WindowMenus& operator=(const WindowMenus&) = delete;

    void Attach(HWND window);
    // The menu bar, attached or not.
    HMENU Handle() const;
    // Takes the menu bar off the window and keeps it, or puts it back.
    void ShowMenuBar(bool shown);
    // Every check, grey state and text of the menu bar.
    void Show(const MenuChoices& choices);
    // The context menu at (x, y) on the screen; its commands go to the window.
    void ShowContextMenu(int x, int y, const MenuChoices& choices, int frozen);

private:
    HWND window;
    // The menu bar while the info is hidden.
    ScopedMenu hiddenMenu;
};

// The command of a Magnification or Sample Size item, 0 for none, and the
// factor or size of a command, 0 when it is no such item.
int MagnificationCommand(int factor);
int SampleSizeCommand(int size);
int FactorOfCommand(int command);
int SampleSizeOfCommand(int command);
// The deficiency of a Simulate item (-1 when it is none) and the percent of a
// Severity item (0 when it is none).
int SimulationOfCommand(int command);
int SeverityOfCommand(int command);

// Menu items by command id; each does nothing on a null menu.
void GetMenuItemText(HMENU menu, int id, CountedString& text);
void SetMenuItemText(HMENU menu, int id, const CountedString& text);
void SetMenuCheck(HMENU menu, int id, int flag);
void EnableMenuCommand(HMENU menu, int id);
void GrayMenuCommand(HMENU menu, int id);
