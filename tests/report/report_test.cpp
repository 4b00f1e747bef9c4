#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "crawl/errorlogrows.h"
#include "report/projectsummary.h"
#include "report/reportpage.h"
#include "support/tempdir.h"

namespace snap {
namespace {

namespace fs = std::filesystem;

std::vector<ErrorLogRow> Parse(const std::string& text) {
    return ParseErrorLog(std::span(text.data(), text.size()));
}

TEST(ErrorLogRowsTest, ReadsQuotedRowsAfterTheHeader) {
    EXPECT_TRUE(Parse("URL,Type,Time,Error,Level,Referrer").empty());
    const std::vector<ErrorLogRow> rows = Parse(
        "URL,Type,Time,Error,Level,Referrer"
        "\r\n\"http://a.test/photo.jpg?size=2\",\"JPG\",\"2026-01-02 03:04\",\"404:Object not "
        "found\",\"2\",\"R\""
        "\r\n\"http://b.test/say \"\"hi\"\", there\",\"\",\"t\",\"e\",\"0\",\"\""  // doubled
        "\r\n\"http://c.test/a\"b\",\"\",\"t\",\"e\",\"1\",\"x\""  // a lone quotation mark
        "\r\nplain,values,only\r\n");
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].url, "http://a.test/photo.jpg?size=2");
    EXPECT_EQ(rows[0].type, "JPG");
    EXPECT_EQ(rows[0].time, "2026-01-02 03:04");
    EXPECT_EQ(rows[0].error, "404:Object not found");
    EXPECT_EQ(rows[0].level, "2");
    EXPECT_EQ(rows[0].referrer, "R");
    EXPECT_EQ(rows[1].url, "http://b.test/say \"hi\", there");
    EXPECT_EQ(rows[1].type, "");
    EXPECT_EQ(rows[2].url, "http://c.test/a\"b");
    EXPECT_EQ(rows[2].referrer, "x");
    EXPECT_EQ(rows[3].url, "plain");
    EXPECT_EQ(rows[3].time, "only");
    EXPECT_EQ(rows[3].referrer, "");
}

TEST(ReportTextTest, PageTextsCannotBreakOutOfTheirPlace) {
    EXPECT_EQ(HtmlText("Cats & <b>\"dogs\"</b> 'n'"),
              "Cats &amp; &lt;b&gt;&quot;dogs&quot;&lt;/b&gt; &#39;n&#39;");
    EXPECT_EQ(HtmlText("caf\xc3\xa9 \xe9"), "caf&#233; &#233;");  // UTF-8, then Latin-1
    EXPECT_EQ(ScriptString("</script><!--\\'\"&"),
              "\"\\u003C/script\\u003E\\u003C!--\\u005C\\u0027\\u0022\\u0026\"");
    EXPECT_EQ(ScriptString("a\r\n\xe2\x80\xa8\xf0\x9f\x98\x80"),
              "\"a\\u000D\\u000A\\u2028\\uD83D\\uDE00\"");
}

class ReportProjectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(project.Create(dir.File("Cats.SGP")), 1);
        TaskRecord root = NewRootRecord();
        SetText(root.name, "Cats & <Dogs>");
        project.AddTask(root);
        TaskRecord task = NewRootRecord();
        task.id = 1;
        SetText(task.name, "First");
        ASSERT_GT(project.AddTask(task), 0);
        ASSERT_GT(project.AddTask(task), 0);
        ASSERT_EQ(project.Save(), 1);
        const int32_t sizes[] = {1048576, 524288, 0};
        for (const int32_t size : sizes) {
            PictureFileRecord record = EmptyPictureFileRecord();
            record.size = size;
            ASSERT_TRUE(project.pictures.AddPicture(record, nullptr));
        }
        PictureRecord deleted = *project.pictures.rows.FindById(3);
        deleted.state = kPictureDeleted;
        ASSERT_EQ(project.pictures.UpdatePicture(deleted, nullptr), 1);
    }

    test::TempDir dir;
    CProjectFile project;
};

TEST_F(ReportProjectTest, SummaryCountsTasksAndTheNonDeletedPictures) {
    const ProjectSummary summary = SummarizeProject(project);
    EXPECT_EQ(summary.name, "Cats & <Dogs>");
    EXPECT_EQ(summary.taskCount, 2);
    EXPECT_EQ(summary.pictureCount, 2);
    EXPECT_EQ(SummarySizeText(summary.totalBytes), "1.50 MB");
    EXPECT_EQ(summary.created, project.created);
    EXPECT_EQ(SummaryCreatedText(0), "");
    EXPECT_EQ(SummaryCreatedText(-5), "");
    EXPECT_EQ(SummaryCreatedText(project.created).size(), 16u);  // "%Y-%m-%d %H:%M"

    // The same after the project is saved and opened again.
    const std::string path = project.path();
    project.Close();
    ASSERT_EQ(project.Open(path, {}), 1);
    EXPECT_EQ(SummarizeProject(project).taskCount, 2);
}

TEST_F(ReportProjectTest, PageHoldsEveryFixedTextInOrder) {
    test::WriteBytes(project.folder() + "Project.log",
                     {'U', 'R', 'L', ',', 'T', 'y', 'p', 'e', '\r', '\n', '"', 'u', '"'});
    const auto path = WriteReportPage(project);
    ASSERT_TRUE(path);
    EXPECT_EQ(*path, project.folder() + "Report.htm");
    const std::vector<uint8_t> bytes = test::ReadBytes(*path);
    const std::string page(bytes.begin(), bytes.end());
    for (const unsigned char c : page) ASSERT_LT(c, 0x80);  // pure ASCII

    EXPECT_EQ(page.rfind("<HTML>\r\n<HEAD><TITLE>Snapgarner Report</TITLE>\r\n<STYLE ", 0), 0u);
    const std::string tail = "</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
    EXPECT_EQ(page.substr(page.size() - tail.size()), tail);
    const char* inOrder[] = {
        "\tA.title:hover { BACKGROUND: #3366cc; COLOR: white; }\n--> \n</STYLE>\r\n",
        "<script language=\"Javascript\" id=code>\n function doSort(col) {\n",
        "document.body.all('numofitems').innerText = taskitems.recordset.recordCount;\n</script>",
        "var snapLogRows = [\n[\"u\",\"\",\"\",\"\",\"\",\"\"]];",
        "\r\n</HEAD>\r\n<BODY TOPMARGIN=10 BGCOLOR=\"#ffffff\" VLINK=\"#808080\">\r\n",
        "<table>\r\n<tr>\r\n<td><div class=heading>Project Report:Cats &amp; "
        "&lt;Dogs&gt;</div>\r\n",
        "<table cellspacing=\"1\" cellpadding=\"0\">\r\n<tr><td>Tasks: </td><td>2</td></tr>\r\n",
        "<tr><td>Create: </td><td>",
        "</td></tr>\r\n</table>\r\n</td>\r\n</tr>\r\n</table>\r\n<hr noshade color=#3366cc><br>\n",
        "title=\"Last Page\" type=button>&gt;|</button>\n"
        "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp; "
        "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;"
        "&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;\n"
        "Total number of errors: <span id=numofitems></span>\r\n<OBJECT id=taskitems ",
        "VALUE=\"True\">\n        <PARAM NAME=\"TextQualifier\" VALUE=\"&quot;\">\n\t</OBJECT>",
        "  taskitems.reset();\n</script>\r\n<TABLE width=\"533\" datapagesize=\"25\"",
    };
    size_t at = 0;
    for (const char* piece : inOrder) {
        const size_t found = page.find(piece, at);
        ASSERT_NE(found, std::string::npos) << piece;
        at = found + std::string(piece).size();
    }
    // The creation time in the page has hyphens between its hours, minutes and seconds.
    const size_t created = page.find("<tr><td>Create: </td><td>") + 25;
    EXPECT_EQ(page[created + 13], '-');
    EXPECT_EQ(page[created + 16], '-');
}

// A log written before accounts were kept out of it must not bring them into the page.
TEST(ReportPageTest, AddressesInThePageShowNoAccount) {
    const auto rows = Parse(
        "URL,Type,Time,Error,Level,Referrer\r\n"
        "\"http://anna:s3cret@example.test/gone.htm\",\"HTM\",\"t\",\"e\",\"0\",\"\"\r\n"
        "\"http://example.test/x.jpg\",\"JPG\",\"t\",\"e\",\"1\","
        "\"http://anna:s3cret@example.test/index.htm\"");
    ASSERT_EQ(rows.size(), 2u);
    const std::string page = BuildReportPage(ProjectSummary{}, rows);
    EXPECT_EQ(page.find("s3cret"), std::string::npos);
    EXPECT_EQ(page.find("anna"), std::string::npos);
    EXPECT_NE(page.find("[\"http://example.test/gone.htm\""), std::string::npos);
    EXPECT_NE(page.find("\"http://example.test/index.htm\"]"), std::string::npos);
}

TEST(ReportPageTest, AnUntitledProjectHasNoPage) {
    CProjectFile untitled;
    EXPECT_FALSE(WriteReportPage(untitled));
    EXPECT_STREQ(kReportFailureText, "Can't create report.htm");
}

}  // namespace
}  // namespace snap
