// The About box: the program's icon, name and notice, its version in the
// caption, and two lines that open the web site and an e-mail message.
#pragma once

#include "dialogs/modal_dialog.h"

class AboutDialog : public ModalDialog {
public:
    explicit AboutDialog(HWND owner);
    ~AboutDialog() override;

protected:
    void OnShow() override;
    int OnCommand(int id, WPARAM wParam, LPARAM lParam) override;

    // Hands a link to the shell; tests put a recorder in its place so that
    // no browser or mail program starts.
    virtual void OpenLink(const CountedString& link);
};

