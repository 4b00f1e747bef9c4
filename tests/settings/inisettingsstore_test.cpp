#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "records/appsettings.h"
#include "settings/inisettingsstore.h"
#include "support/tempdir.h"

namespace snap {
namespace {

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(IniSettingsStore, WritesSectionsAndKeysAsNamedInAPrivateFile) {
    test::TempDir dir;
    const std::string path = dir.File("Snapgarner.ini");
    {
        CIniSettingsStore store(path);
        AppSettings settings;
        settings.proxyPassword = "hunter2";
        ASSERT_TRUE(SaveSettings(settings, store));
        store.Set("Recent File List", "File1", "/pics/Cats.SGP");
    }
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    const std::string text = ReadText(path);
    EXPECT_NE(text.find("[DOWNLOAD]"), std::string::npos);
    EXPECT_NE(text.find("THREAD=5"), std::string::npos);
    EXPECT_NE(text.find("AGENT=Snapgarner 1.1"), std::string::npos);

    CIniSettingsStore reread(path);
    EXPECT_EQ(reread.GetText("Recent File List", "File1"), "/pics/Cats.SGP");
    EXPECT_EQ(reread.GetText("CONNECTION", "PROXYPASSWD"), "hunter2");
    AppSettings loaded;
    loaded.threads = 1;
    ASSERT_TRUE(LoadSettings(loaded, reread));
    EXPECT_EQ(loaded.threads, 5);
}

TEST(IniSettingsStore, ReadsHandWrittenValues) {
    test::TempDir dir;
    const std::string path = dir.File("Snapgarner.ini");
    std::ofstream(path)
        << "[CONNECTION]\nPROXYPORT=8080x\nAGENT=Snap, Garner\n[DOWNLOAD]\nTHREAD=-1\n";
    CIniSettingsStore store(path);
    AppSettings settings;
    ASSERT_TRUE(LoadSettings(settings, store));
    EXPECT_EQ(settings.proxyPort, 8080);
    EXPECT_EQ(settings.agent, "Snap, Garner");
    EXPECT_EQ(settings.threads, 50);
    EXPECT_EQ(store.Get("DOWNLOAD", "MISSING"), std::nullopt);
}

}  // namespace
}  // namespace snap
