/*
 * Checks a string type that keeps its characters in one block: a count byte, the text, then a zero
 * byte. Empty values have no block of their own; they share one buffer, which IsShared reports.
 * The tests move strings between the shared and the owned state by assigning, appending and
 * truncating, and feed them null, negative and self-overlapping input. The last test checks that
 * text loaded from the string table follows the same rules.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "foundation/counted_string.h"
#include "foundation/string_resources.h"

namespace {

TEST(CountedString, EmptyValuesShareOneBuffer) {
    CountedString byDefault;
    CountedString fromEmptyText("");
    CountedString truncated("abc");
    truncated.Truncate(0);
    CountedString negative("abc");
    negative.Truncate(-3);
    for (const CountedString* s : {&byDefault, &fromEmptyText, &truncated, &negative}) {
        EXPECT_EQ(0, s->Length());
        EXPECT_STREQ("", s->Text());
        EXPECT_TRUE(s->IsShared());
    }
    CountedString copy(byDefault);
    EXPECT_TRUE(copy.IsShared());
    // The shared buffer holds a zero count and a zero terminator. A write through one empty string
    // would change the others too, so both bytes must still be zero here.
    EXPECT_EQ(0, EmptyStringBuffer[0]);
    EXPECT_EQ(0, EmptyStringBuffer[1]);
}

TEST(CountedString, BlockLayoutCapsTheCountByte) {
    std::string long300(300, 'x');
    CountedString s(long300.c_str());
    EXPECT_EQ(300, s.Length());
    // The count is a single byte, so 300 characters store 255 there and Length has to come from
    // elsewhere. The text starts at index 1, which puts the terminator at 301.
    EXPECT_EQ(255, s.Block()[0]);
    EXPECT_EQ(long300, std::string(s.Text()));
    EXPECT_EQ(0, s.Block()[301]);

    CountedString shortText("abc");
    EXPECT_EQ(3, shortText.Block()[0]);
    EXPECT_EQ(0, shortText.Block()[4]);
}

TEST(CountedString, SetBytesWithNoBytesGivesEmpty) {
    CountedString s("abc");
    // A null source gives the empty value even when the count is positive.
    s.SetBytes(nullptr, 5);
    EXPECT_TRUE(s.IsShared());
    s.Assign("abc");
    s.SetBytes("xyz", 0);
    EXPECT_TRUE(s.IsShared());
    s.Assign("abc");
    s.SetBytes("xyz", -1);
    EXPECT_TRUE(s.IsShared());
}

TEST(CountedString, AppendEmptyChangesNothing) {
    CountedString empty;
    empty.Append("");
    empty.Append(CountedString());
    EXPECT_TRUE(empty.IsShared());
    CountedString s("ab");
    const unsigned char* before = s.Block();
    s.Append("");
    EXPECT_EQ(before, s.Block());
    EXPECT_STREQ("ab", s.Text());
}

TEST(CountedString, AppendToItselfDoubles) {
    CountedString s("abc");
    s.Append(s);
    EXPECT_STREQ("abcabc", s.Text());
    EXPECT_EQ(6, s.Length());
    EXPECT_EQ(6, s.Block()[0]);
    // The source lies inside the string's own block: "bc" from "abcabc" has to survive the growth
    // of that block.
    s.AppendBytes(s.Text() + 1, 2);
    EXPECT_STREQ("abcabcbc", s.Text());
}

TEST(CountedString, ReplacingWithItsOwnCharactersReadsNoFreedBlock) {
    CountedString s("abcdef");
    // The new text "bcd" is read from the block being replaced, so it must be copied before that
    // block is freed.
    s.SetBytes(s.Text() + 1, 3);
    EXPECT_STREQ("bcd", s.Text());
    EXPECT_EQ(3, s.Block()[0]);
    s.Assign(s.Text() + 1);
    EXPECT_STREQ("cd", s.Text());
}

TEST(CountedString, NullTextIsTheEmptyText) {
    CountedString s(nullptr);
    EXPECT_TRUE(s.IsShared());
    s.Assign("ab");
    s.Append(static_cast<const char*>(nullptr));
    EXPECT_STREQ("ab", s.Text());
    s.Assign(static_cast<const char*>(nullptr));
    EXPECT_TRUE(s.IsShared());
}

TEST(CountedString, AssignKeepsSelfAndCopiesDeeply) {
    CountedString s("abc");
    s.Assign(s);
    EXPECT_STREQ("abc", s.Text());
    CountedString copy(s);
    EXPECT_NE(s.Block(), copy.Block());
    copy.Append("d");
    EXPECT_STREQ("abc", s.Text());
}

TEST(CountedString, AssignNumberReplaces) {
    struct Case {
        int value;
        const char* text;
    };
    // The lowest int is written as a subtraction because 2147483648 does not fit an int before the
    // minus is applied.
    const Case cases[] = {{0, "0"}, {7, "7"}, {-5, "-5"}, {150, "150"}, {2147483647, "2147483647"},
                          {-2147483647 - 1, "-2147483648"}};
    for (const Case& c : cases) {
        CountedString s("holds text");
        s.AssignNumber(c.value);
        EXPECT_STREQ(c.text, s.Text());
    }
}

TEST(CountedString, TruncateKeepsPrefixOrNothingChanges) {
    CountedString s("abcdef");
    s.Truncate(6);
    EXPECT_STREQ("abcdef", s.Text());
    // A length beyond the end neither pads nor reads past the text.
    s.Truncate(10);
    EXPECT_STREQ("abcdef", s.Text());
    s.Truncate(2);
    EXPECT_STREQ("ab", s.Text());
    EXPECT_EQ(2, s.Block()[0]);
}

TEST(CountedString, FindLast) {
    EXPECT_EQ(-1, CountedString().FindLast('a'));
    EXPECT_EQ(0, CountedString("abc").FindLast('a'));
    EXPECT_EQ(3, CountedString("a.b.c").FindLast('.'));
    EXPECT_EQ(-1, CountedString("abc").FindLast('x'));
}

TEST(CountedString, CompareIgnoresAsciiCaseOnly) {
    EXPECT_EQ(0, CountedString("Hello").Compare(CountedString("hELLO")));
    EXPECT_EQ(-1, CountedString("abc").Compare(CountedString("abd")));
    EXPECT_EQ(1, CountedString("abd").Compare(CountedString("abc")));
    EXPECT_EQ(-1, CountedString("ab").Compare(CountedString("abc")));
    EXPECT_EQ(0, CountedString("").Compare(CountedString()));
    // Bytes above 127 compare as signed values and are not folded.
    EXPECT_EQ(-1, CountedString("\xC4").Compare(CountedString("a")));
    // These two bytes differ by 0x20, just as ASCII upper and lower case do, yet must stay
    // different.
    EXPECT_NE(0, CountedString("\xC4").Compare(CountedString("\xE4")));
}

TEST(StringTable, KnownAndMissingEntries) {
    EXPECT_STREQ("Show &Grid", LoadResourceString(STR_SHOW_GRID).Text());
    EXPECT_STREQ(", ", LoadResourceString(STR_DEFAULT_SEPARATOR).Text());
    EXPECT_STREQ("Internet (HTML)", LoadResourceString(STR_FORMAT_HTML).Text());
    EXPECT_STREQ("Color Bitmap", LoadResourceString(STR_BITMAP_FILTER).Text());
    CountedString missing = LoadResourceString(999);
    EXPECT_EQ(0, missing.Length());
    EXPECT_TRUE(missing.IsShared());
}

}  // namespace
