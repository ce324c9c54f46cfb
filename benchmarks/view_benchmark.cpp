// Full updates of the magnified view against one plain StretchBlt of the same
// screen area, at two window sizes and three factors, measured in process on
// the program's own window object, and the fixed costs that every update
// pays. Not a test: benchmarks/run runs it (docs/performance.md). Each figure
// is also printed as "RESULT name value" for that script.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "app/settings.h"
#include "foundation/app_handles.h"
#include "render/capture_geometry.h"
#include "test_support.h"
#include "window/magnifier_window.h"
#include "window/pointer_source.h"
#include "window/settings_options.h"

namespace {

// Seconds on the performance counter. Its zero point is arbitrary, so only the difference of two
// calls means anything. The frequency is fixed while the system runs, so the static initialiser
// asks for it once, on the first call.
double Now() {
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER t;
    QueryPerformanceCounter(&t);
    return static_cast<double>(t.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// The names passed in hold no spaces, so a reader can split the line into three fields. Four
// decimals keep a step of 0.0001 ms for the short fixed costs.
void Result(const std::string& name, double value) {
    std::printf("RESULT %s %.4f\n", name.c_str(), value);
}

// Tries up to four times, because the frame is read before the resize and may differ after it. If
// the size is still not reached it returns without a sign, so a caller that needs the real size
// must read the client area itself.
void SetClientSize(MagnifierWindow& view, int width, int height) {
    for (int round = 0; round < 4; ++round) {
        FrameThickness f = view.FrameMetrics();
        // The outer size is the client size plus the frame: a client width of 150 with 4 pixels of
        // frame on each side asks for 158. Without SWP_NOMOVE the window also goes to the screen's
        // corner (0, 0), which leaves the large size the most room.
        SetWindowPos(view.Handle(), nullptr, 0, 0, width + f.left + f.right, height + f.top + f.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages();
        RECT c;
        GetClientRect(view.Handle(), &c);
        if (c.right == width && c.bottom == height) return;
    }
}

// Works out the captured area and the picture area from the current client size, header height and
// factor, so it must be called again after any of them changes. The centre is the caller's, not
// read from the pointer, and matches the view only while the pointer rests there.
CaptureGeometry GeometryOf(MagnifierWindow& view, POINT centre) {
    RECT c;
    GetClientRect(view.Handle(), &c);
    const int header = view.Renderer().HeaderHeight();
    return ComputeCaptureGeometry(MagnifiedArea(PixelRect{c.left, c.top, c.right, c.bottom}, header),
                                  AppSettings::MAGNIFICATION, PixelPoint{centre.x, centre.y});
}

// Seconds per call of f, over enough calls to last about a tenth of a second.
template <typename F>
double TimePerCall(F f) {
    // One call outside the timing, so that first-use costs and a change of settings made by f do
    // not count.
    f();
    int calls = 1;
    for (;;) {
        double start = Now();
        for (int i = 0; i < calls; ++i) f();
        double elapsed = Now() - start;
        if (elapsed > 0.1) return elapsed / calls;
        // Short runs grow fast and longer ones double, so the last run does not overshoot by much.
        // A call of 1 microsecond runs 1, 16, 256, 4096 and 65536 times (66 ms), then 131072 times
        // (131 ms), which is long enough to return.
        calls *= elapsed < 0.005 ? 16 : 2;
    }
}

// The fastest of a few rounds of each, taken in turn, so that a moment of
// load on the shared machine weighs on neither side of a ratio alone.
template <typename F, typename G>
void TimeInTurn(F f, G g, double& fTime, double& gTime) {
    // Larger than any real time in seconds, so the first round replaces it. The minimum is kept
    // because other load can only add time.
    fTime = gTime = 1e9;
    for (int round = 0; round < 5; ++round) {
        fTime = std::min(fTime, TimePerCall(f));
        gTime = std::min(gTime, TimePerCall(g));
    }
}

// A memory bitmap in the screen's format with its DC.
class Surface {
public:
    // The bitmap is made from the reference DC, not from the new memory DC, which starts with a
    // monochrome bitmap and would pass that format on. The initialisers run in the order of the
    // member declarations, so dc and bitmap exist when SelectObject uses them.
    Surface(HDC reference, int width, int height)
        : dc(CreateCompatibleDC(reference)), bitmap(CreateCompatibleBitmap(reference, width, height)),
          saved(SelectObject(dc, bitmap)) {}
    ~Surface() {
        // A bitmap cannot be deleted while it is selected into a DC, so the old one goes back
        // first.
        SelectObject(dc, saved);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    // A copy would delete the same bitmap and DC a second time.
    Surface(const Surface&) = delete;
    Surface& operator=(const Surface&) = delete;
    HDC dc;

private:
    HBITMAP bitmap;
    HGDIOBJ saved;
};

void FullUpdates(MagnifierWindow& view, POINT centre) {
    std::printf("Full update (UpdateView(UPDATE_INFO | UPDATE_VIEW, force)) against one StretchBlt of the\n"
                "same screen area into a memory bitmap of the picture's size (fastest of 5 rounds each)\n");
    std::printf("  %-11s %6s %12s %12s %7s\n", "client", "factor", "update ms", "StretchBlt", "ratio");
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    const struct {
        int width;
        int height;
    } sizes[] = {{150, 200}, {1600, 1000}};
    const int factors[] = {1, 4, 32};
    HWND desktop = GetDesktopWindow();
    for (const auto& size : sizes) {
        FrameThickness f = view.FrameMetrics();
        if (size.width + f.left + f.right > screenWidth || size.height + f.top + f.bottom > screenHeight) {
            std::printf("  %4d x %-4d  skipped: the screen (%d x %d) is too small\n", size.width, size.height,
                        screenWidth, screenHeight);
            continue;
        }
        SetClientSize(view, size.width, size.height);
        for (int factor : factors) {
            AppSettings::MAGNIFICATION = factor;
            view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
            CaptureGeometry g = GeometryOf(view, centre);
            HDC screen = GetWindowDC(desktop);
            HDC windowDc = GetDC(view.Handle());
            {
                Surface target(windowDc, g.target.right - g.target.left, g.target.bottom - g.target.top);
                double update = 0;
                double blit = 0;
                TimeInTurn([&] { view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true); },
                           [&] {
                               StretchBlt(target.dc, 0, 0, g.target.right - g.target.left,
                                          g.target.bottom - g.target.top, screen, g.source.left, g.source.top,
                                          g.source.right - g.source.left, g.source.bottom - g.source.top, SRCCOPY);
                           },
                           update, blit);
                RECT c;
                GetClientRect(view.Handle(), &c);
                std::printf("  %4ld x %-4ld  %5dx %12.3f %12.3f %7.2f\n", c.right, c.bottom, factor, update * 1e3,
                            blit * 1e3, update / blit);
                std::string name = "update_" + std::to_string(size.width) + "x" + std::to_string(size.height) + "_" +
                                   std::to_string(factor) + "x";
                Result(name + "_ms", update * 1e3);
                Result(name + "_stretchblt_ms", blit * 1e3);
                Result(name + "_ratio", update / blit);
            }
            ReleaseDC(view.Handle(), windowDc);
            ReleaseDC(desktop, screen);
        }
    }
    AppSettings::MAGNIFICATION = 4;
    SetClientSize(view, 150, 200);

    // What every update at the default size pays besides the stretch copy.
    HDC screen = GetWindowDC(desktop);
    double pixel = TimePerCall([&] { GetPixel(screen, centre.x, centre.y); });
    ReleaseDC(desktop, screen);
    double header = TimePerCall([&] { view.UpdateView(UPDATE_INFO, false); });
    // A pointer move as a poll sees it: to the next pixel and back, each
    // with values of their own, so that every update draws the header's
    // values afresh.
    const COLORREF here = SceneColor(centre.x, centre.y);
    const COLORREF there = SceneColor(centre.x + 1, centre.y + 1);
    bool away = false;
    double move = TimePerCall([&] {
        away = !away;
        view.FollowPointer(away ? POINT{centre.x + 1, centre.y + 1} : centre);
    });
    if (here == there) {
        std::printf("  the scene has one colour at both points: the move changes no value\n");
    }
    // The header alone for the same move: its texts at either point drawn
    // in turn, each then copied to the window.
    const InfoOptions info = CurrentInfoOptions();
    view.FollowPointer(POINT{centre.x + 1, centre.y + 1});
    const InfoTexts atThere = view.Texts();
    view.FollowPointer(centre);
    const InfoTexts atHere = view.Texts();
    RECT client;
    GetClientRect(view.Handle(), &client);
    const PixelRect band = {client.left, client.top, client.right, client.bottom};
    double headerMove = TimePerCall([&] {
        away = !away;
        view.Renderer().DrawInfoHeader(away ? atThere : atHere, info, 0, band, false);
        view.Renderer().Present();
    });
    double screenDc = TimePerCall([&] { ReleaseDC(desktop, GetWindowDC(desktop)); });
    double windowDc = TimePerCall([&] { ReleaseDC(view.Handle(), GetDC(view.Handle())); });
    RECT c;
    GetClientRect(view.Handle(), &c);
    HDC windowTarget = GetDC(view.Handle());
    double toWindow = 0;
    {
        Surface picture(windowTarget, c.right, c.bottom);
        const int header = view.Renderer().HeaderHeight();
        toWindow = TimePerCall([&] {
            BitBlt(windowTarget, 0, header, c.right, c.bottom - header, picture.dc, 0, header, SRCCOPY);
        });
    }
    ReleaseDC(view.Handle(), windowTarget);
    // What the window pays on each hook move besides the update: the
    // freeze key's state and the look at waiting input, each a request to
    // the wineserver under Wine.
    double keyState = TimePerCall([] { GetKeyState(VK_CAPITAL); });
    double queueStatus = TimePerCall([] { GetQueueStatus(QS_KEY | QS_MOUSEBUTTON); });
    std::printf("  on each move besides the update: GetKeyState %.3f ms, GetQueueStatus %.3f ms\n", keyState * 1e3,
                queueStatus * 1e3);
    Result("key_state_ms", keyState * 1e3);
    Result("queue_status_ms", queueStatus * 1e3);
    std::printf("  fixed costs: GetPixel of the screen %.3f ms; an info-only update %.3f ms;\n"
                "  GetWindowDC + ReleaseDC of the screen %.3f ms; GetDC + ReleaseDC of the window %.3f ms;\n"
                "  a copy of a memory bitmap onto the window's picture area %.3f ms\n",
                pixel * 1e3, header * 1e3, screenDc * 1e3, windowDc * 1e3, toWindow * 1e3);
    std::printf("  a pointer move whose values change (picture and header) %.3f ms, its header alone %.3f ms\n",
                move * 1e3, headerMove * 1e3);
    Result("info_update_ms", header * 1e3);
    Result("value_move_ms", move * 1e3);
    Result("value_move_header_ms", headerMove * 1e3);
    Result("screen_getpixel_ms", pixel * 1e3);
}

// Full updates with a colour-vision simulation against the same updates with
// normal vision: the simulation's line makes the picture one header line
// shorter, which favours neither side much.
void SimulatedUpdates(MagnifierWindow& view) {
    std::printf("Full update with a simulation against the same update with normal vision (fastest of 5 rounds)\n");
    std::printf("  %-11s %6s %-18s %10s %10s %7s\n", "client", "factor", "simulation", "normal ms", "simulated",
                "ratio");
    const struct {
        int width;
        int height;
    } sizes[] = {{150, 200}, {1600, 1000}};
    // The last two values go into AppSettings as they are; the name ends up in the RESULT name.
    const struct {
        const char* name;
        int simulate;
        int severity;
    } simulations[] = {{"deuteranopia", 2, 100}, {"tritanopia", 3, 100}, {"protanomaly_60", 1, 60}};
    for (const auto& size : sizes) {
        FrameThickness f = view.FrameMetrics();
        if (size.width + f.left + f.right > GetSystemMetrics(SM_CXSCREEN) ||
            size.height + f.top + f.bottom > GetSystemMetrics(SM_CYSCREEN)) {
            // Silent, as FullUpdates has already reported the same size as skipped.
            continue;
        }
        SetClientSize(view, size.width, size.height);
        for (int factor : {1, 4, 32}) {
            AppSettings::MAGNIFICATION = factor;
            for (const auto& simulation : simulations) {
                double normal = 0;
                double simulated = 0;
                TimeInTurn(
                    [&] {
                        // Each side sets its own mode on every call, because TimeInTurn switches
                        // between the two; set once outside, both sides would run in the same
                        // mode. The assignments cost next to nothing beside an update.
                        AppSettings::SIMULATE = 0;
                        view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
                    },
                    [&] {
                        AppSettings::SIMULATE = simulation.simulate;
                        AppSettings::SEVERITY = simulation.severity;
                        view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true);
                    },
                    normal, simulated);
                std::printf("  %4d x %-4d  %5dx %-18s %10.3f %10.3f %7.2f\n", size.width, size.height, factor,
                            simulation.name, normal * 1e3, simulated * 1e3, simulated / normal);
                const std::string name = "simulated_" + std::to_string(size.width) + "x" +
                                         std::to_string(size.height) + "_" + std::to_string(factor) + "x_" +
                                         simulation.name;
                Result(name + "_ratio", simulated / normal);
            }
        }
    }
    // The last updates ran with a simulation at severity 60, so normal vision and full severity
    // are put back.
    AppSettings::SIMULATE = 0;
    AppSettings::SEVERITY = 100;
    AppSettings::MAGNIFICATION = 4;
    SetClientSize(view, 150, 200);
}

}  // namespace

// The instance handle and the settings are in place before the view is created, and the pointer is
// moved before the wait for it. Timing starts only once the view shows the right pixels; otherwise
// the exit code is 1.
int main() {
    // Each figure as soon as it is known.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetAppInstance(GetModuleHandleA(nullptr));
    typedef const char*(CDECL * VersionFunction)();
    // Wine's ntdll exports this function and that of Windows does not, so a null pointer means
    // Windows.
    VersionFunction wineVersion =
        reinterpret_cast<VersionFunction>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"),
                                                                                   "wine_get_version")));
    std::printf("Hueglass view benchmark: screen %d x %d, %s\n", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN), wineVersion != nullptr ? wineVersion() : "Windows");

    ResetSettingsToDefaults();
    // After the reset, which would otherwise overwrite the position.
    AppSettings::LEFT = 100;
    AppSettings::TOP = 100;
    TestScene scene;
    const POINT centre = {700, 500};
    SetCursorPos(centre.x, centre.y);
    // Declared outside the block because the handle is still needed once the view object is gone.
    HWND window = nullptr;
    {
        MagnifierWindow view;
        window = view.Handle();
        ShowWindow(view.Handle(), SW_SHOWNORMAL);
        UpdateWindow(view.Handle());
        // The view has taken in the pointer when its first cell shows the
        // screen pixel at the source's top left.
        const bool shown = WaitFor([&] {
            CaptureGeometry g = GeometryOf(view, centre);
            HDC dc = GetDC(view.Handle());
            // One pixel in from the corner still lies in the first cell: at factor 4 that cell
            // covers offsets 0 to 3.
            COLORREF seen = GetPixel(dc, g.target.left + 1, g.target.top + 1);
            ReleaseDC(view.Handle(), dc);
            return seen == SceneColor(g.source.left, g.source.top);
        });
        if (!shown) {
            std::printf("the view never showed the screen round the pointer\n");
            return 1;
        }
        // From here the updates are made by hand, not by the pointer's ticks.
        view.Pointer().StopTimer();
        // Handles what is already queued now, so that it does not fall into the first timing.
        PumpMessages();
        FullUpdates(view, centre);
        SimulatedUpdates(view);
    }
    // The object first, so that the window's destruction reaches no one.
    DestroyWindow(window);
    PumpMessages();
    return 0;
}
