/*
 * Runs a dialog template as a C++ object: RunModal blocks while DialogProc finds the object for
 * each message and hands it to HandleMessage, which calls the virtual handlers. The object is
 * reached through creatingDialog until WM_INITDIALOG stores its pointer in the window. Derived
 * classes extend OnShow and OnClose and must call the base versions, which start and stop the
 * timer behind OnTimer.
 */
#include "dialogs/modal_dialog.h"

#include "foundation/app_handles.h"
#include "foundation/errors.h"

// Needed only until WM_INITDIALOG; a dialog opened from another may overwrite it, as the outer
// window has its own pointer by then.
ModalDialog* ModalDialog::creatingDialog = nullptr;

ModalDialog::ModalDialog(HWND owner, int templateId)
    : window(nullptr), templateId(templateId), owner(owner) {}

ModalDialog::~ModalDialog() {}

void ModalDialog::OnShow() {
    if (window != nullptr) {
        // With no callback the ticks arrive as WM_TIMER. The template id serves as timer id, and
        // OnClose must use the same one.
        SetTimer(window, static_cast<UINT_PTR>(templateId), DIALOG_TICK_MS, nullptr);
    }
}

// An override that returns false keeps the dialog open: Close then calls neither OnClose nor
// EndDialog.
bool ModalDialog::CanClose(int) {
    return true;
}

void ModalDialog::OnClose(int) {
    if (window != nullptr) {
        KillTimer(window, static_cast<UINT_PTR>(templateId));
    }
}

void ModalDialog::OnTimer() {}

// Overrides pass on the ids they do not handle, or OK and Cancel would no longer close the dialog.
int ModalDialog::OnCommand(int id, WPARAM, LPARAM) {
    if (id == IDOK || id == IDCANCEL) {
        Close(id);
        return 1;
    }
    return 0;
}

int ModalDialog::HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        // Set before WM_SHOWWINDOW arrives, so OnShow can already reach the controls.
        window = hwnd;
        SetWindowLongA(hwnd, DWL_USER, reinterpret_cast<LONG>(this));
        return 1;
    case WM_SHOWWINDOW:
        if (wParam != 0) {
            OnShow();
            // Called once directly, so that the first update does not wait a whole tick.
            OnTimer();
        }
        return 0;
    case WM_COMMAND:
        OnCommand(LOWORD(wParam), wParam, lParam);
        return 0;
    case WM_TIMER:
        OnTimer();
        return 0;
    default:
        return 0;
    }
}

// Returns the code given to Close, or 0 or -1 when the dialog could not be created.
int ModalDialog::RunModal() {
    creatingDialog = this;
    return static_cast<int>(DialogBoxParamA(GetAppInstance(), MAKEINTRESOURCEA(templateId), owner, DialogProc, 0));
}

void ModalDialog::Close(int code) {
    if (CanClose(code)) {
        // OnClose comes first, while the window and its controls still exist and their texts can
        // be read.
        OnClose(code);
        if (window != nullptr) {
            EndDialog(window, code);
        }
    }
}

INT_PTR CALLBACK ModalDialog::DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Zero for messages that come before WM_INITDIALOG, such as WM_SETFONT.
    ModalDialog* dialog = reinterpret_cast<ModalDialog*>(GetWindowLongA(hwnd, DWL_USER));
    if (dialog == nullptr) {
        dialog = creatingDialog;
    }
    if (dialog == nullptr) {
        return 0;
    }
    // An exception must not unwind through the platform's dialog manager,
    // which has no unwind information and would end the program; a failure
    // inside a dialog is reported here and the dialog goes on.
    try {
        return dialog->HandleMessage(hwnd, message, wParam, lParam);
    } catch (const CException& e) {
        ReportException(e);
        return 0;
    }
}

void ModalDialog::GetItemText(int id, CountedString& text) {
    char buffer[260];
    // Leaves an empty text when the control does not exist. Longer texts are cut to 259 bytes.
    buffer[0] = 0;
    GetDlgItemTextA(window, id, buffer, sizeof buffer);
    text.Assign(buffer);
}

void ModalDialog::SetItemText(int id, const CountedString& text) {
    SetDlgItemTextA(window, id, text.Text());
}

void ModalDialog::LimitItemText(int id, int count) {
    HWND control = GetDlgItem(window, id);
    if (control != nullptr) {
        SendMessageA(control, EM_LIMITTEXT, static_cast<WPARAM>(count), 0);
    }
}

void ModalDialog::SelectItemText(int id) {
    HWND control = GetDlgItem(window, id);
    if (control != nullptr) {
        SendMessageA(control, EM_SETSEL, 0, -1);
        SetFocus(control);
    }
}

void ModalDialog::SetItemCheck(int id, bool checked) {
    SendDlgItemMessageA(window, id, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

void ModalDialog::EnableItem(int id, bool enabled) {
    EnableWindow(GetDlgItem(window, id), enabled ? TRUE : FALSE);
}

void ModalDialog::AddComboString(int id, const CountedString& text) {
    SendDlgItemMessageA(window, id, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.Text()));
}

void ModalDialog::SetComboSelection(int id, int index) {
    SendDlgItemMessageA(window, id, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

int ModalDialog::GetComboSelection(int id) {
    // A list that is not there has nothing selected either.
    HWND control = GetDlgItem(window, id);
    // SendMessage to a null handle returns 0, which would pass for the first entry; CB_ERR is
    // negative, and callers test for that.
    if (control == nullptr) {
        return CB_ERR;
    }
    return static_cast<int>(SendMessageA(control, CB_GETCURSEL, 0, 0));
}
