/*
 * Ties the plain picture to the frame for the renderer's life and passes presenting, change checks
 * and display changes on to that frame.
 */
#include "render/view_renderer.h"

#include "foundation/win_geometry.h"
#include "render/capture_geometry.h"
#include "render/info_header.h"

ViewRenderer::ViewRenderer(HWND window, const RECT& client)
    : displayBitmap(new ViewFrame(window, client)), headerHeight(0), lineHeight(infoFonts.LineStep()), textTop(0), textRight(0) {
    captureBitmap.Attach(*displayBitmap, client);
}

ViewRenderer::~ViewRenderer() {
    captureBitmap.Detach();
}

void ViewRenderer::SetHeaderLines(int lines) {
    // Zero or fewer lines give no band, yet textTop is still set.
    headerHeight = lines > 0 ? InfoHeaderHeight(lineHeight, lines) : 0;
    textTop = InfoTextTop(lineHeight, lines);
}

void ViewRenderer::Present() {
    displayBitmap->Present();
}

bool ViewRenderer::SourceChanged(const PixelRect& liveSource) {
    // Widened just as CaptureAndCompose widens its source: ReadIfChanged compares only copies with
    // equal bounds, and reports a change when none match.
    return displayBitmap->ReadIfChanged(SampleReach(liveSource));
}

void ViewRenderer::DisplaysChanged() {
    displayBitmap->DisplaysChanged();
}
