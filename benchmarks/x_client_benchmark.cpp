// Timings of a running magnifier (Hueglass.exe, or the minimal one it is
// measured against) taken from outside Wine, by a plain X client: it moves
// the real X pointer with XTest and reads the screen until the magnified view
// shows the pixels round the new position, over a Wine window and over a
// window of its own that Wine knows nothing of; it reads the CPU time of the
// program and of the wineserver of its prefix from /proc with the pointer
// still, under an animation and per frame shown, and the working set.
// Not a test: benchmarks/run starts the programs and the scenes around them.
//
//   x_client_benchmark --prefix DIR --view LEFT,TOP,WIDTH,HEIGHT --split X
//                      [--comm NAME] [--launch EXE] [--launch-args "A B ..."]
//                      [--kill-at-end 1] [--measures idle,moves,animation,memory,frames]
//                      [--baseline-seconds N] [--idle-seconds N] [--first-moves N]
//                      [--random-moves N] [--animation-seconds N] [--frame-seconds N]
//
// --comm is the program's executable name (Hueglass.exe unless told). With
// --launch it first measures the prefix's wineserver with only the Wine
// scene running (unless --baseline-seconds is 0), then starts the program
// with wine and the given arguments; without, the program must be running
// already. --kill-at-end ends the program it measured and waits until it is
// gone, so that the next configuration starts alone.
//
// --measures picks what to measure, in this order: idle (over the Wine and
// the X scene; with frames, over the Wine scene only), moves, animation,
// memory, frames (a pointer moving to a new pixel every 10 ms: the frames
// the view shows and the CPU per frame). For frames the view may lie right of
// the split, over the X scene; the pointer then keeps half the view's size
// from the Wine scene's edges, so that even a 1x source lies on the scene.
//
// The screen left of x = split shows a Wine window painted with the test
// scene's colours (every pixel tells its own coordinates); this client paints
// the same colours right of it. --view is Hueglass's client area on screen.
// Each figure is printed as "RESULT name value" for benchmarks/run.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace {

double Now() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void Pause(double seconds) {
    std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
}

struct Point {
    int x;
    int y;
    bool operator==(const Point& o) const { return x == o.x && y == o.y; }
    bool operator<(const Point& o) const { return x != o.x ? x < o.x : y < o.y; }
};

struct Area {
    int left;
    int top;
    int right;
    int bottom;
};

// The test scene's colour of screen pixel (x, y) as the X server stores it
// (0xRRGGBB): red and green the low bytes of x and y, blue their high nibbles.
uint32_t SceneColor(int x, int y) {
    uint32_t r = x & 0xFF;
    uint32_t g = y & 0xFF;
    uint32_t b = ((x >> 8) & 0x0F) | (((y >> 8) & 0x0F) << 4);
    return (r << 16) | (g << 8) | b;
}

Point ScenePointOf(uint32_t pixel) {
    uint32_t r = (pixel >> 16) & 0xFF;
    uint32_t g = (pixel >> 8) & 0xFF;
    uint32_t b = pixel & 0xFF;
    return Point{static_cast<int>(r | ((b & 0x0F) << 8)), static_cast<int>(g | ((b >> 4) << 8))};
}

double Median(std::vector<double> v) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

double Percentile(std::vector<double> v, double q) {
    if (v.empty()) return -1;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(q * static_cast<double>(v.size())))];
}

void Result(const std::string& name, double value) {
    std::printf("RESULT %s %.3f\n", name.c_str(), value);
    std::fflush(stdout);
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The processes of one Wine prefix: the program, started with WINEPREFIX in
// its environment, and the wineserver (named wineserver32 by some builds),
// which runs in the prefix's server folder, .../server-DEV-INODE of the prefix.
class WineProcesses {
public:
    // comm: the program's executable name, of which the kernel keeps 15 characters.
    WineProcesses(const std::string& prefix, const std::string& comm)
        : prefix(prefix), comm(comm.substr(0, 15) + "\n") {}

    bool Find() {
        struct stat st;
        if (stat(prefix.c_str(), &st) != 0) return false;
        char serverDir[64];
        std::snprintf(serverDir, sizeof serverDir, "/server-%llx-%llx", static_cast<unsigned long long>(st.st_dev),
                      static_cast<unsigned long long>(st.st_ino));
        const std::string serverSuffix = serverDir;
        program = server = -1;
        DIR* proc = opendir("/proc");
        if (proc == nullptr) return false;
        while (dirent* e = readdir(proc)) {
            int pid = std::atoi(e->d_name);
            if (pid <= 0) continue;
            std::string base = "/proc/" + std::to_string(pid);
            std::string name = ReadFile(base + "/comm");
            if (name.compare(0, 10, "wineserver") == 0) {
                char cwd[512];
                ssize_t n = readlink((base + "/cwd").c_str(), cwd, sizeof cwd - 1);
                std::string folder(cwd, n > 0 ? n : 0);
                if (folder.size() > serverSuffix.size() &&
                    folder.compare(folder.size() - serverSuffix.size(), serverSuffix.size(), serverSuffix) == 0) {
                    server = pid;
                }
            } else if (name == comm && ProcessState(pid) != 'Z') {
                std::string environment = ReadFile(base + "/environ");
                std::string wanted = "WINEPREFIX=" + prefix;
                for (size_t at = 0; at < environment.size();) {
                    size_t end = environment.find('\0', at);
                    if (end == std::string::npos) end = environment.size();
                    if (environment.compare(at, end - at, wanted) == 0) program = pid;
                    at = end + 1;
                }
            }
        }
        closedir(proc);
        return program > 0 && server > 0;
    }

    // Starts the program under wine with its arguments, its output discarded.
    static void Launch(const std::string& exe, const std::vector<std::string>& arguments) {
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        std::vector<std::string> words = {"wine", exe};
        words.insert(words.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        for (std::string& w : words) argv.push_back(&w[0]);
        argv.push_back(nullptr);
        pid_t pid;
        int failed = posix_spawnp(&pid, "wine", &actions, nullptr, argv.data(), environ);
        posix_spawn_file_actions_destroy(&actions);
        if (failed != 0) throw std::runtime_error("cannot start wine " + exe);
    }

    // Ends the program and waits until it is gone.
    void EndProgram() const {
        if (program <= 0) return;
        kill(program, SIGKILL);
        const double deadline = Now() + 20;
        while (ProcessState(program) != 0 && ProcessState(program) != 'Z' && Now() < deadline) Pause(0.05);
    }

    // The state letter of proc(5), 0 when there is no such process.
    static char ProcessState(int pid) {
        std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
        size_t close = stat.rfind(')');
        return close == std::string::npos || close + 2 >= stat.size() ? 0 : stat[close + 2];
    }

    int program = -1;
    int server = -1;

private:
    std::string prefix;
    std::string comm;
};

// utime + stime of a process in seconds.
double CpuSeconds(int pid) {
    std::string stat = ReadFile("/proc/" + std::to_string(pid) + "/stat");
    size_t close = stat.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream fields(stat.substr(close + 2));
    std::string field;
    long user = 0;
    long system = 0;
    // Fields 3 to 15 of proc(5): state ... utime stime.
    for (int i = 3; i <= 15 && fields >> field; ++i) {
        if (i == 14) user = std::atol(field.c_str());
        if (i == 15) system = std::atol(field.c_str());
    }
    return static_cast<double>(user + system) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The CPU time of all of a process's threads in seconds, to the nanosecond
// rather than the clock tick (the first field of each thread's schedstat),
// for the short measures; a thread that ended takes its time with it.
double ThreadCpuSeconds(int pid) {
    const std::string folder = "/proc/" + std::to_string(pid) + "/task";
    DIR* tasks = opendir(folder.c_str());
    if (tasks == nullptr) return -1;
    double total = 0;
    while (dirent* e = readdir(tasks)) {
        if (e->d_name[0] == '.') continue;
        total += std::atof(ReadFile(folder + "/" + e->d_name + "/schedstat").c_str()) * 1e-9;
    }
    closedir(tasks);
    return total;
}

// A line of /proc/PID/status such as VmRSS, in MiB.
double StatusMiB(int pid, const char* key) {
    std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/status"));
    std::string line;
    while (std::getline(in, line)) {
        if (line.compare(0, std::strlen(key), key) == 0 && line[std::strlen(key)] == ':') {
            return std::atof(line.c_str() + std::strlen(key) + 1) / 1024.0;
        }
    }
    return -1;
}

// The files whose pages make up most of a process's working set, largest
// first (the resident pages of each mapping, from /proc/PID/smaps).
void PrintLargestMappings(int pid, size_t count) {
    std::istringstream in(ReadFile("/proc/" + std::to_string(pid) + "/smaps"));
    std::map<std::string, long> residentOf;
    std::string line;
    std::string file;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string first;
        fields >> first;
        if (first == "Rss:") {
            long kib = 0;
            fields >> kib;
            residentOf[file] += kib;
        } else if (first.find('-') != std::string::npos && first.back() != ':') {
            // "start-end perms offset device inode [file]"
            std::string perms, offset, device, inode;
            fields >> perms >> offset >> device >> inode;
            std::getline(fields >> std::ws, file);
            if (file.empty()) file = "(anonymous)";
        }
    }
    std::vector<std::pair<long, std::string>> largest;
    for (const auto& entry : residentOf) largest.emplace_back(entry.second, entry.first);
    std::sort(largest.rbegin(), largest.rend());
    std::printf("  largest parts of the working set:\n");
    for (size_t i = 0; i < std::min(count, largest.size()); ++i) {
        std::printf("    %6ld KiB  %s\n", largest[i].first, largest[i].second.c_str());
    }
}

double LoadAverage() {
    return std::atof(ReadFile("/proc/loadavg").c_str());
}

// CPU shares of the program and the wineserver over an interval, from the
// clock ticks of /proc/PID/stat or, precise, from the threads' schedstat.
class CpuMeter {
public:
    explicit CpuMeter(const WineProcesses& p, bool precise = false)
        : processes(p), read(precise ? ThreadCpuSeconds : CpuSeconds), start(Now()),
          program(read(p.program)), server(read(p.server)) {}
    double ProgramSeconds() const { return read(processes.program) - program; }
    double ServerSeconds() const { return read(processes.server) - server; }
    void Report(const std::string& name) const {
        double seconds = Now() - start;
        double programShare = 100.0 * ProgramSeconds() / seconds;
        double serverShare = 100.0 * ServerSeconds() / seconds;
        std::printf("  %s: program %.2f %%, wineserver %.2f %%, together %.2f %% of one core over %.1f s\n",
                    name.c_str(), programShare, serverShare, programShare + serverShare, seconds);
        Result(name + "_program", programShare);
        Result(name + "_server", serverShare);
        Result(name + "_total", programShare + serverShare);
    }

private:
    const WineProcesses& processes;
    double (*read)(int);
    double start;
    double program;
    double server;
};

class XConnection {
public:
    XConnection() : display(XOpenDisplay(nullptr)) {
        if (display == nullptr) throw std::runtime_error("cannot open the X display");
        int event, error, major, minor;
        if (!XTestQueryExtension(display, &event, &error, &major, &minor)) {
            throw std::runtime_error("the X server has no XTEST extension");
        }
        root = DefaultRootWindow(display);
    }
    ~XConnection() { XCloseDisplay(display); }
    XConnection(const XConnection&) = delete;
    XConnection& operator=(const XConnection&) = delete;

    void MovePointer(Point p) {
        XTestFakeMotionEvent(display, DefaultScreen(display), p.x, p.y, CurrentTime);
        XFlush(display);
    }

    uint32_t ReadPixel(Point p) {
        XImage* image = XGetImage(display, root, p.x, p.y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr) return 0;
        uint32_t pixel = static_cast<uint32_t>(XGetPixel(image, 0, 0)) & 0xFFFFFF;
        XDestroyImage(image);
        return pixel;
    }

    Display* display;
    Window root;
};

// A window of this client, painted with the scene's colours from its own
// background pixmap (so the server repaints it without us), under Wine's
// windows in the stacking order.
class XScene {
public:
    XScene(XConnection& x, Area area) : x(x), area(area) {
        const int width = area.right - area.left;
        const int height = area.bottom - area.top;
        Display* d = x.display;
        int screen = DefaultScreen(d);
        if (DefaultDepth(d, screen) != 24) throw std::runtime_error("the screen must have 24-bit colour");
        pixmap = XCreatePixmap(d, x.root, width, height, 24);
        gc = XCreateGC(d, pixmap, 0, nullptr);
        std::vector<uint32_t> pixels(static_cast<size_t>(width) * height);
        for (int row = 0; row < height; ++row) {
            for (int col = 0; col < width; ++col) {
                pixels[static_cast<size_t>(row) * width + col] = SceneColor(area.left + col, area.top + row);
            }
        }
        XImage* image = XCreateImage(d, DefaultVisual(d, screen), 24, ZPixmap, 0,
                                     reinterpret_cast<char*>(pixels.data()), width, height, 32, 0);
        XPutImage(d, pixmap, gc, image, 0, 0, 0, 0, width, height);
        image->data = nullptr;  // the vector owns the pixels
        XDestroyImage(image);
        XSetWindowAttributes attributes = {};
        attributes.override_redirect = True;
        attributes.background_pixmap = pixmap;
        window = XCreateWindow(d, x.root, area.left, area.top, width, height, 0, 24, InputOutput,
                               DefaultVisual(d, screen), CWOverrideRedirect | CWBackPixmap, &attributes);
        XMapWindow(d, window);
        XLowerWindow(d, window);
        XSync(d, False);
    }
    ~XScene() {
        XDestroyWindow(x.display, window);
        XFreeGC(x.display, gc);
        XFreePixmap(x.display, pixmap);
        XSync(x.display, False);
    }
    XScene(const XScene&) = delete;
    XScene& operator=(const XScene&) = delete;

    // A square of one colour in screen coordinates, over the scene.
    void Fill(Area square, uint32_t color) {
        XSetForeground(x.display, gc, color);
        XFillRectangle(x.display, window, gc, square.left - area.left, square.top - area.top,
                       square.right - square.left, square.bottom - square.top);
        XFlush(x.display);
    }
    void Restore() {
        XClearWindow(x.display, window);
        XSync(x.display, False);
    }

private:
    XConnection& x;
    Area area;
    Pixmap pixmap;
    GC gc;
    Window window;
};

// Reads the one pixel of the view (the probe) that tells where the view's
// centre is: a pixel of the magnified picture away from the centre marker
// shows the scene pixel at a fixed offset from the pointer.
class ViewProbe {
public:
    // The probe shows a pixel of the source, which lies at most the view's
    // size away from the pointer (at 1x the source is as large as the view).
    ViewProbe(XConnection& x, Area view)
        : x(x), probe{view.left + 10, view.bottom - 10},
          reach(std::max(view.right - view.left, view.bottom - view.top) + 50) {}

    uint32_t Pixel() { return x.ReadPixel(probe); }

    // The pointer position the view shows now.
    Point Shown() {
        Point s = ScenePointOf(Pixel());
        return Point{s.x - offset.x, s.y - offset.y};
    }

    // Finds the offset with the pointer at p: the probe's scene point must
    // follow the pointer, one pixel for one pixel. False if the view never
    // showed it within the deadline.
    bool Calibrate(Point p, double timeout) {
        const double deadline = Now() + timeout;
        const Point step = {7, 5};
        while (Now() < deadline) {
            x.MovePointer(p);
            Point before = Settled(p, deadline);
            Point next = {p.x + step.x, p.y + step.y};
            x.MovePointer(next);
            Point after = Settled(next, deadline);
            if (after.x - before.x == step.x && after.y - before.y == step.y) {
                offset = Point{before.x - p.x, before.y - p.y};
                return true;
            }
        }
        return false;
    }

    // Moves the pointer and returns the seconds until the view shows it, or
    // -1 past the timeout.
    double MoveAndWait(Point target, double timeout) {
        double start = Now();
        x.MovePointer(target);
        for (;;) {
            if (Shown() == target) return Now() - start;
            if (Now() - start > timeout) return -1;
            Pause(POLL_PAUSE);
        }
    }

    // Between two reads of the screen, so that the X server keeps serving Wine.
    static constexpr double POLL_PAUSE = 200e-6;

private:
    // The probe's scene point once it stayed the same for a quarter second
    // with the pointer near it.
    Point Settled(Point pointer, double deadline) {
        Point last = {-1, -1};
        double since = Now();
        while (Now() < deadline) {
            Point s = ScenePointOf(x.ReadPixel(probe));
            const bool near = std::abs(s.x - pointer.x) < reach && std::abs(s.y - pointer.y) < reach;
            if (!(s == last) || !near) {
                last = s;
                since = Now();
            } else if (Now() - since > 0.25) {
                return s;
            }
            Pause(0.005);
        }
        return Point{-1, -1};
    }

    XConnection& x;
    Point probe;
    int reach;
    Point offset = {0, 0};
};

class Benchmark {
public:
    Benchmark(XConnection& x, ViewProbe& probe, std::mt19937& random) : x(x), probe(probe), random(random) {}

    Point RandomPoint(Area a) {
        std::uniform_int_distribution<int> across(a.left, a.right - 1);
        std::uniform_int_distribution<int> down(a.top, a.bottom - 1);
        return Point{across(random), down(random)};
    }

    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random); }

    // The first move after two seconds of stillness, some times over.
    void FirstMoves(const std::string& name, Area a, int count) {
        TimedMoves(name, a, count, [&] { return 2.0 + Uniform(0, 0.1); });
    }

    // Moves one after another, each a random 0 to 50 ms after the view showed
    // the last, so that they fall at every phase of the program's ticks.
    void RandomPhaseMoves(const std::string& name, Area a, int count) {
        probe.MoveAndWait(RandomPoint(a), 1.0);  // the first after stillness is measured apart
        TimedMoves(name, a, count, [&] { return Uniform(0, 0.050); });
    }

    // A pointer moving steadily, a step every 6 to 10 ms as a mouse reports
    // it: for each step, the time until the view shows it or a later one.
    void MovingPointer(const std::string& name, Area a, int steps) {
        const std::vector<Point> path = Path(a, steps);
        const Point start = path[0];
        std::map<Point, int> stepOf;
        for (int i = 0; i < steps; ++i) stepOf[path[i]] = i;
        probe.MoveAndWait(Point{start.x - 3, start.y}, 1.0);

        std::vector<double> movedAt(steps, -1);
        std::vector<double> shownAt(steps, -1);
        int next = 0;
        int shownUpTo = -1;
        double nextMove = Now();
        const double end = Now() + steps * 0.010 + 1.0;
        while (Now() < end && shownUpTo < steps - 1) {
            if (next < steps && Now() >= nextMove) {
                movedAt[next] = Now();
                x.MovePointer(path[next]);
                ++next;
                nextMove += Uniform(0.006, 0.010);
            }
            auto found = stepOf.find(probe.Shown());
            if (found != stepOf.end() && found->second > shownUpTo && found->second < next) {
                double now = Now();
                for (int i = shownUpTo + 1; i <= found->second; ++i) shownAt[i] = now;
                shownUpTo = found->second;
            }
            Pause(ViewProbe::POLL_PAUSE);
        }
        std::vector<double> lags;
        int missed = 0;
        for (int i = 0; i < steps; ++i) {
            if (shownAt[i] < 0) {
                ++missed;
            } else {
                lags.push_back(shownAt[i] - movedAt[i]);
            }
        }
        Report(name, lags, missed, steps);
    }

    // A pointer moving to a new pixel every 10 ms (100 moves a second) for
    // the given time: how many different positions the view shows (the
    // frames shown), and the CPU of the program and its wineserver meanwhile,
    // per frame shown.
    void Frames(const WineProcesses& processes, Area a, double seconds) {
        const int steps = std::max(10, static_cast<int>(seconds * 100));
        const std::vector<Point> path = Path(a, steps);
        std::map<Point, int> stepOf;
        for (int i = 0; i < steps; ++i) stepOf[path[i]] = i;
        probe.MoveAndWait(Point{path[0].x - 3, path[0].y}, 1.0);
        Pause(0.5);

        std::vector<bool> shown(steps, false);
        int frames = 0;
        int next = 0;
        CpuMeter cpu(processes, true);
        const double start = Now();
        // The last move gets a moment to show too.
        const double end = start + steps * 0.010 + 0.1;
        while (Now() < end) {
            if (next < steps && Now() >= start + next * 0.010) {
                x.MovePointer(path[next]);
                ++next;
            }
            auto found = stepOf.find(probe.Shown());
            if (found != stepOf.end() && found->second < next && !shown[found->second]) {
                shown[found->second] = true;
                ++frames;
            }
            Pause(ViewProbe::POLL_PAUSE);
        }
        const double elapsed = Now() - start;
        const double program = cpu.ProgramSeconds();
        const double server = cpu.ServerSeconds();
        const double perFrame = frames > 0 ? (program + server) * 1e3 / frames : -1;
        const double programPerFrame = frames > 0 ? program * 1e3 / frames : -1;
        std::printf("  %d moves in %.2f s, %d frames shown; CPU program %.3f s, wineserver %.3f s:\n"
                    "  %.3f ms per frame shown (program alone %.3f ms)\n",
                    steps, elapsed, frames, program, server, perFrame, programPerFrame);
        Result("frames_moves", steps);
        Result("frames_shown", frames);
        Result("frames_cpu_percent", 100.0 * (program + server) / elapsed);
        Result("frames_cpu_ms_per_frame", perFrame);
        Result("frames_program_ms_per_frame", programPerFrame);
    }

    // A square round the still pointer changing colour 60 times a second:
    // how many of its frames the view shows per second.
    void Animation(XScene& scene, const WineProcesses& processes, Point pointer, double seconds) {
        probe.MoveAndWait(pointer, 1.0);
        Pause(1.5);
        const Area square = {pointer.x - 150, pointer.y - 150, pointer.x + 150, pointer.y + 150};
        std::map<uint32_t, int> frameOf;
        CpuMeter cpu(processes);
        const double start = Now();
        int frame = 0;
        int lastShown = -1;
        int changes = 0;
        double lastChange = start;
        double longestGap = 0;
        while (Now() - start < seconds) {
            if (Now() - start >= frame / 60.0) {
                // A colour of its own for each frame.
                uint32_t color = 0x800000u | static_cast<uint32_t>(frame & 0x7FFF);
                frameOf[color] = frame;
                scene.Fill(square, color);
                ++frame;
            }
            auto found = frameOf.find(probe.Pixel());
            if (found != frameOf.end() && found->second != lastShown) {
                lastShown = found->second;
                ++changes;
                longestGap = std::max(longestGap, Now() - lastChange);
                lastChange = Now();
            }
            Pause(ViewProbe::POLL_PAUSE);
        }
        const double elapsed = Now() - start;
        longestGap = std::max(longestGap, Now() - lastChange);
        std::printf("  live view over a 60 Hz animation under a still pointer: %d of %d frames shown in %.1f s,\n"
                    "  the longest time without a change %.0f ms\n",
                    changes, frame, elapsed, longestGap * 1e3);
        Result("animation_changes_per_second", changes / elapsed);
        Result("animation_longest_gap_ms", longestGap * 1e3);
        cpu.Report("animation_cpu");
        scene.Restore();
    }

private:
    // Steps of 2 pixels across and 1 down, each a new pixel, wrapping round
    // inside a.
    static std::vector<Point> Path(Area a, int steps) {
        std::vector<Point> path;
        for (int i = 0; i < steps; ++i) {
            path.push_back(Point{a.left + (2 * i) % (a.right - a.left), a.top + i % (a.bottom - a.top)});
        }
        return path;
    }

    // Moves to random points of a, each after a wait of pause() seconds, and
    // reports how long each took to show.
    template <typename F>
    void TimedMoves(const std::string& name, Area a, int count, F pause) {
        std::vector<double> times;
        int missed = 0;
        for (int i = 0; i < count; ++i) {
            Pause(pause());
            double t = probe.MoveAndWait(RandomPoint(a), 1.0);
            if (t < 0) {
                ++missed;
            } else {
                times.push_back(t);
            }
        }
        Report(name, times, missed, count);
    }

    void Report(const std::string& name, const std::vector<double>& times, int missed, int count) {
        const double slowest = times.empty() ? -1 : *std::max_element(times.begin(), times.end());
        // A move never shown is slower than 20 ms too.
        const long slow = missed + std::count_if(times.begin(), times.end(), [](double t) { return t > 0.020; });
        std::printf("  %-28s median %7.2f ms, 90th percentile %7.2f ms, slowest %7.2f ms, %ld over 20 ms, "
                    "%d of %d not shown\n",
                    name.c_str(), Median(times) * 1e3, Percentile(times, 0.9) * 1e3, slowest * 1e3, slow, missed,
                    count);
        Result(name + "_median_ms", Median(times) * 1e3);
        Result(name + "_p90_ms", Percentile(times, 0.9) * 1e3);
        Result(name + "_max_ms", slowest * 1e3);
        Result(name + "_over_20ms", static_cast<double>(slow));
        Result(name + "_moves", count);
        Result(name + "_missed", missed);
    }

    XConnection& x;
    ViewProbe& probe;
    std::mt19937& random;
};

struct Options {
    std::string prefix;
    Area view = {0, 0, 0, 0};
    int split = 0;
    std::string comm = "Hueglass.exe";
    std::string launch;
    std::vector<std::string> launchArguments;
    bool killAtEnd = false;
    std::string measures = "idle,moves,animation,memory";
    double idleSeconds = 20;
    double baselineSeconds = 10;
    int firstMoves = 8;
    // With the first moves and the 200 steps of the moving pointer, 1,000
    // moves over the Wine window.
    int randomMoves = 792;
    double animationSeconds = 10;
    double frameSeconds = 5;

    bool Measures(const std::string& name) const {
        std::stringstream list(measures);
        std::string item;
        while (std::getline(list, item, ',')) {
            if (item == name) return true;
        }
        return false;
    }
};

Options ParseOptions(int argc, char** argv) {
    Options o;
    for (int i = 1; i + 1 < argc; i += 2) {
        std::string key = argv[i];
        std::string value = argv[i + 1];
        if (key == "--prefix") {
            o.prefix = value;
        } else if (key == "--view") {
            int left, top, width, height;
            if (std::sscanf(value.c_str(), "%d,%d,%d,%d", &left, &top, &width, &height) != 4) {
                throw std::runtime_error("--view wants LEFT,TOP,WIDTH,HEIGHT");
            }
            o.view = Area{left, top, left + width, top + height};
        } else if (key == "--split") {
            o.split = std::atoi(value.c_str());
        } else if (key == "--comm") {
            o.comm = value;
        } else if (key == "--launch") {
            o.launch = value;
        } else if (key == "--launch-args") {
            std::istringstream words(value);
            std::string word;
            while (words >> word) o.launchArguments.push_back(word);
        } else if (key == "--kill-at-end") {
            o.killAtEnd = std::atoi(value.c_str()) != 0;
        } else if (key == "--measures") {
            o.measures = value;
        } else if (key == "--random-moves") {
            o.randomMoves = std::atoi(value.c_str());
        } else if (key == "--animation-seconds") {
            o.animationSeconds = std::atof(value.c_str());
        } else if (key == "--frame-seconds") {
            o.frameSeconds = std::atof(value.c_str());
        } else if (key == "--baseline-seconds") {
            o.baselineSeconds = std::atof(value.c_str());
        } else if (key == "--idle-seconds") {
            o.idleSeconds = std::atof(value.c_str());
        } else if (key == "--first-moves") {
            o.firstMoves = std::atoi(value.c_str());
        } else {
            throw std::runtime_error("unknown option " + key);
        }
    }
    if (o.prefix.empty() || o.split <= 0 || o.view.right <= o.view.left) {
        throw std::runtime_error("usage: x_client_benchmark --prefix DIR --view LEFT,TOP,WIDTH,HEIGHT --split X");
    }
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        const Options options = ParseOptions(argc, argv);
        // The program it starts is reaped by the system, so that it is gone once ended.
        signal(SIGCHLD, SIG_IGN);
        XConnection x;
        const int width = DisplayWidth(x.display, DefaultScreen(x.display));
        const int height = DisplayHeight(x.display, DefaultScreen(x.display));
        std::printf("X client benchmark of %s: screen %d x %d, load average %.2f\n", options.comm.c_str(), width,
                    height, LoadAverage());
        Result("load_start", LoadAverage());

        XScene scene(x, Area{options.split, 0, width, height});
        // Where the pointer goes: away from the view, the screen's edges and
        // the border between the two scenes.
        const int margin = 150;
        const Area overWine = {std::max(options.view.right, 0) + margin, margin, options.split - margin,
                               height - margin};
        const Area overX = {options.split + margin, margin, width - margin, height - margin};
        const Point wineHome = {(overWine.left + overWine.right) / 2, (overWine.top + overWine.bottom) / 2};
        const Point xHome = {(overX.left + overX.right) / 2, (overX.top + overX.bottom) / 2};
        // For the frames: far enough from the Wine scene's edges that a 1x
        // source, as large as the view, lies wholly on it.
        const int halfWidth = (options.view.right - options.view.left) / 2 + 20;
        const int halfHeight = (options.view.bottom - options.view.top) / 2 + 20;
        const Area framesArea = {halfWidth, halfHeight, options.split - halfWidth, height - halfHeight};
        const Point framesHome = {(framesArea.left + framesArea.right) / 2, (framesArea.top + framesArea.bottom) / 2};
        const bool frames = options.Measures("frames");
        if (frames && (framesArea.right - framesArea.left < 50 || framesArea.bottom - framesArea.top < 50 ||
                       options.view.left < options.split)) {
            throw std::runtime_error("the Wine scene leaves no room for the source of this view");
        }
        const Point home = frames ? framesHome : wineHome;

        WineProcesses processes(options.prefix, options.comm);
        if (!options.launch.empty()) {
            // What the prefix costs without the program: its wineserver once
            // the Wine scene shows, with the pointer still over it.
            x.MovePointer(home);
            const double sceneDeadline = Now() + 60;
            auto sceneShown = [&] {
                processes.Find();
                return processes.server > 0 && x.ReadPixel(home) == SceneColor(home.x, home.y);
            };
            while (!sceneShown()) {
                if (Now() > sceneDeadline) throw std::runtime_error("the Wine scene or its wineserver did not show");
                Pause(0.1);
            }
            if (options.baselineSeconds > 0) {
                Pause(2.0);
                const double start = Now();
                const double before = CpuSeconds(processes.server);
                Pause(options.baselineSeconds);
                const double share = 100.0 * (CpuSeconds(processes.server) - before) / (Now() - start);
                std::printf("  the wineserver with the Wine scene alone: %.2f %% of one core\n", share);
                Result("baseline_server", share);
            }
            WineProcesses::Launch(options.launch, options.launchArguments);
        }
        const double findDeadline = Now() + 60;
        while (!processes.Find()) {
            if (Now() > findDeadline) throw std::runtime_error(options.comm + " or its wineserver was not found");
            Pause(0.1);
        }
        std::printf("  %s pid %d, wineserver pid %d\n", options.comm.c_str(), processes.program, processes.server);
        // Ends the program however the measures end, when told to.
        struct EndAtExit {
            const WineProcesses& processes;
            bool enabled;
            ~EndAtExit() {
                if (enabled) processes.EndProgram();
            }
        } endAtExit{processes, options.killAtEnd};

        ViewProbe probe(x, options.view);
        const bool overXToo = (options.Measures("idle") && !frames) || options.Measures("moves") ||
                              options.Measures("animation");
        if (!probe.Calibrate(home, 60) || (overXToo && !probe.Calibrate(xHome, 10))) {
            throw std::runtime_error("the view never followed the pointer");
        }
        Result("working_set_start_mib", StatusMiB(processes.program, "VmRSS"));

        std::random_device seed;
        std::mt19937 random(seed());
        Benchmark bench(x, probe, random);
        {
            double start = Now();
            int reads = 0;
            for (; Now() - start < 0.2; ++reads) probe.Shown();
            Result("probe_read_us", (Now() - start) / reads * 1e6);
        }

        if (options.Measures("idle")) {
            std::printf("Idle, the pointer still over a static scene\n");
            std::vector<std::pair<std::string, Point>> places = {{"idle_wine", home}};
            if (!frames) places.emplace_back("idle_x", xHome);
            for (const auto& place : places) {
                probe.MoveAndWait(place.second, 1.0);
                Pause(2.0);
                CpuMeter cpu(processes, frames);
                Pause(options.idleSeconds);
                cpu.Report(place.first);
            }
            Result("working_set_idle_mib", StatusMiB(processes.program, "VmRSS"));
        }

        if (options.Measures("moves")) {
            std::printf("Pointer move to new pixels on the screen\n");
            const int randomX = std::min(100, options.randomMoves);
            bench.FirstMoves("first_wine", overWine, options.firstMoves);
            bench.RandomPhaseMoves("random_wine", overWine, options.randomMoves);
            bench.MovingPointer("moving_wine", overWine, 200);
            bench.FirstMoves("first_x", overX, options.firstMoves);
            bench.RandomPhaseMoves("random_x", overX, randomX);
            bench.MovingPointer("moving_x", overX, 200);
        }

        if (options.Measures("animation")) bench.Animation(scene, processes, xHome, options.animationSeconds);

        if (options.Measures("memory")) {
            Result("working_set_end_mib", StatusMiB(processes.program, "VmRSS"));
            PrintLargestMappings(processes.program, 15);
            Result("working_set_peak_mib", StatusMiB(processes.program, "VmHWM"));
        }

        if (frames) {
            std::printf("Frames shown of a pointer moving 100 times a second over the Wine scene\n");
            bench.Frames(processes, framesArea, options.frameSeconds);
        }
        Result("load_end", LoadAverage());
        return 0;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "x_client_benchmark: %s\n", e.what());
        return 1;
    }
}
