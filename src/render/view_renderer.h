// Everything the window shows, made and kept in one place: the frame (header
// band and magnified view in one bitmap), the plain picture for copies and
// snapshots, the header's fonts and measures, and the sample the last update
// read. The window hands it a request, the options and the texts; it never
// looks at the window's state.
#pragma once

#include <memory>
#include <windows.h>

#include "color/info_texts.h"
#include "render/info_fonts.h"
#include "render/info_header_layout.h"
#include "render/plain_picture.h"
#include "render/view_frame.h"
#include "render/view_request.h"

// What an update read: the value and the screen pixel it belongs to.
struct ViewSample {
    Color sampledColor = 0;
    PixelPoint sampledPixel = NO_PIXEL;
};

class ViewRenderer {
public:
    // A frame for window's client area; throws CException.
    ViewRenderer(HWND window, const RECT& client);
    ~ViewRenderer();
    ViewRenderer(const ViewRenderer&) = delete;
    ViewRenderer& operator=(const ViewRenderer&) = delete;

    // The header band's height for that many lines; 0 lines: no band.
    void SetHeaderLines(int lines);
    int HeaderHeight() const { return headerHeight; }
    int LineHeight() const { return lineHeight; }
    int TextTop() const { return textTop; }
    // Right of the header's texts and icons as last drawn.
    int TextRight() const { return textRight; }
    // The header's pieces as last drawn.
    const InfoHeaderLayout& HeaderLayout() const { return header; }

    // The sample, the enlarged copy of the screen round the centre with its
    // grid and marker, and the drag overlay drawn over it (capture_view.cpp).
    const ViewSample& CaptureView(const ViewRequest& request, const ViewOptions& options,
                                  const ViewPlacement& placement);
    const ViewSample& Sample() const { return sample; }
    // The colour-vision simulation of the last picture.
    const VisionSimulation& Vision() const { return vision; }

    // The header band from the texts it is given (info_header.cpp): drawn
    // whole when its layout changed, else only the boxes of the texts that
    // changed, and copied to the window as far as it was drawn, all of it
    // again when showAgain.
    void DrawInfoHeader(const InfoTexts& texts, const InfoOptions& options, int frozen, const PixelRect& client,
                        bool showAgain);

    // What this update drew, in one copy to the window.
    void Present();

    // Whether the screen under the live view (liveSource) differs from what
    // the view was last made from; the update that follows a change draws
    // from this read.
    bool SourceChanged(const PixelRect& liveSource);
    const RECT& VirtualScreen() const { return displayBitmap->VirtualScreen(); }
    // A monitor added, removed, moved or resized.
    void DisplaysChanged();

    ViewFrame& Frame() { return *displayBitmap; }
    // The plain picture, made from the frame when asked for.
    PlainPicture& Picture() { return captureBitmap; }
    const InfoFonts& Fonts() const { return infoFonts; }

private:
    // The header's pieces as laid out, over a band or boxes just filled:
    // all of them, or those reaching into only under its clip.
    void DrawHeaderPieces(const DirtyArea* only);

    InfoFonts infoFonts;
    // The frame: header and view as the window shows them, and the screen
    // pixels round the picture's source that the averaged value is read from.
    std::unique_ptr<ViewFrame> displayBitmap;
    PlainPicture captureBitmap;
    int headerHeight;
    int lineHeight;
    // The first line's top in the band.
    int textTop;
    int textRight;
    // The band as last drawn, piece by piece.
    InfoHeaderLayout header;
    ViewSample sample;
    // Made again only when the choice changes.
    VisionSimulation vision;
};
