#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "clirunner.h"
#include "common/fixedtext.h"
#include "picture/jpegcodec.h"
#include "store/projectfile.h"

namespace snap {
namespace {

namespace fs = std::filesystem;
using test::CliResult;
using test::RunCli;

class PicturesCliTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(Run({"new", project}).status, 0);
        // Five pictures in tasks 1 and 2, with files in the project folder. Widths make the
        // width order differ from the order of addition.
        CProjectFile file;
        ASSERT_EQ(file.Open(project, {}), 1);
        const int32_t tasks[] = {1, 2, 1, 2, 1};
        const int32_t widths[] = {300, 100, 500, 400, 200};
        CBitmap32 thumb;
        ASSERT_TRUE(thumb.Allocate(12, 10));
        for (int i = 0; i < 5; ++i) {
            PictureFileRecord r = EmptyPictureFileRecord();
            r.taskId = tasks[i];
            const std::string saved = "P\\pic" + std::to_string(i + 1) + ".jpg";
            SetText(r.savedName, saved);
            SetText(r.fileName, "photo" + std::to_string(i + 1) + ".jpg");
            SetText(r.url, "http://example.test/page" + std::to_string(i + 1) + ".html");
            r.width = widths[i];
            r.height = 50;
            r.type = 5;
            ASSERT_TRUE(file.pictures.AddPicture(r, i == 0 ? &thumb : nullptr).has_value());
            fs::create_directories(work.File("Cats.files/P"));
            test::WriteBytes(work.File("Cats.files/P/pic" + std::to_string(i + 1) + ".jpg"),
                             {1, 2, 3});
        }
    }

    CliResult Run(const std::vector<std::string>& words) { return RunCli(home, words); }
    CliResult Ok(const std::vector<std::string>& words) {
        CliResult r = Run(words);
        EXPECT_EQ(r.status, 0) << words[0] << ": " << r.err;
        return r;
    }
    std::vector<int> PageIds(const std::vector<std::string>& words) {
        std::vector<int> ids;
        for (const auto& v : Ok(words).json().object()["pictures"].toArray()) {
            ids.push_back(v.toObject()["id"].toInt());
        }
        return ids;
    }

    test::TempDir home;
    test::TempDir work;
    std::string project = work.File("Cats.SGP");
};

TEST_F(PicturesCliTest, ListsPagesInTheViewsOrder) {
    // Default: the picture view's stored sort, by download time ascending.
    const QJsonObject all = Ok({"pictures", project, "--json"}).json().object();
    EXPECT_EQ(all["total"].toInt(), 5);
    EXPECT_EQ(all["pageCount"].toInt(), 1);
    EXPECT_EQ(all["perPage"].toInt(), 24);
    EXPECT_EQ(all["sort"]["name"].toString(), "downloaded");
    EXPECT_EQ(all["sort"]["code"].toInt(), 5);
    const QJsonObject first = all["pictures"].toArray()[0].toObject();
    EXPECT_EQ(first["id"].toInt(), 1);
    EXPECT_EQ(first["task"].toInt(), 1);
    EXPECT_EQ(first["fileName"].toString(), "photo1.jpg");
    EXPECT_EQ(first["savedName"].toString(), "P\\pic1.jpg");
    EXPECT_EQ(first["url"].toString(), "http://example.test/page1.html");
    EXPECT_EQ(first["type"]["code"].toInt(), 5);
    EXPECT_EQ(first["type"]["name"].toString(), "JPG");
    EXPECT_EQ(first["width"].toInt(), 300);
    EXPECT_TRUE(first["created"].isNull());  // the record holds no date
    EXPECT_GT(first["downloaded"]["epoch"].toInteger(), 0);
    EXPECT_EQ(first["thumbOffset"].toInt(), 11);
    EXPECT_EQ(first["filePos"].toInt(), 19);

    EXPECT_EQ(PageIds({"pictures", project, "--sort", "width", "--json"}),
              (std::vector<int>{2, 5, 1, 4, 3}));
    EXPECT_EQ(PageIds({"pictures", project, "--sort", "8", "--desc", "--json"}),
              (std::vector<int>{3, 4, 1, 5, 2}));
    EXPECT_EQ(PageIds({"pictures", project, "--sort", "width", "--task", "1", "--json"}),
              (std::vector<int>{5, 1, 3}));
    EXPECT_EQ(PageIds({"pictures", project, "--sort", "width", "--per-page", "2", "--page", "2",
                       "--json"}),
              (std::vector<int>{1, 4}));
    // A page beyond the last shows the last.
    const QJsonObject last =
        Ok({"pictures", project, "--per-page", "2", "--page", "9", "--json"}).json().object();
    EXPECT_EQ(last["page"].toInt(), 3);
    EXPECT_EQ(last["pageCount"].toInt(), 3);
    EXPECT_EQ(last["pictures"].toArray().size(), 1);

    EXPECT_EQ(Run({"pictures", project, "--sort", "colour"}).status, 2);
    EXPECT_EQ(Run({"pictures", project, "--per-page", "0"}).status, 2);
    const CliResult text = Ok({"pictures", project, "--task", "2"});
    EXPECT_NE(text.out.find("fileName: photo2.jpg"), std::string::npos) << text.out;
}

// Type codes 11 and 12 are WebP and AVIF; a code no build knows has no text.
TEST_F(PicturesCliTest, TypeTextsOfWebpAvifAndUnknownCodes) {
    {
        CProjectFile file;
        ASSERT_EQ(file.Open(project, {}), 1);
        for (const uint8_t type : {11, 12, 13}) {
            PictureFileRecord r = EmptyPictureFileRecord();
            r.taskId = 3;
            SetText(r.savedName, "P\\t" + std::to_string(type));
            r.type = type;
            ASSERT_TRUE(file.pictures.AddPicture(r, nullptr).has_value());
        }
    }
    std::vector<std::string> texts;
    for (const auto& v :
         Ok({"pictures", project, "--task", "3", "--json"}).json().object()["pictures"].toArray()) {
        texts.push_back(v.toObject().value("type")["name"].toString().toStdString());
    }
    std::sort(texts.begin(), texts.end());
    EXPECT_EQ(texts, (std::vector<std::string>{"", "AVIF", "WEBP"}));
}

TEST_F(PicturesCliTest, ChecksNotesAndDeletesPictures) {
    Ok({"check", project, "1", "3"});
    EXPECT_EQ(
        Ok({"picture", project, "3", "--json"}).json().object().value("state")["code"].toInt(), 1);
    Ok({"uncheck", project, "3"});
    EXPECT_EQ(
        Ok({"picture", project, "3", "--json"}).json().object().value("state")["code"].toInt(), 0);
    EXPECT_EQ(
        Ok({"picture", project, "1", "--json"}).json().object().value("state")["code"].toInt(), 1);

    Ok({"notes", project, "2", std::string(70, 'n')});
    EXPECT_EQ(
        Ok({"picture", project, "2", "--json"}).json().object()["notes"].toString().toStdString(),
        std::string(63, 'n'));

    ASSERT_TRUE(fs::exists(work.File("Cats.files/P/pic4.jpg")));
    Ok({"delete", project, "4"});
    EXPECT_FALSE(fs::exists(work.File("Cats.files/P/pic4.jpg")));
    EXPECT_EQ(Run({"picture", project, "4"}).status, 1);
    EXPECT_EQ(Ok({"pictures", project, "--json"}).json().object()["total"].toInt(), 4);
    // The record stays in the database, marked deleted.
    EXPECT_EQ(fs::file_size(work.File("Cats.files/SnapInfo.dat")), 19u + 5 * 436);

    // Unknown ids are reported; the known ones are changed all the same.
    const CliResult partly = Run({"check", project, "4", "5", "77"});
    EXPECT_EQ(partly.status, 1);
    EXPECT_NE(partly.err.find("picture 4:"), std::string::npos) << partly.err;
    EXPECT_NE(partly.err.find("picture 77:"), std::string::npos) << partly.err;
    EXPECT_EQ(
        Ok({"picture", project, "5", "--json"}).json().object().value("state")["code"].toInt(), 1);
    EXPECT_EQ(Run({"check", project, "x"}).status, 2);
}

TEST_F(PicturesCliTest, DeleteRemovesNoFileReachedThroughALinkedSubFolder) {
    // The pictures' sub-folder is replaced by a link to a folder outside the project.
    const std::string outside = work.File("outside");
    fs::rename(work.File("Cats.files/P"), outside);
    fs::create_directory_symlink(outside, work.File("Cats.files/P"));
    Ok({"delete", project, "1"});
    EXPECT_TRUE(fs::exists(outside + "/pic1.jpg"));
    EXPECT_EQ(Run({"picture", project, "1"}).status, 1);  // the record is marked deleted
}

TEST_F(PicturesCliTest, WritesTheStoredThumbnail) {
    const std::string out = work.File("thumb.jpg");
    Ok({"thumbnail-of", project, "1", "--out", out});
    const std::vector<uint8_t> bytes = test::ReadBytes(out);
    CBitmap32 decoded;
    ASSERT_TRUE(DecodeJpeg(bytes, decoded));
    EXPECT_EQ(decoded.width(), 12);
    // The file holds exactly the entry's bytes.
    const std::vector<uint8_t> thumbs = test::ReadBytes(work.File("Cats.files/Thumbnail.dat"));
    EXPECT_EQ(std::vector<uint8_t>(thumbs.begin() + 15, thumbs.end()), bytes);

    const CliResult none = Run({"thumbnail-of", project, "2", "--out", work.File("none.jpg")});
    EXPECT_EQ(none.status, 1);
    EXPECT_NE(none.err.find("no stored thumbnail"), std::string::npos) << none.err;
    EXPECT_FALSE(fs::exists(work.File("none.jpg")));
    EXPECT_EQ(Run({"thumbnail-of", project, "1"}).status, 2);
}

// A link text stored as notes comes from a page; printed raw it would set the terminal's title
// (ESC ] 0) or clipboard (ESC ] 52), or start any other control sequence (the C1 byte 0x9B).
// An account written into a start address is never shown either.
TEST_F(PicturesCliTest, RecordTextsArePrintedWithoutTerminalCommandsOrAccounts) {
    const std::string notes =
        "\x1b]0;owned\x07 \x1b]52;c;b3duZWQ=\x07 \x9b"
        "2J\x7f\n";
    {
        CProjectFile file;
        ASSERT_EQ(file.Open(project, {}), 1);
        PictureFileRecord r = EmptyPictureFileRecord();
        r.taskId = 1;
        SetText(r.savedName, "P\\hostile.jpg");
        SetText(r.fileName, "hostile.jpg");
        SetText(r.notes, notes);
        SetText(r.url, "http://anna:s3cret@example.test/gallery.html");
        r.type = 5;
        ASSERT_TRUE(file.pictures.AddPicture(r, nullptr).has_value());
    }
    Ok({"task", "add", project, "--url", "http://anna:s3cret@example.test/gallery.html",
        "--site-user", "bob", "--site-password", "hush"});

    const std::vector<std::vector<std::string>> commands = {
        {"pictures", project},
        {"pictures", project, "--json"},
        {"picture", project, "6"},
        {"picture", project, "6", "--json"},
        {"search", project, "--notes", "owned"},
        {"search", project, "--notes", "owned", "--json"},
        {"task", "list", project},
        {"task", "list", project, "--json"},
    };
    for (const auto& words : commands) {
        const CliResult r = Ok(words);
        const std::string what = words[0] + (words.back() == "--json" ? " --json" : "");
        for (const char control : {'\x1b', '\x07', '\x7f'}) {
            EXPECT_EQ(r.out.find(control), std::string::npos) << what << ": " << r.out;
        }
        EXPECT_EQ(r.out.find("\xc2\x9b"), std::string::npos) << what << ": " << r.out;
        EXPECT_EQ(r.out.find("s3cret"), std::string::npos) << what << ": " << r.out;
        EXPECT_EQ(r.out.find("anna"), std::string::npos) << what << ": " << r.out;
        EXPECT_EQ(r.out.find("hush"), std::string::npos) << what << ": " << r.out;
        if (words[0] == "task") {
            EXPECT_NE(r.out.find("http://example.test/gallery.html"), std::string::npos) << r.out;
        } else if (words.back() == "--json") {
            // The document still carries the text itself.
            EXPECT_NE(r.out.find("\\u001b]0;owned\\u0007"), std::string::npos) << r.out;
        } else {
            EXPECT_NE(r.out.find(
                          "notes: \\x1B]0;owned\\x07 \\x1B]52;c;b3duZWQ=\\x07 \\u009B2J\\x7F\\x0A"),
                      std::string::npos)
                << what << ": " << r.out;
            EXPECT_NE(r.out.find("url: http://example.test/gallery.html"), std::string::npos)
                << r.out;
        }
    }
    const QJsonObject shown = Ok({"picture", project, "6", "--json"}).json().object();
    EXPECT_EQ(shown["notes"].toString(), QString::fromLatin1(notes.data(), notes.size()));
}

TEST_F(PicturesCliTest, AnUnreadablePictureDatabaseIsNamedAndKept) {
    const std::string base = work.File("Cats.files/SnapInfo.dat");
    const std::vector<uint8_t> foreign = {'J', 'U', 'N', 'K', 0, 0, 0, 0};
    test::WriteBytes(base, foreign);
    const CliResult r = Run({"pictures", project});
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find(base), std::string::npos) << r.err;
    EXPECT_EQ(test::ReadBytes(base), foreign);
}

}  // namespace
}  // namespace snap
