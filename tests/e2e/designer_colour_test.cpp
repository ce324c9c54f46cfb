// The colour a designer takes from the real Hueglass.exe over the test scene:
// an averaged value from Options > Sample Size, the contrast line after
// Ctrl+R, Copy Contrast, the CSS, HSL and HSV formats chosen in the Colour
// Format dialog, and all of it back after a restart, from an INI file that
// started without any of these keys; then OKLCH chosen and a reference typed
// in Edit > Enter Reference Color.
#include <gtest/gtest.h>

#include <string>

#include "app/settings.h"
#include "color/color_measures.h"
#include "color/color_models.h"
#include "user_at_screen.h"

namespace {

using namespace e2e;

// Away from the window, from the middle of the screen where the dialog
// opens, and from each other.
constexpr POINT FIRST_SPOT = {700, 600};
constexpr POINT SECOND_SPOT = {1000, 300};
constexpr POINT RESTART_SPOT = {560, 760};
constexpr POINT MODEL_SPOT = {820, 460};

// The mean of the scene over the size x size square, rounded half up.
COLORREF SceneMean(POINT p, int size) {
    const int r = size / 2;
    int sum[3] = {0, 0, 0};
    for (int y = p.y - r; y <= p.y + r; ++y) {
        for (int x = p.x - r; x <= p.x + r; ++x) {
            COLORREF c = SceneColor(x, y);
            sum[0] += GetRValue(c);
            sum[1] += GetGValue(c);
            sum[2] += GetBValue(c);
        }
    }
    const int n = size * size;
    return RGB((2 * sum[0] + n) / (2 * n), (2 * sum[1] + n) / (2 * n), (2 * sum[2] + n) / (2 * n));
}


std::string CopiedValues(HWND window) {
    return CopiedBy(window, [] { PressControl('C'); });
}

// Edit > Copy Contrast from the menu bar.
std::string CopiedContrast(HWND window) {
    return CopiedBy(window, [] { ChooseFromMenuBar("EN"); });
}

std::string RatioText(COLORREF a, COLORREF b) {
    return FormatContrastRatio(ContrastHundredths(a, b)).Text();
}

// The contrast line as the screen shows it: below three lines of the given
// step, a swatch framed in the text colour and filled with the reference,
// and the ratio's text right of it.
testing::AssertionResult ContrastLineShows(HWND window, int step, COLORREF reference) {
    ScreenGrab client = GrabClient(window);
    const int top = 2 + 3 * step;
    const int side = step - 2;
    const COLORREF text = GetSysColor(COLOR_BTNTEXT);
    for (int d = 0; d < side; ++d) {
        if (client.Pixel(4 + d, top + 1) != text || client.Pixel(4 + d, top + side) != text ||
            client.Pixel(4, top + 1 + d) != text || client.Pixel(3 + side, top + 1 + d) != text) {
            return testing::AssertionFailure() << "the swatch's frame is not whole at " << d;
        }
    }
    for (int y = top + 2; y < top + side; ++y) {
        for (int x = 5; x < 3 + side; ++x) {
            if (client.Pixel(x, y) != reference) {
                return testing::AssertionFailure() << "swatch pixel " << x << "," << y << " is " << std::hex
                                                   << client.Pixel(x, y) << ", the reference " << reference;
            }
        }
    }
    int ink = 0;
    for (int y = top; y < top + step; ++y) {
        for (int x = 4 + side + 4; x < client.Columns() - 1; ++x) {
            if (client.Pixel(x, y) != GetSysColor(COLOR_BTNFACE)) ++ink;
        }
    }
    if (ink == 0) return testing::AssertionFailure() << "no ratio right of the swatch";
    return testing::AssertionSuccess();
}

bool TextControlsDisabled(HWND dialog) {
    for (int id : {IDC_DECIMAL, IDC_HEXADECIMAL, IDC_PREFIX, IDC_SEPARATOR, IDC_SUFFIX}) {
        if (IsWindowEnabled(GetDlgItem(dialog, id))) return false;
    }
    return true;
}

class DesignerColors : public UserAtScreenTest {
protected:
    DesignerColors() : UserAtScreenTest("hueglass-designer") {}

    HWND Start(HueglassProcess& process) {
        EXPECT_TRUE(process.Start());
        HWND window = process.WaitForWindow();
        EXPECT_NE(nullptr, window);
        if (window != nullptr) {
            EXPECT_TRUE(Activate(window));
        }
        return window;
    }
};

TEST_F(DesignerColors, AveragedValueContrastAndModelsKeptAcrossARestart) {
    TestScene scene;
    // A file of an earlier version: none of the new keys.
    WriteWholeFile(SettingsFilePath(), "[OPTIONS]\r\nLEFT=96\r\nTOP=120\r\nWIDTH=200\r\nHEIGHT=236\r\n");
    ASSERT_TRUE(MovePointerOnScene(FIRST_SPOT));
    int fourLines = 0;
    int step = 0;
    const COLORREF reference = SceneMean(FIRST_SPOT, 5);
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 4, FIRST_SPOT, false); }))
            << PictureShows(window, 4, FIRST_SPOT, false).message();
        // As before: the single pixel, three lines.
        EXPECT_EQ(DecimalText(SceneColor(FIRST_SPOT.x, FIRST_SPOT.y)), CopiedValues(window));
        const int threeLines = HeaderHeightOnScreen(window);

        // Options > Sample Size > 5 x 5.
        Activate(window);
        ChooseFromMenuBar("OZ5");
        EXPECT_TRUE(WaitFor([&] { return CopiedValues(window) == DecimalText(reference); }))
            << ClipboardText() << " for the mean " << DecimalText(reference);

        // Options > Show Contrast: a fourth line, the hint while no reference is set.
        ChooseFromMenuBar("OT");
        ASSERT_TRUE(WaitFor([&] { return HeaderHeightOnScreen(window) > threeLines; }));
        fourLines = HeaderHeightOnScreen(window);
        step = fourLines - threeLines;
        EXPECT_EQ(0, (threeLines - 6) % 3);
        EXPECT_EQ(step, (threeLines - 6) / 3);

        // Ctrl+R keeps the mean, and a move shows the ratio against it.
        Activate(window);
        PressControl('R');
        ASSERT_TRUE(MovePointerOnScene(SECOND_SPOT));
        const COLORREF second = SceneMean(SECOND_SPOT, 5);
        ASSERT_TRUE(WaitFor([&] { return CopiedValues(window) == DecimalText(second); })) << ClipboardText();
        EXPECT_TRUE(WaitFor([&] { return ContrastLineShows(window, step, reference); }))
            << ContrastLineShows(window, step, reference).message();
        EXPECT_EQ(RatioText(second, reference), CopiedContrast(window));

        // The named models in the Colour Format dialog, HSL kept.
        const struct {
            int entry;
            const char* preview;
            std::string copied;
        } formats[] = {
            {4, "rgb(255, 255, 255)", FormatCssRgb(second).Text()},
            {6, "hsv(0, 0%, 100%)", FormatHsv(second).Text()},
            {5, "hsl(0, 0%, 100%)", FormatHsl(second).Text()},
        };
        for (const auto& f : formats) {
            SCOPED_TRACE(f.preview);
            Activate(window);
            PressControl('F');
            HWND dialog = WaitForDialog(process.ProcessId(), IsColorFormatDialog);
            ASSERT_NE(nullptr, dialog);
            PickListEntry(dialog, IDC_FORMAT_LIST, f.entry);
            EXPECT_EQ(f.preview, ControlText(dialog, IDC_PREVIEW));
            EXPECT_TRUE(TextControlsDisabled(dialog));
            ClickClosingButton(dialog, IDOK);
            ASSERT_TRUE(WaitUntilClosed(dialog));
            ASSERT_TRUE(MovePointerOnScene(SECOND_SPOT));
            EXPECT_EQ(f.copied, CopiedValues(window));
        }

        Activate(window);
        ChooseFromMenuBar("FX");
        EXPECT_EQ(0, process.WaitForExit());
    }
    std::map<std::string, std::string> keys = SettingsFileKeys();
    char stored[8];
    FormatStoredColor(static_cast<int>(reference), stored);
    EXPECT_EQ("5", keys["SAMPLE_SIZE"]);
    EXPECT_EQ(stored, keys["REFERENCE"]);
    EXPECT_EQ("1", keys["SHOW_CONTRAST"]);
    EXPECT_EQ("6", keys["FORMAT"]);

    // A restart reads them back: HSL of a 5 x 5 mean, four lines, the same
    // reference.
    ASSERT_TRUE(MovePointerOnScene(RESTART_SPOT));
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        // (The marker round the square covers the cells PictureShows reads.)
        ASSERT_TRUE(WaitFor([&] { return HeaderHeightOnScreen(window) == fourLines; }))
            << HeaderHeightOnScreen(window) << " for " << fourLines;
        const COLORREF mean = SceneMean(RESTART_SPOT, 5);
        EXPECT_EQ(FormatHsl(mean).Text(), CopiedValues(window));
        EXPECT_TRUE(ContrastLineShows(window, step, reference)) << ContrastLineShows(window, step, reference).message();
        EXPECT_EQ(RatioText(mean, reference), CopiedContrast(window));
        Activate(window);
        ChooseFromMenuBar("FX");
        EXPECT_EQ(0, process.WaitForExit());
    }
}

// OKLCH picked in the Colour Format dialog, a copy over the scene, then a
// reference typed as oklch() in Edit > Enter Reference Color (Ctrl+Shift+R):
// the contrast line shows its swatch and Copy Contrast its ratio.
TEST_F(DesignerColors, OklchCopiedAndAReferenceTypedInOklch) {
    TestScene scene;
    WriteWholeFile(SettingsFilePath(), "[OPTIONS]\r\nLEFT=96\r\nTOP=120\r\nWIDTH=200\r\nHEIGHT=236\r\n");
    ASSERT_TRUE(MovePointerOnScene(MODEL_SPOT));
    const COLORREF shown = SceneColor(MODEL_SPOT.x, MODEL_SPOT.y);
    // oklch(70% 0.1 200) lies inside sRGB: (64.2, 177.0, 182.9).
    const COLORREF typed = RGB(64, 177, 183);
    {
        HueglassProcess process;
        HWND window = Start(process);
        ASSERT_NE(nullptr, window);
        ASSERT_TRUE(WaitFor([&] { return PictureShows(window, 4, MODEL_SPOT, false); }))
            << PictureShows(window, 4, MODEL_SPOT, false).message();
        const int threeLines = HeaderHeightOnScreen(window);
        ChooseFromMenuBar("OT");
        ASSERT_TRUE(WaitFor([&] { return HeaderHeightOnScreen(window) > threeLines; }));
        const int step = HeaderHeightOnScreen(window) - threeLines;

        Activate(window);
        PressControl('F');
        HWND formats = WaitForDialog(process.ProcessId(), IsColorFormatDialog);
        ASSERT_NE(nullptr, formats);
        PickListEntry(formats, IDC_FORMAT_LIST, FORMAT_OKLCH - 1);
        EXPECT_EQ("oklch(100.00% 0.0000 0.00)", ControlText(formats, IDC_PREVIEW));
        EXPECT_TRUE(TextControlsDisabled(formats));
        ClickClosingButton(formats, IDOK);
        ASSERT_TRUE(WaitUntilClosed(formats));
        ASSERT_TRUE(MovePointerOnScene(MODEL_SPOT));
        EXPECT_EQ(FormatModelValue(shown, FORMAT_OKLCH).Text(), CopiedValues(window));

        Activate(window);
        PressKeys({"Control_L+Shift_L+r"});
        HWND reference = WaitForDialog(process.ProcessId(), IsReferenceDialog);
        ASSERT_NE(nullptr, reference);
        EXPECT_EQ("", ControlText(reference, IDC_REFERENCE_TEXT));
        TypeIntoField(reference, IDC_REFERENCE_TEXT, "oklch(70% 0.1 200)");
        ClickClosingButton(reference, IDOK);
        ASSERT_TRUE(WaitUntilClosed(reference));
        EXPECT_TRUE(WaitFor([&] { return ContrastLineShows(window, step, typed); }))
            << ContrastLineShows(window, step, typed).message();
        EXPECT_EQ(RatioText(shown, typed), CopiedContrast(window));

        Activate(window);
        ChooseFromMenuBar("FX");
        EXPECT_EQ(0, process.WaitForExit());
    }
    std::map<std::string, std::string> keys = SettingsFileKeys();
    char stored[8];
    FormatStoredColor(static_cast<int>(typed), stored);
    EXPECT_EQ("8", keys["FORMAT"]);
    EXPECT_EQ(stored, keys["REFERENCE"]);
}

}  // namespace
