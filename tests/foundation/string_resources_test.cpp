/*
 * Checks the string table and the version resource built into the test program through the
 * functions that load them: known ids must give their exact texts, a missing id an empty one.
 */
#include <gtest/gtest.h>

#include "foundation/string_resources.h"
#include "resources/version.h"

namespace {

TEST(StringResources, RealStringTable) {
    struct Case {
        int id;
        const char* text;
    };
    const Case cases[] = {{100, "Show &Grid"},   {101, "Hide &Grid"},        {102, "Show In&fo"},
                          {103, "Hide In&fo"},   {200, "Save Snapshot As"},  {201, "Snapshot"},
                          {300, "Red:"},         {301, "Green:"},            {302, "Blue:"},
                          {303, "R:"},           {304, "G:"},                {305, "B:"},
                          {306, "HTML:"},        {307, "0x"},                {308, "H:"},
                          {309, "V:"},           {310, ", "},                {311, "#"},
                          {400, "Decimal"},      {401, "Hexadecimal"},       {402, "Internet (HTML)"},
                          {403, "Custom"},       {600, "Color Bitmap"}};
    for (const Case& c : cases) {
        // The returned string is a temporary that lives until the comparison is done, so its text
        // must not be kept beyond this statement.
        EXPECT_STREQ(c.text, LoadResourceString(c.id).Text()) << "string " << c.id;
    }
}

TEST(StringResources, MissingEntryIsEmpty) {
    CountedString missing = LoadResourceString(999);
    EXPECT_EQ(0, missing.Length());
    EXPECT_TRUE(missing.IsShared());
}

TEST(StringResources, FileVersionFromTheVersionResource) {
    char version[260];
    // A first byte that is not the end of a string keeps an untouched buffer from passing for an
    // empty result.
    version[0] = 'x';
    ReadFileVersion(version);
    EXPECT_STREQ(HUEGLASS_VERSION_TEXT, version);
}

}  // namespace
