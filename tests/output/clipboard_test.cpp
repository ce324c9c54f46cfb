// Copy Values and Copy Image through the window's commands, read back from
// the real clipboard, over a scene whose every pixel names its coordinates.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/settings.h"
#include "color/color_format.h"
#include "foundation/errors.h"
#include "foundation/string_resources.h"
#include "foundation/virtual_screen.h"
#include "magnifier_harness.h"
#include "output/clipboard.h"
#include "resources/resource_ids.h"
#include "test_support.h"
#include "window_answerer.h"

namespace {

// Out of the magnified area's way: the window stands right of the pointer.
constexpr int WINDOW_LEFT = 760;
constexpr int WINDOW_TOP = 300;
constexpr int POINTER_X = 300;
constexpr int POINTER_Y = 500;

void EmptyTheClipboard() {
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    CloseClipboard();
}

struct ClipboardText {
    bool present;
    std::string text;
    SIZE_T blockSize;
};

ClipboardText ReadClipboardText() {
    ClipboardText result = {false, std::string(), 0};
    if (!OpenClipboard(nullptr)) return result;
    HANDLE block = GetClipboardData(CF_TEXT);
    if (block != nullptr) {
        result.present = true;
        result.blockSize = GlobalSize(block);
        const char* bytes = static_cast<const char*>(GlobalLock(block));
        result.text.assign(bytes, strnlen(bytes, result.blockSize));
        GlobalUnlock(block);
    }
    CloseClipboard();
    return result;
}

struct ClipboardImage {
    int width;
    int height;
    std::vector<COLORREF> pixels;  // top row first
};

bool ReadClipboardImage(ClipboardImage& image) {
    if (!OpenClipboard(nullptr)) return false;
    HBITMAP bitmap = static_cast<HBITMAP>(GetClipboardData(CF_BITMAP));
    BITMAP description = {};
    bool ok = bitmap != nullptr && GetObjectA(bitmap, sizeof description, &description) != 0;
    if (ok) {
        image.width = description.bmWidth;
        image.height = description.bmHeight;
        BITMAPINFO info = TopDownInfo(image.width, image.height);
        std::vector<DWORD> raw(static_cast<size_t>(image.width) * image.height);
        HDC screen = GetDC(nullptr);
        ok = GetDIBits(screen, bitmap, 0, image.height, raw.data(), &info, DIB_RGB_COLORS) == image.height;
        ReleaseDC(nullptr, screen);
        image.pixels.clear();
        for (DWORD p : raw) image.pixels.push_back(RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF));
    }
    CloseClipboard();
    return ok;
}

// A small top-most window of one colour on the screen, for the view to sample
// the value that a copy then writes.
class ColorPatch {
public:
    static constexpr int LEFT = 100;
    static constexpr int TOP = 100;
    static constexpr int SIDE = 16;

    ColorPatch() : color(0) {
        WNDCLASSA windowClass = {};
        windowClass.lpfnWndProc = Paint;
        windowClass.hInstance = GetModuleHandleA(nullptr);
        windowClass.lpszClassName = CLASS_NAME;
        RegisterClassA(&windowClass);
        window = CreateWindowExA(WS_EX_TOPMOST | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, CLASS_NAME, "", WS_POPUP, LEFT,
                                 TOP, SIDE, SIDE, nullptr, nullptr, windowClass.hInstance, this);
        ShowWindow(window, SW_SHOWNOACTIVATE);
    }
    ~ColorPatch() {
        DestroyWindow(window);
        UnregisterClassA(CLASS_NAME, GetModuleHandleA(nullptr));
        PumpMessages();
    }
    ColorPatch(const ColorPatch&) = delete;
    ColorPatch& operator=(const ColorPatch&) = delete;

    // Paints the patch and waits until the screen shows it.
    bool Show(COLORREF c) {
        color = c;
        InvalidateRect(window, nullptr, TRUE);
        UpdateWindow(window);
        HDC screen = GetDC(nullptr);
        bool shown = WaitFor([&] { return GetPixel(screen, LEFT + SIDE / 2, TOP + SIDE / 2) == c; });
        ReleaseDC(nullptr, screen);
        return shown;
    }

private:
    static constexpr const char* CLASS_NAME = "HueglassTestColorPatch";

    static LRESULT CALLBACK Paint(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            SetWindowLongPtrA(hwnd, GWLP_USERDATA,
                              reinterpret_cast<LONG_PTR>(reinterpret_cast<CREATESTRUCTA*>(lParam)->lpCreateParams));
        }
        ColorPatch* patch = reinterpret_cast<ColorPatch*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
        if (message == WM_PAINT && patch != nullptr) {
            PAINTSTRUCT ps;
            HDC dc = BeginPaint(hwnd, &ps);
            HBRUSH brush = CreateSolidBrush(patch->color);
            RECT client;
            GetClientRect(hwnd, &client);
            FillRect(dc, &client, brush);
            DeleteObject(brush);
            EndPaint(hwnd, &ps);
            return 0;
        }
        if (message == WM_ERASEBKGND) return 1;
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }

    HWND window;
    COLORREF color;
};

bool CapsLockOn() {
    return (GetKeyState(VK_CAPITAL) & 1) != 0;
}

bool SetCapsLock(bool on) {
    if (CapsLockOn() == on) return true;
    keybd_event(VK_CAPITAL, 0x3A, 0, 0);
    keybd_event(VK_CAPITAL, 0x3A, KEYEVENTF_KEYUP, 0);
    return WaitFor([on] { return CapsLockOn() == on; });
}

// Another program's hold on the clipboard, from a thread and window of its own.
class ClipboardHolder {
public:
    ClipboardHolder()
        : opened(CreateEventA(nullptr, TRUE, FALSE, nullptr)), release(CreateEventA(nullptr, TRUE, FALSE, nullptr)),
          holding(false), worker([this] {
              HWND own = CreateWindowExA(0, "STATIC", "holder", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr,
                                         nullptr);
              holding = own != nullptr && OpenClipboard(own) != 0;
              SetEvent(opened);
              WaitForSingleObject(release, 20000);
              if (holding) CloseClipboard();
              DestroyWindow(own);
          }) {
        WaitForSingleObject(opened, 5000);
    }
    ~ClipboardHolder() {
        Release();
        CloseHandle(opened);
        CloseHandle(release);
    }
    ClipboardHolder(const ClipboardHolder&) = delete;
    ClipboardHolder& operator=(const ClipboardHolder&) = delete;

    bool Holding() const { return holding; }
    void Release() {
        SetEvent(release);
        if (worker.joinable()) worker.join();
    }

private:
    HANDLE opened;
    HANDLE release;
    bool holding;
    std::thread worker;
};

class ClipboardTest : public testing::Test {
protected:
    void SetUp() override {
        ResetSettingsToDefaults();
        AppSettings::LEFT = WINDOW_LEFT;
        AppSettings::TOP = WINDOW_TOP;
        EmptyTheClipboard();
    }

    void TearDown() override {
        SetCapsLock(false);
        magnifier.reset();
        patch.reset();
        scene.reset();
        ResetSettingsToDefaults();
    }

    // The scene first, so that the magnifier stands above it.
    void Start() {
        scene.reset(new TestScene());
        // The test moves the pointer and delivers the ticks itself.
        magnifier.reset(new LiveMagnifier(LiveMagnifier::TICKS_BY_HAND));
        magnifier->StopTimer();
    }

    void PointAt(int x, int y) {
        SetCursorPos(x, y);
        magnifier->Tick();
        ASSERT_EQ((*magnifier)->Tracking().Pointer().x, x);
        ASSERT_EQ((*magnifier)->Tracking().Pointer().y, y);
    }

    // The live view samples c: the pointer over a patch of that colour, and
    // the view drawn again, since the pointer may already be there.
    void SampleColor(COLORREF c) {
        if (!patch) patch.reset(new ColorPatch());
        ASSERT_TRUE(patch->Show(c));
        PointAt(ColorPatch::LEFT + ColorPatch::SIDE / 2, ColorPatch::TOP + ColorPatch::SIDE / 2);
        (*magnifier)->UpdateView(UPDATE_INFO | UPDATE_VIEW, false);
        ASSERT_EQ(c, (*magnifier)->Sample().sampledColor);
    }

    // Caps Lock on or off, as the next tick finds it.
    void Freeze(bool on) {
        ASSERT_TRUE(SetCapsLock(on));
        magnifier->Tick();
        ASSERT_EQ(on ? 1 : 0, (*magnifier)->Tracking().Frozen());
    }

    void Command(int id) { SendMessageA(magnifier->Window(), WM_COMMAND, id, 0); }

    // The plain picture round the pointer; pixels off the screen show the fill.
    void ExpectImageOfTheScene(POINT pointer = POINT{POINTER_X, POINTER_Y}) {
        MagnifierWindow& view = **magnifier;
        RECT client;
        GetClientRect(magnifier->Window(), &client);
        const int m = AppSettings::MAGNIFICATION;
        const int width = client.right;
        const int height = client.bottom - view.Renderer().HeaderHeight();
        const int across = (width + m - 1) / m;
        const int down = (height + m - 1) / m;
        const int left = pointer.x - across / 2;
        const int top = pointer.y - down / 2;
        const RECT screen = VirtualScreenRect();

        ClipboardImage image;
        ASSERT_TRUE(ReadClipboardImage(image));
        ASSERT_EQ(image.width, width);
        ASSERT_EQ(image.height, height);
        int wrong = 0;
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                const POINT shown = {left + x / m, top + y / m};
                COLORREF expected =
                    PtInRect(&screen, shown) ? SceneColor(shown.x, shown.y) : GetSysColor(COLOR_BTNFACE);
                COLORREF actual = image.pixels[static_cast<size_t>(y) * width + x];
                if (actual != expected && wrong++ < 5) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << actual << ", not "
                                  << expected;
                }
            }
        }
        EXPECT_EQ(wrong, 0);
    }

    std::unique_ptr<TestScene> scene;
    std::unique_ptr<ColorPatch> patch;
    std::unique_ptr<LiveMagnifier> magnifier;
};

struct TextCase {
    const char* name;
    int format;
    int webSafe;
    COLORREF color;
    const char* expected;
};

const TextCase TEXT_CASES[] = {
    {"decimal", FORMAT_DECIMAL, 0, RGB(255, 255, 255), "255, 255, 255"},
    {"hexadecimal", FORMAT_HEXADECIMAL, 0, RGB(255, 255, 255), "0xFF, 0xFF, 0xFF"},
    {"internet", FORMAT_HTML, 0, RGB(255, 255, 255), "#FFFFFF"},
    {"custom, all texts empty", FORMAT_CUSTOM, 0, RGB(1, 2, 3), "123"},
    {"web-safe", FORMAT_DECIMAL, 1, RGB(26, 0, 255), "51, 0, 255"},
};

TEST_F(ClipboardTest, CopyValuesPutsTheValueTextAndOneNul) {
    Start();
    for (const TextCase& c : TEXT_CASES) {
        SCOPED_TRACE(c.name);
        ValueFormat format;
        format.kind = c.format;
        ApplyFormat(format);
        if (c.format == FORMAT_CUSTOM) {
            format.prefix.Clear();
            format.separator.Clear();
            format.suffix.Clear();
            format.hex = 0;
        }
        StoreValueFormat(format);
        AppSettings::WEB_SAFE = c.webSafe;
        SampleColor(c.color);
        EmptyTheClipboard();
        Command(CMD_COPY_VALUES);
        ClipboardText copied = ReadClipboardText();
        ASSERT_TRUE(copied.present);
        EXPECT_EQ(copied.text, c.expected);
        EXPECT_EQ(copied.blockSize, std::string(c.expected).size() + 1);
    }
}

TEST_F(ClipboardTest, CopyValuesCopiesThePixelUnderThePointer) {
    Start();
    // The scene shows red 1, green 2, blue 3 at (769, 2).
    PointAt(769, 2);
    Command(CMD_COPY_VALUES);
    EXPECT_EQ(ReadClipboardText().text, "1, 2, 3");
}

// The copy is the plain magnified scene: no grid line, no marker.
TEST_F(ClipboardTest, CopyImageIsTheMagnifiedAreaBelowTheHeader) {
    AppSettings::SHOW_GRID = 1;
    Start();
    PointAt(POINTER_X, POINTER_Y);
    ASSERT_GT((*magnifier)->Renderer().HeaderHeight(), 0);
    Command(CMD_COPY_IMAGE);
    ExpectImageOfTheScene();
}

TEST_F(ClipboardTest, CopyImageWithTheHeaderHiddenIsTheWholeClientArea) {
    AppSettings::HEADER_KIND = HEADER_HIDDEN;
    AppSettings::SHOW_GRID = 1;
    AppSettings::MAGNIFICATION = 8;
    Start();
    PointAt(POINTER_X, POINTER_Y);
    ASSERT_EQ((*magnifier)->Renderer().HeaderHeight(), 0);
    Command(CMD_COPY_IMAGE);
    ExpectImageOfTheScene();
}

TEST_F(ClipboardTest, CopyImageAtTheScreensEdgeHasEveryPixelOnIt) {
    AppSettings::SHOW_GRID = 1;
    Start();
    // The right edge at 4x, the bottom-left corner at 8x.
    for (POINT p : {POINT{1275, 600}, POINT{0, 1023}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        AppSettings::MAGNIFICATION = p.x == 0 ? 8 : 4;
        PointAt(p.x, p.y);
        Command(CMD_COPY_IMAGE);
        ExpectImageOfTheScene(p);
    }
}

// The copy items of the context menu, read from the open menu itself.
struct MenuProbe {
    bool seen;
    UINT copyValues;
    UINT copyImage;
    int ticks;
};
MenuProbe menuProbe;

void CALLBACK ProbeOpenMenu(HWND, UINT, UINT_PTR, DWORD) {
    ++menuProbe.ticks;
    HWND popup = FindWindowA("#32768", nullptr);
    if (popup != nullptr && IsWindowVisible(popup)) {
        HMENU menu = reinterpret_cast<HMENU>(SendMessageA(popup, MN_GETHMENU, 0, 0));
        if (menu != nullptr) {
            menuProbe.seen = true;
            menuProbe.copyValues = GetMenuState(menu, CMD_COPY_VALUES, MF_BYCOMMAND);
            menuProbe.copyImage = GetMenuState(menu, CMD_COPY_IMAGE, MF_BYCOMMAND);
        }
        EndMenu();
    } else if (menuProbe.ticks > 500) {
        EndMenu();
    }
}

TEST_F(ClipboardTest, ContextMenuOffersTheCopiesOnlyWhenFrozen) {
    Start();
    for (int frozen = 0; frozen <= 1; ++frozen) {
        SCOPED_TRACE(frozen ? "frozen" : "live");
        Freeze(frozen != 0);
        menuProbe = MenuProbe{false, 0, 0, 0};
        UINT_PTR timer = SetTimer(nullptr, 0, 10, ProbeOpenMenu);
        SendMessageA(magnifier->Window(), WM_CONTEXTMENU, reinterpret_cast<WPARAM>(magnifier->Window()),
                     MAKELPARAM(WINDOW_LEFT + 20, WINDOW_TOP + 60));
        KillTimer(nullptr, timer);
        ASSERT_TRUE(menuProbe.seen);
        EXPECT_EQ((menuProbe.copyValues & MF_GRAYED) != 0, frozen == 0);
        EXPECT_EQ((menuProbe.copyImage & MF_GRAYED) != 0, frozen == 0);
    }
    // The main menu and the shortcuts copy from the live view all the same.
    Freeze(false);
    SampleColor(RGB(7, 8, 9));
    Command(CMD_COPY_VALUES);
    EXPECT_EQ(ReadClipboardText().text, "7, 8, 9");
}

// While another program holds the clipboard open, both copies wait a moment,
// then say so in an error box (in those words, not the system's "Access
// denied"); the clipboard keeps what it had.
TEST_F(ClipboardTest, HeldClipboardIsReportedNotIgnored) {
    Start();
    SampleColor(RGB(4, 5, 6));
    Command(CMD_COPY_VALUES);
    ASSERT_EQ(ReadClipboardText().text, "4, 5, 6");
    SampleColor(RGB(1, 1, 1));

    ClipboardHolder holder;
    ASSERT_TRUE(holder.Holding());
    SetLastError(0);
    ASSERT_FALSE(OpenClipboard(magnifier->Window()));
    ASSERT_EQ(ERROR_ACCESS_DENIED, static_cast<int>(GetLastError()));
    const std::string expectedText = "The clipboard is in use by another program; nothing was copied.";
    ASSERT_EQ(expectedText, LoadResourceString(STR_CLIPBOARD_IN_USE).Text());

    for (int command : {CMD_COPY_VALUES, CMD_COPY_IMAGE}) {
        SCOPED_TRACE(command);
        WindowAnswerer answerer;
        DWORD start = GetTickCount();
        Command(command);
        DWORD took = GetTickCount() - start;
        answerer.Finish();
        EXPECT_GE(took, CLIPBOARD_WAIT_MS);
        ASSERT_EQ(answerer.boxes.size(), 1u);
        EXPECT_EQ(answerer.boxes[0], expectedText);
    }
    holder.Release();
    ClipboardText kept = ReadClipboardText();
    EXPECT_EQ(kept.text, "4, 5, 6");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    CloseClipboard();
}

// A minimised window shows no picture: Copy Image says so in one box and the
// clipboard keeps what it held, rather than getting a bitmap of no area.
TEST_F(ClipboardTest, CopyImageWhileMinimisedIsAnErrorBox) {
    Start();
    SampleColor(RGB(7, 8, 9));
    Command(CMD_COPY_VALUES);
    ShowWindow(magnifier->Window(), SW_MINIMIZE);
    ASSERT_TRUE(WaitFor([&] { return IsIconic(magnifier->Window()) != 0; }));
    WindowAnswerer answerer;
    Command(CMD_COPY_IMAGE);
    answerer.Finish();
    ASSERT_EQ(answerer.boxes.size(), 1u);
    EXPECT_EQ(answerer.boxes[0], LoadResourceString(STR_NO_PICTURE_TO_COPY).Text());
    EXPECT_EQ(ReadClipboardText().text, "7, 8, 9");
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_BITMAP));
    CloseClipboard();
}

// A hold that ends within the wait does not fail the copy. The release comes
// a little after the copy has started, well inside the wait.
TEST_F(ClipboardTest, ShortHoldIsWaitedFor) {
    Start();
    SampleColor(RGB(10, 20, 30));
    std::unique_ptr<ClipboardHolder> holder(new ClipboardHolder());
    ASSERT_TRUE(holder->Holding());
    std::thread releaser([&] {
        Sleep(CLIPBOARD_WAIT_MS / 5);
        holder->Release();
    });
    WindowAnswerer answerer;
    Command(CMD_COPY_VALUES);
    answerer.Finish();
    releaser.join();
    EXPECT_TRUE(answerer.boxes.empty());
    EXPECT_EQ(ReadClipboardText().text, "10, 20, 30");
}

// A program that empties the clipboard sends its owner WM_DESTROYCLIPBOARD
// and waits for the answer while it holds the clipboard open: a copy made
// meanwhile must answer it rather than wait it out and fail.
TEST_F(ClipboardTest, CopyAnswersTheOwnerMessageOfAProgramThatEmptiesTheClipboard) {
    Start();
    SampleColor(RGB(4, 5, 6));
    Command(CMD_COPY_VALUES);
    ASSERT_EQ(ReadClipboardText().text, "4, 5, 6");
    // Sampled first: the wait for the screen would answer the message itself.
    SampleColor(RGB(7, 8, 9));

    HANDLE opened = CreateEventA(nullptr, TRUE, FALSE, nullptr);
    bool emptied = false;
    std::thread emptier([&] {
        HWND own = CreateWindowExA(0, "STATIC", "emptier", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
        bool holding = own != nullptr && OpenClipboard(own) != 0;
        SetEvent(opened);
        if (holding) {
            emptied = EmptyClipboard() != 0;
            CloseClipboard();
        }
        DestroyWindow(own);
    });
    ASSERT_EQ(WAIT_OBJECT_0, WaitForSingleObject(opened, 5000));
    WindowAnswerer answerer;
    Command(CMD_COPY_VALUES);
    answerer.Finish();
    emptier.join();
    CloseHandle(opened);
    EXPECT_TRUE(emptied);
    EXPECT_TRUE(answerer.boxes.empty()) << answerer.boxes[0];
    EXPECT_EQ(ReadClipboardText().text, "7, 8, 9");
}

// What the clipboard did not take is freed: a block or bitmap refused while
// the clipboard is held, and data that SetClipboardData refuses.
TEST(ClipboardHandOver, RefusedDataIsFreed) {
    HWND owner = CreateWindowExA(0, "STATIC", "owner", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 16);
    HDC screen = GetDC(nullptr);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, 8, 8);
    ReleaseDC(nullptr, screen);
    ASSERT_NE(block, nullptr);
    ASSERT_NE(bitmap, nullptr);
    {
        ClipboardHolder holder;
        ASSERT_TRUE(holder.Holding());
        ClipboardData text(CF_TEXT, block);
        EXPECT_THROW(PutOnClipboard(owner, text), CException);
        ClipboardData image(CF_BITMAP, bitmap);
        EXPECT_THROW(PutOnClipboard(owner, image), CException);
        EXPECT_EQ(text.Get(), block);
        EXPECT_EQ(image.Get(), bitmap);
    }
    EXPECT_EQ(GlobalFlags(block), static_cast<UINT>(GMEM_INVALID_HANDLE));
    EXPECT_EQ(GetObjectType(bitmap), 0u);

    // Format 0 names no clipboard format.
    HGLOBAL refused = GlobalAlloc(GMEM_MOVEABLE, 16);
    {
        ClipboardData data(0, refused);
        EXPECT_THROW(PutOnClipboard(owner, data), CException);
    }
    EXPECT_EQ(GlobalFlags(refused), static_cast<UINT>(GMEM_INVALID_HANDLE));
    DestroyWindow(owner);
}

}  // namespace
