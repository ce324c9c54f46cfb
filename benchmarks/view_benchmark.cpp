// Timings of the magnified view, in one run: the cost of an idle tick, full
// updates against one plain StretchBlt of the same screen area, the time from
// a pointer move to the new picture, and the idle CPU use of the real program
// together with the wineserver that carries its timer. Run by hand (see
// docs/performance.md); not a test.
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <sstream>
#include <string>
#include <vector>

#include "app/settings.h"
#include "foundation/app_handles.h"
#include "magnifier_harness.h"
#include "render/capture_geometry.h"
#include "test_support.h"
#include "window/magnifier_window.h"

namespace {

// Every C++ allocation of the program's code in this process, to show that
// an idle tick allocates nothing.
long allocations = 0;

}  // namespace

void* operator new(std::size_t size) {
    ++allocations;
    void* p = std::malloc(size == 0 ? 1 : size);
    if (p == nullptr) throw std::bad_alloc();
    return p;
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

namespace {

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

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

double Percentile(std::vector<double> v, double q) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void SetClientSize(MagnifierWindow& view, int width, int height) {
    for (int round = 0; round < 4; ++round) {
        FrameThickness f = view.FrameMetrics();
        SetWindowPos(view.window, nullptr, 0, 0, width + f.left + f.right, height + f.top + f.bottom,
                     SWP_NOZORDER | SWP_NOACTIVATE);
        PumpMessages();
        RECT c;
        GetClientRect(view.window, &c);
        if (c.right == width && c.bottom == height) return;
    }
}

CaptureGeometry GeometryOf(MagnifierWindow& view, POINT centre) {
    RECT c;
    GetClientRect(view.window, &c);
    return ComputeCaptureGeometry(MagnifiedArea(ViewRect{c.left, c.top, c.right, c.bottom}, view.headerHeight),
                                  AppSettings::MAGNIFICATION, ViewPoint{centre.x, centre.y});
}

// Seconds per call of f, over enough calls to last about a quarter second.
template <typename F>
double TimePerCall(F f) {
    f();
    int calls = 1;
    for (;;) {
        double start = Now();
        for (int i = 0; i < calls; ++i) f();
        double elapsed = Now() - start;
        if (elapsed > 0.25) return elapsed / calls;
        calls *= elapsed < 0.01 ? 16 : 2;
    }
}

void IdleTick(MagnifierWindow& view) {
    std::printf("\nIdle tick (pointer still, view live, nothing drawn)\n");
    view.PollPointer();
    PumpMessages();
    long before = allocations;
    double tick = TimePerCall([&] { view.PollPointer(); });
    double dispatched = TimePerCall([&] { SendMessageA(view.window, WM_TIMER, POLL_TIMER_ID, 0); });
    long allocated = allocations - before;
    double queries = TimePerCall([] {
        POINT p;
        GetKeyState(VK_CAPITAL);
        GetCursorPos(&p);
    });
    double keyState = TimePerCall([] { GetKeyState(VK_CAPITAL); });
    double cursor = TimePerCall([] {
        POINT p;
        GetCursorPos(&p);
    });
    std::printf("  PollPointer                      %8.2f us\n", tick * 1e6);
    std::printf("  WM_TIMER through the window proc %8.2f us\n", dispatched * 1e6);
    std::printf("  GetKeyState + GetCursorPos alone %8.2f us\n", queries * 1e6);
    std::printf("    of which GetKeyState           %8.2f us\n", keyState * 1e6);
    std::printf("    of which GetCursorPos          %8.2f us\n", cursor * 1e6);
    std::printf("  C++ allocations during the idle ticks: %ld\n", allocated);
}

void FullUpdates(MagnifierWindow& view, POINT centre) {
    std::printf("\nFull update (UpdateView(UPDATE_INFO | UPDATE_VIEW, force)) against one StretchBlt of the\n"
                "same screen area into a memory bitmap of the picture's size\n");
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
            double update = TimePerCall([&] { view.UpdateView(UPDATE_INFO | UPDATE_VIEW, true); });

            CaptureGeometry g = GeometryOf(view, centre);
            HDC screen = GetWindowDC(desktop);
            HDC windowDc = GetDC(view.window);
            HDC memory = CreateCompatibleDC(windowDc);
            const int tw = g.target.right - g.target.left;
            const int th = g.target.bottom - g.target.top;
            HBITMAP bitmap = CreateCompatibleBitmap(windowDc, tw, th);
            HGDIOBJ saved = SelectObject(memory, bitmap);
            double blit = TimePerCall([&] {
                StretchBlt(memory, 0, 0, tw, th, screen, g.source.left, g.source.top, g.source.right - g.source.left,
                           g.source.bottom - g.source.top, SRCCOPY);
            });
            SelectObject(memory, saved);
            DeleteObject(bitmap);
            DeleteDC(memory);
            ReleaseDC(view.window, windowDc);
            ReleaseDC(desktop, screen);
            RECT c;
            GetClientRect(view.window, &c);
            std::printf("  %4ld x %-4ld  %5dx %12.3f %12.3f %7.2f\n", c.right, c.bottom, factor, update * 1e3,
                        blit * 1e3, update / blit);
        }
    }
    AppSettings::MAGNIFICATION = 4;
    SetClientSize(view, 150, 200);

    // What every update pays whatever its size.
    HDC screen = GetWindowDC(desktop);
    double pixel = TimePerCall([&] { GetPixel(screen, centre.x, centre.y); });
    ReleaseDC(desktop, screen);
    double header = TimePerCall([&] { view.UpdateView(UPDATE_INFO, false); });
    double screenDc = TimePerCall([&] { ReleaseDC(desktop, GetWindowDC(desktop)); });
    double windowDc = TimePerCall([&] { ReleaseDC(view.window, GetDC(view.window)); });
    RECT c;
    GetClientRect(view.window, &c);
    HDC windowTarget = GetDC(view.window);
    double toWindow = TimePerCall([&] {
        StretchBlt(windowTarget, 0, view.headerHeight, c.right, c.bottom - view.headerHeight,
                   view.displayBitmap->Handle(), 0, view.headerHeight, c.right, c.bottom - view.headerHeight,
                   SRCCOPY);
    });
    ReleaseDC(view.window, windowTarget);
    std::printf("  fixed costs: GetPixel of the screen %.3f ms; an info-only update (header) %.3f ms;\n"
                "  GetWindowDC + ReleaseDC of the screen %.3f ms; GetDC + ReleaseDC of the window %.3f ms;\n"
                "  the picture's copy onto the window %.3f ms\n",
                pixel * 1e3, header * 1e3, screenDc * 1e3, windowDc * 1e3, toWindow * 1e3);
}

// With the window's own timer at its default period and a loop that waits for
// messages as the program's does: from SetCursorPos to the first moment the
// window shows the picture round the new position.
void MoveToPicture(MagnifierWindow& view) {
    std::printf("\nPointer move to the new picture (timer %d ms, default size, 4x)\n", 2);
    SetTimer(view.window, POLL_TIMER_ID, 2, nullptr);
    {
        int ticks = 0;
        double start = Now();
        while (Now() - start < 1.0) {
            MSG msg;
            if (GetMessageA(&msg, nullptr, 0, 0) <= 0) break;
            if (msg.message == WM_TIMER && msg.hwnd == view.window) ++ticks;
            DispatchMessageA(&msg);
        }
        std::printf("  timer messages in one second: %d\n", ticks);
    }
    const POINT positions[] = {{700, 500}, {760, 540}};
    std::vector<double> onWindow;
    std::vector<double> onScreen;
    HDC screen = GetDC(nullptr);
    for (int i = 0; i < 200; ++i) {
        POINT target = positions[(i + 1) % 2];
        CaptureGeometry g = GeometryOf(view, target);
        // The first cell shows the screen pixel at the source's top-left.
        const COLORREF expected = SceneColour(g.source.left, g.source.top);
        POINT probe = {g.target.left + 1, g.target.top + 1};
        POINT probeOnScreen = probe;
        ClientToScreen(view.window, &probeOnScreen);
        // A user's move falls anywhere between two ticks: spread the moves
        // evenly over 0 to 9.5 ms after the previous picture, with the loop
        // going on as the program's does.
        const double phase = (i * 7 % 20) * 0.0005;
        for (double wait = Now(); Now() - wait < phase;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
        SetCursorPos(target.x, target.y);
        double start = Now();
        double seenOnWindow = 0;
        for (;;) {
            MSG msg;
            while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            if (seenOnWindow == 0) {
                HDC dc = GetDC(view.window);
                if (GetPixel(dc, probe.x, probe.y) == expected) seenOnWindow = Now() - start;
                ReleaseDC(view.window, dc);
            }
            if (seenOnWindow != 0 && GetPixel(screen, probeOnScreen.x, probeOnScreen.y) == expected) {
                onWindow.push_back(seenOnWindow);
                onScreen.push_back(Now() - start);
                break;
            }
            if (Now() - start > 2.0) break;
            MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
        }
    }
    ReleaseDC(nullptr, screen);
    KillTimer(view.window, POLL_TIMER_ID);
    std::printf("  %zu of 200 moves seen\n", onWindow.size());
    std::printf("  in the window's surface: median %6.2f ms, 90th percentile %6.2f ms\n", Median(onWindow) * 1e3,
                Percentile(onWindow, 0.9) * 1e3);
    std::printf("  read back from the screen: median %6.2f ms, 90th percentile %6.2f ms\n", Median(onScreen) * 1e3,
                Percentile(onScreen, 0.9) * 1e3);
}

// utime + stime in clock ticks of the Hueglass.exe process and the wineserver
// of this Wine prefix, read from /proc by the host shell.
bool ReadCpuTicks(long& program, long& server, long& ticksPerSecond, bool needProgram = true) {
    const char* prefix = std::getenv("WINEPREFIX");
    if (prefix == nullptr) return false;
    std::string script = std::string("P='") + prefix +
                         "'; getconf CLK_TCK; for d in /proc/[0-9]*; do "
                         "tr '\\0' '\\n' 2>/dev/null <$d/environ | grep -qx \"WINEPREFIX=$P\" || continue; "
                         "c=$(cat 2>/dev/null <$d/comm); "
                         "case \"$c\" in Hueglass.exe) k=program;; wineserver*) k=server;; *) continue;; esac; "
                         "echo $k $(sed 's/^.*) //' $d/stat | cut -d' ' -f12,13); done 2>/dev/null";
    std::string output;
    if (RunHostCommand(script, output) != 0) return false;
    std::istringstream in(output);
    in >> ticksPerSecond;
    program = server = -1;
    std::string kind;
    long user = 0;
    long system = 0;
    while (in >> kind >> user >> system) {
        if (kind == "program") program = user + system;
        if (kind == "server") server = user + system;
    }
    return (program >= 0 || !needProgram) && server >= 0;
}

void IdleCpu() {
    std::printf("\nIdle CPU of Hueglass.exe (timer 2 ms, pointer still) and its wineserver, over 10 s\n");
    long program0 = 0, server0 = 0, hz = 100;
    long program1 = 0, server1 = 0;
    {
        // The wineserver alone first, with this process waiting.
        long unused = 0;
        double start = Now();
        bool ok = ReadCpuTicks(unused, server0, hz, false);
        Sleep(10000);
        ok = ok && ReadCpuTicks(unused, server1, hz, false);
        if (ok) {
            std::printf("  wineserver without Hueglass.exe: %5.2f %% of one core\n",
                        100.0 * (server1 - server0) / hz / (Now() - start));
        }
    }
    RemoveSettingsFile();
    HueglassProcess process;
    // Hueglass.exe is built beside the benchmark.
    if (!process.Start(TestProgramFolder() + "\\Hueglass.exe") || process.WaitForWindow() == nullptr) {
        std::printf("  Hueglass.exe did not start\n");
        return;
    }
    SetCursorPos(700, 500);
    WaitFor([] { return false; }, 1000);
    bool ok = ReadCpuTicks(program0, server0, hz);
    double start = Now();
    Sleep(10000);
    ok = ok && ReadCpuTicks(program1, server1, hz);
    double seconds = Now() - start;
    PostMessageA(process.WaitForWindow(), WM_COMMAND, 102, 0);
    process.WaitForExit();
    RemoveSettingsFile();
    if (!ok) {
        std::printf("  could not read /proc (not under Wine on Linux?)\n");
        return;
    }
    double programShare = 100.0 * (program1 - program0) / hz / seconds;
    double serverShare = 100.0 * (server1 - server0) / hz / seconds;
    std::printf("  Hueglass.exe %5.2f %% of one core\n", programShare);
    std::printf("  wineserver   %5.2f %% of one core (it serves every process of the prefix)\n", serverShare);
    std::printf("  together     %5.2f %% of one core\n", programShare + serverShare);
}

}  // namespace

int main() {
    // Each figure as soon as it is known.
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    SetAppInstance(GetModuleHandleA(nullptr));
    typedef const char*(CDECL * VersionFunction)();
    VersionFunction wineVersion =
        reinterpret_cast<VersionFunction>(reinterpret_cast<void*>(GetProcAddress(GetModuleHandleA("ntdll.dll"),
                                                                                   "wine_get_version")));
    std::printf("Hueglass view benchmark: screen %d x %d, %s\n", GetSystemMetrics(SM_CXSCREEN),
                GetSystemMetrics(SM_CYSCREEN), wineVersion != nullptr ? wineVersion() : "Windows");

    ResetSettingsToDefaults();
    AppSettings::LEFT = 100;
    AppSettings::TOP = 100;
    AppSettings::TIMER = 600000;  // ticks are delivered by hand until the latency run
    TestScene scene;
    const POINT centre = {700, 500};
    SetCursorPos(centre.x, centre.y);
    HWND window = nullptr;
    {
        MagnifierWindow view;
        window = view.window;
        ShowWindow(view.window, SW_SHOWNORMAL);
        UpdateWindow(view.window);
        KillTimer(view.window, POLL_TIMER_ID);
        PumpMessages();
        IdleTick(view);
        FullUpdates(view, centre);
        MoveToPicture(view);
    }
    // The object first, so that the window's destruction reaches no one.
    DestroyWindow(window);
    PumpMessages();
    IdleCpu();
    return 0;
}
