// The conversion of a sample to sRGB and Display P3 by the Windows colour
// system, compared with Little CMS's transicc on Debian's colord profiles
// (fixtures/transicc_values.txt, made by fixtures/make_transicc_values.py),
// with each profile chosen as a file and set as the screen's own.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/errors.h"
#include "render/color_conversion.h"
#include "test_support.h"

namespace {

const char* const PROFILE_FOLDER = "Z:\\usr\\share\\color\\icc\\colord\\";

struct Row {
    std::string profile;
    int space;
    int device[3];
    int expected[3];
    double channels[3];
};

std::vector<Row> FixtureRows() {
    std::vector<Row> rows;
    std::ifstream file(std::string(TEST_FIXTURES) + "/transicc_values.txt");
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream in(line);
        Row r;
        std::string space, arrow;
        in >> r.profile >> space >> r.device[0] >> r.device[1] >> r.device[2] >> arrow >> r.expected[0] >>
            r.expected[1] >> r.expected[2] >> r.channels[0] >> r.channels[1] >> r.channels[2];
        r.space = space == "P3" ? SPACE_DISPLAY_P3 : SPACE_SRGB;
        rows.push_back(r);
    }
    return rows;
}

FilePath ProfilePath(const std::string& name) {
    return Wide(PROFILE_FOLDER + name + ".icc");
}

// The largest difference in 8-bit steps over the rows of one profile (all
// rows when profile is empty), each channel compared; chosen empty takes
// the screen's profile.
int LargestDifference(ColorConversion& conversion, const std::vector<Row>& rows, const std::string& profile,
                      const FilePath& chosen) {
    int largest = 0;
    for (const Row& r : rows) {
        if (!profile.empty() && r.profile != profile) continue;
        const SpaceValue& v =
            conversion.Convert(MakeColor(r.device[0], r.device[1], r.device[2]), PixelPoint{5, 5}, r.space,
                               chosen.empty() && profile.empty() ? ProfilePath(r.profile) : chosen);
        const int got[3] = {RedOf(v.color), GreenOf(v.color), BlueOf(v.color)};
        for (int i = 0; i < 3; ++i) {
            const int d = std::abs(got[i] - r.expected[i]);
            if (d > largest) largest = d;
            EXPECT_LE(d, 1) << r.profile << (r.space == SPACE_DISPLAY_P3 ? " P3 " : " sRGB ") << r.device[0] << " "
                            << r.device[1] << " " << r.device[2] << " channel " << i << ": " << got[i] << " for "
                            << r.expected[i];
            EXPECT_NEAR(r.channels[i], v.channels[i], 1.0 / 255) << r.profile << " channel " << i;
        }
    }
    return largest;
}

// Sets the X screen's _ICC_PROFILE (or removes it, for an empty name)
// through the native helper.
void SetScreenProfile(const std::string& name) {
    const char* tools = std::getenv("HUEGLASS_NATIVE_TOOLS");
    ASSERT_NE(nullptr, tools) << "HUEGLASS_NATIVE_TOOLS names no folder (scripts/setup.sh sets it)";
    std::string command = std::string("'") + tools + "/screen_profile' " +
                          (name.empty() ? "clear" : "set /usr/share/color/icc/colord/" + name + ".icc");
    std::string output;
    ASSERT_EQ(0, RunHostCommand(command, output)) << command << ": " << output;
}

class ColorConversionTest : public testing::Test {
protected:
    void TearDown() override { SetScreenProfile(""); }
    const std::vector<Row> rows = FixtureRows();
};

}  // namespace

TEST_F(ColorConversionTest, ChosenProfilesConvertAsLittleCmsDoes) {
    ASSERT_GE(rows.size(), 90u) << "the fixture was not read";
    ColorConversion conversion;
    const int largest = LargestDifference(conversion, rows, "", FilePath());
    std::printf("largest difference from transicc over %u conversions: %d\n", static_cast<unsigned>(rows.size()),
                largest);
    // The swapped profile shows a wiring fault at a glance: its red is green.
    conversion.Convert(MakeColor(255, 0, 0), PixelPoint{5, 5}, SPACE_SRGB, ProfilePath("SwappedRedAndGreen"));
    EXPECT_STREQ("sRGB from Swapped Red and Green", conversion.SourceLine().Text());
}

TEST_F(ColorConversionTest, TheScreensProfileIsTheSystemsChoice) {
    for (const char* name : {"AdobeRGB1998", "SwappedRedAndGreen", "ProPhotoRGB"}) {
        SCOPED_TRACE(name);
        SetScreenProfile(name);
        // A changed association is seen after a display change.
        ColorConversion conversion;
        LargestDifference(conversion, rows, name, FilePath());
        conversion.DisplaysChanged();
        LargestDifference(conversion, rows, name, FilePath());
    }
    SetScreenProfile("AdobeRGB1998");
    ColorConversion conversion;
    conversion.Convert(MakeColor(10, 20, 30), PixelPoint{5, 5}, SPACE_DISPLAY_P3, FilePath());
    EXPECT_STREQ("Display P3 from Compatible with Adobe...", conversion.SourceLine().Text());
}

TEST_F(ColorConversionTest, AScreenWithoutProfileIsTakenAsSrgb) {
    SetScreenProfile("");
    ColorConversion conversion;
    const SpaceValue& v = conversion.Convert(MakeColor(200, 100, 50), PixelPoint{5, 5}, SPACE_SRGB, FilePath());
    EXPECT_EQ(MakeColor(200, 100, 50), v.color);
    EXPECT_STREQ("sRGB: no monitor profile, taken as sRGB", conversion.SourceLine().Text());
    // Display P3 of sRGB's red, as CSS Color 4 gives it: 0.9175 0.2003 0.1386.
    const SpaceValue& p3 = conversion.Convert(MakeColor(255, 0, 0), PixelPoint{5, 5}, SPACE_DISPLAY_P3, FilePath());
    EXPECT_NEAR(0.9175, p3.channels[0], 0.002);
    EXPECT_NEAR(0.2003, p3.channels[1], 0.002);
    EXPECT_NEAR(0.1386, p3.channels[2], 0.002);
}

TEST_F(ColorConversionTest, AnUnusableFileIsToldAndTakenAsSrgb) {
    const std::string adobe = ReadWholeFile(PROFILE_FOLDER + std::string("AdobeRGB1998.icc"));
    ASSERT_GT(adobe.size(), 1000u);
    std::string cmyk = adobe;
    // A printer's CMYK profile: the class and colour space of its header.
    cmyk.replace(12, 8, "prtrCMYK");
    const std::string folder = TestProgramFolder() + "\\";
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"cut in half.icc", adobe.substr(0, adobe.size() / 2)},
        {"notes.icc", "This is a text file, not a profile.\r\n"},
        {"printer.icc", cmyk},
        {"missing.icc", std::string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = folder + c.name;
        DeleteFileW(Wide(path).c_str());
        if (!c.bytes.empty()) WriteWholeFile(path, c.bytes);
        ColorConversion conversion;
        bool thrown = false;
        try {
            conversion.CheckProfile(Wide(path), SPACE_SRGB);
        } catch (const CException& e) {
            thrown = true;
            EXPECT_NE(0, e.code);
            EXPECT_NE("", std::string(FormatErrorText(e.code).Text())) << e.code;
        }
        EXPECT_TRUE(thrown);
        const SpaceValue& v = conversion.Convert(MakeColor(200, 100, 50), PixelPoint{5, 5}, SPACE_SRGB, Wide(path));
        EXPECT_EQ(MakeColor(200, 100, 50), v.color);
        EXPECT_STREQ(("sRGB: " + std::string(c.name) + " unusable, taken as sRGB").c_str(),
                     conversion.SourceLine().Text());
        DeleteFileW(Wide(path).c_str());
    }
}
