// The two fonts of the info header, made once for the window's life: the
// labels in the system's message font, the font its dialogs and message boxes
// use at the screen's DPI, and the values in a fixed-pitch face of the same
// size, so that values of one length have one width.
#pragma once

#include <windows.h>

#include "foundation/scoped_handles.h"

class InfoFonts {
public:
    InfoFonts();
    InfoFonts(const InfoFonts&) = delete;
    InfoFonts& operator=(const InfoFonts&) = delete;

    HFONT Label() const { return label.Get(); }
    HFONT Value() const { return value.Get(); }
    // The step from one info line to the next: the taller of the two fonts'
    // lines, so that no text's opaque background reaches into the next line.
    int LineStep() const { return lineStep; }
    // How far below a line's top the texts of each font start: their
    // capitals in the middle of the line.
    int LabelTop() const { return labelTop; }
    int ValueTop() const { return valueTop; }

private:
    ScopedGdiObject<HFONT> label;
    ScopedGdiObject<HFONT> value;
    int lineStep;
    int labelTop;
    int valueTop;
};
