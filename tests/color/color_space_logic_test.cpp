// The arithmetic round the system's conversion: the stored space, Display P3
// from the connection space's XYZ with CSS Color 4's matrices, the profile's
// own facts read from its bytes, and the source name cut to fit.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "color/color_space.h"

namespace {

// A colord profile, through Wine's drive of the host in the Windows build.
std::vector<unsigned char> ColordProfile(const std::string& name) {
#ifdef _WIN32
    const std::string folder = "Z:/usr/share/color/icc/colord/";
#else
    const std::string folder = "/usr/share/color/icc/colord/";
#endif
    std::ifstream file(folder + name, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(ColorSpaceLogic, StoredValuesOtherThanTheThreeReadAsDisplayed) {
    const int cases[][2] = {{0, 0}, {1, 1}, {2, 2}, {3, 0}, {-1, 0}, {12345, 0}};
    for (const auto& c : cases) EXPECT_EQ(c[1], ColorSpaceOfStored(c[0])) << c[0];
}

TEST(ColorSpaceLogic, DisplayP3FromTheConnectionSpace) {
    // D50 white is Display P3's white; sRGB's red (its D50 XYZ) is CSS
    // Color 4's color(display-p3 0.9175 0.2003 0.1386).
    const struct {
        double xyz[3];
        double p3[3];
    } cases[] = {
        {{0.9642, 1.0, 0.8249}, {1, 1, 1}},
        {{0.4360747, 0.2225045, 0.0139322}, {0.9175, 0.2003, 0.1386}},
        {{0, 0, 0}, {0, 0, 0}},
    };
    for (const auto& c : cases) {
        double p3[3];
        DisplayP3FromXyzD50(c.xyz, p3);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(c.p3[i], p3[i], 5e-4) << c.xyz[0] << " channel " << i;
    }
    const double channels[3] = {0.95312, 0.68899, 0.308};
    EXPECT_STREQ("color(display-p3 0.9531 0.6890 0.3080)", FormatDisplayP3(channels).Text());
    EXPECT_EQ(MakeColor(243, 176, 79), ValueFromChannels(channels).color);
    const unsigned short words[3] = {65535, 0, 32896};
    EXPECT_EQ(MakeColor(255, 0, 128), ValueFromWords(words).color);
}

TEST(ColorSpaceLogic, AProfileSaysWhatItIsAndWhatItIsCalled) {
    const std::vector<unsigned char> passThrough = XyzPassThroughProfile();
    ProfileFacts facts = ReadProfileFacts(passThrough);
    EXPECT_TRUE(facts.rgbDisplay);
    EXPECT_EQ(u"XYZ", facts.description);

    // A v4 profile's multi-localised description, English first.
    const std::vector<unsigned char> adobe = ColordProfile("AdobeRGB1998.icc");
    ASSERT_GT(adobe.size(), 1000u) << "colord-data is not installed";
    facts = ReadProfileFacts(adobe);
    EXPECT_TRUE(facts.rgbDisplay);
    EXPECT_EQ(u"Compatible with Adobe RGB (1998)", facts.description);

    std::vector<unsigned char> printer = adobe;
    std::copy_n("prtrCMYK", 8, printer.begin() + 12);
    EXPECT_FALSE(ReadProfileFacts(printer).rgbDisplay);
    const std::vector<unsigned char> cut(adobe.begin(), adobe.begin() + adobe.size() / 2);
    EXPECT_FALSE(ReadProfileFacts(cut).rgbDisplay);
    const std::string text = "not a profile at all, just some words in a file that is long enough";
    EXPECT_FALSE(ReadProfileFacts(std::vector<unsigned char>(text.begin(), text.end())).rgbDisplay);
    EXPECT_FALSE(ReadProfileFacts(std::vector<unsigned char>()).rgbDisplay);
}

TEST(ColorSpaceLogic, TheChosenFileWinsAndLongNamesAreCut) {
    const FilePath chosen = PathFromUtf8("C:\\chosen.icc");
    const FilePath system = PathFromUtf8("C:\\system.icm");
    EXPECT_EQ(chosen, ChooseMonitorProfile(chosen, system));
    EXPECT_EQ(system, ChooseMonitorProfile(FilePath(), system));
    EXPECT_EQ(u"sRGB", FitSourceName(u"sRGB", 24));
    EXPECT_EQ(u"Compatible with Adobe...", FitSourceName(u"Compatible with Adobe RGB (1998)", 24));
    EXPECT_EQ(24u, FitSourceName(u"Compatible with Adobe RGB (1998)", 24).size());
}
