/*
 * Checks small shared helpers against known values. MD5 and Base64 are tested with their
 * standards' test vectors. Also covered are little-endian stores and loads at offsets, fixed-width
 * text fields, the turning of raw bytes into displayable UTF-8 with visible control codes, and the
 * project path rules.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "common/base64.h"
#include "common/bytes.h"
#include "common/displaytext.h"
#include "common/fixedtext.h"
#include "common/md5.h"
#include "common/paths.h"

namespace snap {
namespace {

// Writes each byte as two lower-case hex digits, high nibble first, in the form the reference
// digests use.
std::string Hex(const Md5Digest& digest) {
    static const char* digits = "0123456789abcdef";
    std::string out;
    for (uint8_t b : digest) {
        out += digits[b >> 4];
        out += digits[b & 15];
    }
    return out;
}

TEST(Md5, MatchesRfc1321TestSuite) {
    const std::pair<std::string, std::string> cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    for (const auto& [text, hex] : cases) EXPECT_EQ(Hex(Md5(text)), hex) << text;
}

TEST(Base64, MatchesRfc4648Vectors) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [text, encoded] : cases) {
        EXPECT_EQ(
            Base64Encode(std::span(reinterpret_cast<const uint8_t*>(text.data()), text.size())),
            encoded);
    }
    const uint8_t high[] = {0xfb, 0xff};  // uses the '+' and '/' of the standard alphabet
    EXPECT_EQ(Base64Encode(high), "+/8=");
}

TEST(LittleEndian, StoresAndLoadsAtOffsets) {
    std::vector<uint8_t> bytes(10, 0xAA);
    // -2 stored at offset 1 becomes FE FF FF FF, and 0x1234 at offset 5 becomes 34 12, low byte
    // first. The bytes outside both stay 0xAA.
    StoreLE<int32_t>(bytes, 1, -2);
    StoreLE<uint16_t>(bytes, 5, 0x1234);
    EXPECT_EQ(bytes,
              (std::vector<uint8_t>{0xAA, 0xFE, 0xFF, 0xFF, 0xFF, 0x34, 0x12, 0xAA, 0xAA, 0xAA}));
    EXPECT_EQ(LoadLE<int32_t>(bytes, 1), -2);
    // The same four bytes loaded as unsigned give 0xFFFFFFFE.
    EXPECT_EQ(LoadLE<uint32_t>(bytes, 1), 0xFFFFFFFEu);
    EXPECT_EQ(LoadLE<int16_t>(bytes, 5), 0x1234);
}

TEST(FixedText, ClearsFieldAndCutsAtLimit) {
    char field[8];
    std::memset(field, 'x', sizeof field);
    // SetText zero-fills the rest of the field. A ten-character text in an 8-byte field keeps 7
    // characters plus the terminator, and an explicit limit of 5 keeps 5.
    SetText(field, "abc");
    EXPECT_EQ(std::string(field, 8), std::string("abc\0\0\0\0\0", 8));
    SetText(field, "abcdefghij");
    EXPECT_EQ(std::string(field, 8), std::string("abcdefg\0", 8));
    SetText(field, "abcdefghij", 5);
    EXPECT_EQ(std::string(field, 8), std::string("abcde\0\0\0", 8));
    EXPECT_EQ(GetText(field), "abcde");

    char unterminated[3] = {'a', 'b', 'c'};
    EXPECT_EQ(GetText(unterminated), "abc");  // a field without terminator ends at its width

    char a[6] = {'h', 'i', 0, 'x', 0, 0};
    char b[6] = {'h', 'i', 0, 'y', 'z', 0};
    // Only the bytes up to the terminator are compared, so different bytes after it do not matter.
    EXPECT_TRUE(SameText(a, b));
}

TEST(DisplayText, KeepsUtf8AndReadsOtherBytesAsLatin1) {
    EXPECT_EQ(DisplayText("plain"), "plain");
    EXPECT_EQ(DisplayText("caf\xC3\xA9"), "caf\xC3\xA9");
    // A byte that starts no valid UTF-8 sequence is read as one Latin-1 character and written as
    // its two-byte UTF-8 form.
    EXPECT_EQ(DisplayText("caf\xE9"), "caf\xC3\xA9");
    // A cut sequence, an overlong form and a surrogate are all malformed, so each of their bytes
    // is converted separately as Latin-1.
    EXPECT_EQ(DisplayText("\xC3"), "\xC3\x83");                          // cut sequence
    EXPECT_EQ(DisplayText("\xC0\xAF"), "\xC3\x80\xC2\xAF");              // overlong form
    EXPECT_EQ(DisplayText("\xED\xA0\x80"), "\xC3\xAD\xC2\xA0\xC2\x80");  // surrogate
}

TEST(DisplayText, TerminalCommandsBecomeVisibleEscapes) {
    EXPECT_EQ(WithVisibleControls("plain caf\xC3\xA9 \xE2\x82\xAC"),
              "plain caf\xC3\xA9 \xE2\x82\xAC");
    // Control bytes become \x followed by two upper-case hex digits, while printable text,
    // multi-byte characters included, stays as it was.
    EXPECT_EQ(WithVisibleControls("\x1b]0;title\x07"), "\\x1B]0;title\\x07");
    EXPECT_EQ(WithVisibleControls(std::string("a\0b\tc\nd\x7f", 8)), "a\\x00b\\x09c\\x0Ad\\x7F");
    // The C1 controls U+0080 to U+009F; U+00A0 is a character.
    EXPECT_EQ(WithVisibleControls("\xC2\x80\xC2\x9B[2J\xC2\xA0"), "\\u0080\\u009B[2J\xC2\xA0");
    EXPECT_EQ(WithVisibleControls(DisplayText("\x9b")), "\\u009B");  // a Latin-1 byte
}

TEST(Paths, ProjectFolderIsTextBeforeLastDotPlusFiles) {
    // The text is cut at the last dot of the whole path, even a dot in a folder name, and
    // ".files/" is added. A path without a dot keeps all of its text.
    EXPECT_EQ(ProjectFolderOf("/pics/Cats.SGP"), "/pics/Cats.files/");
    EXPECT_EQ(ProjectFolderOf("/pics/a.b/Cats"), "/pics/a.files/");
    EXPECT_EQ(ProjectFolderOf("/pics/Cats.v2.SGP"), "/pics/Cats.v2.files/");
    EXPECT_EQ(ProjectFolderOf("Cats"), "Cats.files/");
}

TEST(Paths, RecordPathsTurnBackslashesIntoSeparators) {
    // Backslashes become separators, and a trailing one is kept.
    EXPECT_EQ(RecordPathToFs("X\\name.jpg"), std::filesystem::path("X/name.jpg"));
    EXPECT_EQ(RecordPathToFs("Cats.files\\"), std::filesystem::path("Cats.files/"));
}

}  // namespace
}  // namespace snap
