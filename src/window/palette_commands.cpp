// The palette's commands: adding a pick, writing the file after each change,
// copying, renaming, pinning, deleting, and export and import through the
// common file dialogs.
#include <algorithm>
#include <windows.h>
#include <commdlg.h>

#include "app/settings.h"
#include "color/palette_formats.h"
#include "foundation/errors.h"
#include "foundation/file_path.h"
#include "foundation/system_text.h"
#include "foundation/string_resources.h"
#include "output/clipboard.h"
#include "output/palette_store.h"
#include "output/save_dialog.h"
#include "resources/resource_ids.h"
#include "window/palette_window.h"

namespace {

// Room for the longest path that Windows takes in its extended form, NUL included. AskFileName
// gives the common dialog a buffer of this size.
constexpr size_t FILE_NAME_CHARS = 32768;

// String resources come as ANSI text, while the boxes and dialogs here take wide text.
std::wstring Text(int id) {
    return WideFromAnsi(LoadResourceString(id));
}

// "a|b|c|" as the dialogs' list of NUL-ended texts.
std::wstring FilterList(int id) {
    // The bars separate the parts in the resource, since a NUL would end the string there. "a|b|"
    // becomes a, NUL, b, NUL, and the NUL added at the end closes the list, which the dialog ends
    // at two NULs in a row.
    std::wstring list = Text(id);
    std::replace(list.begin(), list.end(), L'|', L'\0');
    return list + L'\0';
}

// The extension after the last dot of the file's name, in lower case.
std::wstring ExtensionOf(const std::wstring& path) {
    // A dot before the last slash belongs to a folder: "x.v2\pal" has no extension, while
    // "x.v2\pal.CSS" gives "css". A name that ends in its dot gives an empty text too.
    const size_t dot = path.find_last_of(L'.');
    const size_t slash = path.find_last_of(L"\\/");
    if (dot == std::wstring::npos || (slash != std::wstring::npos && dot < slash)) return std::wstring();
    std::wstring extension = path.substr(dot + 1);
    for (wchar_t& c : extension) c = static_cast<wchar_t>(towlower(c));
    return extension;
}

// In the order of the palette kinds, as ExportKind reads the entry at kind - 1. A kind added on
// one side needs its place on the other. The first entry is also the save dialog's default
// extension.
constexpr const wchar_t* KIND_EXTENSIONS[] = {L"gpl", L"ase", L"css", L"json", L"txt"};

// The kind the name's extension asks for, else the one of the chosen filter.
int ExportKind(const std::wstring& path, int filterIndex) {
    // The typed name wins over the filter, so "pick.css" is written as CSS even with another
    // filter chosen. With an unknown extension the filter decides, and a filter index outside the
    // kinds falls back to the GIMP format.
    const std::wstring extension = ExtensionOf(path);
    for (int kind = PALETTE_GPL; kind <= PALETTE_TXT; ++kind) {
        if (extension == KIND_EXTENSIONS[kind - 1]) return kind;
    }
    return filterIndex >= PALETTE_GPL && filterIndex <= PALETTE_TXT ? filterIndex : PALETTE_GPL;
}

std::wstring SystemText(int code) {
    return WideFromAnsi(FormatErrorText(code));
}

}  // namespace

// The status line and the tooltip take their value from here. The copies format with the same
// stored settings, so that they match what is shown.
std::wstring PaletteWindow::ValueText(Color color) const {
    return WideFromAnsi(FormatColorValue(color, StoredValueFormat()));
}

// Called after a change to the palette. The window is brought up to date first, so that it follows
// even when the file is not to be written.
void PaletteWindow::Save() {
    Changed();
    if (keepFileAsItIs) {
        return;
    }
    // A code other than 0 is the system's error. The change stays in memory after a failure, and
    // the next change writes the whole palette again.
    if (int code = WriteWholeFile(path, WriteGimpPalette(palette.Entries()))) {
        ShowPaletteBox(SystemText(code) + L"\r\n" + Text(STR_PALETTE_NOT_SAVED) + L"\r\n" + path, true);
    }
}

void PaletteWindow::Add(Color color, bool reportFull) {
    // A full palette is left as it was, so nothing is saved. CopyValues passes false, because its
    // copy has already worked and needs no box; AddToPalette passes true, as adding is all it
    // does.
    if (palette.Add(color) == PaletteChange::FULL) {
        if (reportFull) ShowPaletteBox(Text(STR_PALETTE_FULL), false);
        return;
    }
    Save();
}

// Menu choices and accelerators both arrive here through WM_COMMAND. What a command throws ends in
// the failure box of RunReportingFailure.
void PaletteWindow::RunCommand(int id) {
    RunReportingFailure([this, id] {
        switch (id) {
        case CMD_PALETTE_COPY_VALUE:
            CopyFocused();
            break;
        case CMD_PALETTE_COPY_SELECTION:
            CopySelection();
            break;
        case CMD_PALETTE_RENAME:
            StartRename();
            break;
        case CMD_PALETTE_REMOVE:
            RemoveSelected();
            break;
        case CMD_PALETTE_PIN:
            PinSelected();
            break;
        default:
            // Set Reference Color, Show Palette, Export and Import are the
            // main window's commands, with the same keys there.
            SendMessageW(owner, WM_COMMAND, static_cast<WPARAM>(id), 0);
            break;
        }
    });
}

void PaletteWindow::CopyFocused() {
    const int index = FocusIndex();
    if (index >= 0) {
        CopyTextToClipboard(tool, FormatColorValue(palette.Entries()[index].color, StoredValueFormat()));
    }
}

void PaletteWindow::CopySelection() {
    CountedString text;
    for (int index : SelectedIndices()) {
        // The break goes before a value that follows another, so three colours get two breaks and
        // the text ends without one. The values come in palette order, not in the order of the
        // clicks.
        if (text.Length() > 0) text.Append("\r\n");
        text.Append(FormatColorValue(palette.Entries()[index].color, StoredValueFormat()));
    }
    if (text.Length() > 0) {
        CopyTextToClipboard(tool, text);
    } else {
        // Nothing is selected, so the focused colour stands in, as it does for pinning and
        // removing.
        CopyFocused();
    }
}

void PaletteWindow::RemoveSelected() {
    // Colours are kept here rather than indices, since a removal shifts the indices behind it;
    // each colour is looked up again just before it goes.
    std::vector<Color> gone = selection;
    if (gone.empty() && FocusIndex() >= 0) gone.push_back(focus);
    if (gone.empty()) return;
    // The focus goes on to the colour after the first one deleted.
    int next = palette.Count();
    for (Color c : gone) next = std::min(next, palette.Find(c));
    for (Color c : gone) palette.Remove(palette.Find(c));
    selection.clear();
    hasFocus = palette.Count() > 0;
    if (hasFocus) {
        // With six colours and those at 2 and 4 deleted, next is 2 and the focus lands on the
        // colour that was at 3. If the last one went, next lies past the end and is held to the
        // new last index. The anchor moves along, so that a later Shift range starts from a colour
        // that exists.
        focus = anchor = palette.Entries()[std::min(next, palette.Count() - 1)].color;
        selection.push_back(focus);
    }
    Save();
}

void PaletteWindow::PinSelected() {
    std::vector<int> indices = SelectedIndices();
    if (indices.empty() && FocusIndex() >= 0) indices.push_back(FocusIndex());
    // The colours are noted before the first toggle and looked up one by one, so the loop stays
    // right even if pinning changes the order of the entries. Each is toggled by itself: a mixed
    // selection is not brought to one state.
    std::vector<Color> colors;
    for (int i : indices) colors.push_back(palette.Entries()[i].color);
    for (Color c : colors) palette.TogglePin(palette.Find(c));
    if (!colors.empty()) Save();
}

void PaletteWindow::StartRename() {
    const int index = FocusIndex();
    // Without a focused colour there is nothing to name, and a second edit field would lose track
    // of the first. The field lies over the status line.
    if (index < 0 || nameEdit != nullptr) return;
    const RECT status = StatusRect();
    nameEdit = CreateWindowExW(0, L"EDIT", PathFromUtf8(palette.Entries()[index].name).c_str(),
                               WS_CHILD | WS_VISIBLE | WS_BORDER | ES_AUTOHSCROLL, status.left, status.top,
                               status.right - status.left, status.bottom - status.top, tool, nullptr,
                               reinterpret_cast<HINSTANCE>(GetWindowLongPtrW(tool, GWLP_HINSTANCE)), nullptr);
    ThrowIfNull(nameEdit);
    SendMessageW(nameEdit, WM_SETFONT, reinterpret_cast<WPARAM>(font.Get()), 0);
    // One more than a name holds, so that a longer one is refused, not cut.
    SendMessageW(nameEdit, EM_LIMITTEXT, MAX_COLOR_NAME * 2 + 1, 0);
    // The old name is selected whole, so that typing replaces it.
    SendMessageW(nameEdit, EM_SETSEL, 0, -1);
    // Subclassed the plain way, so that no library beyond user32 is needed.
    SetWindowLongPtrW(nameEdit, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // NameEditProc reads the object from the user data, so that has to be set before the procedure
    // is swapped. The control's own procedure is kept to pass messages on and to be put back in
    // EndRename.
    editProc = reinterpret_cast<WNDPROC>(
        SetWindowLongPtrW(nameEdit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(NameEditProc)));
    SetFocus(nameEdit);
}

// Enter and a loss of focus come with keep set, Escape without it. The name goes to the colour
// that has the focus at this moment, so the focus must not move before the field is closed.
void PaletteWindow::EndRename(bool keep) {
    HWND edit = nameEdit;
    if (edit == nullptr) return;
    // Cleared first: the focus change of the destruction ends nothing twice.
    nameEdit = nullptr;
    const int length = GetWindowTextLengthW(edit);
    // One more for the NUL that GetWindowTextW writes; the resize below cuts it off again.
    std::wstring name(length + 1, L'\0');
    GetWindowTextW(edit, &name[0], length + 1);
    name.resize(length);
    // The control gets its own procedure back before it goes, so the messages of its destruction
    // no longer reach NameEditProc.
    SetWindowLongPtrW(edit, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(editProc));
    DestroyWindow(edit);
    SetFocus(tool);
    const int index = FocusIndex();
    if (!keep || index < 0) return;
    // A refused name leaves the file unwritten; the box tells the user after the field has closed.
    if (!palette.Rename(index, PathToUtf8(name))) {
        ShowPaletteBox(Text(STR_PALETTE_BAD_NAME), true);
        return;
    }
    Save();
}

LRESULT CALLBACK PaletteWindow::NameEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* object = reinterpret_cast<PaletteWindow*>(GetWindowLongPtrW(edit, GWLP_USERDATA));
    if (message == WM_KEYDOWN && (wParam == VK_RETURN || wParam == VK_ESCAPE)) {
        object->EndRename(wParam == VK_RETURN);
        return 0;
    }
    // A single-line edit control answers these characters with a beep, so they stop here.
    if (message == WM_CHAR && (wParam == L'\r' || wParam == 27)) {
        return 0;
    }
    if (message == WM_KILLFOCUS) {
        // The control handles the loss of focus first, because EndRename destroys it.
        const LRESULT result = CallWindowProcW(object->editProc, edit, message, wParam, lParam);
        object->EndRename(true);
        return result;
    }
    return CallWindowProcW(object->editProc, edit, message, wParam, lParam);
}

// The selection in palette order, or the whole palette when nothing is selected.
std::vector<PaletteEntry> PaletteWindow::ExportedEntries() const {
    const std::vector<int> indices = SelectedIndices();
    if (indices.empty()) return palette.Entries();
    std::vector<PaletteEntry> entries;
    for (int i : indices) entries.push_back(palette.Entries()[i]);
    return entries;
}

// On entry path holds the suggested name, which must fit the buffer, or is empty. After a cancel
// both path and filterIndex are as the caller left them.
bool PaletteWindow::AskFileName(bool save, int filters, int title, std::wstring& path, int& filterIndex) {
    std::wstring name(FILE_NAME_CHARS, L'\0');
    std::copy(path.begin(), path.end(), name.begin());
    const std::wstring filterList = FilterList(filters);
    const std::wstring titleText = Text(title);
    OPENFILENAMEW dialog = {};
    dialog.lStructSize = sizeof dialog;
    dialog.hwndOwner = Shown() ? tool : owner;
    dialog.lpstrFilter = filterList.c_str();
    dialog.nFilterIndex = 1;
    dialog.lpstrFile = &name[0];
    dialog.nMaxFile = static_cast<DWORD>(name.size());
    dialog.lpstrTitle = titleText.c_str();
    dialog.lpstrDefExt = save ? KIND_EXTENSIONS[0] : nullptr;
    // OFN_NOCHANGEDIR keeps the dialog from moving the process's current directory to the folder
    // the user browsed to.
    dialog.Flags = OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_EXPLORER |
                   (save ? OFN_OVERWRITEPROMPT : OFN_FILEMUSTEXIST);
    const int code = RunFileDialog(save, dialog);
    if (code == ERROR_CANCELLED) return false;
    // A dialog that failed is said in the box of the command.
    ThrowIfError(code);
    // Taken up to the first NUL, so that the unused rest of the buffer does not become part of the
    // path.
    path.assign(name.c_str());
    filterIndex = static_cast<int>(dialog.nFilterIndex);
    return true;
}

void PaletteWindow::Export() {
    RunReportingFailure([this] {
        std::wstring target = L"Hueglass.gpl";
        int filterIndex = PALETTE_GPL;
        if (!AskFileName(true, STR_PALETTE_FILTERS, STR_EXPORT_PALETTE_TITLE, target, filterIndex)) return;
        const int kind = ExportKind(target, filterIndex);
        if (int code = WriteWholeFile(target, WritePaletteFile(kind, ExportedEntries(), StoredValueFormat()))) {
            ShowPaletteBox(SystemText(code) + L"\r\n" + Text(STR_PALETTE_NOT_EXPORTED) + L"\r\n" + target, true);
        }
    });
}

void PaletteWindow::Import() {
    RunReportingFailure([this] {
        std::wstring source;
        int filterIndex = 1;
        // The filter index is not used further: ImportFile tells the format from the file's bytes.
        if (AskFileName(false, STR_IMPORT_FILTERS, STR_IMPORT_PALETTE_TITLE, source, filterIndex)) {
            ImportFile(source);
        }
    });
}

// A file with a fault is refused whole, before the palette is touched. Otherwise its colours are
// appended to those already there.
void PaletteWindow::ImportFile(const std::wstring& source) {
    std::string bytes;
    bool truncated = false;
    if (int code = ReadWholeFile(source, MAX_PALETTE_FILE_BYTES, bytes, truncated)) {
        ShowPaletteBox(SystemText(code) + L"\r\n" + source, true);
        return;
    }
    // Adobe swatch files begin with these four bytes. A shorter or empty file compares unequal and
    // goes to the GIMP reader.
    const bool swatches = bytes.compare(0, 4, "ASEF") == 0;
    const PaletteRead read = swatches ? ReadAdobeSwatches(bytes) : ReadGimpPalette(bytes);
    if (!read.isPalette || read.badLines > 0 || truncated) {
        // The position is a byte for a swatch file and a line for a text file, and the label
        // beside it is chosen to match.
        const long long where = read.badLines > 0 ? read.firstBadLine : read.firstFault;
        ShowPaletteBox(Text(STR_PALETTE_NOT_IMPORTED) + L"\r\n" + source + L"\r\n" +
                           Text(swatches ? STR_PALETTE_AT_BYTE : STR_PALETTE_AT_LINE) + std::to_wstring(where),
                       true);
        return;
    }
    // Counts what the reader skipped and what the palette did not take: two skipped lines and
    // three refused colours are reported as five.
    int left = read.skippedLines;
    for (const PaletteEntry& e : read.palette.Entries()) {
        if (!palette.Append(e)) ++left;
    }
    // Once after the loop, so that an import of many colours writes the file a single time.
    Save();
    if (left > 0) {
        ShowPaletteBox(std::to_wstring(left) + Text(STR_PALETTE_IMPORT_SKIPPED), false);
    }
}
