/*
 * The text helpers for a PictureRecord are tested here. They give type names with their built-in
 * picture numbers and sizes in kilobytes with thousands commas. They also build a multi-line info
 * text in two label forms, cut to 511 characters, and a one-line status text. Record bytes are
 * read as UTF-8 where valid and as Latin-1 otherwise. Times are printed while a test::CTimeZone
 * for UTC is held, so the expected dates are UTC.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>

#include "common/fixedtext.h"
#include "records/picturetext.h"
#include "support/timezone.h"

namespace snap {
namespace {

// A size of 1263000 bytes shows as 1,234KB: 1263000 / 1024 = 1233, plus one.
PictureRecord SampleRow() {
    PictureRecord row;
    SetText(row.fileName, "cat.jpg");
    SetText(row.savedName, "AB\\cat.jpg");
    row.url = "http://example.test/gallery.html";
    SetText(row.notes, "tabby");
    row.size = 1263000;
    row.created = 1767323040;     // 2026-01-02 03:04 UTC
    row.downloaded = 1767409500;  // 2026-01-03 03:05 UTC
    row.width = 640;
    row.height = 480;
    row.colorDepth = 24;
    row.dpi = 72;
    row.type = 5;
    return row;
}

// Counts lead bytes only, skipping continuation bytes of the form 10xxxxxx, which gives the
// character count of valid UTF-8.
size_t Utf8Chars(const std::string& text) {
    size_t chars = 0;
    for (const char c : text) chars += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return chars;
}

// Types 1 to 12 have names, but only 1 to 10 have a built-in picture number. Anything else, 261
// included, gives an empty name and 0, so no wrapping at 256 takes place.
TEST(PictureTypeTextTest, NamesTheTwelveTypesAndTheirBuiltInPictures) {
    const struct {
        int type;
        const char* text;
        int substitute;
    } cases[] = {
        {1, "ASF", 338}, {2, "AVI", 345},  {3, "BMP", 346}, {4, "GIF", 347}, {5, "JPG", 349},
        {6, "MOV", 348}, {7, "MPG", 350},  {8, "PCX", 351}, {9, "PNG", 352}, {10, "RM", 353},
        {11, "WEBP", 0}, {12, "AVIF", 0},  {0, "", 0},      {13, "", 0},     {-1, "", 0},
        {255, "", 0},    {256 + 5, "", 0},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PictureTypeText(c.type), c.text) << c.type;
        EXPECT_EQ(PictureTypeSubstitute(c.type), c.substitute) << c.type;
    }
}

// The count is bytes / 1024 + 1 for any positive size and 0 otherwise. An exact multiple counts
// one more: 1024 gives 1 + 1 = 2KB, and INT64_MAX gives 2^53 - 1 + 1 = 9,007,199,254,740,992KB.
TEST(PictureSizeTextTest, CountsStartedKilobytesWithThousandsCommas) {
    const struct {
        int64_t bytes;
        const char* text;
    } cases[] = {
        {0, "0KB"},
        {-1, "0KB"},
        {1, "1KB"},
        {1023, "1KB"},
        {1024, "2KB"},
        {1022975, "999KB"},
        {1022976, "1,000KB"},
        {1263000, "1,234KB"},
        {int64_t{0x7fffffff}, "2,097,152KB"},
        {int64_t{1} << 40, "1,073,741,825KB"},
        {INT64_MAX, "9,007,199,254,740,992KB"},
    };
    for (const auto& c : cases) EXPECT_EQ(PictureSizeText(c.bytes), c.text) << c.bytes;
}

// Lines are joined by CRLF with none after the last. The two forms differ only in a space after
// the Save As, Referrer URL and Notes labels.
TEST(PictureInfoTextTest, WritesEveryFieldInEitherLabelForm) {
    const test::CTimeZone utc("UTC");
    const PictureRecord row = SampleRow();
    EXPECT_EQ(PictureInfoText(row, InfoTextForm::PageLoad),
              "Filename:cat.jpg\r\nSave As:AB\\cat.jpg\r\nReferrer "
              "URL:http://example.test/gallery.html\r\nNotes:tabby\r\nSize:1,234KB\r\nFile "
              "Date:2026-01-02 03:04\r\nDownload:2026-01-03 03:05\r\nProperties:640x480x24b "
              "72DPI");
    EXPECT_EQ(PictureInfoText(row, InfoTextForm::AddedItem),
              "Filename:cat.jpg\r\nSave As: AB\\cat.jpg\r\nReferrer URL: "
              "http://example.test/gallery.html\r\nNotes: tabby\r\nSize:1,234KB\r\nFile "
              "Date:2026-01-02 03:04\r\nDownload:2026-01-03 03:05\r\nProperties:640x480x24b "
              "72DPI");
}

// Both forms are cut at 511, and the cut falls inside the long referrer, so the text ends in its
// letters.
TEST(PictureInfoTextTest, IsCutToItsFirst511Characters) {
    const test::CTimeZone utc("UTC");
    PictureRecord row = SampleRow();
    row.url = std::string(600, 'u');
    for (const InfoTextForm form : {InfoTextForm::PageLoad, InfoTextForm::AddedItem}) {
        const std::string text = PictureInfoText(row, form);
        ASSERT_EQ(text.size(), 511u);
        EXPECT_EQ(text.substr(text.size() - 3), "uuu");
    }
    // A text just short of the limit is whole.
    row.url = "u";
    EXPECT_LT(PictureInfoText(row, InfoTextForm::PageLoad).size(), 511u);
    EXPECT_EQ(PictureInfoText(row, InfoTextForm::PageLoad).substr(0, 9), "Filename:");

    // Characters, not bytes: a referrer of two-byte characters is cut between characters.
    std::string wide;
    // 600 two-byte characters: the cut keeps 511 characters and ends on a whole one, never between
    // the two bytes of a character.
    for (int i = 0; i < 600; ++i) wide += "\xc3\xa9";  // e with acute accent
    row.url = wide;
    const std::string cut = PictureInfoText(row, InfoTextForm::PageLoad);
    EXPECT_EQ(Utf8Chars(cut), 511u);
    EXPECT_EQ(cut.substr(cut.size() - 2), "\xc3\xa9");
}

// Each field is judged on its own. The Latin-1 bytes 0xE9 and 0xFF become the two-byte UTF-8
// forms, while the notes already in UTF-8 pass unchanged.
TEST(PictureTextsTest, ReadRecordBytesAsUtf8OrLatin1) {
    const test::CTimeZone utc("UTC");
    PictureRecord row = SampleRow();
    SetText(row.fileName, "caf\xe9.jpg");  // a Latin-1 byte: not UTF-8
    SetText(row.notes, "\xe2\x82\xac 5");  // the euro sign in UTF-8
    row.url = "http://example.test/\xff";
    const std::string info = PictureInfoText(row, InfoTextForm::PageLoad);
    EXPECT_NE(info.find("Filename:caf\xc3\xa9.jpg\r\n"), std::string::npos) << info;
    EXPECT_NE(info.find("Notes:\xe2\x82\xac 5\r\n"), std::string::npos) << info;
    EXPECT_NE(info.find("http://example.test/\xc3\xbf\r\n"), std::string::npos) << info;
    EXPECT_EQ(PictureStatusText(row),
              "caf\xc3\xa9.jpg 640x480x24b 72DPI 2026-01-03 03:05 \xe2\x82\xac 5");
}

// The four parts are joined by single spaces, so empty notes leave a trailing space. Depth 255 and
// DPI -1 are printed as the numbers they are.
TEST(PictureStatusTextTest, JoinsNamePropertiesDownloadTimeAndNotes) {
    const test::CTimeZone utc("UTC");
    PictureRecord row = SampleRow();
    EXPECT_EQ(PictureStatusText(row), "cat.jpg 640x480x24b 72DPI 2026-01-03 03:05 tabby");
    SetText(row.notes, "");
    row.colorDepth = 255;
    row.dpi = -1;
    EXPECT_EQ(PictureStatusText(row), "cat.jpg 640x480x255b -1DPI 2026-01-03 03:05 ");
}

}  // namespace
}  // namespace snap
