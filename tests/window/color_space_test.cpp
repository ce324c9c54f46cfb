// Options > Color Space through the window: the values, the copies, the
// contrast, the header's line and the title follow the converted value,
// which is that of the device value the renderer sampled (the mean too).
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "../output/window_answerer.h"
#include "color/color_measures.h"
#include "foundation/errors.h"
#include "live_view_fixture.h"
#include "render/color_conversion.h"
#include "resources/resource_ids.h"

namespace {

const char* const SWAPPED = "Z:\\usr\\share\\color\\icc\\colord\\SwappedRedAndGreen.icc";

class ColorSpaceCommands : public LiveViewTest {
protected:
    void Command(int id) { SendMessageA(Window(), WM_COMMAND, id, 0); }
    bool Checked(int id) { return (GetMenuState(View().MenuHandle(), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
    // The device value sampled now, as the system converts it.
    SpaceValue Converted(int space) {
        ColorConversion conversion;
        return conversion.Convert(Sampled(), PixelPoint{START.x, START.y}, space, Wide(SWAPPED));
    }
    std::string Line(int i) { return Texts().values[i].Text(); }
};

}  // namespace

TEST_F(ColorSpaceCommands, ValuesCopiesContrastAndHeaderFollowTheSpace) {
    AppSettings::MONITOR_PROFILE = Wide(SWAPPED);
    // Red 200, green 100: the swapped profile shows them the other way round.
    const POINT p = {256 * 2 + 200, 512 + 100};
    MoveTo(p);
    Tick();
    ASSERT_EQ("200", Line(0));
    const int linesBefore = HeaderHeight();
    EXPECT_TRUE(Checked(CMD_SPACE_AS_DISPLAYED));

    Command(CMD_SPACE_SRGB);
    EXPECT_EQ(1, AppSettings::COLOR_SPACE);
    EXPECT_TRUE(Checked(CMD_SPACE_SRGB));
    EXPECT_FALSE(Checked(CMD_SPACE_AS_DISPLAYED));
    const Color srgb = Converted(SPACE_SRGB).color;
    ASSERT_LE(std::abs(GreenOf(srgb) - 200), 2) << "no swap: " << GreenOf(srgb);
    EXPECT_EQ(std::to_string(RedOf(srgb)), Line(0));
    EXPECT_EQ(std::to_string(GreenOf(srgb)), Line(1));
    EXPECT_EQ(std::to_string(BlueOf(srgb)), Line(2));
    EXPECT_EQ("sRGB from Swapped Red and Green", Line(COLOR_LINES));
    EXPECT_GT(HeaderHeight(), linesBefore) << "no line for the space";
    SendMessageA(Window(), WM_COMMAND, CMD_COPY_VALUES, 0);
    EXPECT_EQ(Line(0) + ", " + Line(1) + ", " + Line(2), CopiedText());
    // The contrast is that of the converted value.
    AppSettings::REFERENCE = 0;
    SendMessageA(Window(), WM_COMMAND, CMD_COPY_CONTRAST, 0);
    EXPECT_EQ(FormatContrastRatio(ContrastHundredths(srgb, 0)).Text(), CopiedText());

    // Display P3: the formats as for sRGB, and rgb() in CSS's own form.
    Command(CMD_SPACE_DISPLAY_P3);
    const SpaceValue p3 = Converted(SPACE_DISPLAY_P3);
    EXPECT_EQ(std::to_string(RedOf(p3.color)), Line(0));
    EXPECT_EQ("Display P3 from Swapped Red and Green", Line(COLOR_LINES));
    AppSettings::FORMAT = FORMAT_CSS;
    View().UpdateView(UPDATE_INFO, false);
    char css[64];
    std::snprintf(css, sizeof css, "color(display-p3 %.4f %.4f %.4f)", p3.channels[0], p3.channels[1],
                  p3.channels[2]);
    SendMessageA(Window(), WM_COMMAND, CMD_COPY_VALUES, 0);
    EXPECT_EQ(css, CopiedText());
    char red[16];
    std::snprintf(red, sizeof red, "%.4f", p3.channels[0]);
    EXPECT_EQ(red, Line(0));

    // Hidden info: the title ends with the space's name.
    AppSettings::FORMAT = FORMAT_DECIMAL;
    Command(CMD_SPACE_SRGB);
    Command(CMD_TOGGLE_INFO);
    const std::string title = TitleOf(Window());
    EXPECT_EQ(", sRGB", title.substr(title.size() - 6)) << title;
    Command(CMD_TOGGLE_INFO);

    // As displayed again: the device values and no line.
    Command(CMD_SPACE_AS_DISPLAYED);
    EXPECT_EQ("200", Line(0));
    EXPECT_EQ(linesBefore, HeaderHeight());
}

TEST_F(ColorSpaceCommands, TheMeanIsTakenOfTheDeviceValuesThenConverted) {
    AppSettings::MONITOR_PROFILE = Wide(SWAPPED);
    AppSettings::SAMPLE_SIZE = 5;
    AppSettings::COLOR_SPACE = SPACE_SRGB;
    const POINT p = {256 + 40, 512 + 90};
    MoveTo(p);
    Tick();
    // The renderer's sample is the mean of the device values round p.
    EXPECT_EQ(MakeColor(40, 90, BlueOf(SceneColor(p.x, p.y))), Sampled() & 0xFFFFFF);
    const Color converted = Converted(SPACE_SRGB).color;
    EXPECT_EQ(std::to_string(RedOf(converted)), Line(0));
    EXPECT_EQ(std::to_string(GreenOf(converted)), Line(1));
}

TEST_F(ColorSpaceCommands, AProfileChosenInTheDialogOrRefusedWithTheReason) {
    AppSettings::COLOR_SPACE = SPACE_SRGB;
    MoveTo(POINT{256 + 40, 512 + 90});
    Tick();
    auto grayed = [this](int id) { return (GetMenuState(View().MenuHandle(), id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
    EXPECT_TRUE(grayed(CMD_SYSTEM_PROFILE));
    const std::string adobe = "Z:\\usr\\share\\color\\icc\\colord\\AdobeRGB1998.icc";
    {
        WindowAnswerer answerer(adobe);
        Command(CMD_MONITOR_PROFILE);
        answerer.Finish();
        ASSERT_EQ(1u, answerer.dialogs.size());
        EXPECT_EQ("Monitor Profile", answerer.dialogs[0].title);
        EXPECT_TRUE(answerer.boxes.empty());
    }
    EXPECT_EQ(adobe, Utf8(AppSettings::MONITOR_PROFILE));
    EXPECT_TRUE(Checked(CMD_MONITOR_PROFILE));
    EXPECT_FALSE(grayed(CMD_SYSTEM_PROFILE));
    EXPECT_EQ("sRGB from Compatible with Adobe...", Line(COLOR_LINES));

    // A file cut in half: one box with the reason, and the choice stays.
    const std::string bytes = ReadWholeFile(adobe);
    const std::string cut = TestProgramFolder() + "\\cut.icc";
    WriteWholeFile(cut, bytes.substr(0, bytes.size() / 2));
    {
        WindowAnswerer answerer(cut);
        Command(CMD_MONITOR_PROFILE);
        answerer.Finish();
        ASSERT_EQ(1u, answerer.boxes.size());
        EXPECT_NE(std::string::npos, answerer.boxes[0].find("The color profile cannot be used:")) << answerer.boxes[0];
        EXPECT_NE(std::string::npos, answerer.boxes[0].find("cut.icc")) << answerer.boxes[0];
        EXPECT_NE(std::string::npos, answerer.boxes[0].find(FormatErrorText(ERROR_INVALID_PROFILE).Text()))
            << answerer.boxes[0];
    }
    DeleteFileW(Wide(cut).c_str());
    EXPECT_EQ(adobe, Utf8(AppSettings::MONITOR_PROFILE));

    Command(CMD_SYSTEM_PROFILE);
    EXPECT_TRUE(AppSettings::MONITOR_PROFILE.empty());
    EXPECT_FALSE(Checked(CMD_MONITOR_PROFILE));
    EXPECT_TRUE(grayed(CMD_SYSTEM_PROFILE));
    EXPECT_EQ("sRGB: no monitor profile, taken as sRGB", Line(COLOR_LINES));
}
