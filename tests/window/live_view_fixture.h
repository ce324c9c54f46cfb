// A live main window over the test scene with its timer stopped, so that a
// test delivers the ticks itself, and the probes that tell what a tick or a
// command drew: a marker colour painted on the window beforehand survives
// exactly where nothing was drawn.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <windows.h>

#include "app/settings.h"
#include "magnifier_harness.h"
#include "render/capture_geometry.h"
#include "test_support.h"

// Colours no pixel of the scene can have: the scene's blue keeps the high
// nibbles of x and y, and that of y stays below 4 on any screen up to 1024 high
// (on a monitor left of the primary one as well).
constexpr COLORREF MARKER = RGB(255, 0, 255);

inline bool CapsLockOn() {
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
}

// Presses and releases Caps Lock until its toggle state is on; the thread's
// key state follows once the key messages have been handled.
inline bool SetCapsLock(bool on) {
    if (CapsLockOn() == on) return true;
    keybd_event(VK_CAPITAL, 0x3A, 0, 0);
    keybd_event(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP, 0);
    return WaitFor([on] { return CapsLockOn() == on; });
}

inline void FillClientRect(HWND window, const RECT& rect, COLORREF color) {
    HDC dc = GetDC(window);
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &rect, brush);
    DeleteObject(brush);
    ReleaseDC(window, dc);
}

inline COLORREF ClientPixel(HWND window, POINT p) {
    HDC dc = GetDC(window);
    COLORREF c = GetPixel(dc, p.x, p.y);
    ReleaseDC(window, dc);
    return c;
}

inline POINT ScreenPoint(HWND window, POINT client) {
    ClientToScreen(window, &client);
    return client;
}

class LiveViewTest : public testing::Test {
protected:
    // The window's client area at (100, 100), 150 x 200, and the pointer on
    // the scene well away from it.
    static constexpr POINT START = {600, 500};

    // One scene for all the tests of a suite: a tool window that covers the
    // screen takes the platform a while to take down.
    static void SetUpTestSuite() { scene.reset(new TestScene()); }
    static void TearDownTestSuite() { scene.reset(); }

    void SetUp() override {
        ResetSettingsToDefaults();
        AppSettings::LEFT = 100;
        AppSettings::TOP = 100;
        // No tick of the window's own may come before the timer is stopped.
        AppSettings::TIMER = 600000;
        ASSERT_TRUE(SetCapsLock(false));
        SetCursorPos(START.x, START.y);
        magnifier.reset(new LiveMagnifier(LiveMagnifier::TICKS_BY_HAND));
        magnifier->StopTimer();
    }

    void TearDown() override {
        if (GetKeyState(VK_LBUTTON) & 0x8000) {
            mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
            WaitFor([] { return (GetKeyState(VK_LBUTTON) & 0x8000) == 0; });
        }
        EXPECT_TRUE(SetCapsLock(false));
        magnifier.reset();
    }

    MagnifierWindow& View() { return **magnifier; }
    HWND Window() const { return magnifier->Window(); }
    const TrackingState& State() { return View().Tracking(); }
    Color Sampled() { return View().Sample().sampledColor; }
    const InfoTexts& Texts() { return View().Texts(); }
    int HeaderHeight() { return View().Renderer().HeaderHeight(); }
    // The plain picture, as Copy Image and snapshots take it.
    HDC PlainPicture() { return View().Renderer().Picture()->Handle(); }

    void MoveTo(POINT screen) { SetCursorPos(screen.x, screen.y); }
    void Tick() { magnifier->Tick(); }

    RECT Client() const {
        RECT r;
        GetClientRect(magnifier->Window(), &r);
        return r;
    }

    // The magnified area, client pixels.
    RECT Area() {
        RECT r = Client();
        r.top += HeaderHeight();
        return r;
    }

    RECT HeaderBand() {
        RECT r = Client();
        r.bottom = HeaderHeight();
        return r;
    }

    // Paints the marker over the header band and the magnified area.
    void MarkWindow() {
        FillClientRect(Window(), Client(), MARKER);
        ASSERT_EQ(MARKER, ClientPixel(Window(), AreaProbe()));
    }

    // A pixel of the magnified area that neither the centre marker nor the
    // drag overlay covers, and one of the header band.
    POINT AreaProbe() { return POINT{Area().left + 2, Area().top + 2}; }
    POINT HeaderProbe() { return POINT{Client().right - 60, 1}; }
    bool AreaRedrawn() { return ClientPixel(Window(), AreaProbe()) != MARKER; }
    bool HeaderRedrawn() { return ClientPixel(Window(), HeaderProbe()) != MARKER; }

    // Paints a patch of the scene round p in colour, as a change on the
    // screen, and waits until the screen shows it.
    void PaintScenePatch(POINT p, COLORREF color) {
        POINT topLeft = {p.x - 3, p.y - 3};
        ScreenToClient(scene->Window(), &topLeft);
        FillClientRect(scene->Window(), RECT{topLeft.x, topLeft.y, topLeft.x + 7, topLeft.y + 7}, color);
        ASSERT_TRUE(WaitFor([&] { return ScreenPixel(p) == color; }));
    }

    // Repaints the scene, which serves the next tests too, and waits until
    // the screen shows it at p again.
    void RestoreScene(POINT p) {
        InvalidateRect(scene->Window(), nullptr, FALSE);
        EXPECT_TRUE(WaitFor([&] { return ScreenPixel(p) == SceneColor(p.x, p.y); }));
    }

    static COLORREF ScreenPixel(POINT p) {
        HDC screen = GetDC(nullptr);
        COLORREF c = GetPixel(screen, p.x, p.y);
        ReleaseDC(nullptr, screen);
        return c;
    }

    // The geometry of a picture round centre at the current factor and header.
    CaptureGeometry Geometry(POINT centre) {
        RECT c = Client();
        return ComputeCaptureGeometry(MagnifiedArea(PixelRect{c.left, c.top, c.right, c.bottom}, HeaderHeight()),
                                      AppSettings::MAGNIFICATION, PixelPoint{centre.x, centre.y});
    }

    // The client pixel in the middle of the cell that shows screen pixel p, off
    // the grid line on its last row and column.
    POINT CellOf(POINT centre, POINT p) {
        CaptureGeometry g = Geometry(centre);
        PixelPoint cell = CellOfScreenPoint(g, PixelPoint{p.x, p.y});
        return POINT{cell.x + (g.factor - 1) / 2, cell.y + (g.factor - 1) / 2};
    }

    // Checks that dc (the window's or a bitmap's, in client coordinates) shows
    // the scene magnified round centre, at a few cells off the centre marker.
    void ExpectPictureAround(HDC dc, POINT centre) {
        const POINT offsets[] = {{-2, -2}, {1, 1}, {2, -1}};
        for (POINT d : offsets) {
            POINT p = {centre.x + d.x, centre.y + d.y};
            POINT cell = CellOf(centre, p);
            EXPECT_EQ(SceneColor(p.x, p.y), GetPixel(dc, cell.x, cell.y))
                << "screen pixel " << p.x << "," << p.y << " at client " << cell.x << "," << cell.y << ", "
                << AppSettings::MAGNIFICATION << "x round " << centre.x << "," << centre.y;
        }
    }

    void ExpectWindowShowsPictureAround(POINT centre) {
        HDC dc = GetDC(Window());
        ExpectPictureAround(dc, centre);
        ReleaseDC(Window(), dc);
    }

    static inline std::unique_ptr<TestScene> scene;
    std::unique_ptr<LiveMagnifier> magnifier;
};
