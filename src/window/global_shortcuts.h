// The system-wide copy shortcuts, Win+Shift+C (Copy Values) and Win+Shift+I
// (Copy Image), that work while any other program is active. They arrive
// at the window as WM_HOTKEY with HOTKEY_COPY_VALUES or HOTKEY_COPY_IMAGE.
#pragma once

#include <windows.h>

class GlobalShortcuts {
public:
    explicit GlobalShortcuts(HWND window);
    ~GlobalShortcuts();
    GlobalShortcuts(const GlobalShortcuts&) = delete;
    GlobalShortcuts& operator=(const GlobalShortcuts&) = delete;

    // Both or neither: when another program holds one of them, the other is
    // let go as well, so that the shortcuts are either on or off. True when
    // both are this window's now.
    bool Register();
    void Unregister();
    bool Registered() const { return registered; }
    // Whether the last Register found this shortcut (HOTKEY_COPY_VALUES or
    // HOTKEY_COPY_IMAGE) held by another program.
    bool HeldElsewhere(int id) const;
    // Whether any of them was.
    bool AnyHeldElsewhere() const;

private:
    HWND window;
    bool registered;
    bool heldValues;
    bool heldImage;
};
