/*
 * Toggles the menu bar 150 times by the input PROBE_WAY picks and counts the rounds where it did
 * not change within 3 seconds; failures are printed, not asserted.
 */
#include <gtest/gtest.h>
#include "user_at_screen.h"
using namespace e2e;
TEST(Probe, Toggles) {
    TestScene scene;
    RemoveSettingsFile();
    HueglassProcess p;
    ASSERT_TRUE(p.Start());
    HWND w = p.WaitForWindow();
    Activate(w);
    const char* way = getenv("PROBE_WAY");
    int fails = 0;
    for (int i = 0; i < 150; ++i) {
        bool shown = GetMenu(w) != nullptr;
        RECT c = ClientOnScreen(w);
        // The remainder keeps the spot 10 pixels inside the edges: at width 150, round 4 gives 148
        // % 130 = 18, so left + 28.
        POINT at = {c.left + 10 + (i * 37) % (Width(c) - 20), c.top + 10 + (i * 53) % (Height(c) - 20)};
        Activate(w);
        if (way[0] == 's') { PressKey(VK_SPACE); }
        else if (way[0] == 'd') {
            SetCapsLock(true);
            // a measuring drag first
            if (way[1] != 'n') { MovePointer(at); LeftButtonDown(); DragPointer(at, POINT{at.x + 20, at.y + 10}, 4); LeftButtonUp(); }
            // The condition never holds, so this is a plain 700 ms pause.
            if (way[1] == 'w') WaitFor([]{return false;}, 700);
            if (way[2] != 'f') SetCapsLock(false);
            if (way[1] == 'x') WaitFor([]{return false;}, 700);
            ClickAt(at, 2);
        } else if (way[0] == 'm') { if (!shown) PressKey(VK_SPACE), WaitFor([&]{return GetMenu(w)!=nullptr;}); shown = true; ChooseFromMenuBar("OF"); }
        // Compares with the state before the toggle, which the menu way has first made true.
        if (!WaitFor([&] { return (GetMenu(w) != nullptr) != shown; }, 3000)) { ++fails; printf("fail %d\n", i); }
    }
    printf("fails %d\n", fails);
    if (GetMenu(w) == nullptr) { PressKey(VK_SPACE); WaitFor([&]{return GetMenu(w)!=nullptr;}); }
    EndByKeyboard(w);
    p.WaitForExit();
    // Ways with a third letter f leave Caps Lock on.
    SetCapsLock(false);
}
