/*
 * Runs the command line's thumbnail command on pictures that the test writes itself, and checks
 * the JSON it reports, the files it writes and its exit status. Each test puts its input in the
 * fixture's work folder, runs the tool through Run or Json, and reads back the reported fields. A
 * setting changed with the settings command holds for the runs that follow in the same test.
 * Scaling keeps the source's 4:3 shape and drops the fraction of the scaled side.
 */
#include <gtest/gtest.h>

#include <QJsonObject>

#include "clirunner.h"
#include "picture/decoding.h"
#include "picture/modernwriters.h"
#include "picture/testpictures.h"

namespace snap {
namespace {

using test::CliResult;
using test::RunCli;

// Adds a bitmap source picture to the shared command line fixture.
class ThumbnailCliTest : public test::CliTestBase {
protected:
    // A 1600 x 1200 bitmap file.
    std::string Picture() {
        const std::string path = work.File("wide.bmp");
        test::WriteBytes(path, test::WriteIndexedBmp(test::IndexPattern(1600, 1200, 16), 4));
        return path;
    }
};

// In the default 90 x 80 box, 1600 x 1200 scales to 90 wide and 1200 * 90 / 1600 = 67.5 high,
// stored as 67, which fits under 80.
TEST_F(ThumbnailCliTest, TheBoxComesFromTheSettingsTileLessTen) {
    const std::string path = Picture();
    QJsonObject info = Json({"thumbnail", path, "--json"});
    EXPECT_EQ(info.value("format")["name"].toString(), "Bmp");
    EXPECT_EQ(info["sourceWidth"].toInt(), 1600);
    EXPECT_EQ(info["sourceHeight"].toInt(), 1200);
    EXPECT_EQ(info["boxWidth"].toInt(), 90);
    EXPECT_EQ(info["boxHeight"].toInt(), 80);
    EXPECT_EQ(info["width"].toInt(), 90);
    EXPECT_EQ(info["height"].toInt(), 67);

    // With THUMBWIDTH at 60 the box width becomes 50, ten less. 1200 * 50 / 1600 = 37.5 gives a
    // height of 37.
    ASSERT_EQ(Run({"settings", "set", "BROWSER", "THUMBWIDTH", "60"}).status, 0);
    info = Json({"thumbnail", path, "--json"});
    EXPECT_EQ(info["width"].toInt(), 50);
    EXPECT_EQ(info["height"].toInt(), 37);

    // An explicit box overrides the settings. Width 30 limits the scale, giving 22 from 22.5, far
    // below the box height of 500.
    info = Json({"thumbnail", path, "--box", "30x500", "--json"});
    EXPECT_EQ(info["width"].toInt(), 30);
    EXPECT_EQ(info["height"].toInt(), 22);
}

TEST_F(ThumbnailCliTest, WritesTheThumbnailInTheFormatOfItsExtension) {
    const std::string path = Picture();
    // The extension chooses the output format, and the upper-case ".PNG" is accepted like the
    // others.
    for (const std::string name : {"t.jpg", "t.PNG", "t.bmp"}) {
        const std::string out = work.File(name);
        const QJsonObject info = Json({"thumbnail", path, "--out", out, "--json"});
        EXPECT_EQ(info["written"].toString().toStdString(), out);
        CBitmap32 bitmap;
        const DecodeResult result = DecodePicture(test::ReadBytes(out), bitmap);
        ASSERT_TRUE(result.ok()) << name;
        EXPECT_EQ(bitmap.width(), 90) << name;
        EXPECT_EQ(bitmap.height(), 67) << name;
    }
    // Without --json the details are printed as "name: value" lines.
    const CliResult text = Run({"thumbnail", path, "--box", "10x10"});
    EXPECT_EQ(text.status, 0);
    EXPECT_NE(text.out.find("width: 10\n"), std::string::npos) << text.out;
}

TEST_F(ThumbnailCliTest, Failures) {
    const std::string movie = work.File("clip.avi");
    // A RIFF header with the AVI form type, padded with zeros to 300 bytes. The length argument
    // keeps the embedded zero bytes in the string.
    std::string riff("RIFF\x10\0\0\0AVI LIST", 16);
    riff.resize(300, '\0');
    test::WriteBytes(movie, std::vector<uint8_t>(riff.begin(), riff.end()));
    CliResult r = Run({"thumbnail", movie});
    // Status 1 marks input that cannot be read as a picture or cannot be found. Status 2 marks
    // refused options: a .gif output, a zero box width, and a box with no height.
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("not a picture"), std::string::npos) << r.err;
    EXPECT_EQ(Run({"thumbnail", work.File("missing.png")}).status, 1);
    EXPECT_EQ(Run({"thumbnail", Picture(), "--out", work.File("t.gif")}).status, 2);
    EXPECT_EQ(Run({"thumbnail", Picture(), "--box", "0x5"}).status, 2);
    EXPECT_EQ(Run({"thumbnail", Picture(), "--box", "90"}).status, 2);
}

TEST_F(ThumbnailCliTest, WebpAndAvifPicturesMakeThumbnails) {
    const test::TestPicture picture = test::ColourPattern(400, 300);
    const struct {
        const char* file;
        std::vector<uint8_t> bytes;
        const char* format;
    } cases[] = {
        {"p.webp", test::WriteWebp(picture), "Webp"},
        {"p.avif", test::WriteAvif(picture), "Avif"},
    };
    for (const auto& c : cases) {
        const std::string path = work.File(c.file);
        test::WriteBytes(path, c.bytes);
        // A 400 x 300 source has the same 4:3 shape as the bitmap, so the 90 x 80 box again yields
        // 90 x 67.
        const QJsonObject info = Json({"thumbnail", path, "--box", "90x80", "--json"});
        EXPECT_EQ(info.value("format")["name"].toString(), c.format);
        EXPECT_EQ(info["sourceWidth"].toInt(), 400) << c.file;
        EXPECT_EQ(info["sourceHeight"].toInt(), 300) << c.file;
        EXPECT_EQ(info["width"].toInt(), 90) << c.file;
        EXPECT_EQ(info["height"].toInt(), 67) << c.file;
    }
}

}  // namespace
}  // namespace snap
