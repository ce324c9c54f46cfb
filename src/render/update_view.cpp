// The one entry for every redraw of the main window.
#include "app/settings.h"
#include "render/info_header.h"
#include "render/view_frame.h"
#include "window/magnifier_window.h"

namespace {

// Between the lines of the title while the header is hidden.
constexpr const char* TITLE_LINE_SEPARATOR = ", ";

}  // namespace

void MagnifierWindow::UpdateView(int flags, bool force) {
    using namespace AppSettings;
    if (!displayBitmap) {
        // The window is not fully built yet (or no longer).
        return;
    }

    lineHeight = infoFonts.LineStep();
    if (HEADER_KIND == HEADER_HIDDEN) {
        headerHeight = 0;
    } else if (HEADER_KIND == HEADER_SHOWN) {
        // The contrast line goes below the info lines.
        headerHeight = InfoHeaderHeight(lineHeight, infoLineCount + (SHOW_CONTRAST != 0 ? 1 : 0));
    }

    if ((flags & UPDATE_VIEW) != 0 && pointer.x != NO_POINT) {
        CaptureView(force);
    }
    if ((flags & UPDATE_INFO) != 0 && headerHeight > 0) {
        DrawInfoHeader(force || (flags & UPDATE_EXPOSED) != 0);
    }
    if ((flags & UPDATE_INFO) != 0 && HEADER_KIND == HEADER_HIDDEN) {
        CountedString title;
        for (int i = 0; i < infoLineCount; ++i) {
            if (labels[i].Length() == 0 && values[i].Length() == 0) {
                continue;
            }
            if (title.Length() > 0) {
                title.Append(TITLE_LINE_SEPARATOR);
            }
            if (labels[i].Length() == 0) {
                title.Append(values[i]);
            } else {
                title.Append(labels[i]).Append(" ").Append(values[i]);
            }
        }
        if (SHOW_CONTRAST != 0 && REFERENCE != NO_REFERENCE) {
            title.Append(TITLE_LINE_SEPARATOR).Append(contrastText);
        }
        SetWindowTextA(window, title.Text());
    }
    // What this update drew, in one copy.
    displayBitmap->Present();
}
