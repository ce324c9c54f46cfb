// Edit > Enter Reference Color... as a user meets it through the window's
// command: the field filled with the reference in the current format, a text
// it cannot read answered on the dialog's own line with the dialog kept
// open and nothing changed, and OK with a text it reads setting REFERENCE.
#include <gtest/gtest.h>

#include <string>
#include <windows.h>

#include "app/settings.h"
#include "dialog_driver.h"
#include "resources/resource_ids.h"
#include "test_support.h"

namespace {

class ReferenceColorDialogTest : public testing::Test {
protected:
    DefaultSettings defaults;
};

// Replaces the field's whole text, as a user selecting it and typing does.
void Retype(HWND d, const std::string& text) {
    SendDlgItemMessageA(d, IDC_REFERENCE_TEXT, EM_SETSEL, 0, -1);
    TypeText(d, IDC_REFERENCE_TEXT, text);
}

TEST_F(ReferenceColorDialogTest, RefusesWhatItCannotReadAndTakesWhatItCan) {
    AppSettings::FORMAT = FORMAT_OKLCH;
    AppSettings::REFERENCE = static_cast<int>(RGB(255, 99, 71));
    HiddenMagnifier magnifier;
    std::string start, firstMessage, secondMessage;
    bool openAfterRefusal = false;
    int referenceWhileOpen = 0;
    DialogDriver driver(magnifier.Window(), CMD_ENTER_REFERENCE);
    driver.Then([&](HWND d) { start = ControlText(d, IDC_REFERENCE_TEXT); })
        .Then([&](HWND d) {
            Retype(d, "hsl(0, 120%, 50%)");
            ClickButton(d, IDOK);
        })
        .Then([&](HWND d) {
            openAfterRefusal = IsWindowVisible(d) != 0;
            firstMessage = ControlText(d, IDC_REFERENCE_MESSAGE);
            referenceWhileOpen = AppSettings::REFERENCE;
            Retype(d, "#12345");
            ClickButton(d, IDOK);
        })
        .Then([&](HWND d) {
            secondMessage = ControlText(d, IDC_REFERENCE_MESSAGE);
            Retype(d, "  oklch(70% 0.1 200);");
            PressKey(d, VK_RETURN);
        });
    driver.Run();
    EXPECT_TRUE(driver.AllStepsRan());
    EXPECT_EQ("oklch(69.62% 0.1955 32.32)", start);
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ("hsl(): the saturation 120% is above 100%.", firstMessage);
    EXPECT_EQ("#12345: a hex color has 3 or 6 digits, not 5.", secondMessage);
    EXPECT_EQ(static_cast<int>(RGB(255, 99, 71)), referenceWhileOpen);
    EXPECT_EQ(static_cast<int>(RGB(64, 177, 183)), AppSettings::REFERENCE);
}

TEST_F(ReferenceColorDialogTest, EmptyWithoutAReferenceAndCancelChangesNothing) {
    AppSettings::REFERENCE = NO_REFERENCE;
    HiddenMagnifier magnifier;
    std::string start;
    DialogDriver driver(magnifier.Window(), CMD_ENTER_REFERENCE);
    driver.Then([&](HWND d) { start = ControlText(d, IDC_REFERENCE_TEXT); })
        .Then([&](HWND d) { Retype(d, "tomato"); })
        .Then([&](HWND d) { PressKey(d, VK_ESCAPE); });
    driver.Run();
    EXPECT_TRUE(driver.AllStepsRan());
    EXPECT_EQ("", start);
    EXPECT_EQ(NO_REFERENCE, AppSettings::REFERENCE);
}

}  // namespace
