#include "dialogs/color_format_dialog.h"

#include <utility>

#include "foundation/string_resources.h"
#include "resources/resource_ids.h"

namespace {

// Typing is limited to this many characters per text; texts set by the
// program may be longer.
constexpr int TYPED_TEXT_LIMIT = 2;

// The controls of the prefix, separator and suffix format and its components.
constexpr int TEXT_CONTROLS[] = {IDC_DECIMAL, IDC_HEXADECIMAL, IDC_PREFIX, IDC_SEPARATOR, IDC_SUFFIX};

// The preview shows the value text of white.
constexpr Color PREVIEW_COLOR = 0xFFFFFF;

// The format text that an edit field shows and edits.
CountedString& FormatTextOf(ValueFormat& format, int id) {
    switch (id) {
    case IDC_PREFIX:
        return format.prefix;
    case IDC_SEPARATOR:
        return format.separator;
    default:
        return format.suffix;
    }
}

}  // namespace

ColorFormatDialog::ColorFormatDialog(HWND owner, const ValueFormat& start, ChangeReport changed)
    : ModalDialog(owner, IDD_COLOR_FORMAT), format(start), saved(start), changed(std::move(changed)), closing(false) {}

ColorFormatDialog::~ColorFormatDialog() {}

void ColorFormatDialog::ShowSettings() {
    SetItemCheck(IDC_DECIMAL, format.hex == 0);
    SetItemCheck(IDC_HEXADECIMAL, format.hex != 0);
    SetItemText(IDC_PREFIX, format.prefix);
    SetItemText(IDC_SEPARATOR, format.separator);
    SetItemText(IDC_SUFFIX, format.suffix);
    // CSS, HSL, HSV and the formats after them have texts of their own: the fields and buttons that
    // make the others take no part in them.
    const bool ownTexts = IsModelFormat(format.kind);
    for (int id : TEXT_CONTROLS) {
        EnableItem(id, !ownTexts);
    }
    if (!ownTexts) {
        SelectItemText(IDC_PREFIX);
    }
}

void ColorFormatDialog::ShowFormat() {
    SetComboSelection(IDC_FORMAT_LIST, format.kind - 1);
}

void ColorFormatDialog::ShowPreview() {
    SetItemText(IDC_PREVIEW, FormatColorValue(PREVIEW_COLOR, format));
}

void ColorFormatDialog::OnShow() {
    ModalDialog::OnShow();
    for (int entry : FORMAT_NAME_IDS) {
        AddComboString(IDC_FORMAT_LIST, LoadResourceString(entry));
    }
    LimitItemText(IDC_PREFIX, TYPED_TEXT_LIMIT);
    LimitItemText(IDC_SEPARATOR, TYPED_TEXT_LIMIT);
    LimitItemText(IDC_SUFFIX, TYPED_TEXT_LIMIT);
    ShowSettings();
    ShowFormat();
    ShowPreview();
}

void ColorFormatDialog::Report() {
    if (changed) {
        changed(format);
    }
}

int ColorFormatDialog::OnCommand(int id, WPARAM wParam, LPARAM lParam) {
    bool edited = false;
    int result = 1;
    if (closing && id >= IDC_FORMAT_LIST && id <= IDC_SUFFIX) {
        return result;
    }
    // While a model format is chosen the texts and buttons are disabled; the
    // fields still report the texts the dialog sets into them.
    if (IsModelFormat(format.kind) && id >= IDC_DECIMAL && id <= IDC_SUFFIX) {
        return result;
    }
    switch (id) {
    case IDC_FORMAT_LIST:
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            int i = GetComboSelection(IDC_FORMAT_LIST);
            if (i >= 0) {
                if (i + 1 == FORMAT_CUSTOM && IsModelFormat(format.kind)) {
                    // Back from a named model to the format that the texts
                    // make, Custom or not.
                    ClassifyFormat(format);
                    edited = true;
                    ShowSettings();
                    ShowFormat();
                } else if (i + 1 == FORMAT_CUSTOM) {
                    // Custom follows from the texts; it is not a choice.
                    ShowFormat();
                } else {
                    format.kind = i + 1;
                    edited = true;
                    ApplyFormat(format);
                    ShowSettings();
                }
            }
        }
        break;
    case IDC_DECIMAL:
    case IDC_HEXADECIMAL:
        format.hex = id == IDC_HEXADECIMAL ? 1 : 0;
        ClassifyFormat(format);
        edited = true;
        ShowFormat();
        break;
    case IDC_PREFIX:
    case IDC_SEPARATOR:
    case IDC_SUFFIX:
        GetItemText(id, FormatTextOf(format, id));
        ClassifyFormat(format);
        edited = true;
        ShowFormat();
        break;
    default:
        result = ModalDialog::OnCommand(id, wParam, lParam);
        break;
    }
    if (edited) {
        ShowPreview();
        Report();
    }
    return result;
}

void ColorFormatDialog::OnClose(int code) {
    closing = true;
    if (code == IDCANCEL) {
        format = saved;
        Report();
    }
    ModalDialog::OnClose(code);
}
