// The palette: the colours kept in Palette.gpl and the small tool window that
// shows them. It owns the palette's model and its file (every change is
// written at once, whole), the tool window with its selection, and the
// palette's part of the settings (SHOW_PALETTE and where the window stands).
// The main window owns it and routes its commands to it.
#pragma once

#include <string>
#include <vector>
#include <windows.h>

#include "color/palette.h"
#include "foundation/scoped_handles.h"

constexpr const wchar_t* PALETTE_CLASS_NAME = L"HueglassPalette";

class PaletteWindow {
public:
    // Reads the palette from the file at path (a box tells of a damaged
    // one); the tool window is made when first shown.
    PaletteWindow(HWND owner, const std::wstring& path);
    ~PaletteWindow();
    PaletteWindow(const PaletteWindow&) = delete;
    PaletteWindow& operator=(const PaletteWindow&) = delete;

    const Palette& Colors() const { return palette; }
    const std::wstring& FilePath() const { return path; }
    HWND Handle() const { return tool; }
    bool Shown() const { return tool != nullptr && IsWindowVisible(tool); }

    // A colour copied or added: to the front of the history, the file
    // written. reportFull says so in a box when 256 colours are pinned.
    void Add(Color color, bool reportFull);
    // Shows or hides the window (SHOW_PALETTE follows).
    void Show(bool show);
    // The palette window's keys, for a message to it; true when one was.
    bool TranslateKeys(MSG& msg);
    // The focused colour, for Set Reference Color; false when none.
    bool Focused(Color& color) const;
    // The selection, or all when none is selected, through the save dialog.
    void Export();
    // The colours of a .gpl or .ase file, after those there, asked for
    // through the open dialog; ImportFile takes the file named.
    void Import();
    void ImportFile(const std::wstring& source);

    // The window procedure's object, and the selection as indices (tests).
    LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
    std::vector<int> SelectedIndices() const;
    int FocusIndex() const;
    // The status line's text, as it is drawn.
    std::wstring StatusText() const;

private:
    static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
    static LRESULT CALLBACK NameEditProc(HWND edit, UINT message, WPARAM wParam, LPARAM lParam);

    // Changes and their writing (palette_commands.cpp).
    void Save();
    void RunCommand(int id);
    void CopyFocused();
    void CopySelection();
    void RemoveSelected();
    void PinSelected();
    void StartRename();
    void EndRename(bool keep);
    std::vector<PaletteEntry> ExportedEntries() const;
    // The common save or open dialog, path its start and its answer;
    // false when it was cancelled.
    bool AskFileName(bool save, int filters, int title, std::wstring& path, int& filterIndex);

    // The window (palette_window.cpp).
    void Create();
    void Layout();
    void Paint(HDC dc);
    RECT SwatchRect(int index) const;
    RECT StatusRect() const;
    int HitTest(POINT p) const;
    void Click(int index, bool shift, bool control);
    void MoveFocus(int key, bool shift, bool control);
    // Shift extends from the anchor, Ctrl adds (a click's Ctrl toggles).
    void Choose(int index, bool shift, bool control, bool toggle);
    void SelectRange(int from, int to);
    void Changed();
    void UpdateTip(int index);
    void StorePlacement();
    std::wstring ValueText(Color color) const;

    HWND owner;
    std::wstring path;
    Palette palette;
    // The file could not be read and must not be written over.
    bool keepFileAsItIs;
    HWND tool;
    HWND tip;
    HWND nameEdit;
    WNDPROC editProc;
    int tipIndex;
    HACCEL keys;
    ScopedGdiObject<HFONT> font;
    // The window's DPI and the swatch metrics made from it.
    int dpi;
    int swatch;
    int gap;
    int statusHeight;
    // The selection by colour, which stays the same as colours move.
    std::vector<Color> selection;
    Color focus;
    Color anchor;
    bool hasFocus;
    // comctl32 for the tooltip, loaded when the window is first shown and
    // kept, so that a start that shows no palette maps it not (the file
    // dialogs load comdlg32 as the snapshots' dialog does, at the first one).
    ScopedLibrary controls;
};
