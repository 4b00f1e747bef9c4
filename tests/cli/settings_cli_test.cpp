// The settings verbs: every known key listed with its value and default, keys named
// SECTION/KEY (or in two words), unknown keys and out-of-range values refused, secrets hidden.

#include <QJsonArray>
#include <map>

#include "cli/clirunner.h"

namespace snap::test {
namespace {

class SettingsCliTest : public CliTestBase {
protected:
    std::string SettingsFile() const { return home.File("Snapgarner.ini"); }

    std::string SettingsText() const {
        const auto bytes = ReadBytes(SettingsFile());
        return std::string(bytes.begin(), bytes.end());
    }

    // The entries of settings list --json by key.
    std::map<std::string, QJsonObject> Listed() {
        std::map<std::string, QJsonObject> entries;
        const CliResult r = Run({"settings", "list", "--json"});
        EXPECT_EQ(r.status, 0) << r.err;
        for (const QJsonValue& entry : r.json().array()) {
            entries[entry["key"].toString().toStdString()] = entry.toObject();
        }
        return entries;
    }
};

TEST_F(SettingsCliTest, ListShowsWhatTheProgramReadsBesideTheDefaultsAndHidesSecrets) {
    // A file edited by hand: a number above its limit, one with trailing junk, a secret.
    {
        std::ofstream file(SettingsFile());
        file << "[DOWNLOAD]\nTHREAD=80\n[CONNECTION]\nPROXYPORT=8080x\nPROXYPASSWD=topsecret\n";
    }
    auto entries = Listed();
    const QJsonObject threads = entries["DOWNLOAD/THREAD"];
    EXPECT_EQ(threads["section"].toString(), "DOWNLOAD");
    EXPECT_EQ(threads["name"].toString(), "THREAD");
    EXPECT_EQ(threads["type"].toString(), "number");
    EXPECT_EQ(threads["value"].toInt(), 50);  // kept to the limit, as the program loads it
    EXPECT_EQ(threads["default"].toInt(), 5);
    EXPECT_EQ(threads["min"].toInt(), 1);
    EXPECT_EQ(threads["max"].toInt(), 50);
    EXPECT_TRUE(threads["set"].toBool());
    EXPECT_EQ(entries["CONNECTION/PROXYPORT"]["value"].toInt(), 8080);
    const QJsonObject agent = entries["CONNECTION/AGENT"];
    EXPECT_EQ(agent["value"].toString(), "Snapgarner 1.1");
    EXPECT_TRUE(agent["min"].isNull());
    EXPECT_FALSE(agent["set"].toBool(true));
    const QJsonObject password = entries["CONNECTION/PROXYPASSWD"];
    EXPECT_TRUE(password["value"].isNull());
    EXPECT_TRUE(password["set"].toBool());
    EXPECT_TRUE(password["secret"].toBool());
    // The desktop program's own keys are listed too.
    for (const char* key : {"DEFAULT/S_SORTCOLUMN", "Recent File List/File1", "DragWindow/Left",
                            "WindowsInfo/STATE", "WALLPAPER/SAVED", "CONNECTION/INSECURETLS"}) {
        EXPECT_TRUE(entries.contains(key)) << key;
    }

    const CliResult text = Run({"settings", "list"});
    EXPECT_NE(text.out.find("DOWNLOAD/THREAD = 50 (default 5)\n"), std::string::npos);
    EXPECT_NE(text.out.find("CONNECTION/AGENT = \"Snapgarner 1.1\" (default \"Snapgarner 1.1\")"),
              std::string::npos);
    EXPECT_NE(text.out.find("CONNECTION/PROXYPASSWD = (set)\n"), std::string::npos);
    EXPECT_EQ(text.out.find("topsecret"), std::string::npos);
    EXPECT_EQ(Run({"settings", "list", "--json"}).out.find("topsecret"), std::string::npos);

    const CliResult secret = Run({"settings", "get", "CONNECTION/PROXYPASSWD"});
    EXPECT_EQ(secret.status, 1);
    EXPECT_EQ(secret.out.find("topsecret"), std::string::npos);
    EXPECT_EQ(secret.err.find("topsecret"), std::string::npos);
}

TEST_F(SettingsCliTest, GetAndSetTakeBothNamingsAndGetGivesTheDefaultOfAnUnsetKey) {
    EXPECT_EQ(Run({"settings", "get", "BROWSER/PICPERPAGE"}).out, "24\n");
    EXPECT_EQ(Run({"settings", "get", "CONNECTION", "AGENT"}).out, "Snapgarner 1.1\n");
    const std::vector<std::vector<std::string>> sets = {
        {"settings", "set", "DOWNLOAD/THREAD", "7"},
        {"settings", "set", "DOWNLOAD", "DELAY", "0"},
        {"settings", "set", "DragWindow/Left", "-40"},  // left of the screen
        {"settings", "set", "CONNECTION/AGENT", "Cat fetcher 2"},
        {"settings", "set", "Recent File List/File1", "/p/Cats.SGP"},
    };
    for (const auto& words : sets) EXPECT_EQ(Run(words).status, 0) << words[2];
    EXPECT_EQ(Run({"settings", "get", "DOWNLOAD", "THREAD"}).out, "7\n");
    EXPECT_EQ(Run({"settings", "get", "DOWNLOAD/DELAY"}).out, "0\n");
    EXPECT_EQ(Run({"settings", "get", "DragWindow/Left"}).out, "-40\n");
    EXPECT_EQ(Run({"settings", "get", "CONNECTION/AGENT"}).out, "Cat fetcher 2\n");
    EXPECT_EQ(Run({"settings", "get", "Recent File List/File1"}).out, "/p/Cats.SGP\n");
}

TEST_F(SettingsCliTest, UnknownKeysAndValuesOutOfRangeAreRefusedWithoutTouchingTheFile) {
    ASSERT_EQ(Run({"settings", "set", "DOWNLOAD/THREAD", "7"}).status, 0);
    const std::string before = SettingsText();
    const struct {
        std::vector<std::string> words;
        const char* message;  // on standard error
    } cases[] = {
        {{"settings", "set", "DOWNLOAD/THREADS", "5"}, "did you mean DOWNLOAD/THREAD?"},
        {{"settings", "set", "download/thread", "5"}, "did you mean DOWNLOAD/THREAD?"},
        {{"settings", "get", "BROWSER", "PICPREPAGE"}, "did you mean BROWSER/PICPERPAGE?"},
        {{"settings", "set", "NOSUCH/SECTION", "1"}, "unknown setting NOSUCH/SECTION\n"},
        {{"settings", "get", "DOWNLOAD"}, "unknown setting DOWNLOAD"},
        {{"settings", "set", "DOWNLOAD/THREAD", "0"},
         "DOWNLOAD/THREAD: '0' is not a whole number from 1 to 50"},
        {{"settings", "set", "DOWNLOAD/THREAD", "51"}, "from 1 to 50"},
        {{"settings", "set", "DOWNLOAD/THREAD", "five"}, "from 1 to 50"},
        {{"settings", "set", "CONNECTION/PROXYPORT", "65536"}, "from 0 to 65535"},
        {{"settings", "set", "DEFAULT/S_SORTCOLUMN", "12"}, "from 1 to 11"},
        {{"settings", "set", "DOWNLOAD/THREAD"}, "At least 2 required but received 1"},
    };
    for (const auto& c : cases) {
        const CliResult r = Run(c.words);
        EXPECT_EQ(r.status, 2) << c.words[2];
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    EXPECT_EQ(SettingsText(), before);  // no stray section or key, no changed value
}

}  // namespace
}  // namespace snap::test
