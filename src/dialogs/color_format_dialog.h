// The Colour Format dialog: edits a value format while it is open, shows each
// change in its preview line and reports it at once, so that the main window
// shows it too, and reports the format it started with again when it is
// cancelled.
#pragma once

#include <functional>

#include "color/color_format.h"
#include "dialogs/modal_dialog.h"
#include "resources/string_ids.h"

// The names of the format list, in the order of their FORMAT numbers.
constexpr int FORMAT_NAME_IDS[FORMAT_COUNT] = {
    STR_FORMAT_DECIMAL, STR_FORMAT_HEXADECIMAL, STR_FORMAT_HTML,  STR_FORMAT_CUSTOM, STR_FORMAT_CSS,
    STR_FORMAT_HSL,     STR_FORMAT_HSV,         STR_FORMAT_OKLCH, STR_FORMAT_OKLAB,  STR_FORMAT_LAB,
    STR_FORMAT_LCH,     STR_FORMAT_FLOATS,      STR_FORMAT_NAME};

class ColorFormatDialog : public ModalDialog {
public:
    typedef std::function<void(const ValueFormat&)> ChangeReport;
    ColorFormatDialog(HWND owner, const ValueFormat& start, ChangeReport changed);
    ~ColorFormatDialog() override;

    // The format as the dialog has it now.
    const ValueFormat& Format() const { return format; }

protected:
    void OnShow() override;
    int OnCommand(int id, WPARAM wParam, LPARAM lParam) override;
    void OnClose(int code) override;

private:
    void ShowSettings();
    void ShowFormat();
    void ShowPreview();
    void Report();

    ValueFormat format;
    const ValueFormat saved;
    ChangeReport changed;
    // Set once the dialog is ending: the focused field still reports losing
    // the focus after Cancel has put the format back, and must not undo it.
    bool closing;
};
