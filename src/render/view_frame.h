// What the main window shows, composed in one 32-bit DIB section from client
// (0, 0): the header band and the magnified view below it. The frame owns the
// screen's and the window's DC for the window's life (the window class has a
// DC of its own for each window), the 1:1 copy of the screen round the centre
// that the view is magnified from and the averaged value is read from (one
// copy for both, so the screen is read once an update), and the scaler. An update marks what it
// changed, and Present copies that to the window in one copy.
#pragma once

#include <windows.h>

#include <memory>

#include "foundation/offscreen_bitmap.h"
#include "render/sample_patch.h"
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

    // Copies the source and the widest sample square's reach beyond it
    // (SampleReach), the part on the screen, 1:1, into the source copy, then
    // magnifies the job's copy.source from it into the job's target; the job
    // is kept as the picture the frame shows.
    void CaptureAndCompose(const MagnifyJob& job);
    // Copies only the screen pixels of area that a sample square reads, where
    // there is no room for a picture; the kept picture stays as it is.
    void CaptureSampleArea(const PixelRect& area);
    // Reads the part of reach on the screen into a spare copy and compares it
    // in place with the copy of the same rectangle that the view was last
    // made from (the picture's source or the sample area). True when they
    // differ or there is no such copy; false when they are the same or the
    // screen cannot be read. After a change, a capture of that rectangle in
    // the same update (before Present) takes this read rather than reading
    // the screen again, so that a change costs one screen read.
    bool ReadIfChanged(const PixelRect& reach);
    // Draws the kept picture again, without a copy from the screen, with the
    // job's grid, marker and colour-vision simulation (e.g. a marker moved
    // over a frozen picture).
    void Recompose(const MagnifyJob& job);

    // The colour of the kept picture (without grid, marker or overlay) at a
    // client pixel of its target; CLR_INVALID elsewhere or before a picture.
    COLORREF PictureColorAt(POINT client) const;
    // The colour of a screen pixel in the source copy, which is read before
    // the view is drawn: the picture this update shows.
    COLORREF SourceColor(POINT screen) const;
    // The mean of the size x size square centred on screen pixel (x, y) in
    // the last copy, over its pixels on a monitor; NO_COLOR when none is.
    Color MeanAround(POINT screen, int size) const;
    // The plain picture, in out's format, over the picture's bitmap bounds,
    // in the colours the view shows.
    void DrawPlainPicture(OffscreenBitmap& out) const;
    // Counts the pictures captured; a copy of the plain picture made from an
    // older one is out of date.
    unsigned PictureCount() const { return pictureCount; }

    // Whether the header band last drawn is still in the bitmap: not after
    // a new bitmap, which must have the whole band drawn again.
    bool HeaderKept() const { return headerKept; }
    void HeaderDrawn() { headerKept = true; }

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
    // Copies the part of wanted on the screen, 1:1, into copy (or takes the
    // spare copy's fresh read of it) and hands it to the sample patch; false
    // when nothing could be copied.
    bool CopyScreen(std::unique_ptr<OffscreenBitmap>& copy, const PixelRect& wanted);
    // Reads onScreen, which lies on the screen, into copy.
    bool ReadScreen(OffscreenBitmap& copy, const RECT& onScreen);
    // The rows of the source copy that hold the kept picture's copy.source.
    PixelRows PictureRows() const;

    HWND window;
    DrawContext screen;
    DrawContext windowContext;
    // The three copies of the screen trade places: a read into the spare one
    // that differs becomes the source or the sample area.
    std::unique_ptr<OffscreenBitmap> source;
    // The copy of an update with no room for a picture, apart, so that such
    // an update leaves the picture's source copy as it is.
    std::unique_ptr<OffscreenBitmap> sampleArea;
    std::unique_ptr<OffscreenBitmap> spare;
    // Whether the last copy into each holds the screen's pixels.
    bool sourceRead;
    bool sampleAreaRead;
    // The spare copy holds a change that this update has not taken yet.
    bool spareFresh;
    SamplePatch patch;
    ViewScaler scaler;
    RECT virtualScreen;
    MagnifyJob picture;
    // The simulation the kept picture was drawn with.
    VisionChoice pictureVision;
    unsigned pictureCount;
    bool headerKept;
    RECT marked;
};
