// The About box as a user meets it: its caption and texts, the keys and the
// close box that end it, and the two links, which close it as they open.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>
#include <windows.h>

#include "dialog_driver.h"
#include "dialogs/about_dialog.h"
#include "resources/resource_ids.h"
#include "test_support.h"

namespace {

// The real box with the shell's part recorded instead of performed, so that
// no browser or mail program starts.
class RecordingAboutDialog : public AboutDialog {
public:
    explicit RecordingAboutDialog(HWND owner) : AboutDialog(owner) {}

    std::vector<std::string> opened;

protected:
    void OpenLink(const CountedString& link) override { opened.push_back(link.Text()); }
};

// The box shown with another caption text in its template's place.
class RecaptionedAboutDialog : public RecordingAboutDialog {
public:
    RecaptionedAboutDialog(HWND owner, std::string caption)
        : RecordingAboutDialog(owner), caption(std::move(caption)) {}

protected:
    void OnShow() override {
        SetWindowTextA(window, caption.c_str());
        RecordingAboutDialog::OnShow();
    }

private:
    std::string caption;
};

class AboutDialogTest : public testing::Test {
protected:
    DefaultSettings defaults;
    HiddenMagnifier magnifier;
};

TEST_F(AboutDialogTest, CaptionAndTheWaysToEndIt) {
    struct Case {
        const char* what;
        std::function<void(HWND)> act;
        int code;
    };
    const Case cases[] = {
        {"Enter", [](HWND d) { PressKey(d, VK_RETURN); }, IDOK},
        {"Escape", [](HWND d) { PressKey(d, VK_ESCAPE); }, IDCANCEL},
        {"close box", [](HWND d) { ClickCloseBox(d); }, IDCANCEL},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RecordingAboutDialog dialog(magnifier.Window());
        std::string caption;
        DialogDriver driver(dialog);
        driver.Then([&](HWND d) { caption = WindowText(d); }).Then(c.act);
        EXPECT_EQ(c.code, driver.Run());
        EXPECT_EQ("About Hueglass " HUEGLASS_VERSION_TEXT, caption);
        EXPECT_TRUE(dialog.opened.empty());
    }
}

TEST_F(AboutDialogTest, OpenedByItsCommandWithIconNoticeAndLinks) {
    std::string caption, notice, web, mail;
    HICON icon = nullptr;
    bool ownerEnabled = true;
    DialogDriver driver(magnifier.Window(), CMD_ABOUT);
    driver
        .Then([&](HWND d) {
            caption = WindowText(d);
            ownerEnabled = IsWindowEnabled(magnifier.Window()) != 0;
            web = ControlText(d, IDC_WEB_LINK);
            mail = ControlText(d, IDC_MAIL_LINK);
            HWND iconControl = GetWindow(GetDlgItem(d, IDOK), GW_HWNDNEXT);
            icon = reinterpret_cast<HICON>(SendMessageA(iconControl, STM_GETICON, 0, 0));
            notice = WindowText(GetWindow(iconControl, GW_HWNDNEXT));
        })
        .Then([](HWND d) { PressKey(d, VK_ESCAPE); });
    driver.Run();
    EXPECT_TRUE(driver.AllStepsRan());
    EXPECT_EQ("About Hueglass " HUEGLASS_VERSION_TEXT, caption);
    EXPECT_FALSE(ownerEnabled);
    EXPECT_TRUE(IsWindowEnabled(magnifier.Window()));
    EXPECT_NE(nullptr, icon);
    EXPECT_EQ(0u, notice.find("Hueglass\n\n"));
    EXPECT_EQ("https://hueglass.example.org/", web);
    EXPECT_EQ(0u, mail.find("mailto:"));
    EXPECT_EQ(std::string::npos, mail.find(' '));
}

TEST_F(AboutDialogTest, ClickingALinkOpensItsTextAndClosesTheBox) {
    const int links[] = {IDC_WEB_LINK, IDC_MAIL_LINK};
    for (int id : links) {
        SCOPED_TRACE(id);
        RecordingAboutDialog dialog(magnifier.Window());
        std::string text;
        DialogDriver driver(dialog);
        driver.Then([&](HWND d) {
            text = ControlText(d, id);
            ClickControl(d, id);
        });
        EXPECT_EQ(IDOK, driver.Run());
        EXPECT_EQ(std::vector<std::string>{text}, dialog.opened);
    }
}

// The caption text is only the place for the version: no other "%" in it is
// read as a directive, and the result keeps to the 259 characters a caption
// buffer holds.
TEST_F(AboutDialogTest, CaptionTextIsNeverUsedAsAPrintfFormat) {
    const std::string longStart(257, 'x');
    struct Case {
        std::string caption;
        std::string shown;
    };
    const Case cases[] = {
        {"%d %n %x %s %s %%s %", "%d %n %x " HUEGLASS_VERSION_TEXT " %s %%s %"},
        {longStart + "%s", (longStart + HUEGLASS_VERSION_TEXT).substr(0, 259)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        RecaptionedAboutDialog dialog(magnifier.Window(), c.caption);
        std::string caption;
        DialogDriver driver(dialog);
        driver.Then([&](HWND d) { caption = WindowText(d); }).Then([](HWND d) { ClickButton(d, IDOK); });
        EXPECT_EQ(IDOK, driver.Run());
        EXPECT_EQ(c.shown, caption);
    }
}

}  // namespace
