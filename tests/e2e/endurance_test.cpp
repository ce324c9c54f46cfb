// A long, bounded run of random use of the real Hueglass.exe: pointer moves,
// freezes, measuring drags, and every command through its menu item, its
// shortcut or the context menu, with each dialog answered as a user answers
// it. Throughout, the program must keep answering and show no error; between
// a warmed-up start and the end its GDI objects, windows and memory must not
// grow; and Exit must end it with code 0.
//
// Every action must have its effect at the first try: a Ctrl+C that puts no
// text on the clipboard, a right click that opens no menu or a double click
// that does not toggle the info fails the run.
//
// HUEGLASS_ENDURANCE_SECONDS sets the length (default 20, at most 3600);
// HUEGLASS_ENDURANCE_SEED chooses other actions (the seed is printed, the
// default is fixed, so that a failed run can be repeated).
#include <gtest/gtest.h>

#include <windows.h>
#define PSAPI_VERSION 2
#include <psapi.h>
#include <winternl.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <map>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "user_at_screen.h"

namespace {

using namespace e2e;

constexpr int DEFAULT_SECONDS = 20;
constexpr int MAX_SECONDS = 3600;
constexpr unsigned DEFAULT_SEED = 1;

// How much may come and go between the warmed-up sample and the end without
// counting as growth: the clipboard's last bitmap, a cached brush or font,
// and bitmaps that come three at a time, now and then, as menus, dialogs and
// the view change (measured: 6 to 9 in 30 s of one such kind of use, none in
// 30 s of copies or Caps Lock alone, up to 18 in a 20 s run, none more after
// some two minutes). A leak of one object for each action of a kind still
// shows within the run.
constexpr int GDI_SLACK = 32;
constexpr int WINDOW_SLACK = 2;
constexpr long long PRIVATE_BYTES_SLACK = 8LL << 20;
constexpr long long WORKING_SET_SLACK = 16LL << 20;

int EnvironmentNumber(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text != nullptr && *text != 0 ? std::atoi(text) : fallback;
}

// ---- What the program holds, sampled from outside ------------------------------

// The process's GDI objects, counted in its own GDI handle table: the table
// that the process's environment block points to (GdiSharedHandleTable, at
// 0x94 in a 32-bit block), read with ReadProcessMemory. Each entry is 24
// bytes and an entry in use has a non-zero type byte at offset 14.
// GetGuiResources, the usual way, always says 0 under Wine.
constexpr size_t GDI_TABLE_ENTRIES = 0x10000;
constexpr size_t GDI_ENTRY_SIZE = 24;
constexpr size_t GDI_ENTRY_TYPE = 14;
constexpr size_t PEB_GDI_TABLE_32 = 0x94;

struct GdiCount {
    int total = -1;
    std::map<int, int> byType;
};

GdiCount CountGdiObjects(HANDLE process) {
    GdiCount count;
    typedef LONG(WINAPI * QueryProcess)(HANDLE, PROCESSINFOCLASS, PVOID, ULONG, PULONG);
    QueryProcess query = reinterpret_cast<QueryProcess>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess")));
    PROCESS_BASIC_INFORMATION basic = {};
    ULONG length = 0;
    if (query == nullptr || query(process, ProcessBasicInformation, &basic, sizeof basic, &length) != 0) return count;
    DWORD table = 0;
    SIZE_T read = 0;
    if (!ReadProcessMemory(process, static_cast<char*>(static_cast<void*>(basic.PebBaseAddress)) + PEB_GDI_TABLE_32,
                           &table, sizeof table, &read) ||
        table == 0) {
        return count;
    }
    std::vector<unsigned char> entries(GDI_TABLE_ENTRIES * GDI_ENTRY_SIZE);
    if (!ReadProcessMemory(process, reinterpret_cast<void*>(static_cast<ULONG_PTR>(table)), entries.data(),
                           entries.size(), &read) ||
        read != entries.size()) {
        return count;
    }
    count.total = 0;
    for (size_t i = 0; i < GDI_TABLE_ENTRIES; ++i) {
        int type = entries[i * GDI_ENTRY_SIZE + GDI_ENTRY_TYPE];
        if (type != 0) {
            ++count.total;
            ++count.byType[type];
        }
    }
    return count;
}

struct WindowCount {
    DWORD processId;
    int count;
};

BOOL CALLBACK CountChildWindow(HWND, LPARAM param) {
    ++reinterpret_cast<WindowCount*>(param)->count;
    return TRUE;
}

BOOL CALLBACK CountOneWindow(HWND hwnd, LPARAM param) {
    WindowCount* c = reinterpret_cast<WindowCount*>(param);
    DWORD owner = 0;
    GetWindowThreadProcessId(hwnd, &owner);
    if (owner == c->processId) {
        ++c->count;
        // Child windows too: a dialog's controls that outlive it would show here.
        EnumChildWindows(hwnd, CountChildWindow, param);
    }
    return TRUE;
}

int CountProcessWindows(DWORD processId) {
    WindowCount c = {processId, 0};
    EnumWindows(CountOneWindow, reinterpret_cast<LPARAM>(&c));
    return c.count;
}

struct Sample {
    GdiCount gdi;
    int windows = 0;
    long long workingSet = -1;
    long long privateBytes = -1;
};

Sample TakeSample(HueglassProcess& process) {
    Sample s;
    s.gdi = CountGdiObjects(process.Handle());
    s.windows = CountProcessWindows(process.ProcessId());
    PROCESS_MEMORY_COUNTERS memory = {};
    memory.cb = sizeof memory;
    if (GetProcessMemoryInfo(process.Handle(), &memory, sizeof memory)) {
        s.workingSet = static_cast<long long>(memory.WorkingSetSize);
        s.privateBytes = static_cast<long long>(memory.PagefileUsage);
    }
    return s;
}

std::string Describe(const Sample& s) {
    char text[256];
    std::snprintf(text, sizeof text, "GDI objects %d, windows %d, working set %.1f MiB, private bytes %.1f MiB",
                  s.gdi.total, s.windows, s.workingSet / 1048576.0, s.privateBytes / 1048576.0);
    std::string line = text;
    line += " (GDI by type:";
    for (const auto& t : s.gdi.byType) line += " " + std::to_string(t.first) + "=" + std::to_string(t.second);
    return line + ")";
}

// ---- The user -------------------------------------------------------------------

// The commands of the main menu, each of which the run must have issued.
const int ALL_COMMANDS[] = {CMD_TAKE_FIRST_SNAPSHOT, CMD_TAKE_NEXT_SNAPSHOT, CMD_EXIT,       CMD_COPY_VALUES,
                            CMD_COPY_IMAGE,          CMD_COLOR_FORMAT,       CMD_WEB_SAFE,   CMD_TOGGLE_GRID,
                            CMD_TOGGLE_INFO,         CMD_MAGNIFY_1,          CMD_MAGNIFY_2,  CMD_MAGNIFY_4,
                            CMD_MAGNIFY_8,           CMD_MAGNIFY_16,         CMD_MAGNIFY_32, CMD_ABOUT};

class RandomUser {
public:
    RandomUser(HueglassProcess& process, HWND window, const std::string& folder, unsigned seed)
        : process(process), window(window), folder(folder), random(seed) {}

    // One of the things a user does, chosen at random with these weights.
    void ActAtRandom() {
        struct Choice {
            int weight;
            void (RandomUser::*act)();
        };
        static const Choice choices[] = {
            {8, &RandomUser::MoveAround},  {3, &RandomUser::ToggleFreeze},  {3, &RandomUser::MeasuringDrag},
            {3, &RandomUser::CopyValues},  {2, &RandomUser::CopyImage},     {3, &RandomUser::Magnify},
            {2, &RandomUser::ToggleGrid},  {2, &RandomUser::ToggleInfo},    {1, &RandomUser::ToggleWebSafe},
            {1, &RandomUser::ColorFormat}, {1, &RandomUser::About},         {1, &RandomUser::FirstSnapshot},
            {2, &RandomUser::NextSnapshot}, {2, &RandomUser::ContextMenu},
        };
        int total = 0;
        for (const Choice& c : choices) total += c.weight;
        int pick = Below(total);
        for (const Choice& c : choices) {
            if (pick < c.weight) {
                (this->*c.act)();
                return;
            }
            pick -= c.weight;
        }
    }

    // Every kind of use once, each command through its menu bar item.
    void ActOnceEach() {
        MoveAround();
        ToggleFreeze();
        MeasuringDrag();
        ToggleFreeze();
        ContextMenu();
        for (int command : ALL_COMMANDS) {
            if (command == CMD_EXIT) continue;
            Record("menu bar item", command);
            if (GetMenu(window) == nullptr) ShowInfoByKey();
            ByMenuBar(command);
            Settle();
        }
    }

    // After each action: the program still answers, and no window of its own
    // is open that the user did not ask for (an error box above all).
    bool StillWell() {
        if (!Answers(window)) {
            ADD_FAILURE() << "the program stopped answering after " << lastAction;
            return false;
        }
        HWND stray = FindDialog(process.ProcessId());
        if (stray != nullptr) {
            ADD_FAILURE() << "after " << lastAction << " a window is open: \"" << TitleOf(stray) << "\" "
                          << MessageBoxText(stray);
            PostMessageA(stray, WM_COMMAND, IDCANCEL, 0);
            PostMessageA(stray, WM_COMMAND, IDOK, 0);
            WaitUntilClosed(stray, 5000);
        }
        return true;
    }

    // Exit from the File menu, with the menu bar shown first if need be.
    void Exit() {
        Record("Exit", CMD_EXIT);
        if (GetMenu(window) == nullptr) ShowInfoByKey();
        EndByKeyboard(window);
    }

    std::set<int> issued;
    std::map<std::string, int> actions;
    int effectsMissed = 0;

private:
    int Below(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

    void Record(const char* action, int command = 0) {
        lastAction = action;
        ++actions[action];
        if (command != 0) issued.insert(command);
        recent.push_back(action);
        if (recent.size() > 6) recent.pop_front();
    }

    void Missed(const std::string& what) {
        // A few are reported, with what led to them; all are counted.
        if (++effectsMissed > 5) return;
        std::string history;
        for (const std::string& r : recent) history += (history.empty() ? "" : ", ") + r;
        ADD_FAILURE() << what << " (in " << lastAction << "; the last actions: " << history << ")";
    }

    // The program has taken all the input so far once a Ctrl+C sent after it
    // has put text on the clipboard: input is handled in order, and a menu or
    // a dialog left open would swallow the shortcut.
    void Settle() {
        EmptyTheClipboard();
        if (!Activate(window)) Missed("the window did not come to the front: " + InputSituation(window));
        PressControl('C');
        if (!WaitFor([] { return ClipboardHolds(CF_TEXT); })) {
            Missed("Ctrl+C put no text on the clipboard: " + InputSituation(window));
        }
    }

    POINT AnyScreenPoint() {
        return POINT{Below(GetSystemMetrics(SM_CXSCREEN)), Below(GetSystemMetrics(SM_CYSCREEN))};
    }

    POINT AnyClientPoint() {
        RECT client = ClientOnScreen(window);
        return POINT{client.left + Below(Width(client)), client.top + Below(Height(client))};
    }

    // ---- Pointer and Caps Lock

    void MoveAround() {
        Record("pointer moves");
        for (int moves = 1 + Below(6); moves > 0; --moves) {
            MovePointer(Below(4) == 0 ? AnyClientPoint() : AnyScreenPoint());
            PumpMessages();
        }
    }

    void ToggleFreeze() {
        Record("Caps Lock");
        Activate(window);
        if (!SetCapsLock(!CapsLockOn())) Missed("Caps Lock did not toggle: " + InputSituation(window));
    }

    void MeasuringDrag() {
        Record("measuring drag");
        Activate(window);
        if (!SetCapsLock(true)) Missed("Caps Lock did not go on: " + InputSituation(window));
        POINT at = AnyClientPoint();
        LeftButtonDown(at);
        for (int legs = 1 + Below(3); legs > 0; --legs) {
            RECT client = ClientOnScreen(window);
            // Now and then beyond an edge, where the frozen view scrolls.
            POINT to = Below(3) == 0 ? POINT{client.left - 60 + Below(Width(client) + 120),
                                             client.top - 60 + Below(Height(client) + 120)}
                                     : AnyClientPoint();
            DragPointer(at, to, 4 + Below(8));
            at = to;
        }
        LeftButtonUp(at);
        Settle();
    }

    // ---- Commands, each by one of its ways: shortcut, menu bar or context menu

    void CopyValues() {
        Record("Copy Values", CMD_COPY_VALUES);
        EmptyTheClipboard();
        ByShortcutOrMenuBar(CMD_COPY_VALUES);
        if (!WaitFor([] { return ClipboardHolds(CF_TEXT); })) Missed("Copy Values put no text on the clipboard");
    }

    void CopyImage() {
        Record("Copy Image", CMD_COPY_IMAGE);
        EmptyTheClipboard();
        ByShortcutOrMenuBar(CMD_COPY_IMAGE);
        if (!WaitFor([] { return ClipboardHolds(CF_BITMAP); })) Missed("Copy Image put no bitmap on the clipboard");
    }

    void Magnify() {
        int command = CMD_MAGNIFY_1 + Below(6);
        Record("magnification", command);
        if (Below(3) == 0) {
            ByContextMenu(command);
        } else {
            ByShortcutOrMenuBar(command);
        }
        Settle();
    }

    void ToggleGrid() {
        Record("Show/Hide Grid", CMD_TOGGLE_GRID);
        ByMenuBarOrContextMenu(CMD_TOGGLE_GRID);
        Settle();
    }

    void ToggleWebSafe() {
        Record("Snap To Web Colors", CMD_WEB_SAFE);
        ByMenuBarOrContextMenu(CMD_WEB_SAFE);
        Settle();
    }

    void ToggleInfo() {
        Record("Show/Hide Info", CMD_TOGGLE_INFO);
        const bool shown = GetMenu(window) != nullptr;
        switch (Below(3)) {
        case 0:
            Activate(window);
            PressKey(VK_SPACE);
            break;
        case 1:
            Activate(window);
            ClickAt(AnyClientPoint(), 2);
            break;
        default:
            ByMenuBarOrContextMenu(CMD_TOGGLE_INFO);
            break;
        }
        if (!WaitFor([&] { return (GetMenu(window) != nullptr) != shown; })) {
            Missed("the info did not toggle: " + InputSituation(window));
        }
        Settle();
    }

    void ShowInfoByKey() {
        Activate(window);
        PressKey(VK_SPACE);
        if (!WaitFor([this] { return GetMenu(window) != nullptr; })) Missed("space did not show the info");
    }

    void ColorFormat() {
        Record("Color Format", CMD_COLOR_FORMAT);
        ByShortcutOrMenuBar(CMD_COLOR_FORMAT);
        Settle();
    }

    void About() {
        Record("About", CMD_ABOUT);
        if (GetMenu(window) == nullptr) ShowInfoByKey();
        ByMenuBar(CMD_ABOUT);
        Settle();
    }

    void FirstSnapshot() {
        Record("Take First Snapshot", CMD_TAKE_FIRST_SNAPSHOT);
        ByShortcutOrMenuBar(CMD_TAKE_FIRST_SNAPSHOT);
        Settle();
    }

    void NextSnapshot() {
        Record("Take Next Snapshot", CMD_TAKE_NEXT_SNAPSHOT);
        ByShortcutOrMenuBar(CMD_TAKE_NEXT_SNAPSHOT);
        Settle();
    }

    void ContextMenu() {
        Record("context menu");
        static const int commands[] = {CMD_MAGNIFY_1, CMD_MAGNIFY_2,   CMD_MAGNIFY_4, CMD_MAGNIFY_8,
                                       CMD_MAGNIFY_16, CMD_MAGNIFY_32, CMD_TOGGLE_GRID, CMD_TOGGLE_INFO,
                                       CMD_WEB_SAFE,  CMD_COPY_IMAGE, 0};
        ByContextMenu(commands[Below(11)]);
        Settle();
    }

    bool InMenu() {
        GUITHREADINFO info = {};
        info.cbSize = sizeof info;
        return GetGUIThreadInfo(GetWindowThreadProcessId(window, nullptr), &info) &&
               (info.flags & (GUI_INMENUMODE | GUI_POPUPMENUMODE)) != 0;
    }

    // ---- The ways to a command

    void ByShortcutOrMenuBar(int command) {
        if (Below(2) == 0 || !ByMenuBar(command)) ByShortcut(command);
    }

    void ByMenuBarOrContextMenu(int command) {
        if (Below(3) == 0 || !ByMenuBar(command)) ByContextMenu(command);
    }

    void ByShortcut(int command) {
        static const std::map<int, char> keys = {
            {CMD_TAKE_FIRST_SNAPSHOT, 'T'}, {CMD_TAKE_NEXT_SNAPSHOT, 'S'}, {CMD_COPY_VALUES, 'C'},
            {CMD_COPY_IMAGE, 'I'},          {CMD_COLOR_FORMAT, 'F'},       {CMD_MAGNIFY_1, '1'},
            {CMD_MAGNIFY_2, '2'},           {CMD_MAGNIFY_4, '3'},          {CMD_MAGNIFY_8, '4'},
            {CMD_MAGNIFY_16, '5'},          {CMD_MAGNIFY_32, '6'}};
        // Take Next Snapshot counts once it has done something (it is grayed
        // without a series).
        if (command != CMD_TAKE_NEXT_SNAPSHOT) issued.insert(command);
        Activate(window);
        PressControl(keys.at(command));
        AnswerDialogs(command, true);
    }

    // The item chosen from the menu bar by the keyboard: access keys, or the
    // arrow keys for the two File items that have none. False when the menu
    // bar is detached (info hidden).
    bool ByMenuBar(int command) {
        static const std::map<int, std::string> paths = {
            {CMD_COPY_VALUES, "EC"}, {CMD_COPY_IMAGE, "EI"},  {CMD_COLOR_FORMAT, "OC"}, {CMD_WEB_SAFE, "OS"},
            {CMD_MAGNIFY_1, "OM1"},  {CMD_MAGNIFY_2, "OM2"},  {CMD_MAGNIFY_4, "OM4"},   {CMD_MAGNIFY_8, "OM8"},
            {CMD_MAGNIFY_16, "OM6"}, {CMD_MAGNIFY_32, "OM3"}, {CMD_TOGGLE_GRID, "OG"},  {CMD_TOGGLE_INFO, "OF"},
            {CMD_ABOUT, "HA"}};
        if (GetMenu(window) == nullptr) return false;
        // Take Next Snapshot counts once it has done something (it is grayed
        // without a series).
        if (command != CMD_TAKE_NEXT_SNAPSHOT) issued.insert(command);
        Activate(window);
        if (command == CMD_TAKE_FIRST_SNAPSHOT) {
            PressWith(VK_MENU, 'F');
            PressKey(VK_RETURN);
        } else if (command == CMD_TAKE_NEXT_SNAPSHOT) {
            // The item is grayed until a series exists; Enter then leaves the
            // menu open, and the two Escapes close it.
            PressWith(VK_MENU, 'F');
            PressKey(VK_DOWN);
            PressKey(VK_RETURN);
            PressKey(VK_ESCAPE);
            PressKey(VK_ESCAPE);
        } else {
            ChooseFromMenuBar(paths.at(command));
        }
        AnswerDialogs(command, false);
        return true;
    }

    // A right click in the window, then the item's access key, or Escape for
    // command 0.
    void ByContextMenu(int command) {
        static const std::map<int, char> keys = {
            {CMD_MAGNIFY_1, '1'},  {CMD_MAGNIFY_2, '2'},   {CMD_MAGNIFY_4, '4'},   {CMD_MAGNIFY_8, '8'},
            {CMD_MAGNIFY_16, '6'}, {CMD_MAGNIFY_32, '3'},  {CMD_TOGGLE_GRID, 'G'}, {CMD_TOGGLE_INFO, 'F'},
            {CMD_WEB_SAFE, 'S'},   {CMD_COPY_IMAGE, 'I'}};
        RightClickAt(AnyClientPoint());
        if (!WaitFor([this] { return InMenu(); })) return Missed("a right click opened no menu: " + InputSituation(window));
        if (command == 0) {
            PressKey(VK_ESCAPE);
        } else {
            // Copy Image is grayed there while the view is live.
            if (command != CMD_COPY_IMAGE || CapsLockOn()) issued.insert(command);
            PressKey(static_cast<BYTE>(keys.at(command)));
            if (command == CMD_COPY_IMAGE && !CapsLockOn()) PressKey(VK_ESCAPE);
        }
    }

    // The dialogs a command opens, answered as a user answers them.
    void AnswerDialogs(int command, bool byShortcut) {
        if (command == CMD_TAKE_FIRST_SNAPSHOT || command == CMD_TAKE_NEXT_SNAPSHOT) {
            AnswerSnapshot(command == CMD_TAKE_FIRST_SNAPSHOT, byShortcut);
        } else if (command == CMD_ABOUT) {
            HWND about = WaitForDialog(process.ProcessId(), IsAboutBox);
            if (about == nullptr) return Missed("no About box");
            CloseDialog(about);
        } else if (command == CMD_COLOR_FORMAT) {
            HWND dialog = WaitForDialog(process.ProcessId(), IsColorFormatDialog);
            if (dialog == nullptr) return Missed("no Colour Format dialog");
            ChangeFormats(dialog);
            CloseDialog(dialog);
        }
    }

    // A few changes in the Colour Format dialog: list picks, radio buttons,
    // texts typed into the three fields.
    void ChangeFormats(HWND dialog) {
        static const char* const texts[] = {"", "(", "; ", "#", " ", "x"};
        for (int changes = Below(4); changes > 0; --changes) {
            switch (Below(4)) {
            case 0:
                PickListEntry(dialog, IDC_FORMAT_LIST, Below(4));
                break;
            case 1:
                ClickButton(dialog, Below(2) == 0 ? IDC_DECIMAL : IDC_HEXADECIMAL);
                break;
            default:
                TypeIntoField(dialog, IDC_PREFIX + Below(3), texts[Below(6)]);
                break;
            }
        }
    }

    // A first snapshot asks for a name; so does Ctrl+S while there is no
    // series (its menu item is grayed then). Each snapshot of a series is a
    // numbered file.
    void AnswerSnapshot(bool first, bool byShortcut) {
        if (!first && seriesCount > 0) {
            ++seriesCount;
            if (WaitFor([this] { return BitmapFileComplete(SeriesFile()); }, 10000)) {
                issued.insert(CMD_TAKE_NEXT_SNAPSHOT);
            } else {
                Missed("no snapshot " + SeriesFile());
            }
            return;
        }
        // A grayed menu item also stops its shortcut: with the menu bar
        // attached, Take Next Snapshot without a series does nothing.
        if (!first && (!byShortcut || GetMenu(window) != nullptr)) return;
        HWND save = WaitForDialog(process.ProcessId(), IsSaveDialog);
        if (save == nullptr) return Missed("no save dialog");
        if (!first) issued.insert(CMD_TAKE_NEXT_SNAPSHOT);
        seriesCount = 0;
        if (Below(4) == 0) {
            ClickClosingButton(save, IDCANCEL);
        } else {
            seriesName = folder + "\\s" + std::to_string(++seriesNames);
            AnswerSaveDialog(save, seriesName);
            seriesCount = 1;
        }
        if (!WaitUntilClosed(save)) Missed("the save dialog stayed open");
        if (seriesCount == 1 && !WaitFor([this] { return BitmapFileComplete(SeriesFile()); }, 10000)) {
            Missed("no snapshot " + SeriesFile());
        }
    }

    std::string SeriesFile() const {
        char number[16];
        std::snprintf(number, sizeof number, " %03d.BMP", seriesCount);
        return seriesName + number;
    }

    // OK, Cancel, Escape or the close box.
    void CloseDialog(HWND dialog) {
        switch (Below(4)) {
        case 0:
            ClickClosingButton(dialog, IDOK);
            break;
        case 1:
            ClickClosingButton(dialog, GetDlgItem(dialog, IDCANCEL) != nullptr ? IDCANCEL : IDOK);
            break;
        case 2:
            SetForegroundWindow(dialog);
            WaitFor([dialog] { return GetForegroundWindow() == dialog; }, 2000);
            PressKey(VK_ESCAPE);
            break;
        default:
            PostMessageA(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
            break;
        }
        if (!WaitUntilClosed(dialog)) {
            Missed("a dialog would not close");
            PostMessageA(dialog, WM_COMMAND, IDCANCEL, 0);
            WaitUntilClosed(dialog);
        }
    }

    HueglassProcess& process;
    HWND window;
    std::string folder;
    std::mt19937 random;
    std::string lastAction = "the start";
    std::deque<std::string> recent;
    std::string seriesName;
    int seriesCount = 0;  // the number of the series' last snapshot; 0: no series
    int seriesNames = 0;
};

class Endurance : public UserAtScreenTest {
protected:
    Endurance() : UserAtScreenTest("hueglass-endurance") {}
};

TEST_F(Endurance, RandomUseKeepsItAnsweringWithoutGrowth) {
    const int seconds = std::min(std::max(EnvironmentNumber("HUEGLASS_ENDURANCE_SECONDS", DEFAULT_SECONDS), 1),
                                 MAX_SECONDS);
    const unsigned seed = static_cast<unsigned>(EnvironmentNumber("HUEGLASS_ENDURANCE_SEED", DEFAULT_SEED));
    std::printf("endurance: %d s, seed %u (HUEGLASS_ENDURANCE_SECONDS, HUEGLASS_ENDURANCE_SEED)\n", seconds, seed);

    TestScene scene;
    MovePointer(POINT{700, 600});
    HueglassProcess process;
    ASSERT_TRUE(process.Start());
    HWND window = process.WaitForWindow();
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(Activate(window));
    ASSERT_TRUE(WaitFor([&] { return HeaderHeightOnScreen(window) > 0; })) << "no first picture";
    const Sample atStart = TakeSample(process);
    ASSERT_GT(atStart.gdi.total, 0) << "the GDI handle table could not be read";
    ASSERT_GT(atStart.privateBytes, 0) << "the memory counters could not be read";

    // A quarter of the run warms up: everything once, then at random, so
    // that what is made once and kept (fonts, the common dialogs' code, the
    // platform's caches of cursors, pens and brushes) is there before the
    // baseline. Growth is measured over the other three quarters.
    RandomUser user(process, window, folder, seed);
    const DWORD begin = GetTickCount();
    const DWORD warmUpEnd = begin + static_cast<DWORD>(seconds) * 250;
    const DWORD deadline = begin + static_cast<DWORD>(seconds) * 1000;
    user.ActOnceEach();
    ASSERT_TRUE(user.StillWell());
    int iterations = 1;
    while (static_cast<int>(warmUpEnd - GetTickCount()) > 0 && user.StillWell()) {
        user.ActAtRandom();
        ++iterations;
    }
    const Sample warmedUp = TakeSample(process);
    const int warmUpIterations = iterations;
    // A sample at each further quarter shows the trend.
    std::vector<std::string> trend;
    DWORD nextSample = warmUpEnd + static_cast<DWORD>(seconds) * 250;
    while (static_cast<int>(deadline - GetTickCount()) > 0) {
        user.ActAtRandom();
        ++iterations;
        if (!user.StillWell()) break;
        if (static_cast<int>(GetTickCount() - nextSample) >= 0 && static_cast<int>(deadline - GetTickCount()) > 0) {
            trend.push_back(std::to_string(iterations) + " iterations: " + Describe(TakeSample(process)));
            nextSample += static_cast<DWORD>(seconds) * 250;
        }
    }
    // The end state: live view and the values shown in the header, as the
    // warmed-up sample had them.
    SetCapsLock(false);
    MovePointer(POINT{700, 600});
    ASSERT_TRUE(user.StillWell());
    const Sample atEnd = TakeSample(process);

    std::printf("endurance: %d iterations in %d s (%d of them warming up), seed %u\n", iterations, seconds,
                warmUpIterations, seed);
    for (const auto& a : user.actions) std::printf("  %-22s %d\n", a.first.c_str(), a.second);
    std::printf("  actions without their effect: %d\n", user.effectsMissed);
    std::printf("  at start:   %s\n  warmed up:  %s\n", Describe(atStart).c_str(), Describe(warmedUp).c_str());
    for (const std::string& t : trend) std::printf("  after %s\n", t.c_str());
    std::printf("  at the end: %s\n", Describe(atEnd).c_str());

    EXPECT_LE(atEnd.gdi.total, warmedUp.gdi.total + GDI_SLACK) << "GDI objects grew";
    EXPECT_LE(atEnd.windows, warmedUp.windows + WINDOW_SLACK) << "windows grew";
    EXPECT_LE(atEnd.privateBytes, warmedUp.privateBytes + PRIVATE_BYTES_SLACK) << "private bytes grew";
    EXPECT_LE(atEnd.workingSet, warmedUp.workingSet + WORKING_SET_SLACK) << "the working set grew";
    EXPECT_EQ(0, user.effectsMissed) << "actions without their effect";

    user.Exit();
    EXPECT_EQ(0, process.WaitForExit()) << "Exit did not end the program with code 0";
    for (int command : ALL_COMMANDS) EXPECT_EQ(1u, user.issued.count(command)) << "command " << command << " never used";
}

}  // namespace

