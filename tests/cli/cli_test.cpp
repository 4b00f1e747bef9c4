#include <gtest/gtest.h>

#include "clirunner.h"
#include "common/fixedtext.h"
#include "common/md5.h"
#include "store/projectfile.h"

namespace snap {
namespace {

using test::CliResult;
using test::RunCli;

class CliTest : public ::testing::Test {
protected:
    test::TempDir home;
    test::TempDir work;
    std::string project = work.File("Cats.SGP");

    CliResult Run(const std::vector<std::string>& words) { return RunCli(home, words); }
    CliResult Ok(const std::vector<std::string>& words) {
        CliResult r = Run(words);
        EXPECT_EQ(r.status, 0) << words[0] << ": " << r.err;
        return r;
    }
};

TEST_F(CliTest, NewProjectThenTasksRoundTripThroughTheFile) {
    Ok({"new", project, "--name", "My Cats"});
    EXPECT_EQ(Ok({"task", "add", project, "--url", "http://example.test/cats/", "--levels", "2",
                  "--page-scope", "1", "--picture-exclude", ".gif;.png", "--site-user", "bob",
                  "--site-password", "hunter2"})
                  .out,
              "1\n");
    EXPECT_EQ(Ok({"task", "add", project, "--url", "http://example.test/dogs/", "--name", "Dogs",
                  "--modern", "0"})
                  .out,
              "2\n");
    Ok({"task", "rename", project, "1", "Tabby"});
    Ok({"task", "disable", project, "2"});
    Ok({"task", "set", project, "0", "--scripts", "0"});  // the project defaults

    const CliResult info = Ok({"info", project, "--json"});
    const QJsonObject object = info.json().object();
    EXPECT_EQ(object["idCounter"].toInt(), 2);
    EXPECT_EQ(object["recordCount"].toInt(), 3);
    EXPECT_EQ(object["name"].toString(), "My Cats");
    EXPECT_EQ(object["taskCount"].toInt(), 2);
    EXPECT_FALSE(object["passwordProtected"].toBool());
    EXPECT_EQ(object["folder"].toString().toStdString(), work.File("Cats.files/"));

    const CliResult list = Ok({"task", "list", project, "--json"});
    EXPECT_EQ(list.out.find("hunter2"), std::string::npos);  // site passwords are never printed
    const QJsonArray tasks = list.json().array();
    ASSERT_EQ(tasks.size(), 3);
    const QJsonObject tabby = tasks[1].toObject();
    EXPECT_EQ(tabby["name"].toString(), "Tabby");
    EXPECT_EQ(tabby["startUrl"].toString(), "http://example.test/cats/");
    EXPECT_EQ(tabby["options"]["levels"].toInt(), 2);
    EXPECT_EQ(tabby["options"]["pageScope"]["code"].toInt(), 1);
    EXPECT_EQ(tabby["options"]["pageScope"]["name"].toString(), "site");
    EXPECT_EQ(tabby["options"]["pictureExclude"].toString(), ".gif;.png");
    EXPECT_EQ(tabby["options"]["siteUser"].toString(), "bob");
    EXPECT_EQ(tabby["options"]["siteRequiresPassword"].toBool(false), true);
    EXPECT_EQ(tabby["options"]["scripts"].toBool(false),
              true);  // copied from the root before the change
    EXPECT_EQ(tasks[0]["options"]["scripts"].toBool(true), false);
    EXPECT_EQ(tasks[2]["disabled"].toBool(false), true);
    EXPECT_EQ(tabby["options"]["modern"].toBool(false), true);
    EXPECT_EQ(tasks[2]["options"]["modern"].toBool(true), false);

    // The file itself holds what the tool said.
    CProjectFile file;
    ASSERT_EQ(file.Open(project, {}), 1);
    EXPECT_EQ(GetText(file.FindTask(1)->options.sitePassword), "hunter2");
    file.Close();

    Ok({"task", "remove", project, "1"});
    EXPECT_EQ(Run({"task", "remove", project, "0"}).status, 1);  // the root stays
    EXPECT_EQ(Run({"task", "remove", project, "1"}).status, 1);
    EXPECT_EQ(std::filesystem::file_size(project), 2254u + 2 * 3500);
    EXPECT_EQ(Ok({"task", "add", project, "--url", "http://x.test/"}).out, "3\n");
}

TEST_F(CliTest, ProtectedProjectOpensOnlyWithItsPassword) {
    Ok({"new", project});
    Ok({"set-password", project, "--new-password", "s3cret"});
    EXPECT_EQ(Run({"info", project}).status, 1);
    const CliResult wrong = Run({"info", project, "--password", "nope"});
    EXPECT_EQ(wrong.status, 1);
    EXPECT_EQ(wrong.err, "Invalidate Password\n");
    EXPECT_EQ(Ok({"info", project, "--password", "s3cret", "--json"})
                  .json()["passwordProtected"]
                  .toBool(),
              true);
    EXPECT_EQ(Run({"task", "list", project, "--password", "nope"}).status, 1);

    Ok({"set-password", project, "--password", "s3cret", "--new-password", ""});
    EXPECT_EQ(Ok({"info", project, "--json"}).json()["passwordProtected"].toBool(), false);
    const std::vector<uint8_t> bytes = test::ReadBytes(project);
    const Md5Digest digest = Md5("s3cret");
    EXPECT_EQ(bytes[19], '0');
    EXPECT_TRUE(std::equal(digest.begin(), digest.end(), bytes.begin() + 20));
}

TEST_F(CliTest, ProfilesAreKeptInTheHomeFolderAndGuardedWhileInUse) {
    EXPECT_EQ(Ok({"profile", "add", "--name", "Big", "--min-width", "800", "--get-asf", "1",
                  "--min-file-size", "51200"})
                  .out,
              "1\n");
    EXPECT_EQ(Ok({"profile", "add"}).out, "2\n");
    Ok({"profile", "set", "2", "--max-dpi", "300", "--animated-gif-only", "1"});
    Ok({"profile", "rename", "2", "Small"});
    const QJsonArray profiles = Ok({"profile", "list", "--json"}).json().array();
    ASSERT_EQ(profiles.size(), 3);
    EXPECT_EQ(profiles[0]["name"].toString(), "Profile");
    EXPECT_EQ(profiles[1]["name"].toString(), "Big");
    EXPECT_EQ(profiles[1]["minWidth"].toInt(), 800);
    EXPECT_EQ(profiles[1]["minFileSize"].toInt(), 51200);
    EXPECT_EQ(profiles[1]["getAsf"].toBool(false), true);
    EXPECT_EQ(profiles[2]["name"].toString(), "Small");
    EXPECT_EQ(profiles[2]["maxDpi"].toInt(), 300);
    EXPECT_EQ(profiles[2]["animatedGifOnly"].toBool(false), true);
    EXPECT_EQ(std::filesystem::file_size(home.File("Snapgarner.prf")), 4u + 3 * 124);

    Ok({"new", project});
    Ok({"task", "add", project, "--url", "http://example.test/", "--name", "Cats", "--profile",
        "1"});
    const CliResult used = Run({"profile", "remove", "1", "--project", project});
    EXPECT_EQ(used.status, 1);
    EXPECT_EQ(used.err, "Sorry,can't remove this profile,the task 'Cats' is using it.\n");
    // A new project's defaults name profile 2.
    EXPECT_EQ(Run({"profile", "remove", "2", "--project", project}).err,
              "Sorry,can't remove this profile,the project default option is using it.\n");
    Ok({"task", "set", project, "0", "--profile", "3"});
    Ok({"profile", "remove", "2", "--project", project});
    EXPECT_EQ(Ok({"profile", "list", "--json"}).json().array().size(), 2);
    EXPECT_EQ(Run({"profile", "remove", "0"}).status, 1);
    EXPECT_EQ(Run({"profile", "remove", "9"}).status, 1);
}

TEST_F(CliTest, WrongCommandLinesExitWithTwo) {
    Ok({"new", project});
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"frobnicate"},
        {"new"},
        {"task", "add", project},  // no --url
        {"task", "add", project, "--url", "http://x/", "--page-scope", "4"},
        {"task", "add", project, "--url", "http://x/", "--levels", "abc"},
        {"task", "set", project, "1", "--bogus", "1"},
        {"task", "fly", project},
        {"profile", "add", "--get-jpg", "2"},
        {"profile", "add", "--min-color-depth", "256"},
        {"settings", "get", "DOWNLOAD"},
        {"set-password", project},
    };
    for (const auto& words : wrong) {
        std::string joined;
        for (const auto& w : words) joined += w + " ";
        EXPECT_EQ(Run(words).status, 2) << joined;
    }
}

TEST_F(CliTest, FilesThatAreNotProjectsAreRefusedUntouched) {
    const std::vector<uint8_t> junk = {'C', 'S', 'G', '0', '1', '1', '0', 1, 2, 3};
    test::WriteBytes(project, junk);
    const CliResult result = Run({"task", "add", project, "--url", "http://x/"});
    EXPECT_EQ(result.status, 1);
    EXPECT_NE(result.err.find("not a Snapgarner project"), std::string::npos) << result.err;
    EXPECT_EQ(test::ReadBytes(project), junk);
    EXPECT_EQ(Run({"new", project}).status, 1);  // never overwrites an existing file
    EXPECT_EQ(test::ReadBytes(project), junk);

    // A file that cannot be opened at all is explained with the system's reason.
    const CliResult missing = Run({"info", work.File("Missing.SGP")});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("The project file cannot be opened. No such file or directory."),
              std::string::npos)
        << missing.err;
}

}  // namespace
}  // namespace snap

namespace snap {
namespace {

TEST(LinksCli, ListsTheLinksOfASavedPageAsHandedToTheQueue) {
    test::TempDir home;
    const CliResult result =
        RunCli(home, {"links", SNAP_TEST_DATA "/gallery.html", "--url",
                      "http://example.test/cats/index.htm", "--level", "1", "--task", "4",
                      "--description", "Cats of the week", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const QJsonObject json = result.json().object();
    EXPECT_EQ(json["title"].toString(), "Cat Gallery");
    // The eight links of the HTML pass come first; the script pass's follow, then the new
    // ones of the page pass, which leave the other passes' lists as they were.
    QJsonArray links = json["links"].toArray();
    ASSERT_GE(links.size(), 12);
    for (qsizetype i = 12; i < links.size(); ++i) {
        EXPECT_EQ(links[i].toObject()["source"].toString(), "page") << i;
    }
    while (links.size() > 12) links.removeLast();
    const QJsonObject next = links[1].toObject();
    EXPECT_EQ(next["url"].toString(), "http://example.test:80/cats/page2.htm");
    EXPECT_EQ(next["description"].toString(), "Next page");
    EXPECT_EQ(next["level"].toInt(), 2);
    EXPECT_EQ(next["task"].toInt(), 4);
    EXPECT_EQ(next["referrer"].toString(), "http://example.test/cats/index.htm");
    EXPECT_TRUE(json["scriptDocument"].toString().contains("search.cgi"));
    // The script pass: the form's anchor, the pop-ups of the onclick handler and of the script
    // link, and the select list's navigation.
    QStringList scriptUrls;
    for (qsizetype i = 0; i < links.size(); ++i) {
        const QJsonObject link = links[i].toObject();
        EXPECT_EQ(link["source"].toString(), i < 8 ? "html" : "script") << i;
        if (i >= 8) scriptUrls << link["url"].toString();
    }
    EXPECT_EQ(scriptUrls, (QStringList{"http://example.test:80/cats/inside-form.htm",
                                       "http://example.test:80/cats/big/tabby.jpg",
                                       "http://example.test:80/cats/big/siamese.jpg",
                                       "http://example.test:80/cats/sel1.htm"}));
    EXPECT_EQ(links[11].toObject()["level"].toInt(), 2);

    const CliResult noScripts =
        RunCli(home, {"links", SNAP_TEST_DATA "/gallery.html", "--url", "http://example.test/",
                      "--scripts", "0", "--modern", "0", "--json"});
    EXPECT_EQ(noScripts.json()["scriptDocument"].toString(), "");
    EXPECT_EQ(noScripts.json()["links"].toArray().size(), 8);
    EXPECT_EQ(RunCli(home, {"links", SNAP_TEST_DATA "/gallery.html"}).status, 2);  // no --url
}

// Today's markup and the picture lists of scripts come from the page pass, once each, after the
// other passes' links; --modern 0 leaves them out.
TEST(LinksCli, ThePagePassAddsTheAddressesTheOtherPassesMiss) {
    test::TempDir home;
    const std::string page = home.File("page.html");
    const std::string html =
        "<img src=\"t/1.jpg\" srcset=\"m/1.jpg 480w, l/1.jpg 1024w\">\n"
        "<script>var photos = [\"l/2.jpg\", \"t/1.jpg\", \"l/2.jpg\"];</script>\n";
    test::WriteBytes(page, std::vector<uint8_t>(html.begin(), html.end()));
    const auto sources = [&](const std::string& modern) {
        const CliResult result = RunCli(
            home, {"links", page, "--url", "http://example.test/g/", "--modern", modern, "--json"});
        EXPECT_EQ(result.status, 0) << result.err;
        QStringList found;
        for (const auto& link : result.json()["links"].toArray()) {
            found << link.toObject()["source"].toString() + " " + link.toObject()["url"].toString();
        }
        return found;
    };
    EXPECT_EQ(sources("1"), (QStringList{"html http://example.test:80/g/t/1.jpg",
                                         "page http://example.test:80/g/l/1.jpg",
                                         "page http://example.test:80/g/l/2.jpg"}));
    EXPECT_EQ(sources("0"), (QStringList{"html http://example.test:80/g/t/1.jpg"}));
}

// An account written into the page's address does not become the referrer of the links found
// in the page's markup or by its scripts.
TEST(LinksCli, ThePagesAddressIsAnalysedWithoutItsAccount) {
    test::TempDir home;
    const std::string page = home.File("page.htm");
    const std::string html =
        "<a href=\"a.htm\">a</a><script>document.write('<a href=\"b.htm\">b</a>');</script>";
    test::WriteBytes(page, std::vector<uint8_t>(html.begin(), html.end()));
    const CliResult result = RunCli(
        home, {"links", page, "--url", "http://anna:s3cret@example.test/page.htm", "--json"});
    ASSERT_EQ(result.status, 0) << result.err;
    const QJsonArray links = result.json()["links"].toArray();
    ASSERT_EQ(links.size(), 2) << result.out;
    for (const auto& link : links) {
        EXPECT_EQ(link.toObject()["referrer"].toString(), "http://example.test/page.htm");
    }
    EXPECT_EQ(result.out.find("s3cret"), std::string::npos) << result.out;
}

// The script engine's remarks on a page's scripts are about the page, not the program: they
// are not printed, unless the user's logging rules ask for them.
TEST(LinksCli, ScriptEngineRemarksStayOffStandardErrorUnlessAskedFor) {
    test::TempDir home;
    const std::string page = home.File("page.html");
    const std::string html =
        "<script>function f() { b = 2; let b; } try { f(); } catch (e) {} "
        "console.log('hello'); location = 'x.htm';</script>";
    test::WriteBytes(page, std::vector<uint8_t>(html.begin(), html.end()));
    ::unsetenv("QT_LOGGING_RULES");
    const CliResult quiet = RunCli(home, {"links", page, "--url", "http://example.test/"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_NE(quiet.out.find("http://example.test:80/x.htm"), std::string::npos);

    ::setenv("QT_LOGGING_RULES", "qt.qml.compiler=true", 1);
    const CliResult asked = RunCli(home, {"links", page, "--url", "http://example.test/"});
    ::unsetenv("QT_LOGGING_RULES");
    EXPECT_EQ(asked.status, 0);
    EXPECT_NE(asked.err.find("used before its declaration"), std::string::npos) << asked.err;
}

}  // namespace
}  // namespace snap
