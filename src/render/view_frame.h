// What the main window shows, composed in one 32-bit DIB section from client
// (0, 0): the header band and the magnified view below it. The frame owns the
// screen's and the window's DC for the window's life (the window class has a
// DC of its own for each window), the 1:1 copy of the screen round the centre
// that the view is magnified from, and the scaler. An update marks what it
// changed, and Present copies that to the window in one copy.
#pragma once

#include <string>
#include <windows.h>

#include "foundation/offscreen_bitmap.h"
#include "render/view_scaler.h"

class ViewFrame : public OffscreenBitmap {
public:
    ViewFrame(HWND window, const RECT& bounds);
    ~ViewFrame() override;

    // All monitors, as they were when the frame was made or the displays last
    // changed: asking the system costs more than a whole update under Wine.
    const RECT& VirtualScreen() const { return virtualScreen; }
    void DisplaysChanged();

    // Resizes the frame to bounds; the header must be drawn again when that
    // made a new bitmap. True when the bounds changed. Throws CException if no
    // new bitmap can be made.
    bool Fit(const RECT& bounds);

    // Copies the part of the source on the screen (copy.source), 1:1, into
    // the source copy, then magnifies it into the job's target; the job is
    // kept as the picture the frame shows.
    void CaptureAndCompose(const MagnifyJob& job);
    // Draws the kept picture again, without a copy from the screen, with the
    // job's grid and marker (e.g. a marker moved over a frozen picture).
    void Recompose(const MagnifyJob& job);

    // The colour of the kept picture (without grid, marker or overlay) at a
    // client pixel of its target; CLR_INVALID elsewhere or before a picture.
    COLORREF PictureColourAt(POINT client) const;
    // The colour of a screen pixel in the source copy, which is read before
    // the view is drawn: the picture this update shows.
    COLORREF SourceColour(POINT screen) const;
    // A pixel read from the screen itself, where there is no picture to read.
    COLORREF ScreenPixel(POINT screen) const;
    // The plain picture, in out's format, over the picture's bitmap bounds.
    void DrawPlainPicture(OffscreenBitmap& out) const;
    // Counts the pictures captured; a copy of the plain picture made from an
    // older one is out of date.
    unsigned PictureCount() const { return pictureCount; }

    // Records the content of the header band about to be drawn; false when it
    // is what the band already shows.
    bool NewHeader(const std::string& content);

    // Marks a client rectangle to copy to the window, and copies the marked
    // area (the smallest rectangle round what was marked) in one copy.
    void Show(const RECT& client);
    void Present();

    HDC WindowHandle() const { return windowContext.Handle(); }
    // The screen's DC, kept for the window's life.
    HDC ScreenHandle() const { return screen.Handle(); }

private:
    // The band must be drawn again, e.g. in a new bitmap.
    void ForgetHeader();

    HWND window;
    DrawContext screen;
    DrawContext windowContext;
    OffscreenBitmap source;
    ViewScaler scaler;
    RECT virtualScreen;
    MagnifyJob picture;
    unsigned pictureCount;
    std::string headerContent;
    RECT marked;
};
