// The dialog framework on a real template, driven through the platform's own
// dialog manager: creation, the shown notice and the tick, closing, failures
// inside a handler, and the control helpers. The keys and buttons that end a
// dialog are driven on the real dialogs in their own tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>
#include <windows.h>

#include "app/settings.h"
#include "dialog_driver.h"
#include "dialogs/modal_dialog.h"
#include "foundation/errors.h"
#include "resources/resource_ids.h"
#include "test_support.h"

namespace {

// A dialog on the Colour Format template (a list, radio buttons, edit fields)
// that records what the framework hands to it and adds nothing of its own.
class RecordingDialog : public ModalDialog {
public:
    explicit RecordingDialog(HWND owner, int templateId = IDD_COLOR_FORMAT)
        : ModalDialog(owner, templateId) {}

    int HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override {
        if (window == nullptr && message != WM_INITDIALOG) ++messagesBeforeInit;
        if (message == WM_TIMER) timerIds.push_back(wParam);
        return ModalDialog::HandleMessage(hwnd, message, wParam, lParam);
    }
    void OnShow() override {
        ModalDialog::OnShow();
        ++shows;
        ticksAtShow = ticks;
    }
    void OnTimer() override { ++ticks; }
    bool CanClose(int code) override {
        closeRequests.push_back(code);
        return allowClose;
    }
    void OnClose(int code) override {
        closedWith.push_back(code);
        ModalDialog::OnClose(code);
        // The base stopped the timer of the template's id: a second stop fails.
        timerStillRunning = KillTimer(window, static_cast<UINT_PTR>(templateId)) != 0;
    }
    int OnCommand(int id, WPARAM wParam, LPARAM lParam) override {
        commands.push_back(id);
        if (id == IDC_DECIMAL && throwOnDecimal) throw CException(ERROR_FILE_NOT_FOUND);
        return ModalDialog::OnCommand(id, wParam, lParam);
    }

    int messagesBeforeInit = 0;
    int shows = 0;
    int ticks = 0;
    int ticksAtShow = -1;
    bool allowClose = true;
    bool throwOnDecimal = false;
    bool timerStillRunning = true;
    std::vector<WPARAM> timerIds;
    std::vector<int> closeRequests;
    std::vector<int> closedWith;
    std::vector<int> commands;
};

class ModalDialogTest : public testing::Test {
protected:
    HWND Owner() const { return magnifier.Window(); }

    DefaultSettings defaults;
    HiddenMagnifier magnifier;
};

TEST_F(ModalDialogTest, ShownWithTickOwnedAndEndedWithTheCodeGiven) {
    RecordingDialog dialog(Owner());
    EXPECT_EQ(nullptr, dialog.window);
    HWND owner = magnifier.Window();
    bool ownerEnabledWhileOpen = true;
    HWND dialogOwner = nullptr;
    DialogDriver driver(dialog);
    driver
        .Then([&](HWND d) {
            ownerEnabledWhileOpen = IsWindowEnabled(owner) != 0;
            dialogOwner = GetWindow(d, GW_OWNER);
            EXPECT_EQ(reinterpret_cast<LONG>(&dialog), GetWindowLongA(d, DWL_USER));
        })
        .Then([&](HWND) {
            // Three ticks of the dialog's own timer after the one at show time.
            EXPECT_TRUE(WaitFor([&] { return dialog.timerIds.size() >= 3; }, 2000));
        })
        .Then([&](HWND) { dialog.Close(7); });
    DWORD start = GetTickCount();
    EXPECT_EQ(7, driver.Run());
    DWORD elapsed = GetTickCount() - start;

    EXPECT_GT(dialog.messagesBeforeInit, 0) << "messages before WM_INITDIALOG reach the object being created";
    EXPECT_EQ(1, dialog.shows);
    EXPECT_EQ(0, dialog.ticksAtShow) << "the first tick follows the show";
    EXPECT_GE(dialog.ticks, 4);
    for (WPARAM id : dialog.timerIds) EXPECT_EQ(static_cast<WPARAM>(IDD_COLOR_FORMAT), id);
    // Three 100 ms ticks cannot all have come in less than about 300 ms.
    EXPECT_GE(elapsed, 250u);
    EXPECT_EQ(std::vector<int>{7}, dialog.closedWith);
    EXPECT_FALSE(dialog.timerStillRunning);
    EXPECT_EQ(owner, dialogOwner);
    EXPECT_FALSE(ownerEnabledWhileOpen);
    EXPECT_TRUE(IsWindowEnabled(owner));
    EXPECT_FALSE(IsWindow(dialog.window)) << "the platform destroyed the dialog";
}

TEST_F(ModalDialogTest, RefusedCloseKeepsTheDialogOpen) {
    RecordingDialog dialog(Owner());
    dialog.allowClose = false;
    bool openAfterRefusal = false;
    DialogDriver driver(dialog);
    driver.Then([&](HWND d) { ClickButton(d, IDCANCEL); })
        .Then([&](HWND d) {
            openAfterRefusal = IsWindowVisible(d) != 0;
            dialog.allowClose = true;
            ClickButton(d, IDOK);
        });
    EXPECT_EQ(IDOK, driver.Run());
    EXPECT_TRUE(openAfterRefusal);
    EXPECT_EQ((std::vector<int>{IDCANCEL, IDOK}), dialog.closeRequests);
    EXPECT_EQ(std::vector<int>{IDOK}, dialog.closedWith);
}

TEST_F(ModalDialogTest, MissingTemplateReturnsThePlatformFailure) {
    RecordingDialog dialog(Owner(), 999);
    EXPECT_EQ(-1, dialog.RunModal());
    EXPECT_EQ(0, dialog.shows);
    EXPECT_TRUE(IsWindowEnabled(magnifier.Window()));
}

// A failure inside a dialog's handler is reported in the error box and the
// dialog goes on; it never unwinds through the platform's dialog manager.
TEST_F(ModalDialogTest, FailureInAHandlerIsReportedAndTheDialogGoesOn) {
    RecordingDialog dialog(Owner());
    dialog.throwOnDecimal = true;
    std::string boxText;
    DialogDriver driver(dialog);
    driver.Then([&](HWND d) { PostMessageA(GetDlgItem(d, IDC_DECIMAL), BM_CLICK, 0, 0); })
        .Then([&](HWND d) {
            // Runs in the error box's own loop, while the click is still being handled.
            HWND box = nullptr;
            EXPECT_TRUE(WaitFor([&] { return (box = FindOtherDialog(d)) != nullptr; }, 3000));
            if (box != nullptr) {
                boxText = ControlText(box, 0xFFFF);
                PostMessageA(box, WM_COMMAND, IDOK, 0);
            }
        })
        .Then([&](HWND d) { ClickButton(d, IDOK); });
    EXPECT_EQ(IDOK, driver.Run());
    EXPECT_EQ(FormatErrorText(ERROR_FILE_NOT_FOUND).Text(), boxText);
    EXPECT_EQ(std::vector<int>{IDOK}, dialog.closedWith);
}

TEST_F(ModalDialogTest, ControlHelpers) {
    RecordingDialog dialog(Owner());
    DialogDriver driver(dialog);
    driver.Then([&](HWND d) {
        // Nothing selected in an empty list, nor in a list that is not there.
        EXPECT_EQ(-1, dialog.GetComboSelection(IDC_FORMAT_LIST));
        EXPECT_EQ(-1, dialog.GetComboSelection(4242));
        dialog.AddComboString(IDC_FORMAT_LIST, "first");
        dialog.AddComboString(IDC_FORMAT_LIST, "second");
        dialog.SetComboSelection(IDC_FORMAT_LIST, 1);
        EXPECT_EQ(1, dialog.GetComboSelection(IDC_FORMAT_LIST));
        EXPECT_EQ("second", ControlText(d, IDC_FORMAT_LIST));

        // A text longer than the 260-byte buffer comes back cut at 259.
        std::string longText;
        for (int i = 0; i < 300; ++i) longText += static_cast<char>('a' + i % 26);
        SetDlgItemTextA(d, IDC_PREFIX, longText.c_str());
        CountedString read("old");
        dialog.GetItemText(IDC_PREFIX, read);
        EXPECT_EQ(259, read.Length());
        EXPECT_EQ(longText.substr(0, 259), read.Text());
        dialog.GetItemText(4242, read);
        EXPECT_EQ(0, read.Length());

        dialog.SetItemText(IDC_SUFFIX, "abc");
        EXPECT_EQ("abc", ControlText(d, IDC_SUFFIX));

        dialog.SetItemCheck(IDC_HEXADECIMAL, true);
        EXPECT_TRUE(IsChecked(d, IDC_HEXADECIMAL));
        dialog.SetItemCheck(IDC_HEXADECIMAL, false);
        EXPECT_FALSE(IsChecked(d, IDC_HEXADECIMAL));

        // Selecting a text selects all of it and gives the field the focus.
        dialog.SelectItemText(IDC_SUFFIX);
        DWORD start = 1, end = 0;
        SendDlgItemMessageA(d, IDC_SUFFIX, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                            reinterpret_cast<LPARAM>(&end));
        EXPECT_EQ(0u, start);
        EXPECT_EQ(3u, end);
        EXPECT_EQ(GetDlgItem(d, IDC_SUFFIX), GetFocus());

        // A missing id: no limit, no selection and no focus change anywhere.
        dialog.LimitItemText(4242, 1);
        dialog.SelectItemText(4242);
        EXPECT_EQ(GetDlgItem(d, IDC_SUFFIX), GetFocus());
        EXPECT_EQ(3u, end);

        // The limit applies to typing only.
        dialog.LimitItemText(IDC_SEPARATOR, 1);
        EXPECT_EQ(1, static_cast<int>(SendDlgItemMessageA(d, IDC_SEPARATOR, EM_GETLIMITTEXT, 0, 0)));
        TypeText(d, IDC_SEPARATOR, "xy");
        EXPECT_EQ("x", ControlText(d, IDC_SEPARATOR));
        dialog.SetItemText(IDC_SEPARATOR, "longer");
        EXPECT_EQ("longer", ControlText(d, IDC_SEPARATOR));
    }).Then([&](HWND d) { ClickButton(d, IDOK); });
    EXPECT_EQ(IDOK, driver.Run());
}

}  // namespace
