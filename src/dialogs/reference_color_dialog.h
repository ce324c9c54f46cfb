// The Enter Reference Color dialog: one field, filled with the reference's
// text, that takes any colour text the parser reads. OK with a text it cannot
// read keeps the dialog open with one line saying what and where; nothing
// changes until a text is read.
#pragma once

#include "color/color_format.h"
#include "dialogs/modal_dialog.h"

class ReferenceColorDialog : public ModalDialog {
public:
    // start: the field's first text; format: the current value format, whose
    // custom texts are read too.
    ReferenceColorDialog(HWND owner, const CountedString& start, const ValueFormat& format);
    ~ReferenceColorDialog() override;

    // The colour read when the dialog ended with OK.
    Color Chosen() const { return chosen; }

protected:
    void OnShow() override;
    bool CanClose(int code) override;

private:
    const CountedString start;
    const ValueFormat format;
    Color chosen;
};
