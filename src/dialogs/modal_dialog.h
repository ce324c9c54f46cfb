// The small base of the program's modal dialogs: one object bound to one
// dialog window made from a template of the program's resources, the few
// messages a dialog needs turned into virtual operations, a 100 ms tick while
// the dialog is shown, and one-line helpers for its controls.
#pragma once

#include <windows.h>

#include "foundation/counted_string.h"

// The period of every dialog's tick; the timer's id is the template id.
constexpr UINT DIALOG_TICK_MS = 100;

class ModalDialog {
public:
    // owner: the window the dialog belongs to, null for none.
    ModalDialog(HWND owner, int templateId);
    virtual ~ModalDialog();
    ModalDialog(const ModalDialog&) = delete;
    ModalDialog& operator=(const ModalDialog&) = delete;

    // The virtual operations after the destructor, in this order.
    virtual void OnShow();
    virtual bool CanClose(int code);
    virtual void OnClose(int code);
    virtual void OnTimer();
    virtual int OnCommand(int id, WPARAM wParam, LPARAM lParam);
    virtual int HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Shows the dialog and returns when it has ended: the code given to
    // Close, or the platform's failure value when no dialog could be made.
    int RunModal();
    void Close(int code);

    static INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

    // Control helpers, each acting on the control of that id in the dialog.
    void GetItemText(int id, CountedString& text);
    void SetItemText(int id, const CountedString& text);
    void LimitItemText(int id, int count);
    void SelectItemText(int id);
    void SetItemCheck(int id, bool checked);
    void EnableItem(int id, bool enabled);
    void AddComboString(int id, const CountedString& text);
    void SetComboSelection(int id, int index);
    int GetComboSelection(int id);

    HWND window;
    int templateId;
    HWND owner;

    // The object whose window is being created: it receives the messages
    // that arrive before the window knows its object.
    static ModalDialog* creatingDialog;
};
