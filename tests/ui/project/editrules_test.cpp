// The editors' rules that need no window.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "ui/project/editrules.h"

namespace snap {
namespace {

TEST(NewTaskStartAddress, PrefersTheDropBoxThenAnHttpClipboard) {
    struct Case {
        const char* dropBox;
        std::optional<std::string> clipboard;
        std::string expected;
    };
    const Case cases[] = {
        {"http://drop.test/", "http://clip.test/", "http://drop.test/"},
        {"", "http://clip.test/", "http://clip.test/"},
        {"", "  HTTP://clip.test/", "  HTTP://clip.test/"},  // taken with its blanks
        {"", "\thttps://clip.test/ ", "\thttps://clip.test/ "},
        {"", "ftp://clip.test/", "http://record.test/"},
        {"", "htt", "http://record.test/"},
        {"", "   ", "http://record.test/"},
        {"", std::nullopt, "http://record.test/"},
    };
    for (const Case& c : cases) {
        // The view points into c.clipboard, which lives for the whole iteration, so it stays valid
        // through the call on the next line.
        const std::optional<std::string_view> clipboard =
            c.clipboard ? std::optional<std::string_view>(*c.clipboard) : std::nullopt;
        // The streamed text labels a failing case with its clipboard input, or "(none)" when there
        // is no clipboard.
        EXPECT_EQ(NewTaskStartAddress("http://record.test/", c.dropBox, clipboard), c.expected)
            << (c.clipboard ? *c.clipboard : "(none)");
    }
}

// Each stored level maps to one radio: 0, -1 and any positive count. The -2 case shows that other
// negatives match no radio. Going back, the count text is read only for ThisPageAnd.
TEST(Levels, RadiosAndValues) {
    EXPECT_EQ(ChoiceOfLevels(0), LevelsChoice::ThisPageOnly);
    EXPECT_EQ(ChoiceOfLevels(-1), LevelsChoice::AllLevels);
    EXPECT_EQ(ChoiceOfLevels(5), LevelsChoice::ThisPageAnd);
    EXPECT_EQ(ChoiceOfLevels(-2), std::nullopt);
    EXPECT_EQ(LevelsOfChoice(LevelsChoice::ThisPageOnly, "7"), 0);
    EXPECT_EQ(LevelsOfChoice(LevelsChoice::AllLevels, "7"), -1);
    EXPECT_EQ(LevelsOfChoice(LevelsChoice::ThisPageAnd, "7"), 7);
    EXPECT_EQ(LevelsOfChoice(LevelsChoice::ThisPageAnd, "999"), 999);
    // An empty count stores 0, which then shows as "This page only".
    EXPECT_EQ(LevelsOfChoice(LevelsChoice::ThisPageAnd, ""), 0);
}

// 999999 kB times 1024 is 1023998976 bytes, and dividing gives it back. Bytes divide down, so 1023
// is 0 kB. 4194304 times 1024 is 2^32, one past the 32-bit field, so the result is held at
// 0xFFFFFFFF.
TEST(ProfileUnits, KilobytesRoundTrip) {
    EXPECT_EQ(BytesOfKilobytes(999999), 1023998976u);
    EXPECT_EQ(KilobytesOfBytes(1023998976u), 999999u);
    EXPECT_EQ(KilobytesOfBytes(1023), 0u);
    EXPECT_EQ(BytesOfKilobytes(4194304), 0xFFFFFFFFu);  // kept within the field
}

// An empty box reads 0, and any value above the field's largest is held at it. The twenty nines
// pass the range of a 64-bit integer, yet they still give 32767 and do not wrap.
TEST(NumberOfDigits, EmptyIsZeroAndValuesStayInTheirField) {
    EXPECT_EQ(NumberOfDigits("", 99), 0);
    EXPECT_EQ(NumberOfDigits("42", 99), 42);
    EXPECT_EQ(NumberOfDigits("123", 99), 99);
    EXPECT_EQ(NumberOfDigits("99999999999999999999", 32767), 32767);
}

TEST(IconStrip, DarkBelow300) {
    EXPECT_TRUE(PrefersDarkStrip(0, 0, 0));
    EXPECT_TRUE(PrefersDarkStrip(100, 100, 99));
    EXPECT_FALSE(PrefersDarkStrip(100, 100, 100));
    EXPECT_FALSE(PrefersDarkStrip(255, 255, 255));
}

// The limit counts bytes, and a multi-byte character is dropped whole when it would cross the
// limit. With a limit of 3, "ab" plus the two-byte é would need 4 bytes, so only "ab" is left.
// With a limit of 4, "a" plus the three-byte € fills it exactly, so only the "b" is cut.
TEST(CutUtf8, NeverSplitsACharacter) {
    EXPECT_EQ(CutUtf8("abc", 63), "abc");
    EXPECT_EQ(CutUtf8("abcdef", 3), "abc");
    EXPECT_EQ(CutUtf8("ab\xC3\xA9", 3), "ab");  // é would be cut in half
    EXPECT_EQ(CutUtf8("a\xE2\x82\xAC"
                      "b",
                      4),
              "a\xE2\x82\xAC");  // € kept whole
}

}  // namespace
}  // namespace snap
