// The one entry for every redraw of the main window.
#include "app/settings.h"
#include "render/info_header.h"
#include "window/magnifier_window.h"

namespace {

// Between the lines of the title while the header is hidden.
constexpr const char* TITLE_LINE_SEPARATOR = ", ";

// Points the window's paintContext at the update's DC for the length of one
// update, and clears it on every path.
class PaintContextScope {
public:
    PaintContextScope(DrawContext*& slot, DrawContext& context) : slot(slot) { slot = &context; }
    ~PaintContextScope() { slot = nullptr; }
    PaintContextScope(const PaintContextScope&) = delete;
    PaintContextScope& operator=(const PaintContextScope&) = delete;

private:
    DrawContext*& slot;
};

}  // namespace

void MagnifierWindow::UpdateView(int flags, bool force) {
    using namespace AppSettings;
    if (!captureBitmap || !displayBitmap) {
        // The window is not fully built yet (or no longer).
        return;
    }
    DrawContext windowContext(window, GetDC(window));
    PaintContextScope scope(paintContext, windowContext);

    lineHeight = infoFonts.LineStep();
    if (HEADER_KIND == HEADER_HIDDEN) {
        headerHeight = 0;
    } else if (HEADER_KIND == HEADER_SHOWN) {
        headerHeight = InfoHeaderHeight(lineHeight, infoLineCount);
    }

    if ((flags & UPDATE_VIEW) != 0 && pointer.x != NO_POINT) {
        CaptureView(force);
    }
    if ((flags & UPDATE_INFO) != 0 && headerHeight > 0) {
        DrawInfoHeader();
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
        SetWindowTextA(window, title.Text());
    }
}
