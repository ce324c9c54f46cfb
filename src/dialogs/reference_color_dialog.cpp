/*
 * Fills one text field when the dialog is shown and parses it on OK, before the dialog may close;
 * the colour parsed last is what Chosen returns.
 */
#include "dialogs/reference_color_dialog.h"

#include "color/color_parser.h"
#include "resources/resource_ids.h"

ReferenceColorDialog::ReferenceColorDialog(HWND owner, const CountedString& start, const ValueFormat& format)
    : ModalDialog(owner, IDD_REFERENCE_COLOR), start(start), format(format), chosen(0) {}

ReferenceColorDialog::~ReferenceColorDialog() {}

void ReferenceColorDialog::OnShow() {
    ModalDialog::OnShow();
    SetItemText(IDC_REFERENCE_TEXT, start);
    SelectItemText(IDC_REFERENCE_TEXT);
}

bool ReferenceColorDialog::CanClose(int code) {
    if (code != IDOK) {
        return true;
    }
    CountedString text;
    GetItemText(IDC_REFERENCE_TEXT, text);
    const ParsedColor parsed = ParseColorText(text.Text(), format);
    if (!parsed.ok) {
        SetItemText(IDC_REFERENCE_MESSAGE, parsed.message);
        return false;
    }
    // Set only after a successful parse: a cancel or an unreadable text leaves it at its starting
    // 0.
    chosen = parsed.color;
    return true;
}
