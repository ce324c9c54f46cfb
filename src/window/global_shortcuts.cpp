/*
 * Claims the two copy hotkeys for one window as a pair and remembers which of them could not be
 * had. Register can be called again after a failure, and the destructor gives back whatever is
 * still registered.
 */
#include "window/global_shortcuts.h"

#include "resources/resource_ids.h"

namespace {

// Win+Shift rather than Ctrl+Alt, which is AltGr on many keyboards and
// would swallow characters such as c with an acute accent.
constexpr UINT SHORTCUT_MODIFIERS = MOD_WIN | MOD_SHIFT;

}  // namespace

GlobalShortcuts::GlobalShortcuts(HWND window)
    : window(window), registered(false), heldValues(false), heldImage(false) {}

GlobalShortcuts::~GlobalShortcuts() {
    Unregister();
}

bool GlobalShortcuts::Register() {
    if (registered) {
        return true;
    }
    bool values = RegisterHotKey(window, HOTKEY_COPY_VALUES, SHORTCUT_MODIFIERS, 'C') != 0;
    // Tried even when the first call failed, so that each held flag reflects its own attempt.
    bool image = RegisterHotKey(window, HOTKEY_COPY_IMAGE, SHORTCUT_MODIFIERS, 'I') != 0;
    heldValues = !values;
    heldImage = !image;
    registered = values && image;
    if (!registered) {
        // Released here because Unregister skips both calls while registered is false.
        if (values) UnregisterHotKey(window, HOTKEY_COPY_VALUES);
        if (image) UnregisterHotKey(window, HOTKEY_COPY_IMAGE);
    }
    return registered;
}

void GlobalShortcuts::Unregister() {
    if (registered) {
        UnregisterHotKey(window, HOTKEY_COPY_VALUES);
        UnregisterHotKey(window, HOTKEY_COPY_IMAGE);
    }
    registered = false;
    heldValues = false;
    heldImage = false;
}

bool GlobalShortcuts::HeldElsewhere(int id) const {
    // An id that is neither shortcut gives false.
    return id == HOTKEY_COPY_VALUES ? heldValues : id == HOTKEY_COPY_IMAGE && heldImage;
}

bool GlobalShortcuts::AnyHeldElsewhere() const {
    return heldValues || heldImage;
}
