// Answers, from a second thread, the windows that a command opens on the test
// thread, as a user at the screen would: the snapshot save dialog gets a
// name typed into its file name field key by key and Save pressed (or
// Cancel), and every message box is read and closed with OK. A save dialog
// still open once its message box has closed is then cancelled. Texts are
// typed and read through the wide calls, in UTF-8 here, so that a name in
// any script reaches the dialog as the user typed it.
#pragma once

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>
#include <windows.h>

#include "test_support.h"

class WindowAnswerer {
public:
    // typedName: what to type into the save dialog's name field (UTF-8);
    // empty presses Cancel instead.
    explicit WindowAnswerer(const std::string& typedName = std::string())
        : typedName(typedName), guiThread(GetCurrentThreadId()), stop(false), worker([this] { Run(); }) {}

    ~WindowAnswerer() { Finish(); }
    WindowAnswerer(const WindowAnswerer&) = delete;
    WindowAnswerer& operator=(const WindowAnswerer&) = delete;

    // Stops watching. The results below are complete once this returns.
    void Finish() {
        stop = true;
        if (worker.joinable()) worker.join();
    }

    // What the save dialog showed before it was answered.
    struct DialogSeen {
        std::string title;
        std::string initialName;
        std::string fileType;
        bool readOnlyBoxVisible;
        std::string typedName;  // what the name field held when Save was pressed
    };
    std::vector<DialogSeen> dialogs;
    // The texts of the message boxes, in order.
    std::vector<std::string> boxes;

private:
    static constexpr int FILE_NAME_FIELD = 0x47C;  // cmb13
    static constexpr int FILE_TYPE_LIST = 0x470;   // cmb1
    static constexpr int READ_ONLY_BOX = 0x410;    // chx1

    struct Search {
        std::set<HWND>* handled;
        HWND found;
    };

    static BOOL CALLBACK FindNewDialog(HWND hwnd, LPARAM param) {
        Search* search = reinterpret_cast<Search*>(param);
        char name[32];
        if (IsWindowVisible(hwnd) && GetClassNameA(hwnd, name, sizeof name) && lstrcmpA(name, "#32770") == 0 &&
            search->handled->count(hwnd) == 0) {
            search->found = hwnd;
            return FALSE;
        }
        return TRUE;
    }

    struct ChildSearch {
        const char* className;
        int id;
        HWND found;
        std::string longestText;
    };

    static BOOL CALLBACK FindChild(HWND hwnd, LPARAM param) {
        ChildSearch* search = reinterpret_cast<ChildSearch*>(param);
        char name[32];
        if (!GetClassNameA(hwnd, name, sizeof name) || lstrcmpiA(name, search->className) != 0) return TRUE;
        if (search->id >= 0) {
            if (GetDlgCtrlID(hwnd) == search->id) {
                search->found = hwnd;
                return FALSE;
            }
            return TRUE;
        }
        std::string text = WindowText(hwnd);
        if (text.size() > search->longestText.size()) search->longestText = text;
        return TRUE;
    }

    static std::string WindowText(HWND hwnd) {
        wchar_t text[1024];
        text[0] = 0;
        if (hwnd != nullptr) GetWindowTextW(hwnd, text, 1024);
        return Utf8(text);
    }

    void AnswerSaveDialog(HWND dialog) {
        // The name field is the edit inside the ComboBoxEx that carries the id.
        ChildSearch field = {"Edit", FILE_NAME_FIELD, nullptr, std::string()};
        EnumChildWindows(dialog, FindChild, reinterpret_cast<LPARAM>(&field));
        DialogSeen seen;
        seen.title = WindowText(dialog);
        seen.initialName = WindowText(field.found);
        seen.fileType = WindowText(GetDlgItem(dialog, FILE_TYPE_LIST));
        HWND readOnly = GetDlgItem(dialog, READ_ONLY_BOX);
        seen.readOnlyBoxVisible = readOnly != nullptr && IsWindowVisible(readOnly);
        dialogs.push_back(seen);
        if (typedName.empty() || field.found == nullptr) {
            PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            return;
        }
        // Keys, not WM_SETTEXT: the field's limit holds only for what is
        // typed. A character of two UTF-16 units comes as two, as from a
        // keyboard.
        SendMessageW(field.found, EM_SETSEL, 0, -1);
        for (wchar_t unit : Wide(typedName)) {
            SendMessageW(field.found, WM_CHAR, unit, 1);
        }
        wchar_t held[1024];
        SendMessageW(field.found, WM_GETTEXT, 1024, reinterpret_cast<LPARAM>(held));
        dialogs.back().typedName = Utf8(held);
        // Posted, not sent: a box the dialog opens would otherwise block us.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
    }

    void Run() {
        std::set<HWND> handled;
        while (!stop) {
            Search search = {&handled, nullptr};
            EnumThreadWindows(guiThread, FindNewDialog, reinterpret_cast<LPARAM>(&search));
            if (search.found != nullptr) {
                HWND window = search.found;
                handled.insert(window);
                if (GetDlgItem(window, FILE_TYPE_LIST) != nullptr) {
                    saveDialog = window;
                    AnswerSaveDialog(window);
                } else {
                    ChildSearch text = {"Static", -1, nullptr, std::string()};
                    EnumChildWindows(window, FindChild, reinterpret_cast<LPARAM>(&text));
                    boxes.push_back(text.longestText);
                    PostMessageA(window, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
                    openBox = window;
                }
            }
            if (openBox != nullptr && !IsWindow(openBox)) {
                openBox = nullptr;
                if (saveDialog != nullptr && IsWindow(saveDialog) && IsWindowVisible(saveDialog)) {
                    PostMessageA(saveDialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
                }
            }
            // A watcher's poll interval, not a wait for a result.
            Sleep(10);
        }
    }

    std::string typedName;
    HWND saveDialog = nullptr;
    HWND openBox = nullptr;
    DWORD guiThread;
    std::atomic<bool> stop;
    std::thread worker;
};
