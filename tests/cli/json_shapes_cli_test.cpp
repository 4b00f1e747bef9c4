// Every verb's JSON against the shapes that docs/cli-json.md shows: the tool is run on a small
// project harvested from a local site, and each document's keys and value kinds are compared,
// recursively, with the document's examples, so that the two cannot drift apart.

#include <QJsonArray>
#include <filesystem>
#include <map>
#include <set>

#include "cli/clirunner.h"
#include "cli/jsonshape.h"
#include "crawl/testsite.h"

namespace snap::test {
namespace {

// A document that is not an array yields its object. For text that does not parse, that object is
// empty.
QJsonValue Parsed(const char* json) {
    const QJsonDocument document = QJsonDocument::fromJson(json);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

TEST(JsonShapeTest, ReportsWhatDiffersFromTheExamples) {
    JsonShape shape;
    // Together these make "id" required (held by both) and "extra" optional (held by one). They
    // let "at" be an object or null, and give "list" an element shape taken only from {"n": 1},
    // because the empty list adds nothing.
    shape.Merge(Parsed(R"({"id": 1, "at": {"epoch": 5}, "list": [{"n": 1}]})"));
    shape.Merge(Parsed(R"({"id": 2, "at": null, "list": [], "extra": true})"));
    const struct {
        const char* value;
        size_t mismatches;
        const char* first;
    } cases[] = {
        {R"({"id": 3, "at": {"epoch": 9}, "list": [{"n": 2}]})", 0, ""},
        {R"({"id": 3, "at": null, "list": [], "extra": false})", 0, ""},  // optional key
        {R"({"at": null, "list": []})", 1, "$.id is missing"},
        {R"({"id": 3, "at": null, "list": [], "other": 1})", 1, "$.other is not in the document"},
        {R"({"id": "3", "at": null, "list": []})", 1, "$.id is text, the document shows number"},
        {R"({"id": 3, "at": {"epoch": "5"}, "list": []})", 1, "$.at.epoch is text"},
        {R"({"id": 3, "at": null, "list": [{"n": 1, "m": 2}]})", 1, "$.list[0].m is not in"},
        {R"([1])", 1, "$ is array, the document shows object"},
    };
    // Only the count and the start of the first line are checked, so the wording after each
    // expected prefix may change.
    for (const auto& c : cases) {
        const auto found = shape.Mismatches(Parsed(c.value));
        ASSERT_EQ(found.size(), c.mismatches) << c.value;
        if (!found.empty()) {
            // rfind from position 0 only matches at the start, so a result of 0 means found[0]
            // begins with c.first.
            EXPECT_EQ(found[0].rfind(c.first, 0), 0u) << found[0];
        }
    }
    // An empty array example leaves no element shape, so any item in the output is a mismatch.
    // Mismatches stops after the first item, so even [1, 2, 3] gives this one line.
    JsonShape empty;
    empty.Merge(Parsed("[]"));
    EXPECT_EQ(empty.Mismatches(Parsed("[1]")),
              std::vector<std::string>{"$[0]: the document shows no element"});
}

class JsonShapesCliTest : public CliTestBase {
protected:
    // The shapes are read from the documentation in the source tree for each test. A block that
    // does not parse stops the setup before any verb runs.
    void SetUp() override {
        std::vector<std::string> problems;
        shapes = DocumentShapes(SNAP_DOCS_DIR "/cli-json.md", problems);
        ASSERT_TRUE(problems.empty()) << problems.front();
    }

    // Runs a verb that must succeed and compares its JSON with the examples of label.
    QJsonValue Check(const std::string& label, const std::vector<std::string>& words) {
        const CliResult r = Run(words);
        // A failed run is reported but the shape is still compared, so the error text and the
        // shape differences appear together.
        EXPECT_EQ(r.status, 0) << label << ": " << r.err;
        const QJsonDocument document = r.json();
        const QJsonValue value =
            document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
        const auto shape = shapes.find(label);
        // An undocumented label fails here and is not recorded in checked.
        if (shape == shapes.end()) {
            ADD_FAILURE() << "docs/cli-json.md has no example of " << label;
            return value;
        }
        // Each mismatch is a separate failure, followed by the raw stdout so the whole output can
        // be read.
        for (const std::string& mismatch : shape->second.Mismatches(value)) {
            ADD_FAILURE() << label << ": " << mismatch << "\n" << r.out;
        }
        // A label is recorded only after a comparison, which lets the end of the test prove that
        // every documented label was run.
        checked.insert(label);
        return value;
    }

    // Maps each fence label to the merged shape of its examples. checked holds the labels compared
    // so far.
    std::map<std::string, JsonShape> shapes;
    std::set<std::string> checked;
};

TEST_F(JsonShapesCliTest, EveryVerbPrintsTheShapeTheDocumentShows) {
    CTestSite site;
    // The page links the JPEG and embeds the PNG, so the crawl should harvest the two pictures
    // asserted further down.
    site.Picture("/p/a.jpg", TestJpeg(64, 48, 1));
    site.Picture("/p/b.png", TestPng(40, 30, 2), "image/png");
    const std::string html =
        "<title>Cats</title><a href=\"/p/a.jpg\">A cat</a><img src=\"/p/b.png\">";
    site.Page("/index.html", html);
    ASSERT_TRUE(site.Start());
    const std::string project = work.File("Cats.SGP");
    // The order matters: new creates the project that the later verbs open, and task add gives the
    // crawl its start URL.
    Check("new", {"new", project, "--json"});
    Check("task add", {"task", "add", project, "--url", site.Url("/index.html"), "--json"});
    Check("profile add", {"profile", "add", "--json"});
    // A stored number and a stored secret, beside the defaults.
    ASSERT_EQ(Run({"settings", "set", "DOWNLOAD/THREAD", "2"}).status, 0);
    ASSERT_EQ(Run({"settings", "set", "CONNECTION/PROXYPASSWD", "s3cret"}).status, 0);

    // All three waiting options are set to 0, which is the lowest value the parser accepts for
    // --end-wait.
    Check("crawl",
          {"crawl", project, "--delay", "0", "--min-pause", "0", "--end-wait", "0", "--json"});
    Check("info", {"info", project, "--json"});
    Check("task list", {"task", "list", project, "--json"});
    Check("profile list", {"profile", "list", "--json"});
    Check("settings list", {"settings", "list", "--json"});
    Check("settings get", {"settings", "get", "DOWNLOAD/THREAD", "--json"});
    Check("report", {"report", project, "--json"});
    Check("report --summary", {"report", project, "--summary", "--json"});
    Check("maintain", {"maintain", project, "rebuild-thumbnails", "--json"});

    const QJsonArray pictures =
        Check("pictures", {"pictures", project, "--json"})["pictures"].toArray();
    ASSERT_EQ(pictures.size(), 2);
    const std::string first = std::to_string(pictures[0]["id"].toInt());
    // Checking the first picture gives copy --checked and delete --checked below one picture to
    // act on.
    ASSERT_EQ(Run({"check", project, first}).status, 0);
    Check("picture", {"picture", project, first, "--json"});
    Check("search", {"search", project, "--url", "127.0.0.1", "--json"});
    const std::string second = std::to_string(pictures[1]["id"].toInt());
    Check("copy", {"copy", project, second, work.File("copied"), "--json"});

    const std::string picture = work.File("cat.jpg");
    WriteBytes(picture, TestJpeg(64, 48, 3));
    Check("inspect", {"inspect", picture, "--json"});
    // The same label is checked with different options, so both outputs must fit that label's
    // single merged shape. The same holds for thumbnail and url parse.
    Check("inspect", {"inspect", picture, "--profile", "0", "--json"});
    Check("thumbnail", {"thumbnail", picture, "--box", "20x20", "--json"});
    Check("thumbnail", {"thumbnail", picture, "--out", work.File("thumb.png"), "--json"});
    Check("url parse", {"url", "parse", "http://anna@example.test:8080/g/a.jpg", "--json"});
    // A URL with no host part must still fit the shape of the first parse.
    Check("url parse", {"url", "parse", "mailto:anna@example.test", "--json"});
    Check("url resolve", {"url", "resolve", "http://example.test/g/a.html", "c.jpg", "--json"});
    const std::string page = work.File("page.html");
    // The page's HTML is written to a file for links, with --url giving the base that its relative
    // links resolve against.
    WriteBytes(page, std::vector<uint8_t>(html.begin(), html.end()));
    Check("links", {"links", page, "--url", "http://example.test/index.html", "--json"});

    const std::string folder = work.File("out");
    std::filesystem::create_directory(folder);
    // copy --checked is compared with the "delete --checked" examples. It must run before the
    // delete, because the delete removes the checked picture.
    Check("delete --checked", {"copy", project, "--checked", folder, "--json"});
    Check("delete --checked", {"delete", project, "--checked", "--json"});

    std::set<std::string> documented;
    for (const auto& [label, shape] : shapes) documented.insert(label);
    // Since Check records only labels that have shapes, equal sets mean every documented label ran
    // and no other label was recorded.
    EXPECT_EQ(checked, documented) << "every documented verb is run, and only those";
}

}  // namespace
}  // namespace snap::test
