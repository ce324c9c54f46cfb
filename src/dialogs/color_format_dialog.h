// The Colour Format dialog: edits the live format settings while it is open,
// shows each change in its preview line and in the main window at once, and
// puts back the values it found when it is cancelled.
#pragma once

#include "dialogs/modal_dialog.h"

class ColorFormatDialog : public ModalDialog {
public:
    explicit ColorFormatDialog(MagnifierWindow* owner);
    ~ColorFormatDialog() override;

protected:
    void OnShow() override;
    int OnCommand(int id, WPARAM wParam, LPARAM lParam) override;
    void OnClose(int code) override;

private:
    void ShowSettings();
    void ShowFormat();
    void ShowPreview();

    int savedFormat;
    int savedHex;
    CountedString savedPrefix;
    CountedString savedSeparator;
    CountedString savedSuffix;
    // Set once the dialog is ending: the focused field still reports losing
    // the focus after Cancel has put the settings back, and must not undo it.
    bool closing;
};
