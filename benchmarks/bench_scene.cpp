// The test scene in a window of the given screen rectangle, left open until
// its Wine prefix is ended: the Wine window under the pointer of
// x_client_benchmark (benchmarks/run).
//
//   bench_scene.exe LEFT TOP RIGHT BOTTOM
#include <windows.h>

#include <cstdlib>

#include "test_support.h"

int main(int argc, char** argv) {
    if (argc != 5) return 2;
    const int left = std::atoi(argv[1]);
    const int top = std::atoi(argv[2]);
    const int right = std::atoi(argv[3]);
    const int bottom = std::atoi(argv[4]);
    TestScene scene;
    // Not top-most, so that Hueglass, started after it, stays above it.
    SetWindowPos(scene.Window(), HWND_NOTOPMOST, left, top, right - left, bottom - top, SWP_NOACTIVATE);
    MSG msg;
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) DispatchMessageA(&msg);
    return 0;
}
