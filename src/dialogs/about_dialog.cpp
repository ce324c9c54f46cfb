#include "dialogs/about_dialog.h"

#include <cstring>
#include "foundation/errors.h"
#include "foundation/string_resources.h"
#include "resources/resource_ids.h"

namespace {

// The caption buffers of the platform calls hold 260 bytes.
constexpr int CAPTION_CHARS = 259;

// The caption format with the first "%s" replaced by the version; every other
// character, "%" included, is kept as it stands.
CountedString SubstituteVersion(const char* format, const char* version) {
    CountedString caption;
    const char* mark = std::strstr(format, "%s");
    if (mark == nullptr) {
        caption.Assign(format);
    } else {
        caption.SetBytes(format, static_cast<int>(mark - format));
        caption.Append(version);
        caption.Append(mark + 2);
    }
    if (caption.Length() > CAPTION_CHARS) {
        caption.Truncate(CAPTION_CHARS);
    }
    return caption;
}

}  // namespace

AboutDialog::AboutDialog(HWND owner) : ModalDialog(owner, IDD_ABOUT) {}

AboutDialog::~AboutDialog() {}

void AboutDialog::OnShow() {
    ModalDialog::OnShow();
    char format[CAPTION_CHARS + 1];
    format[0] = 0;
    GetWindowTextA(window, format, sizeof format);
    char version[260];
    ReadFileVersion(version);
    // The caption is the template's text, not the program's own: it is used
    // only as the place to put the version, never as a printf format.
    SetWindowTextA(window, SubstituteVersion(format, version).Text());
}

int AboutDialog::OnCommand(int id, WPARAM wParam, LPARAM lParam) {
    if (id == IDC_WEB_LINK || id == IDC_MAIL_LINK) {
        CountedString link;
        GetItemText(id, link);
        OpenLink(link);
        Close(IDOK);
        return 1;
    }
    return ModalDialog::OnCommand(id, wParam, lParam);
}

void AboutDialog::OpenLink(const CountedString& link) {
    // The shell is loaded at the first link, since few runs follow one, and
    // kept: it may still be at work for the link when the call returns. A
    // link the system cannot open is ignored: the box closes all the same.
    typedef HINSTANCE(WINAPI * ShellExecuteFunction)(HWND, const char*, const char*, const char*, const char*, int);
    static const HMODULE shell = LoadLibraryA("shell32.dll");
    ShellExecuteFunction open =
        shell != nullptr
            ? reinterpret_cast<ShellExecuteFunction>(reinterpret_cast<void*>(GetProcAddress(shell, "ShellExecuteA")))
            : nullptr;
    if (open != nullptr) {
        open(window, "open", link.Text(), nullptr, nullptr, SW_SHOWNORMAL);
    }
}
