#include "dialogs/color_format_dialog.h"

#include "app/settings.h"
#include "color/color_format.h"
#include "foundation/errors.h"
#include "foundation/string_resources.h"
#include "resources/resource_ids.h"
#include "window/magnifier_window.h"

namespace {

// Typing is limited to this many characters per text; texts set by the
// program may be longer.
constexpr int TYPED_TEXT_LIMIT = 2;

// The controls of the prefix, separator and suffix format and its components.
constexpr int TEXT_CONTROLS[] = {IDC_DECIMAL, IDC_HEXADECIMAL, IDC_PREFIX, IDC_SEPARATOR, IDC_SUFFIX};

// The preview shows the value text of white.
constexpr Color PREVIEW_COLOR = 0xFFFFFF;

// The format text that an edit field shows and edits.
CountedString& FormatTextOf(int id) {
    switch (id) {
    case IDC_PREFIX:
        return AppSettings::PREFIX;
    case IDC_SEPARATOR:
        return AppSettings::SEPARATOR;
    default:
        return AppSettings::SUFFIX;
    }
}

}  // namespace

ColorFormatDialog::ColorFormatDialog(MagnifierWindow* owner)
    : ModalDialog(owner, IDD_COLOR_FORMAT),
      savedFormat(AppSettings::FORMAT),
      savedHex(AppSettings::HEX),
      savedPrefix(AppSettings::PREFIX),
      savedSeparator(AppSettings::SEPARATOR),
      savedSuffix(AppSettings::SUFFIX),
      closing(false) {}

ColorFormatDialog::~ColorFormatDialog() {}

void ColorFormatDialog::ShowSettings() {
    SetItemCheck(IDC_DECIMAL, AppSettings::HEX == 0);
    SetItemCheck(IDC_HEXADECIMAL, AppSettings::HEX != 0);
    SetItemText(IDC_PREFIX, AppSettings::PREFIX);
    SetItemText(IDC_SEPARATOR, AppSettings::SEPARATOR);
    SetItemText(IDC_SUFFIX, AppSettings::SUFFIX);
    // CSS, HSL and HSV have texts of their own: the fields and buttons that
    // make the others take no part in them.
    const bool ownTexts = IsModelFormat(AppSettings::FORMAT);
    for (int id : TEXT_CONTROLS) {
        EnableItem(id, !ownTexts);
    }
    if (!ownTexts) {
        SelectItemText(IDC_PREFIX);
    }
}

void ColorFormatDialog::ShowFormat() {
    SetComboSelection(IDC_FORMAT_LIST, AppSettings::FORMAT - 1);
}

void ColorFormatDialog::ShowPreview() {
    SetItemText(IDC_PREVIEW, FormatColorValue(PREVIEW_COLOR));
}

void ColorFormatDialog::OnShow() {
    ModalDialog::OnShow();
    // In the order of their FORMAT numbers.
    const int entries[FORMAT_COUNT] = {STR_FORMAT_DECIMAL, STR_FORMAT_HEXADECIMAL, STR_FORMAT_HTML, STR_FORMAT_CUSTOM,
                                       STR_FORMAT_CSS,     STR_FORMAT_HSL,         STR_FORMAT_HSV};
    for (int entry : entries) {
        AddComboString(IDC_FORMAT_LIST, LoadResourceString(entry));
    }
    LimitItemText(IDC_PREFIX, TYPED_TEXT_LIMIT);
    LimitItemText(IDC_SEPARATOR, TYPED_TEXT_LIMIT);
    LimitItemText(IDC_SUFFIX, TYPED_TEXT_LIMIT);
    ShowSettings();
    ShowFormat();
    ShowPreview();
}

int ColorFormatDialog::OnCommand(int id, WPARAM wParam, LPARAM lParam) {
    using namespace AppSettings;
    bool changed = false;
    int result = 1;
    if (closing && id >= IDC_FORMAT_LIST && id <= IDC_SUFFIX) {
        return result;
    }
    // While CSS, HSL or HSV is chosen the texts and buttons are disabled; the
    // fields still report the texts the dialog sets into them.
    if (IsModelFormat(FORMAT) && id >= IDC_DECIMAL && id <= IDC_SUFFIX) {
        return result;
    }
    switch (id) {
    case IDC_FORMAT_LIST:
        if (HIWORD(wParam) == CBN_SELCHANGE) {
            int i = GetComboSelection(IDC_FORMAT_LIST);
            if (i >= 0) {
                if (i + 1 == FORMAT_CUSTOM && IsModelFormat(FORMAT)) {
                    // Back from a named model to the format that the texts
                    // make, Custom or not.
                    ClassifyFormat();
                    changed = true;
                    ShowSettings();
                    ShowFormat();
                } else if (i + 1 == FORMAT_CUSTOM) {
                    // Custom follows from the texts; it is not a choice.
                    ShowFormat();
                } else {
                    FORMAT = i + 1;
                    changed = true;
                    ApplyFormat();
                    ShowSettings();
                }
            }
        }
        break;
    case IDC_DECIMAL:
    case IDC_HEXADECIMAL:
        HEX = id == IDC_HEXADECIMAL ? 1 : 0;
        ClassifyFormat();
        changed = true;
        ShowFormat();
        break;
    case IDC_PREFIX:
    case IDC_SEPARATOR:
    case IDC_SUFFIX:
        GetItemText(id, FormatTextOf(id));
        ClassifyFormat();
        changed = true;
        ShowFormat();
        break;
    default:
        result = ModalDialog::OnCommand(id, wParam, lParam);
        break;
    }
    if (changed) {
        ShowPreview();
        if (owner != nullptr) {
            owner->RefreshAfterFormatChange();
        }
    }
    return result;
}

void ColorFormatDialog::OnClose(int code) {
    closing = true;
    if (code == IDCANCEL) {
        AppSettings::FORMAT = savedFormat;
        AppSettings::HEX = savedHex;
        AppSettings::PREFIX = savedPrefix;
        AppSettings::SEPARATOR = savedSeparator;
        AppSettings::SUFFIX = savedSuffix;
        if (owner != nullptr) {
            owner->RefreshAfterFormatChange();
        }
    }
    ModalDialog::OnClose(code);
}

void MagnifierWindow::ShowColorFormatDialog() {
    try {
        ColorFormatDialog dialog(this);
        dialog.RunModal();
    } catch (const CException& e) {
        ReportException(e);
    }
}

void MagnifierWindow::RefreshAfterFormatChange() {
    RefreshInfoLabels();
    UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
}
