/*
 * These tests drive the inspect and url verbs of the command-line tool through the shared runner
 * and check their JSON and text output. Inspect tests write sample pictures into the work folder,
 * then check the measured kind, size, depth, dpi, frames and storage name. Passing --profile adds
 * a passes verdict. Each test first adds one profile, which then gets id 1, while id 0 admits the
 * plain JPEG. The url tests check parse, which splits an address into parts or returns a code, and
 * resolve, which joins a base address with a relative one, along with the exit status of bad
 * input.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "clirunner.h"
#include "picture/headerfixtures.h"
#include "picture/modernfixtures.h"

namespace snap {
namespace {

using test::CliResult;
using test::RunCli;

// No fixture state beyond the shared base: each test writes its own files into the work folder.
class InspectUrlCliTest : public test::CliTestBase {};

// 640 x 480, JFIF at 28 dots per centimetre, 3 components, padded to 10000 bytes.
std::vector<uint8_t> Jpeg() {
    std::vector<uint8_t> b = {0xFF, 0xD8, 0xFF, 0xE0, 0,    16,   'J',  'F', 'I', 'F',  0,
                              1,    2,    2,    0,    28,   0,    28,   0,   0,   0xFF, 0xC0,
                              0,    17,   8,    0x01, 0xE0, 0x02, 0x80, 3,   1,   0x11, 0,
                              2,    0x11, 0,    3,    0x11, 0,    0xFF, 0xD9};
    // Zero padding makes the file longer than the 8192 bytes the storage name covers, so byte 9000
    // lies outside them.
    b.resize(10000, 0);
    return b;
}

TEST_F(InspectUrlCliTest, InspectReportsMeasurementsAndNames) {
    const std::string path = work.File("holiday.jpg");
    test::WriteBytes(path, Jpeg());
    const QJsonObject info = Json({"inspect", path, "--json"});
    EXPECT_EQ(info["kind"]["name"].toString(), "Jpeg");
    EXPECT_EQ(info["kind"]["code"].toInt(), 20007);
    EXPECT_EQ(info["type"]["name"].toString(), "JPG");  // the picture record's type
    EXPECT_EQ(info["type"]["code"].toInt(), 5);
    EXPECT_EQ(info["width"].toInt(), 640);
    EXPECT_EQ(info["height"].toInt(), 480);
    EXPECT_EQ(info["bitsPerPixel"].toInt(), 24);
    // 28 dots per centimetre × 2.54 = 71.12 dots per inch, reported as 71.
    EXPECT_EQ(info["dpi"].toInt(), 71);
    EXPECT_EQ(info["frames"].toInt(), 1);
    EXPECT_EQ(info["sourceName"].toString(), "holiday.jpg");
    const QString storage = info["storageName"].toString();
    // Only the length and the backslash at index 1 are fixed; the rest of the name depends on the
    // hashed bytes.
    EXPECT_EQ(storage.size(), 26);
    EXPECT_EQ(storage[1], QChar('\\'));
    // Without --profile no verdict is given, so the field is absent rather than false.
    EXPECT_FALSE(info.contains("passes"));

    // The name is the file's size text and first 8192 bytes: a later byte changes nothing,
    // another declared size does.
    std::vector<uint8_t> changed = Jpeg();
    changed[9000] = 1;
    const std::string other = work.File("other.jpg");
    test::WriteBytes(other, changed);
    // The only change is at byte 9000, past the first 8192, so the name is the same.
    EXPECT_EQ(Json({"inspect", other, "--json"})["storageName"].toString(), storage);
    EXPECT_NE(Json({"inspect", other, "--size", "10001", "--json"})["storageName"].toString(),
              storage);
    // Fewer inspected bytes: another name; the frame header out of their reach is read on to.
    const QJsonObject few = Json({"inspect", path, "--bytes", "25", "--json"});
    EXPECT_EQ(few["width"].toInt(), 640);
    EXPECT_NE(few["storageName"].toString(), storage);
}

// Camera photos put large metadata or a preview before the frame header: the file is read on
// to it. A JPEG without one is corrupt, not 0 x 0.
TEST_F(InspectUrlCliTest, InspectReadsOnToAFrameHeaderPastTheFirstBytes) {
    ASSERT_EQ(Run({"profile", "add", "--min-width", "1000"}).status, 0);  // gets id 1
    // Metadata of 10 KiB, 64 KiB and 8 MiB all push the frame header far past the first 8192
    // bytes.
    for (const size_t metadata : {10 * 1024, 64 * 1024, 8192 * 1024}) {
        const std::string what = std::to_string(metadata) + " bytes of metadata";
        test::JpegShape shape{.width = 4000, .height = 3000, .paddingBeforeFrame = metadata};
        std::vector<uint8_t> photo = test::MakeJpeg(shape);
        // Trailing filler after the picture checks that extra bytes after the image data do not
        // disturb the measurement.
        photo.resize(photo.size() + 20000, 0x11);
        const std::string path = work.File("photo.jpg");
        test::WriteBytes(path, photo);
        const QJsonObject info = Json({"inspect", path, "--profile", "1", "--json"});
        EXPECT_EQ(info["kind"]["name"].toString(), "Jpeg") << what;
        EXPECT_EQ(info["width"].toInt(), 4000) << what;
        EXPECT_EQ(info["height"].toInt(), 3000) << what;
        EXPECT_EQ(info["bitsPerPixel"].toInt(), 24) << what;
        EXPECT_EQ(info["dpi"].toInt(), 72) << what;
        // 4000 is at least the profile's minimum width of 1000, so the photo passes.
        EXPECT_TRUE(info["passes"].toBool()) << what;
        EXPECT_EQ(info["storageName"].toString().size(), 26) << what;

        // Cutting at the metadata length leaves the frame header out, so the file must be
        // rejected: unrecognised, 0 wide, no name, not passing.
        photo.resize(metadata);  // cut before the frame header
        test::WriteBytes(path, photo);
        const QJsonObject cut = Json({"inspect", path, "--profile", "1", "--json"});
        EXPECT_EQ(cut["kind"]["name"].toString(), "Unrecognised") << what;
        EXPECT_EQ(cut["width"].toInt(), 0) << what;
        EXPECT_EQ(cut["storageName"].toString(), "") << what;
        EXPECT_FALSE(cut["passes"].toBool()) << what;
    }
}

TEST_F(InspectUrlCliTest, InspectJudgesByProfileAndName) {
    const std::string path = work.File("page.bin");
    test::WriteBytes(path, {'<', 'h', 't', 'm', 'l', '>'});
    // The same markup bytes are judged by the given name: a .php name makes them a page, and a
    // .jpg name leaves them unrecognised.
    EXPECT_EQ(
        Json({"inspect", path, "--name", "index.php", "--json"}).value("kind")["name"].toString(),
        "Page");
    EXPECT_EQ(
        Json({"inspect", path, "--name", "photo.jpg", "--json"}).value("kind")["name"].toString(),
        "Unrecognised");

    const std::string jpeg = work.File("a.jpg");
    test::WriteBytes(jpeg, Jpeg());
    ASSERT_EQ(Run({"profile", "add", "--min-width", "1000"}).status, 0);  // gets id 1
    EXPECT_TRUE(Json({"inspect", jpeg, "--profile", "0", "--json"})["passes"].toBool());
    // The 640-pixel sample is below profile 1's minimum width of 1000, so only profile 0 admits
    // it.
    EXPECT_FALSE(Json({"inspect", jpeg, "--profile", "1", "--json"})["passes"].toBool());
    // A profile id that does not exist and a missing file both fail with status 1, while --bytes
    // above 8192 is a usage error, status 2.
    EXPECT_EQ(Run({"inspect", jpeg, "--profile", "9"}).status, 1);
    EXPECT_EQ(Run({"inspect", work.File("missing.jpg")}).status, 1);
    EXPECT_EQ(Run({"inspect", jpeg, "--bytes", "8193"}).status, 2);

    const CliResult text = Run({"inspect", jpeg});
    EXPECT_NE(text.out.find("kind: Jpeg\ntype: JPG\n"), std::string::npos);
}

// WebP and AVIF are measured, named with their own extensions and admitted by the JPEG flag.
TEST_F(InspectUrlCliTest, InspectMeasuresWebpAndAvifAndAdmitsThemWithJpeg) {
    ASSERT_EQ(Run({"profile", "add", "--get-jpg", "0"}).status, 0);  // gets id 1
    struct Case {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* type;
        int width, height, bits, frames;
    } const cases[] = {
        {"a.webp", test::MakeWebpExtended(1200, 800, 0x12), "Webp", 1200, 800, 32, 2},
        {"b.avif", test::MakeAvif({.width = 4000, .height = 3000}), "Avif", 4000, 3000, 24, 1},
    };
    for (const Case& c : cases) {
        const std::string path = work.File(c.file);
        test::WriteBytes(path, c.bytes);
        const QJsonObject info = Json({"inspect", path, "--profile", "0", "--json"});
        EXPECT_EQ(info["kind"]["name"].toString(), c.type);
        EXPECT_EQ(info["width"].toInt(), c.width) << c.file;
        EXPECT_EQ(info["height"].toInt(), c.height) << c.file;
        EXPECT_EQ(info["bitsPerPixel"].toInt(), c.bits) << c.file;
        EXPECT_EQ(info["frames"].toInt(), c.frames) << c.file;
        EXPECT_EQ(info["dpi"].toInt(), 0) << c.file;
        const QString storage = info["storageName"].toString();
        EXPECT_EQ(storage.size(), 26) << c.file;
        // The name ends in the lower-cased kind with a dot, .webp or .avif, and not in .jpg.
        EXPECT_TRUE(storage.endsWith(QString(c.type).toLower().prepend('.'))) << c.file;
        EXPECT_TRUE(info["passes"].toBool()) << c.file;
        EXPECT_FALSE(Json({"inspect", path, "--profile", "1", "--json"})["passes"].toBool())
            << c.file;
    }
}

TEST_F(InspectUrlCliTest, UrlParseShowsComponentsOrTheCode) {
    const QJsonObject ok = Json({"url", "parse", "ftp://anna:pw@ftp.example.test/pub/", "--json"});
    EXPECT_EQ(ok["code"].toInt(), 0);
    EXPECT_EQ(ok["serviceType"]["name"].toString(), "ftp");
    EXPECT_EQ(ok["host"].toString(), "ftp.example.test");
    // 21 is the default FTP port, filled in because the address gives none.
    EXPECT_EQ(ok["port"].toInt(), 21);
    EXPECT_EQ(ok["object"].toString(), "/pub/");
    EXPECT_EQ(ok["directory"].toString(), "/pub/");
    EXPECT_EQ(ok["userName"].toString(), "anna");
    // The user name is shown, but the password from the address never appears in the output.
    EXPECT_FALSE(ok.contains("password"));

    const QJsonObject refused = Json({"url", "parse", "mailto:anna@example.test", "--json"});
    EXPECT_EQ(refused["code"].toInt(), 10003);
    // A refused address has no parts in the output, only its code.
    EXPECT_FALSE(refused.contains("host"));
    // A 300-character path gets a different refusal code from the unsupported scheme.
    EXPECT_EQ(
        Json({"url", "parse", "http://example.test/" + std::string(300, 'a'), "--json"})["code"]
            .toInt(),
        10002);
    // The space in the path is percent-encoded, and the text form prints every field, even an
    // empty user name.
    EXPECT_EQ(Run({"url", "parse", "http://example.test/a b"}).out,
              "code: 0\nserviceType: http\nhost: example.test\nport: 80\nobject: "
              "/a%20b\ndirectory: /\nuserName: \n");
}

TEST_F(InspectUrlCliTest, UrlResolvePrintsTheAddressOrFails) {
    // ../ from /x/y/p.htm climbs to /x/, and the result always carries the port, here the default
    // 80.
    const CliResult ok = Run({"url", "resolve", "http://example.test/x/y/p.htm", "../b.jpg"});
    EXPECT_EQ(ok.status, 0);
    EXPECT_EQ(ok.out, "http://example.test:80/x/b.jpg\n");
    EXPECT_EQ(
        Run({"url", "resolve", "http://example.test/x/y/p.htm", "mailto:a@example.test"}).status,
        1);
    // Resolve needs both a base and a relative address, and an unknown url subcommand is also a
    // usage error, status 2.
    EXPECT_EQ(Run({"url", "resolve", "http://example.test/"}).status, 2);
    EXPECT_EQ(Run({"url", "frobnicate", "x"}).status, 2);
}

}  // namespace
}  // namespace snap
