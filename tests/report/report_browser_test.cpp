// The report page in a real browser: headless Chromium loads a copy of the page with a small
// test script appended, which clicks the paging buttons and the column headings and writes
// what the table showed into the page; the test reads it from the dumped document.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "common/fixedtext.h"
#include "report/reportpage.h"
#include "support/tempdir.h"

namespace snap {
namespace {

namespace fs = std::filesystem;

constexpr const char* kChromium = "/usr/bin/chromium";

// Runs after the page has loaded; the page's own script has filled the table by then.
constexpr const char* kTestScript = R"js(
<script>
window.addEventListener('load', function () {
  function shown() {
    var body = document.getElementById('tbltaskitems').tBodies[0];
    return Array.prototype.map.call(body.rows, function (tr) {
      return Array.prototype.map.call(tr.cells, function (td) { return td.textContent; });
    });
  }
  function press(title) { document.querySelector('button[title="' + title + '"]').click(); }
  var headings = document.querySelectorAll('#tbltaskitems th');
  var out = {};
  out.count = document.getElementById('numofitems').textContent;
  out.first = shown();
  press('Next Page'); out.second = shown();
  press('Last Page'); out.last = shown();
  press('Next Page'); out.beyondLast = shown();
  press('Previous Page'); out.beforeLast = shown();
  press('First Page'); out.again = shown();
  headings[4].click(); out.levelUp = shown();
  headings[4].click(); out.levelDown = shown();
  headings[0].click(); out.urlUp = shown();
  press('Last Page'); out.urlUpLast = shown();
  out.links = Array.prototype.map.call(document.querySelectorAll('#tbltaskitems a'),
                                       function (a) { return a.getAttribute('href'); });
  out.images = document.getElementsByTagName('img').length;
  out.pwned = typeof window.pwned;
  out.title = document.title;
  var pre = document.createElement('pre');
  pre.id = 'snaptest';
  pre.textContent = btoa(JSON.stringify(out));
  document.body.appendChild(pre);
});
</script>
)js";

// A logged address and referrer that would run script if the page ever treated them as markup.
const std::string kHostileUrl =
    "javascript:document.title='pwned'//<img src=x onerror=\"window.pwned=1\">"
    "<script>window.pwned=2</script>";
const std::string kHostileReferrer = "</script><script>window.pwned=3</script>";

std::string Quoted(const std::string& value) {
    std::string out = "\"";
    for (const char c : value) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

std::string Output(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buffer[65536];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

std::vector<std::string> Column(const QJsonArray& rows, int column) {
    std::vector<std::string> values;
    for (const auto& row : rows) values.push_back(row.toArray()[column].toString().toStdString());
    return values;
}

std::vector<int> Levels(const QJsonArray& rows) {
    std::vector<int> levels;
    for (const std::string& v : Column(rows, 4)) levels.push_back(std::stoi(v));
    return levels;
}

TEST(ReportBrowserTest, TablePagesSortsAndShowsLoggedMarkupAsText) {
    if (!fs::exists(kChromium)) GTEST_SKIP() << kChromium << " is not installed";
    test::TempDir dir;
    CProjectFile project;
    ASSERT_EQ(project.Create(dir.File("Log.SGP")), 1);
    TaskRecord root = NewRootRecord();
    SetText(root.name, "Logged");
    project.AddTask(root);

    // 59 ordinary rows with levels in a scrambled order, and one hostile row at level 30.
    std::string log = "URL,Type,Time,Error,Level,Referrer";
    for (int i = 0; i < 60; ++i) {
        char url[64];
        std::snprintf(url, sizeof url, "http://site.test/p%02d.jpg", i);
        const bool hostile = i == 30;
        const int level = hostile ? 30 : (i * 37) % 61;
        log += "\r\n" + Quoted(hostile ? kHostileUrl : url) + "," + Quoted(hostile ? "" : "JPG") +
               "," + Quoted("2026-01-02 03:04") + "," + Quoted("404:Object not found") + "," +
               Quoted(std::to_string(level)) + "," +
               Quoted(hostile ? kHostileReferrer : "http://site.test/");
    }
    test::WriteBytes(project.folder() + "Project.log",
                     std::vector<uint8_t>(log.begin(), log.end()));
    const auto page = WriteReportPage(project);
    ASSERT_TRUE(page);

    std::vector<uint8_t> copy = test::ReadBytes(*page);
    copy.insert(copy.end(), kTestScript, kTestScript + std::string(kTestScript).size());
    const std::string testPage = project.folder() + "ReportTest.htm";
    test::WriteBytes(testPage, copy);

    const std::string command = std::string("timeout -k 5 90 ") + kChromium +
                                " --headless=new --no-sandbox --disable-gpu --no-first-run"
                                " --no-default-browser-check --disable-extensions"
                                " --user-data-dir=" +
                                dir.File("browser") + " --dump-dom 'file://" +
                                fs::absolute(testPage).string() + "' 2>/dev/null";
    const std::string dom = Output(command);
    const std::string open = "<pre id=\"snaptest\">";
    const size_t start = dom.find(open);
    ASSERT_NE(start, std::string::npos) << "no result in the dumped page:\n" << dom.substr(0, 2000);
    const size_t end = dom.find("</pre>", start);
    const QByteArray json = QByteArray::fromBase64(
        QByteArray::fromStdString(dom.substr(start + open.size(), end - start - open.size())));
    const QJsonObject out = QJsonDocument::fromJson(json).object();

    EXPECT_EQ(out["count"].toString(), "60");
    const struct {
        const char* view;
        size_t rows;
        const char* firstUrl;
    } pages[] = {
        {"first", 25, "http://site.test/p00.jpg"},
        {"second", 25, "http://site.test/p25.jpg"},
        {"last", 10, "http://site.test/p50.jpg"},
        {"beyondLast", 10, "http://site.test/p50.jpg"},
        {"beforeLast", 25, "http://site.test/p25.jpg"},
        {"again", 25, "http://site.test/p00.jpg"},
    };
    for (const auto& p : pages) {
        const QJsonArray rows = out[p.view].toArray();
        EXPECT_EQ(rows.size(), static_cast<qsizetype>(p.rows)) << p.view;
        ASSERT_FALSE(rows.isEmpty()) << p.view;
        EXPECT_EQ(rows[0].toArray()[0].toString().toStdString(), p.firstUrl) << p.view;
        EXPECT_EQ(rows[0].toArray().size(), 6) << p.view;
    }

    // Levels sort as numbers: 0, 1, 2, ... up, then the reverse.
    const std::vector<int> up = Levels(out["levelUp"].toArray());
    const std::vector<int> down = Levels(out["levelDown"].toArray());
    ASSERT_EQ(up.size(), 25u);
    ASSERT_EQ(down.size(), 25u);
    EXPECT_TRUE(std::is_sorted(up.begin(), up.end()));
    EXPECT_TRUE(std::is_sorted(down.rbegin(), down.rend()));
    EXPECT_EQ(up.front(), 0);
    EXPECT_EQ(down.front(), 60);

    // By address the hostile row ("javascript:" after "http:") is the very last: it is shown
    // as its own text, and nothing of it ran.
    const std::vector<std::string> urls = Column(out["urlUp"].toArray(), 0);
    ASSERT_EQ(urls.size(), 25u);
    EXPECT_TRUE(std::is_sorted(urls.begin(), urls.end()));
    EXPECT_EQ(urls.front(), "http://site.test/p00.jpg");
    const QJsonArray last = out["urlUpLast"].toArray();
    ASSERT_EQ(last.size(), 10);
    EXPECT_EQ(Column(last, 0).back(), kHostileUrl);
    EXPECT_EQ(Column(last, 5).back(), kHostileReferrer);
    EXPECT_EQ(out["images"].toInt(), 0);
    EXPECT_EQ(out["pwned"].toString(), "undefined");
    EXPECT_EQ(out["title"].toString(), "Snapgarner Report");
    for (const auto& href : out["links"].toArray()) {
        EXPECT_EQ(href.toString().left(17), "http://site.test/") << href.toString().toStdString();
    }
}

}  // namespace
}  // namespace snap
