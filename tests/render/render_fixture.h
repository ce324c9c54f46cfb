// The test bed of the rendering tests: the test scene, one live main window
// per suite over it, the updates of its renderer, and readers for what the
// bitmaps and the screen show.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <cstdio>
#include <memory>
#include <string>
#include <windows.h>

#include "app/settings.h"
#include "color/info_texts.h"
#include "foundation/scoped_handles.h"
#include "foundation/win_geometry.h"
#include "magnifier_harness.h"
#include "render/capture_geometry.h"
#include "test_support.h"
#include "window/tracking_state.h"
#include "window/magnifier_window.h"
#include "window/settings_options.h"

// The placement used by the tests: far from every point they sample.
constexpr int TEST_LEFT = 900;
constexpr int TEST_TOP = 560;

// A copy of a screen rectangle, read back pixel by pixel.
class ScreenGrab {
public:
    explicit ScreenGrab(const RECT& screenRect) {
        const int width = screenRect.right - screenRect.left;
        const int height = screenRect.bottom - screenRect.top;
        ScopedGetDC screen(nullptr);
        dc.Reset(CreateCompatibleDC(screen.Get()));
        bitmap.Reset(CreateCompatibleBitmap(screen.Get(), width, height));
        selection.Select(dc.Get(), bitmap.Get());
        BitBlt(dc.Get(), 0, 0, width, height, screen.Get(), screenRect.left, screenRect.top, SRCCOPY);
    }
    ScreenGrab(const ScreenGrab&) = delete;
    ScreenGrab& operator=(const ScreenGrab&) = delete;
    // (x, y) relative to the rectangle's top-left corner.
    COLORREF At(int x, int y) const { return GetPixel(dc.Get(), x, y); }

private:
    // Freed in the reverse order: the bitmap is deselected, deleted, then the DC.
    ScopedCreatedDC dc;
    ScopedGdiObject<HBITMAP> bitmap;
    ScopedSelection selection;
};

inline std::string ColorText(COLORREF c) {
    char text[16];
    std::snprintf(text, sizeof text, "%06lX", static_cast<unsigned long>(c));
    return text;
}

// The test scene over the whole screen, for the whole test program: each
// window made and destroyed costs seconds under Wine without a window manager.
class SceneEnvironment : public testing::Environment {
public:
    void SetUp() override { scene.reset(new TestScene()); }
    void TearDown() override { scene.reset(); }

private:
    std::unique_ptr<TestScene> scene;
};

// One live main window per test suite over the test scene, with the timer
// stopped and no move reaching it. Each test drives an tracking state of
// its own through its operations, as the window's tracking drives the
// window's, and runs the updates through the window's renderer as the
// window's UpdateView runs them. A suite with other settings for its window
// builds it in its own SetUpTestSuite.
class RenderTest : public testing::Test {
protected:
    static void BuildWindow(void (*suiteSettings)()) {
        ResetSettingsToDefaults();
        AppSettings::LEFT = TEST_LEFT;
        AppSettings::TOP = TEST_TOP;
        suiteSettings();
        built = Built{AppSettings::WIDTH, AppSettings::HEIGHT, AppSettings::HEADER_KIND, {}};
        magnifier.reset(new LiveMagnifier(LiveMagnifier::TICKS_BY_HAND));
        magnifier->StopTimer();
        GetWindowRect(magnifier->Window(), &built.frame);
    }
    static void SetUpTestSuite() { BuildWindow([] {}); }
    static void TearDownTestSuite() {
        magnifier.reset();
        ResetSettingsToDefaults();
    }

    // The settings as the window was built, and a view as fresh as a new
    // window's: nothing polled, frozen or dragged.
    void SetUp() override {
        ResetSettingsToDefaults();
        AppSettings::LEFT = TEST_LEFT;
        AppSettings::TOP = TEST_TOP;
        AppSettings::WIDTH = built.width;
        AppSettings::HEIGHT = built.height;
        AppSettings::HEADER_KIND = built.headerKind;
        tracking = TrackingState(0);
        texts = InfoTexts();
    }
    // Puts back a window that a test minimised or resized.
    void TearDown() override {
        if (IsIconic(Window())) {
            ShowWindow(Window(), SW_RESTORE);
        }
        SetWindowPos(Window(), nullptr, built.frame.left, built.frame.top, built.frame.right - built.frame.left,
                     built.frame.bottom - built.frame.top, SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages();
    }

    MagnifierWindow& View() { return **magnifier; }
    HWND Window() const { return magnifier->Window(); }
    ViewRenderer& Renderer() { return View().Renderer(); }
    const ViewSample& Sample() { return View().Sample(); }

    // Where the view stands, with the header as tall as the settings make it
    // now: the window sets the header's lines before it takes the placement.
    ViewPlacement Placement() {
        const int lines = CurrentHeaderLines(CurrentInfoOptions());
        if (lines >= 0) {
            Renderer().SetHeaderLines(lines);
        }
        POINT origin = {0, 0};
        ClientToScreen(Window(), &origin);
        return ViewPlacement{ToPixelRect(Client()), ToPixelPoint(origin), Renderer().HeaderHeight()};
    }

    // The request of the next update for the tracking state as it stands,
    // with the settings' factor and grid.
    ViewRequest Request(bool force) {
        const ViewPlacement placement = Placement();
        const ViewOptions view = CurrentViewOptions();
        return tracking.PrepareUpdate(placement, view.magnification, GridShown(view.showGrid, view.magnification),
                                        force);
    }
    // Live round the screen point p, as a poll that saw the pointer move
    // there with Caps Lock off.
    ViewRequest LiveAt(POINT p, bool force = true) {
        tracking.Follow(ToPixelPoint(p), 0);
        return Request(force);
    }
    // Frozen round the screen point at, with the pointer at pointer: a fresh
    // state whose pointer stood at at when Caps Lock went on, and then moved.
    ViewRequest FrozenAt(POINT at, POINT pointer, bool force = true) {
        FreezeAt(at, pointer);
        return Request(force);
    }
    // A start with Caps Lock on, the pointer at p: the first update takes the
    // frozen point.
    ViewRequest FirstFrozenAt(POINT p) {
        tracking = TrackingState(1);
        tracking.Follow(ToPixelPoint(p), 1);
        return Request(false);
    }
    // The pointer moves to the screen point p, Caps Lock as it is.
    ViewRequest PointerTo(POINT p, bool force = false) {
        tracking.Follow(ToPixelPoint(p), tracking.Frozen());
        return Request(force);
    }
    // An arrow key over the frozen view: the read point steps from the pixel
    // the header shows.
    ViewRequest StepReadPoint(PixelPoint step) {
        const Redraw redraw = tracking.StepReadPoint(step, Sample().sampledPixel);
        return Request(redraw.force);
    }
    // The press of a drag at anchor (client pixels) in a view frozen round
    // the screen point frozenAt, the pointer there too.
    ViewRequest PressAt(POINT frozenAt, PixelPoint anchor) {
        FreezeAt(frozenAt, frozenAt);
        return Request(tracking.BeginDrag(anchor).force);
    }
    // The drag's end at current (client pixels), where the test puts it, as
    // it stands between two scroll steps: the step is given an area that
    // holds every point, so that it scrolls nothing.
    ViewRequest DragTo(PixelPoint current) {
        const PixelRect everywhere = {INT_MIN, INT_MIN, INT_MAX, INT_MAX};
        tracking.ContinueDrag(current, everywhere, ToPixelRect(Renderer().VirtualScreen()),
                                AppSettings::MAGNIFICATION);
        return Request(true);
    }

    // One update of the view and the texts as the window's UpdateView runs
    // it: the picture for request, the texts from its sample, the band when
    // they changed (shown again when forced) and the copy to the window.
    // The window's title is left alone. Returns the texts drawn.
    const InfoTexts& Render(const ViewRequest& request) {
        const ViewPlacement placement = Placement();
        // As in the window: no picture before the pointer was ever seen.
        if (request.pointer.x != NO_POINT) {
            Renderer().CaptureView(request, CurrentViewOptions(), placement);
        }
        return DrawTexts(placement, request.frozen, request.force);
    }
    // An update of the texts alone: no capture and no sample.
    const InfoTexts& RenderInfo(bool showAgain = false) {
        return DrawTexts(Placement(), tracking.Frozen(), showAgain);
    }
    // The texts that the last of those updates drew.
    const InfoTexts& Texts() const { return texts; }
    // The window's title for the texts, as the window sets it while the
    // header is hidden.
    std::string TitleText(const InfoTexts& shown) { return BuildTitleText(shown, CurrentInfoOptions()).Text(); }

    // The window's own tracking at the screen point p, and a forced update
    // of the window. Its state stays live at p for the rest of the suite.
    void ShowLiveInWindow(POINT p) {
        View().FollowPointer(p);
        ASSERT_EQ(0, View().Tracking().Frozen()) << "Caps Lock is on";
        View().UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
    }

    RECT Client() const {
        RECT r;
        GetClientRect(Window(), &r);
        return r;
    }
    POINT OnScreen(int x, int y) const {
        POINT p = {x, y};
        ClientToScreen(Window(), &p);
        return p;
    }

    // The plain picture, and the frame the window is shown from.
    COLORREF CapturePixel(int x, int y) { return GetPixel(Renderer().Picture()->Handle(), x, y); }
    COLORREF DisplayPixel(int x, int y) { return GetPixel(Renderer().Frame().Handle(), x, y); }

    // The state the tests drive, fresh for each test.
    TrackingState tracking{0};

    // Waits until the client rectangle r of the window, as the screen shows
    // it, equals the same rectangle of the frame.
    testing::AssertionResult WindowShowsDisplay(const RECT& r) {
        POINT origin = OnScreen(r.left, r.top);
        RECT onScreen = {origin.x, origin.y, origin.x + r.right - r.left, origin.y + r.bottom - r.top};
        std::string difference;
        bool same = WaitFor([&] {
            ScreenGrab grab(onScreen);
            for (int y = r.top; y < r.bottom; ++y) {
                for (int x = r.left; x < r.right; ++x) {
                    COLORREF shown = grab.At(x - r.left, y - r.top);
                    COLORREF drawn = DisplayPixel(x, y);
                    if (shown != drawn) {
                        difference = "at client " + std::to_string(x) + "," + std::to_string(y) + " the screen shows " +
                                     ColorText(shown) + ", the frame holds " + ColorText(drawn);
                        return false;
                    }
                }
            }
            return true;
        }, 3000);
        if (same) return testing::AssertionSuccess();
        return testing::AssertionFailure() << difference;
    }

private:
    // A fresh state, frozen by Caps Lock with the pointer at at, the pointer
    // then moved to pointer.
    void FreezeAt(POINT at, POINT pointer) {
        tracking = TrackingState(0);
        tracking.Follow(ToPixelPoint(at), 0);
        tracking.Follow(ToPixelPoint(at), 1);
        tracking.Follow(ToPixelPoint(pointer), 1);
    }
    // The texts from the sample and the tracking state's span, the band
    // and the copy to the window.
    const InfoTexts& DrawTexts(const ViewPlacement& placement, int frozen, bool showAgain) {
        const InfoOptions info = CurrentInfoOptions();
        const ViewSample& sample = Sample();
        texts = BuildInfoTexts(
            InfoSubject{sample.sampledColor, sample.sampledPixel, tracking.SpanShown(), tracking.DragSpan(),
                        Renderer().Vision().Color(sample.sampledColor)},
            info);
        if (Renderer().HeaderHeight() > 0) {
            Renderer().DrawInfoHeader(texts, info, frozen, placement.client, showAgain);
        }
        Renderer().Present();
        return texts;
    }

    InfoTexts texts;

    struct Built {
        int width;
        int height;
        int headerKind;
        RECT frame;
    };
    static inline std::unique_ptr<LiveMagnifier> magnifier;
    static inline Built built = {};
};
