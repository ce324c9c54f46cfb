// The commands that hand the value or the picture on: the clipboard copies,
// the snapshot series and the dialogs. Each is a command's boundary: a
// failure is shown in one box and the program goes on.
#include "app/settings.h"
#include "color/color_measures.h"
#include "color/color_space.h"
#include "dialogs/about_dialog.h"
#include "dialogs/color_format_dialog.h"
#include "dialogs/reference_color_dialog.h"
#include "foundation/errors.h"
#include "foundation/string_resources.h"
#include "output/clipboard.h"
#include "output/save_dialog.h"
#include "resources/resource_ids.h"
#include "window/magnifier_window.h"
#include "window/settings_options.h"

namespace {

// The picture below the header; empty while the window shows none (e.g.
// minimised).
RECT PictureArea(HWND window, int headerHeight) {
    RECT area;
    GetClientRect(window, &area);
    area.top += headerHeight;
    return area;
}

}  // namespace

void MagnifierWindow::CopyValues() {
    RunReportingFailure([this] {
        const InfoSubject subject = Subject();
        CopyTextToClipboard(window, BuildCopyText(subject, CurrentInfoOptions()));
        if (subject.showSpan) {
            // A span is no colour to keep.
            return;
        }
        // After the copy, so that the clipboard never waits for the file.
        palette->Add(ShownColor(subject.sampledColor, AppSettings::WEB_SAFE), false);
    });
}

void MagnifierWindow::AddToPalette() {
    RunReportingFailure([this] { palette->Add(ShownColor(Sample().sampledColor, AppSettings::WEB_SAFE), true); });
}

void MagnifierWindow::CopyContrast() {
    if (AppSettings::REFERENCE == NO_REFERENCE) {
        // The item is grayed; nothing to copy.
        return;
    }
    RunReportingFailure([this] {
        CopyTextToClipboard(window,
                            FormatContrastRatio(ReferenceContrast(Subject().sampledColor, CurrentInfoOptions())));
    });
}

void MagnifierWindow::CopyImage() {
    RunReportingFailure([this] {
        const RECT area = PictureArea(window, renderer->HeaderHeight());
        if (area.right <= area.left || area.bottom <= area.top) {
            // A minimised window shows no picture; a bitmap of no area is
            // no copy of it.
            ShowErrorBox(LoadResourceString(STR_NO_PICTURE_TO_COPY));
            return;
        }
        CopyPictureToClipboard(window, renderer->Picture().Get(), area);
    });
}

void MagnifierWindow::CopyFromShortcut(int hotKey) {
    // The pointer is over another program's window, where this window's
    // last look may be older than what that window shows now: a live view
    // looks again first, so that the copy is what lies under the pointer.
    PollPointer(true);
    if (!tracking.Frozen()) {
        UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
    }
    if (hotKey == HOTKEY_COPY_VALUES) {
        CopyValues();
    } else if (hotKey == HOTKEY_COPY_IMAGE) {
        CopyImage();
    }
}

void MagnifierWindow::TakeFirstSnapshot() {
    snapshots.Restart();
    TakeSnapshot();
}

void MagnifierWindow::TakeSnapshot() {
    RunReportingFailure([this] {
        const RECT area = PictureArea(window, renderer->HeaderHeight());
        // Taken now, before any dialog opens and the view moves on.
        OffscreenBitmap& plain = renderer->Picture().Get();
        OffscreenBitmap picture(plain.Handle(), area);
        plain.CopyTo(picture, &area, &area);
        // Take Next Snapshot waits for the series' first picture.
        ShowChoices();
        snapshots.Take(window, picture);
        ShowChoices();
        // The shutter says that the picture is stored.
        PlaySoundResource(IDW_SHUTTER);
    });
}

void MagnifierWindow::ShowAboutBox() {
    RunReportingFailure([this] {
        AboutDialog dialog(window);
        dialog.RunModal();
    });
}

void MagnifierWindow::EnterReferenceColor() {
    RunReportingFailure([this] {
        // The reference as stored, in the current format but never snapped
        // again: it was snapped when it was taken, if at all.
        ValueFormat format = StoredValueFormat();
        format.webSafe = 0;
        CountedString start;
        if (AppSettings::REFERENCE != NO_REFERENCE) {
            start = FormatColorValue(static_cast<Color>(AppSettings::REFERENCE), format);
        }
        ReferenceColorDialog dialog(window, start, format);
        if (dialog.RunModal() == IDOK) {
            AppSettings::REFERENCE = static_cast<int>(dialog.Chosen());
            ShowChoices();
            UpdateView(UPDATE_INFO, false);
        }
    });
}

void MagnifierWindow::ShowColorFormatDialog() {
    RunReportingFailure([this] {
        // Each change shows in the main window at once; a cancel reports the
        // format the dialog started with.
        ColorFormatDialog dialog(window, StoredValueFormat(), [this](const ValueFormat& format) {
            StoreValueFormat(format);
            UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
        });
        dialog.RunModal();
    });
}

void MagnifierWindow::ChooseMonitorProfile() {
    RunReportingFailure([this] {
        FilePath path;
        const int code = AskProfilePath(window, LoadResourceString(STR_PROFILE_DIALOG_TITLE), path);
        if (code == ERROR_CANCELLED) return;
        ThrowIfError(code);
        conversion.CheckProfile(path, AppSettings::COLOR_SPACE);
        AppSettings::MONITOR_PROFILE = path;
        ShowChoices();
        UpdateView(UPDATE_INFO, false);
    });
}

void MagnifierWindow::UseSystemProfile() {
    AppSettings::MONITOR_PROFILE.clear();
    ShowChoices();
    UpdateView(UPDATE_INFO, false);
}
