// The real Hueglass.exe follows the pointer by its hook and the screen by its
// slow tick: a move over a window of this program (one of Wine's, where the
// hook sees moves) is shown sooner than any tick could show it, a still live
// view follows a changing screen, and the hook's thread is gone at a clean
// exit.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <set>
#include <vector>

#include "user_at_screen.h"

namespace {

using namespace e2e;

// A poll as slow as the settings allow: every tick of the program is then
// 250 ms or more apart, while the hook shows a move in a few milliseconds.
const char* const SLOW_POLL_SETTINGS =
    "[OPTIONS]\r\nLEFT=100\r\nTOP=100\r\nWIDTH=150\r\nHEIGHT=200\r\nMAGNIFICATION=4\r\nTIMER=1000\r\n";

// Far shorter than the 250 ms between two ticks, and far longer than the
// hook's way to the pixels, even on a loaded machine.
constexpr int SOONER_THAN_A_TICK_MS = 120;

class PointerEvents : public UserAtScreenTest {
protected:
    PointerEvents() : UserAtScreenTest("hueglass-pointer") {}

    HWND Start(HueglassProcess& process) {
        WriteWholeFile(SettingsFilePath(), SLOW_POLL_SETTINGS);
        if (!process.Start()) return nullptr;
        return process.WaitForWindow();
    }
};

double MillisecondsSince(std::chrono::steady_clock::time_point start) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

TEST_F(PointerEvents, AMoveIsShownSoonerThanATickCouldShowIt) {
    TestScene scene;
    HueglassProcess process;
    HWND window = Start(process);
    ASSERT_NE(nullptr, window);
    ASSERT_TRUE(MovePointerOnScene(POINT{600, 500}));
    ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 4, POINT{600, 500}, false); }));

    // A program that showed moves only at its ticks would meet the limit for
    // fewer than half of them, and for all twelve about once in ten thousand runs.
    std::vector<double> latencies;
    for (int i = 0; i < 12; ++i) {
        const POINT spot = {450 + 61 * (i % 6), 330 + 97 * (i / 6) + 7 * i};
        SCOPED_TRACE(testing::Message() << "move " << i << " to " << spot.x << "," << spot.y);
        const auto start = std::chrono::steady_clock::now();
        MovePointer(spot);
        ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 4, spot, false); }, 2000));
        latencies.push_back(MillisecondsSince(start));
        EXPECT_LT(latencies.back(), SOONER_THAN_A_TICK_MS);
    }
    std::sort(latencies.begin(), latencies.end());
    std::printf("move to picture (as this test polls the screen): median %.1f ms, longest %.1f ms\n",
                latencies[latencies.size() / 2], latencies.back());
    EndByKeyboard(window);
    EXPECT_EQ(0, process.WaitForExit());
}

TEST_F(PointerEvents, AStillLiveViewFollowsAChangingScreen) {
    TestScene scene;
    HueglassProcess process;
    HWND window = Start(process);
    ASSERT_NE(nullptr, window);
    const POINT spot = {700, 600};
    ASSERT_TRUE(MovePointerOnScene(spot));
    ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 4, spot, false); }));
    const int headerHeight = HeaderHeightOnScreen(window);
    ASSERT_GT(headerHeight, 0);
    const RECT client = ClientOnScreen(window);
    const PictureLayout layout = {4, headerHeight, Width(client), Height(client), spot};
    // The cell beside the centre one, off the marker, inside the patch.
    const POINT cell = layout.CellOf(POINT{spot.x + 1, spot.y + 1});

    const COLORREF colors[] = {RGB(0, 255, 255), RGB(10, 20, 0xF0), RGB(200, 100, 0x4F), RGB(1, 2, 3)};
    for (COLORREF color : colors) {
        SCOPED_TRACE(testing::Message() << "colour " << std::hex << color);
        HDC dc = GetDC(scene.Window());
        HBRUSH brush = CreateSolidBrush(color);
        RECT patch = {spot.x - 3, spot.y - 3, spot.x + 4, spot.y + 4};
        FillRect(dc, &patch, brush);
        DeleteObject(brush);
        ReleaseDC(scene.Window(), dc);
        EXPECT_TRUE(WaitFor([&] { return GrabClient(window).Pixel(cell.x + 1, cell.y + 1) == color; }, 2000));
    }
    EXPECT_EQ(spot.x, PointerPosition().x);
    EXPECT_EQ(spot.y, PointerPosition().y);
    InvalidateRect(scene.Window(), nullptr, FALSE);
    EndByKeyboard(window);
    EXPECT_EQ(0, process.WaitForExit());
}

TEST_F(PointerEvents, TheHooksThreadEndsAtACleanExit) {
    TestScene scene;
    HueglassProcess process;
    HWND window = Start(process);
    ASSERT_NE(nullptr, window);
    const std::set<DWORD> threads = ThreadsOfProcess(process.ProcessId());
    ASSERT_GE(threads.size(), 2u) << "the window's thread and the hook's";
    std::vector<HANDLE> handles;
    for (DWORD id : threads) {
        HANDLE h = OpenThread(SYNCHRONIZE | THREAD_QUERY_INFORMATION, FALSE, id);
        if (h != nullptr) handles.push_back(h);
    }
    EXPECT_EQ(threads.size(), handles.size());

    EndByKeyboard(window);
    EXPECT_EQ(0, process.WaitForExit()) << "an abort or a hang at the end";
    EXPECT_TRUE(ThreadsOfProcess(process.ProcessId()).empty()) << "a thread outlived the program";
    for (HANDLE h : handles) {
        EXPECT_EQ(WAIT_OBJECT_0, WaitForSingleObject(h, 0));
        DWORD code = 1;
        GetExitCodeThread(h, &code);
        EXPECT_EQ(0u, code);
        CloseHandle(h);
    }
}

}  // namespace
