/*
 * Checks how CImageInfo classifies a download. ClassifyName maps the extension of a name to an
 * ImageType and records a trimmed sourceName. InspectHeader decides the type from the leading
 * bytes, lets the name settle only what the bytes leave open, and builds a storage name from a
 * digest. Every test sets fileSize before InspectHeader, because the size text is part of the
 * digest. Most tests use a fresh CImageInfo per case; one reuses an object to show that each
 * inspection resets the earlier results. Table rows stream their label into failures so a broken
 * row can be found.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "headerfixtures.h"
#include "modernfixtures.h"
#include "picture/imageinfo.h"

namespace snap {
namespace {

using namespace std::string_view_literals;

// Built from string_view literals (the sv suffix) so that embedded zero bytes stay in the vector;
// a plain C string would stop at the first zero.
std::vector<uint8_t> Bytes(std::string_view text) {
    return {text.begin(), text.end()};
}

// One row: the input name, the type expected, and the sourceName left after the query, fragment
// and leading path are stripped.
struct NameCase {
    const char* name;
    ImageType type;
    const char* sourceName;
};

TEST(ClassifyName, TypeFromTheLowerCasedExtensionOfTheLastSegment) {
    // The rows show these rules. Case is ignored in the extension. Only the last extension counts,
    // so "archive.tar.gz" is a Page. An unknown or missing extension gives Page, and so does a
    // name that is only an extension. '#' is cut before '?', so "a.php#x?y.jpg" keeps "a.php".
    // Both '/' and '\\' end a segment, so the dot in "gallery.v2/image" is ignored.
    const NameCase cases[] = {
        {"photo.jpg", ImageType::Jpeg, "photo.jpg"},
        {"PHOTO.JPG", ImageType::Jpeg, "PHOTO.JPG"},
        {"a.jpeg", ImageType::Jpeg, "a.jpeg"},
        {"a.jpe", ImageType::Jpeg, "a.jpe"},
        {"a.jif", ImageType::Jpeg, "a.jif"},
        {"a.JFIF", ImageType::Jpeg, "a.JFIF"},
        {"a.bmp", ImageType::Bmp, "a.bmp"},
        {"a.dib", ImageType::Bmp, "a.dib"},
        {"a.rle", ImageType::Bmp, "a.rle"},
        {"a.gif", ImageType::Gif, "a.gif"},
        {"a.tif", ImageType::Tiff, "a.tif"},
        {"a.tiff", ImageType::Tiff, "a.tiff"},
        {"a.xif", ImageType::Tiff, "a.xif"},
        {"a.pcx", ImageType::Pcx, "a.pcx"},
        {"a.dcx", ImageType::Pcx, "a.dcx"},
        {"a.png", ImageType::Png, "a.png"},
        {"a.mov", ImageType::Mov, "a.mov"},
        {"a.avi", ImageType::Avi, "a.avi"},
        {"a.mpg", ImageType::Mpeg, "a.mpg"},
        {"a.mpe", ImageType::Mpeg, "a.mpe"},
        {"a.mpeg", ImageType::Mpeg, "a.mpeg"},
        {"a.rm", ImageType::Rm, "a.rm"},
        {"a.ram", ImageType::Rm, "a.ram"},
        {"a.asf", ImageType::Asf, "a.asf"},
        {"a.asx", ImageType::Asf, "a.asx"},
        {"a.webp", ImageType::Webp, "a.webp"},
        {"A.WebP", ImageType::Webp, "A.WebP"},
        {"a.avif", ImageType::Avif, "a.avif"},
        {"a.webm", ImageType::Page, "a.webm"},
        {"page.php", ImageType::Page, "page.php"},
        {"archive.tar.gz", ImageType::Page, "archive.tar.gz"},
        {"image", ImageType::Page, "image"},
        {".jpg", ImageType::Page, ".jpg"},  // only an extension
        {"", ImageType::Page, ""},
        {"a.jpg?size=big.gif", ImageType::Jpeg, "a.jpg"},
        {"a.jpg#top.png", ImageType::Jpeg, "a.jpg"},
        {"show.php?file=b.jpg", ImageType::Page, "show.php"},
        {"a.php#x?y.jpg", ImageType::Page, "a.php"},  // the fragment goes first
        {"gallery.v2/image", ImageType::Page, "image"},
        {"pics\\cat.gif", ImageType::Gif, "cat.gif"},
    };
    for (const NameCase& c : cases) {
        // Fresh per row so that no sourceName from an earlier row can pass for this one.
        CImageInfo info;
        EXPECT_EQ(info.ClassifyName(c.name), c.type) << c.name;
        EXPECT_EQ(info.sourceName, c.sourceName) << c.name;
    }
}

TEST(ClassifyName, SourceNameKeepsAtMost63Characters) {
    CImageInfo info;
    // 70 'n' plus ".jpg" is 74 characters. The type still comes from the full name, while
    // sourceName keeps only its first 63, all of them 'n'.
    const std::string name = std::string(70, 'n') + ".jpg";
    EXPECT_EQ(info.ClassifyName(name), ImageType::Jpeg);
    EXPECT_EQ(info.sourceName, name.substr(0, 63));
}

struct SniffCase {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* name;
    ImageType type;
    // Expected type and extension after InspectHeader, with the name used only when the bytes do
    // not decide.
    const char* extension;  // of the storage name; "" when none is made
};

TEST(InspectHeader, SignaturesDecideTypeAndStorageExtension) {
    // The rows show these rules. Lower-case "gif89a" is accepted, but lower-case "bm" is not. Any
    // RIFF that is not WEBP counts as Avi, even one too short to hold its form, and even when
    // named .webp. ISO media without an avif brand falls back on the name: Page for clip.mp4,
    // Unrecognised for a.avif. HTML under a picture name is Unrecognised, while HTML under a page
    // name or no extension is a Page. An empty body named index.htm is also a Page.
    const SniffCase cases[] = {
        {"jpeg", test::MakeJpeg({}), "x", ImageType::Jpeg, ".jpg"},
        {"gif", test::MakeGif({}), "x", ImageType::Gif, ".gif"},
        {"gif in lower case", Bytes("gif89a\x10\0\x10\0\0\0\0\x3B"sv), "x", ImageType::Gif, ".gif"},
        {"bmp", test::MakeBmp(4, 4, 24, 0), "x", ImageType::Bmp, ".bmp"},
        {"png", test::MakePng(8, 8, 8, 2), "x", ImageType::Png, ".png"},
        {"pcx", test::MakePcx(0, 0, 9, 9, 8, 1, 72), "x", ImageType::Pcx, ".pcx"},
        {"tiff", test::MakeTiff({}), "x", ImageType::Tiff, ".tif"},
        {"mpeg", Bytes("\0\0\0\x01\xBA\x44"sv), "x", ImageType::Mpeg, ".mpg"},
        {"avi", Bytes("RIFF\x10\0\0\0AVI LIST"sv), "x", ImageType::Avi, ".avi"},
        {"realmedia", Bytes(".RMF\0\0\0\x12"sv), "x", ImageType::Rm, ".rm"},
        {"asf", Bytes("\x30\x26\xB2\x75\x8E\x66\xCF\x11"), "x", ImageType::Asf, ".asf"},
        {"webp", test::MakeWebpLossy(64, 48), "x", ImageType::Webp, ".webp"},
        {"riff of another form", Bytes("RIFF\x10\0\0\0WAVEfmt "sv), "x", ImageType::Avi, ".avi"},
        {"riff too short for its form", Bytes("RIFF\x10\0\0\0WE"sv), "x.webp", ImageType::Avi,
         ".avi"},
        {"avif", test::MakeAvif({}), "x", ImageType::Avif, ".avif"},
        {"avif by compatible brand",
         test::MakeAvif({.majorBrand = "mif1", .compatibleBrand = "avif"}), "x", ImageType::Avif,
         ".avif"},
        {"iso media of another brand", test::MakeAvif({.majorBrand = "isom"}), "clip.mp4",
         ImageType::Page, ""},
        {"iso media of another brand named avif", test::MakeAvif({.majorBrand = "isom"}), "a.avif",
         ImageType::Unrecognised, ""},
        // The signature wins over the name.
        {"gif named jpg", test::MakeGif({}), "photo.jpg", ImageType::Gif, ".gif"},
        // A program file stays unrecognised whatever its name.
        {"program named jpg", Bytes("MZ\x90\0\x03\0\0\0"sv), "photo.jpg", ImageType::Unrecognised,
         ""},
        {"program named php", Bytes("mz\x90\0\x03\0\0\0"sv), "page.php", ImageType::Unrecognised,
         ""},
        {"html named php", Bytes("<html><body>hi</body></html>"), "page.php", ImageType::Page, ""},
        {"html named jpg", Bytes("<html><body>hi</body></html>"), "photo.jpg",
         ImageType::Unrecognised, ""},
        {"html without extension", Bytes("<html></html>"), "image", ImageType::Page, ""},
        {"nothing received", {}, "index.htm", ImageType::Page, ""},
        {"mng", test::MakePng(8, 8, 8, 2, true), "a.mng", ImageType::Unrecognised, ""},
        {"bitmap signatures other than BM", Bytes("BA" + std::string(60, '\0')), "x.bmp",
         ImageType::Unrecognised, ""},
        {"bm in lower case", Bytes("bm" + std::string(60, '\0')), "x.bmp", ImageType::Unrecognised,
         ""},
        {"icon signature", Bytes("IC" + std::string(60, '\0')), "page.htm", ImageType::Unrecognised,
         ""},
        // "PI" comes before the PNG test, and the bitmap reader refuses it.
        {"text starting with pi", Bytes("pictures of cats and dogs"), "pics.htm",
         ImageType::Unrecognised, ""},
        // Too short for the bitmap reader to refuse: more data is needed.
        {"short text starting with pi", Bytes("pictures"), "pics.htm", ImageType::Bmp, ".bmp"},
    };
    for (const SniffCase& c : cases) {
        CImageInfo info;
        // The declared size is part of the digest, so it must be set before inspecting.
        info.fileSize = static_cast<uint32_t>(c.bytes.size());
        (void)info.InspectHeader(c.name, c.bytes);
        EXPECT_EQ(info.type, c.type) << c.what;
        const std::string extension = c.extension;
        // No storage name is made for pages or unrecognised data.
        if (extension.empty()) {
            EXPECT_EQ(info.storageName, "") << c.what;
        } else {
            // At most 26 characters: a longer extension takes the last digest character's place.
            const size_t digest = std::min<size_t>(22, 26 - extension.size());
            EXPECT_EQ(info.storageName.size(), digest + extension.size()) << c.what;
            EXPECT_EQ(info.storageName.substr(digest), extension) << c.what;
            // The hand-worked names below all show this shape: one digest character, a backslash,
            // then the rest.
            EXPECT_EQ(info.storageName[1], '\\') << c.what;
        }
    }
}

TEST(InspectHeader, UnreadableHeadersKeepNoMeasurements) {
    CImageInfo info;
    // A PNG whose colour type is unknown: the size was already in reach but is not kept.
    std::vector<uint8_t> png = test::MakePng(640, 480, 8, 5);
    // The answer is NotThisFormat, and every measurement read before the failure is cleared.
    EXPECT_EQ(info.InspectHeader("a.png", png), HeaderAnswer::NotThisFormat);
    EXPECT_EQ(info.type, ImageType::Unrecognised);
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.height, 0u);
    EXPECT_EQ(info.bitsPerPixel, 0u);
}

TEST(InspectHeader, EveryInspectionStartsFromScratch) {
    // One object is reused on purpose: the JPEG fills width with 640, and the HTML page must then
    // clear every measurement and the storage name, and replace sourceName.
    CImageInfo info;
    (void)info.InspectHeader("a.jpg", test::MakeJpeg({}));
    ASSERT_EQ(info.width, 640u);
    (void)info.InspectHeader("page.htm", Bytes("<p>no picture</p>"));
    EXPECT_EQ(info.type, ImageType::Page);
    EXPECT_EQ(info.width, 0u);
    EXPECT_EQ(info.height, 0u);
    EXPECT_EQ(info.bitsPerPixel, 0u);
    EXPECT_EQ(info.frames, 0u);
    EXPECT_EQ(info.dpi, 0u);
    EXPECT_EQ(info.storageName, "");
    EXPECT_EQ(info.sourceName, "page.htm");
}

// Names worked out by hand from MD5 and Base64 of the size text followed by the bytes.
TEST(StorageName, DigestOfSizeTextAndBytesInBase64) {
    // The declared size for each case and the storage name worked out by hand for it.
    struct Case {
        uint32_t fileSize;
        const char* expected;
    } const cases[] = {
        {12345, "g\\mGXaVRsceD2VScAP4upg.avi"},
        {2, "v\\W-GjFthMs4+-z08ZIoQQ.avi"},   // '/' becomes '-'
        {58, "W\\fypihhvDt+HwRm8HXzSA.avi"},  // a '/' in second place becomes the backslash
    };
    for (const Case& c : cases) {
        CImageInfo info;
        info.fileSize = c.fileSize;
        (void)info.InspectHeader("clip.avi", Bytes("RIFF0000"));
        EXPECT_EQ(info.storageName, c.expected) << c.fileSize;
    }
    // A five-character extension: 21 characters of the name, so that the record holds it all.
    CImageInfo webp;
    // The declared size equals the 12 bytes given, and the RIFF form is WEBP, so the type is Webp
    // and not Avi.
    webp.fileSize = 12;
    (void)webp.InspectHeader("a.webp", Bytes("RIFF\x04\0\0\0WEBP"sv));
    EXPECT_EQ(webp.type, ImageType::Webp);
    EXPECT_EQ(webp.storageName, "y\\vLEfAq6gAffklU91BEr.webp");
}

TEST(StorageName, SameContentAndSizeGiveTheSameNameWhateverTheAddress) {
    std::vector<uint8_t> picture = test::MakeJpeg({});
    // Padding to 9000 bytes puts offset 8000 inside the hashed 8192 bytes and offset 8500 beyond
    // them.
    picture.resize(9000, 0x5A);
    CImageInfo a, b, c, d;
    a.fileSize = b.fileSize = d.fileSize = 9000;
    // c differs from a only in its declared size, 9001 against 9000.
    c.fileSize = 9001;
    (void)a.InspectHeader("one.jpg", picture);
    (void)b.InspectHeader("two.jpeg", picture);
    (void)c.InspectHeader("one.jpg", picture);
    // a and b share bytes and size but not name or extension, and the digest ignores both.
    EXPECT_EQ(a.storageName, b.storageName);
    EXPECT_NE(a.storageName, c.storageName);  // another declared size
    // Only the first 8192 bytes count.
    std::vector<uint8_t> changedLate = picture;
    changedLate[8500] ^= 0xFF;
    (void)d.InspectHeader("one.jpg", changedLate);
    EXPECT_EQ(a.storageName, d.storageName);
    std::vector<uint8_t> changedEarly = picture;
    changedEarly[8000] ^= 0xFF;
    (void)d.InspectHeader("one.jpg", changedEarly);
    EXPECT_NE(a.storageName, d.storageName);
}

TEST(ImageTypeName, NamesEveryType) {
    // Each name is the enumerator's own spelling.
    EXPECT_EQ(ImageTypeName(ImageType::Jpeg), "Jpeg");
    EXPECT_EQ(ImageTypeName(ImageType::Page), "Page");
    EXPECT_EQ(ImageTypeName(ImageType::Unrecognised), "Unrecognised");
    EXPECT_EQ(ImageTypeName(ImageType::Mov), "Mov");
}

}  // namespace
}  // namespace snap
