// The test bed of the rendering tests: the test scene, one live main window
// per suite over it, and readers for what the bitmaps and the screen show.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <windows.h>

#include "app/settings.h"
#include "foundation/scoped_handles.h"
#include "magnifier_harness.h"
#include "test_support.h"
#include "window/magnifier_window.h"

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
// stopped, so that each test sets the view's fields as the tracking would and
// runs the updates itself. A suite with other settings for its window builds
// it in its own SetUpTestSuite.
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
        MagnifierWindow& view = View();
        view.frozen = 0;
        view.dragging = 0;
        view.pointer = {NO_POINT, NO_POINT};
        view.frozenPoint = {NO_POINT, NO_POINT};
        view.dragAnchor = {NO_POINT, NO_POINT};
        view.dragCurrent = {NO_POINT, NO_POINT};
        view.dragSpan = {0, 0};
        view.spanKept = false;
        view.readPoint = {NO_POINT, NO_POINT};
        view.RefreshInfoLabels();
        view.RefreshInfoValues();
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

    // The live view round the screen point p, as a poll that saw the pointer
    // move there sets it.
    void ShowLive(POINT p, bool force = true) {
        View().frozen = 0;
        View().dragging = 0;
        View().pointer = p;
        View().UpdateView(UPDATE_INFO | UPDATE_VIEW, force);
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

    COLORREF CapturePixel(int x, int y) { return GetPixel(View().captureBitmap->Handle(), x, y); }
    COLORREF DisplayPixel(int x, int y) { return GetPixel(View().displayBitmap->Handle(), x, y); }

    // Waits until the client rectangle r of the window, as the screen shows
    // it, equals the same rectangle of displayBitmap.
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
                                     ColorText(shown) + ", displayBitmap holds " + ColorText(drawn);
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
    struct Built {
        int width;
        int height;
        int headerKind;
        RECT frame;
    };
    static inline std::unique_ptr<LiveMagnifier> magnifier;
    static inline Built built = {};
};
