// The Colour Format dialog driven through its controls as a user drives it:
// list picks, radio clicks and typed characters, with the preview line, the
// live settings and the main window's info texts after each of them; then
// Cancel putting everything back and OK keeping it for the INI file. Opened
// by the main window's command, as the program opens it; on its own, what it
// reports to its owner.
#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>
#include <windows.h>

#include "app/settings.h"
#include "color/color_format.h"
#include "dialog_driver.h"
#include "dialogs/color_format_dialog.h"
#include "resources/resource_ids.h"
#include "test_support.h"

namespace {

// The pointer rests on this pixel of the test scene: red 20, green 30, blue 0.
constexpr int POINTER_X = 20;
constexpr int POINTER_Y = 30;

// What the dialog and the settings show after a step.
struct Shown {
    std::string preview;
    int listIndex;
    bool decimalChecked;
    bool hexChecked;
    std::string prefix, separator, suffix;  // the fields
    int format, hex;                        // the settings
    std::string settingPrefix, settingSeparator, settingSuffix;
};

Shown ReadShown(HWND d) {
    using namespace AppSettings;
    return {ControlText(d, IDC_PREVIEW), ListSelection(d, IDC_FORMAT_LIST),
            IsChecked(d, IDC_DECIMAL),   IsChecked(d, IDC_HEXADECIMAL),
            ControlText(d, IDC_PREFIX),  ControlText(d, IDC_SEPARATOR),
            ControlText(d, IDC_SUFFIX),  FORMAT,
            HEX,                         PREFIX.Text(),
            SEPARATOR.Text(),            SUFFIX.Text()};
}

// The main window's info lines as "label value" for each line with a label.
std::string InfoLines(MagnifierWindow& w) {
    const InfoTexts& texts = w.Texts();
    std::string lines;
    for (int i = 0; i < 3; ++i) {
        if (texts.labels[i].Length() == 0) continue;
        if (!lines.empty()) lines += " | ";
        lines += std::string(texts.labels[i].Text()) + " " + texts.values[i].Text();
    }
    return lines;
}

// The texts and HEX, with the kind they make, as a load leaves them.
void SetFormatSettings(int hex, const char* prefix, const char* separator, const char* suffix) {
    ValueFormat format = StoredValueFormat();
    format.hex = hex;
    format.prefix = prefix;
    format.separator = separator;
    format.suffix = suffix;
    ClassifyFormat(format);
    StoreValueFormat(format);
}

// A field's whole text selected, as a double click or Tab would leave it.
void SelectField(HWND d, int id) {
    SendDlgItemMessageA(d, id, EM_SETSEL, 0, -1);
}

class ColorFormatDialogTest : public testing::Test {
protected:
    static void SetUpTestSuite() { scene = new TestScene(); }
    static void TearDownTestSuite() {
        delete scene;
        scene = nullptr;
    }

    // The main window built from the current settings, with the pointer read
    // once on the known scene pixel, as the first poll of the program reads it.
    void OpenMainWindow() {
        SetCursorPos(POINTER_X, POINTER_Y);
        magnifier.reset(new HiddenMagnifier());
        magnifier->Tick();
        ASSERT_EQ(POINTER_X, (*magnifier)->Tracking().Pointer().x);
        ASSERT_EQ(SceneColor(POINTER_X, POINTER_Y), (*magnifier)->Sample().sampledColor);
    }
    MagnifierWindow& Main() { return *magnifier->Object(); }

    static TestScene* scene;
    DefaultSettings defaults;
    std::unique_ptr<HiddenMagnifier> magnifier;
};

TestScene* ColorFormatDialogTest::scene = nullptr;

// Each step from the state the one before left, as one user session.
TEST_F(ColorFormatDialogTest, EachChangeShowsInThePreviewTheSettingsAndTheMainWindow) {
    SetFormatSettings(1, "[", ";", "]");
    OpenMainWindow();
    struct Step {
        const char* what;
        std::function<void(HWND)> act;
        Shown shown;
        const char* info;
    };
    const Step steps[] = {
        {"opened on a custom format", [](HWND) {},
         {"[0xFF;0xFF;0xFF]", 3, false, true, "[", ";", "]", 4, 1, "[", ";", "]"},
         "Red: 0x14 | Green: 0x1E | Blue: 0x00"},
        {"Decimal picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 0); },
         {"255, 255, 255", 0, true, false, "", ", ", "", 1, 0, "", ", ", ""},
         "Red: 20 | Green: 30 | Blue: 0"},
        {"Hexadecimal picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 1); },
         {"0xFF, 0xFF, 0xFF", 1, false, true, "", ", ", "", 2, 1, "", ", ", ""},
         "Red: 0x14 | Green: 0x1E | Blue: 0x00"},
        {"Internet (HTML) picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 2); },
         {"#FFFFFF", 2, false, true, "#", "", "", 3, 1, "#", "", ""},
         "HTML: #141E00"},
        {"Decimal clicked", [](HWND d) { ClickButton(d, IDC_DECIMAL); },
         {"#255255255", 3, true, false, "#", "", "", 4, 0, "#", "", ""},
         "Red: 20 | Green: 30 | Blue: 0"},
        {"Decimal picked again", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 0); },
         {"255, 255, 255", 0, true, false, "", ", ", "", 1, 0, "", ", ", ""},
         "Red: 20 | Green: 30 | Blue: 0"},
        {"( typed into the prefix", [](HWND d) { TypeText(d, IDC_PREFIX, "("); },
         {"(255, 255, 255", 3, true, false, "(", ", ", "", 4, 0, "(", ", ", ""},
         "Red: 20 | Green: 30 | Blue: 0"},
        {"( deleted again", [](HWND d) { TypeText(d, IDC_PREFIX, "\b"); },
         {"255, 255, 255", 0, true, false, "", ", ", "", 1, 0, "", ", ", ""},
         "Red: 20 | Green: 30 | Blue: 0"},
        {"Custom picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 3); },
         {"255, 255, 255", 0, true, false, "", ", ", "", 1, 0, "", ", ", ""},
         "Red: 20 | Green: 30 | Blue: 0"},
        {"Hexadecimal clicked", [](HWND d) { ClickButton(d, IDC_HEXADECIMAL); },
         {"0xFF, 0xFF, 0xFF", 1, false, true, "", ", ", "", 2, 1, "", ", ", ""},
         "Red: 0x14 | Green: 0x1E | Blue: 0x00"},
        {"three characters typed into the prefix", [](HWND d) { TypeText(d, IDC_PREFIX, "abc"); },
         {"ab0xFF, 0xFF, 0xFF", 3, false, true, "ab", ", ", "", 4, 1, "ab", ", ", ""},
         "Red: 0x14 | Green: 0x1E | Blue: 0x00"},
        {"three characters typed over the separator",
         [](HWND d) {
             SelectField(d, IDC_SEPARATOR);
             TypeText(d, IDC_SEPARATOR, "-+=");
         },
         {"ab0xFF-+0xFF-+0xFF", 3, false, true, "ab", "-+", "", 4, 1, "ab", "-+", ""},
         "Red: 0x14 | Green: 0x1E | Blue: 0x00"},
        {"three characters typed into the suffix", [](HWND d) { TypeText(d, IDC_SUFFIX, "xyz"); },
         {"ab0xFF-+0xFF-+0xFFxy", 3, false, true, "ab", "-+", "xy", 4, 1, "ab", "-+", "xy"},
         "Red: 0x14 | Green: 0x1E | Blue: 0x00"},
    };
    std::vector<Shown> seen;
    std::vector<std::string> info;
    DialogDriver driver(magnifier->Window(), CMD_COLOR_FORMAT);
    for (const Step& step : steps) {
        driver.Then([&](HWND d) {
            step.act(d);
            seen.push_back(ReadShown(d));
            info.push_back(InfoLines(Main()));
        });
    }
    driver.Then([](HWND d) { ClickButton(d, IDOK); });
    EXPECT_NE(DialogDriver::TIMED_OUT, driver.Run());
    EXPECT_TRUE(driver.AllStepsRan());
    ASSERT_EQ(std::size(steps), seen.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        const Shown& e = steps[i].shown;
        const Shown& a = seen[i];
        EXPECT_EQ(e.preview, a.preview);
        EXPECT_EQ(e.listIndex, a.listIndex);
        EXPECT_EQ(e.decimalChecked, a.decimalChecked);
        EXPECT_EQ(e.hexChecked, a.hexChecked);
        EXPECT_EQ(e.prefix, a.prefix);
        EXPECT_EQ(e.separator, a.separator);
        EXPECT_EQ(e.suffix, a.suffix);
        EXPECT_EQ(e.format, a.format);
        EXPECT_EQ(e.hex, a.hex);
        EXPECT_EQ(e.settingPrefix, a.settingPrefix);
        EXPECT_EQ(e.settingSeparator, a.settingSeparator);
        EXPECT_EQ(e.settingSuffix, a.settingSuffix);
        EXPECT_EQ(steps[i].info, info[i]);
    }
}

// Cancel, in each of its forms, after changes made through the list, the
// radio buttons and typing, with the typing field still focused: all five
// settings come back and the main window's title is drawn with them again.
TEST_F(ColorFormatDialogTest, CancelRestoresAllFiveSettingsAndRedrawsTheMainWindow) {
    struct Case {
        const char* what;
        std::function<void(HWND)> cancel;
    };
    const Case cases[] = {
        {"Cancel button", [](HWND d) { ClickButton(d, IDCANCEL); }},
        {"Escape", [](HWND d) { PressKey(d, VK_ESCAPE); }},
        {"close box", [](HWND d) { ClickCloseBox(d); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        AppSettings::HEADER_KIND = HEADER_HIDDEN;
        SetFormatSettings(1, "<", "|", ">");
        OpenMainWindow();
        std::vector<std::string> titles;
        HWND main = magnifier->Window();
        DialogDriver driver(main, CMD_COLOR_FORMAT);
        driver.Then([&](HWND) { titles.push_back(WindowText(main)); })
            .Then([&](HWND d) {
                PickListEntry(d, IDC_FORMAT_LIST, 2);
                titles.push_back(WindowText(main));
            })
            .Then([&](HWND d) {
                ClickButton(d, IDC_DECIMAL);
                titles.push_back(WindowText(main));
            })
            .Then([&](HWND d) {
                SelectField(d, IDC_SUFFIX);
                TypeText(d, IDC_SUFFIX, "!");
                titles.push_back(WindowText(main));
                EXPECT_EQ(GetDlgItem(d, IDC_SUFFIX), GetFocus());
            })
            .Then(c.cancel);
        EXPECT_NE(DialogDriver::TIMED_OUT, driver.Run());
        EXPECT_TRUE(driver.AllStepsRan());
        EXPECT_EQ((std::vector<std::string>{"R: 0x14, G: 0x1E, B: 0x00", "HTML: #141E00", "R: 20, G: 30, B: 0",
                                            "R: 20, G: 30, B: 0"}),
                  titles);
        EXPECT_EQ(FORMAT_CUSTOM, AppSettings::FORMAT);
        EXPECT_EQ(1, AppSettings::HEX);
        EXPECT_STREQ("<", AppSettings::PREFIX.Text());
        EXPECT_STREQ("|", AppSettings::SEPARATOR.Text());
        EXPECT_STREQ(">", AppSettings::SUFFIX.Text());
        EXPECT_EQ("R: 0x14, G: 0x1E, B: 0x00", WindowText(main));
        EXPECT_EQ("R: 0x14 | G: 0x1E | B: 0x00", InfoLines(Main()));
        magnifier.reset();
    }
}

// Opened by its command, the dialog shows texts longer than typing allows
// whole; OK keeps the changes, and saving the settings writes them out.
TEST_F(ColorFormatDialogTest, OkKeepsTheChangesForTheSettingsFile) {
    RemoveSettingsFile();
    // Far wider than its field, and longer than the two typed characters.
    const std::string prefix = "Colour at the pointer: rgb(";
    SetFormatSettings(0, prefix.c_str(), " / ", ")");
    OpenMainWindow();
    Shown opened = {}, changed = {};
    DialogDriver driver(magnifier->Window(), CMD_COLOR_FORMAT);
    driver.Then([&](HWND d) { opened = ReadShown(d); })
        .Then([&](HWND d) {
            ClickButton(d, IDC_HEXADECIMAL);
            changed = ReadShown(d);
            SetFocus(GetDlgItem(d, IDC_PREFIX));
        })
        .Then([](HWND d) { PressKey(d, VK_RETURN); });
    driver.Run();
    EXPECT_TRUE(driver.AllStepsRan());
    EXPECT_EQ(prefix + "255 / 255 / 255)", opened.preview);
    EXPECT_EQ(3, opened.listIndex);
    EXPECT_EQ(prefix, opened.prefix);
    EXPECT_EQ(" / ", opened.separator);
    EXPECT_EQ(")", opened.suffix);
    EXPECT_EQ(prefix + "0xFF / 0xFF / 0xFF)", changed.preview);

    EXPECT_EQ(FORMAT_CUSTOM, AppSettings::FORMAT);
    EXPECT_EQ(1, AppSettings::HEX);
    EXPECT_EQ(prefix, AppSettings::PREFIX.Text());
    EXPECT_STREQ(" / ", AppSettings::SEPARATOR.Text());
    EXPECT_STREQ(")", AppSettings::SUFFIX.Text());

    SaveSettings();
    std::string ini = ReadWholeFile(SettingsFilePath());
    // Spaces are stored as byte 0x85.
    const char* const lines[] = {"FORMAT=4", "HEX=1", "PREFIX=Colour\x85" "at\x85the\x85pointer:\x85rgb(",
                                 "SEPARATOR=\x85/\x85", "SUFFIX=)"};
    for (const char* line : lines) {
        EXPECT_NE(std::string::npos, ini.find(std::string(line) + "\r\n")) << line << " in\n" << ini;
    }
    RemoveSettingsFile();
}

}  // namespace

namespace {

// The controls that only the prefix, separator and suffix formats use.
bool TextControlsEnabled(HWND d, bool& mixed) {
    const int ids[] = {IDC_DECIMAL, IDC_HEXADECIMAL, IDC_PREFIX, IDC_SEPARATOR, IDC_SUFFIX};
    int enabled = 0;
    for (int id : ids) {
        if (IsWindowEnabled(GetDlgItem(d, id))) ++enabled;
    }
    mixed = enabled != 0 && enabled != 5;
    return enabled == 5;
}

// CSS, HSL and HSV after Custom: their own preview and header texts, the text
// controls disabled while one is chosen, the custom texts kept underneath,
// and Custom going back to them.
TEST_F(ColorFormatDialogTest, NamedModelsShowTheirTextsAndDisableTheCustomControls) {
    SetFormatSettings(1, "[", ";", "]");
    OpenMainWindow();
    struct Step {
        const char* what;
        std::function<void(HWND)> act;
        const char* preview;
        int listIndex;
        int format;
        bool controlsEnabled;
        const char* info;
    };
    const Step steps[] = {
        {"opened on a custom format", [](HWND) {}, "[0xFF;0xFF;0xFF]", 3, FORMAT_CUSTOM, true,
         "Red: 0x14 | Green: 0x1E | Blue: 0x00"},
        {"CSS picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 4); }, "rgb(255, 255, 255)", 4, FORMAT_CSS,
         false, "Red: 20 | Green: 30 | Blue: 0"},
        {"HSL picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 5); }, "hsl(0, 0%, 100%)", 5, FORMAT_HSL, false,
         "Hue: 80 | Saturation: 100% | Lightness: 6%"},
        {"HSV picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 6); }, "hsv(0, 0%, 100%)", 6, FORMAT_HSV, false,
         "Hue: 80 | Saturation: 100% | Value: 12%"},
        {"Custom picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 3); }, "[0xFF;0xFF;0xFF]", 3, FORMAT_CUSTOM,
         true, "Red: 0x14 | Green: 0x1E | Blue: 0x00"},
        {"HSV picked again", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 6); }, "hsv(0, 0%, 100%)", 6, FORMAT_HSV,
         false, "Hue: 80 | Saturation: 100% | Value: 12%"},
        {"Decimal picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 0); }, "255, 255, 255", 0, FORMAT_DECIMAL,
         true, "Red: 20 | Green: 30 | Blue: 0"},
        {"HSL picked again", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 5); }, "hsl(0, 0%, 100%)", 5, FORMAT_HSL,
         false, "Hue: 80 | Saturation: 100% | Lightness: 6%"},
    };
    struct Seen {
        std::string preview;
        int listIndex;
        int format;
        bool enabled;
        bool mixed;
        std::string info;
    };
    std::vector<Seen> seen;
    DialogDriver driver(magnifier->Window(), CMD_COLOR_FORMAT);
    for (const Step& step : steps) {
        driver.Then([&](HWND d) {
            step.act(d);
            Seen s;
            s.preview = ControlText(d, IDC_PREVIEW);
            s.listIndex = ListSelection(d, IDC_FORMAT_LIST);
            s.format = AppSettings::FORMAT;
            s.enabled = TextControlsEnabled(d, s.mixed);
            s.info = InfoLines(Main());
            seen.push_back(s);
        });
    }
    driver.Then([](HWND d) { ClickButton(d, IDOK); });
    EXPECT_NE(DialogDriver::TIMED_OUT, driver.Run());
    EXPECT_TRUE(driver.AllStepsRan());
    ASSERT_EQ(std::size(steps), seen.size());
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(steps[i].what);
        EXPECT_EQ(steps[i].preview, seen[i].preview);
        EXPECT_EQ(steps[i].listIndex, seen[i].listIndex);
        EXPECT_EQ(steps[i].format, seen[i].format);
        EXPECT_EQ(steps[i].controlsEnabled, seen[i].enabled);
        EXPECT_FALSE(seen[i].mixed);
        EXPECT_EQ(steps[i].info, seen[i].info);
    }
    // OK keeps HSL; the decimal texts that Decimal applied stay underneath.
    EXPECT_EQ(FORMAT_HSL, AppSettings::FORMAT);
    EXPECT_EQ(0, AppSettings::HEX);
    EXPECT_STREQ(", ", AppSettings::SEPARATOR.Text());
    EXPECT_EQ("hsl(80, 100%, 6%)",
              std::string(FormatColorValue(Main().Sample().sampledColor, StoredValueFormat()).Text()));
}

// A format as one line, to compare what was reported with what was meant.
std::string Described(const ValueFormat& f) {
    return "kind " + std::to_string(f.kind) + " hex " + std::to_string(f.hex) + " [" + f.prefix.Text() + "] [" +
           f.separator.Text() + "] [" + f.suffix.Text() + "] web-safe " + std::to_string(f.webSafe);
}

ValueFormat MakeFormat(int kind, int hex, const char* prefix, const char* separator, const char* suffix) {
    ValueFormat f;
    f.kind = kind;
    f.hex = hex;
    f.prefix = prefix;
    f.separator = separator;
    f.suffix = suffix;
    f.webSafe = 1;
    return f;
}

// On its own, with no main window and no settings behind it: the dialog
// edits its own copy of the format it was given and reports every change at
// once; Cancel, with the field just typed into still focused, reports the
// start format again, and OK leaves the last change standing.
TEST_F(ColorFormatDialogTest, ReportsEachChangeAndTheStartFormatOnCancel) {
    const ValueFormat start = MakeFormat(FORMAT_CUSTOM, 1, "<", "|", ">");
    struct Step {
        const char* what;
        std::function<void(HWND)> act;
        ValueFormat reported;
    };
    const Step steps[] = {
        {"Internet (HTML) picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 2); },
         MakeFormat(FORMAT_HTML, 1, "#", "", "")},
        {"Decimal clicked", [](HWND d) { ClickButton(d, IDC_DECIMAL); }, MakeFormat(FORMAT_CUSTOM, 0, "#", "", "")},
        {"HSV picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 6); }, MakeFormat(FORMAT_HSV, 0, "#", "", "")},
        {"Custom picked", [](HWND d) { PickListEntry(d, IDC_FORMAT_LIST, 3); },
         MakeFormat(FORMAT_CUSTOM, 0, "#", "", "")},
        {"! typed over the suffix",
         [](HWND d) {
             SelectField(d, IDC_SUFFIX);
             TypeText(d, IDC_SUFFIX, "!");
         },
         MakeFormat(FORMAT_CUSTOM, 0, "#", "", "!")},
    };
    for (int end : {IDCANCEL, IDOK}) {
        SCOPED_TRACE(end == IDOK ? "OK" : "Cancel");
        std::vector<std::string> reports;
        ColorFormatDialog dialog(nullptr, start, [&](const ValueFormat& f) { reports.push_back(Described(f)); });
        DialogDriver driver(dialog);
        std::vector<std::string> seen;
        for (const Step& step : steps) {
            driver.Then([&](HWND d) {
                reports.clear();
                step.act(d);
                seen.push_back(reports.empty() ? "no report" : reports.back());
                EXPECT_EQ(Described(dialog.Format()), seen.back()) << step.what;
            });
        }
        driver.Then([&](HWND d) {
            reports.clear();
            ASSERT_EQ(GetDlgItem(d, IDC_SUFFIX), GetFocus());
            ClickButton(d, end);
        });
        EXPECT_EQ(end, driver.Run());
        ASSERT_EQ(std::size(steps), seen.size());
        for (size_t i = 0; i < seen.size(); ++i) {
            EXPECT_EQ(Described(steps[i].reported), seen[i]) << steps[i].what;
        }
        if (end == IDCANCEL) {
            // The last word is the start format, whatever the field reports
            // as it loses the focus.
            ASSERT_FALSE(reports.empty());
            EXPECT_EQ(Described(start), reports.back());
            EXPECT_EQ(Described(start), Described(dialog.Format()));
        } else {
            for (const std::string& report : reports) {
                EXPECT_EQ(Described(steps[std::size(steps) - 1].reported), report);
            }
        }
    }
}

}  // namespace
