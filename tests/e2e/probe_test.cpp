#include <gtest/gtest.h>
#include <windows.h>
#define PSAPI_VERSION 2
#include <psapi.h>
#include <winternl.h>
#include <cstdio>
#include <vector>
#include "magnifier_harness.h"
#include "test_support.h"

namespace {
void PressKey(BYTE key, DWORD flags = 0) {
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), flags, 0);
    keybd_event(key, static_cast<BYTE>(MapVirtualKeyA(key, 0)), flags | KEYEVENTF_KEYUP, 0);
}
void PressWith(BYTE modifier, BYTE key) {
    keybd_event(modifier, static_cast<BYTE>(MapVirtualKeyA(modifier, 0)), 0, 0);
    PressKey(key);
    keybd_event(modifier, static_cast<BYTE>(MapVirtualKeyA(modifier, 0)), KEYEVENTF_KEYUP, 0);
}
std::string Clip() {
    std::string s = "<none>";
    if (OpenClipboard(nullptr)) {
        HANDLE h = GetClipboardData(CF_TEXT);
        if (h) { s = static_cast<const char*>(GlobalLock(h)); GlobalUnlock(h); }
        CloseClipboard();
    }
    return s;
}
}

TEST(Probe, Basics) {
    RemoveSettingsFile();
    TestScene scene;
    SetCursorPos(700, 600);
    HueglassProcess p;
    ASSERT_TRUE(p.Start());
    HWND w = p.WaitForWindow();
    ASSERT_NE(nullptr, w);
    SetForegroundWindow(w);
    WaitFor([&] { return GetForegroundWindow() == w; });
    RECT r; GetWindowRect(w, &r);
    printf("window %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    PROCESS_MEMORY_COUNTERS pmc = {};
    pmc.cb = sizeof pmc;
    BOOL ok = GetProcessMemoryInfo(p.Handle(), &pmc, sizeof pmc);
    printf("mem ok=%d ws=%lu peak=%lu pagefile=%lu\n", ok, (unsigned long)pmc.WorkingSetSize, (unsigned long)pmc.PeakWorkingSetSize, (unsigned long)pmc.PagefileUsage);
    printf("gui gdi=%lu user=%lu\n", GetGuiResources(p.Handle(), GR_GDIOBJECTS), GetGuiResources(p.Handle(), GR_USEROBJECTS));
    PROCESS_BASIC_INFORMATION pbi = {};
    ULONG len = 0;
    typedef LONG (WINAPI *Q)(HANDLE, int, PVOID, ULONG, PULONG);
    Q q = (Q)(void*)GetProcAddress(GetModuleHandleA("ntdll.dll"), "NtQueryInformationProcess");
    LONG st = q(p.Handle(), 0, &pbi, sizeof pbi, &len);
    printf("pbi st=%lx peb=%p\n", st, pbi.PebBaseAddress);
    DWORD table = 0; SIZE_T got = 0;
    ok = ReadProcessMemory(p.Handle(), (char*)pbi.PebBaseAddress + 0x94, &table, 4, &got);
    printf("rpm ok=%d table=%lx err=%lu\n", ok, table, GetLastError());
    if (table) {
        std::vector<unsigned char> buf(0x10000 * 24);
        ok = ReadProcessMemory(p.Handle(), (void*)(ULONG_PTR)table, buf.data(), buf.size(), &got);
        int count = 0; int types[256] = {};
        for (size_t i = 0; i < 0x10000; ++i) { unsigned char t = buf[i * 24 + 14]; if (t) { ++count; types[t]++; } }
        printf("rpm2 ok=%d got=%lu count=%d\n", ok, (unsigned long)got, count);
        for (int t = 0; t < 256; ++t) if (types[t]) printf(" type %x: %d\n", t, types[t]);
    }
    bool caps0 = GetKeyState(VK_CAPITAL) & 1;
    PressKey(VK_CAPITAL);
    WaitFor([] { return false; }, 300);
    printf("caps before %d after %d\n", caps0, GetKeyState(VK_CAPITAL) & 1);
    PressKey(VK_CAPITAL);
    WaitFor([] { return false; }, 300);
    printf("caps after2 %d\n", GetKeyState(VK_CAPITAL) & 1);
    PressWith(VK_CONTROL, 'C');
    WaitFor([] { return false; }, 300);
    COLORREF c = SceneColour(700, 600);
    printf("clip '%s' expected %d %d %d\n", Clip().c_str(), GetRValue(c), GetGValue(c), GetBValue(c));
    PressWith(VK_CONTROL, 'I');
    WaitFor([] { return false; }, 1000);
    if (OpenClipboard(nullptr)) {
        HBITMAP b = (HBITMAP)GetClipboardData(CF_BITMAP);
        BITMAP bm = {};
        if (b) GetObjectA(b, sizeof bm, &bm);
        printf("bitmap %p %ld x %ld\n", b, bm.bmWidth, bm.bmHeight);
        HANDLE dib = GetClipboardData(CF_DIB);
        printf("dib %p\n", dib);
        CloseClipboard();
    }
    // caption drag
    POINT cap = {r.left + 30, r.top + 8};
    printf("hit %ld\n", (long)SendMessageA(w, WM_NCHITTEST, 0, MAKELPARAM(cap.x, cap.y)));
    SetCursorPos(cap.x, cap.y);
    mouse_event(MOUSEEVENTF_LEFTDOWN, 0, 0, 0, 0);
    WaitFor([] { return false; }, 200);
    for (int i = 1; i <= 10; ++i) { SetCursorPos(cap.x + i * 10, cap.y + i * 12); WaitFor([] { return false; }, 30); }
    mouse_event(MOUSEEVENTF_LEFTUP, 0, 0, 0, 0);
    WaitFor([] { return false; }, 500);
    GetWindowRect(w, &r);
    printf("after move %ld %ld %ld %ld\n", r.left, r.top, r.right, r.bottom);
    SetForegroundWindow(w);
    PressWith(VK_MENU, 'F');
    PressKey('X');
    printf("exit %d\n", p.WaitForExit());
}
