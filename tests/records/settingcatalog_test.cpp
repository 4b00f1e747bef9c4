#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>

#include "records/appsettings.h"
#include "records/settingcatalog.h"
#include "records/uisettings.h"

namespace snap {
namespace {

// A store that keeps what was written, in order, so that a save of default records shows
// every key the program writes and the text it writes for the default.
class CWrittenKeys final : public SettingsStore {
public:
    [[nodiscard]] bool readable() const override { return true; }
    [[nodiscard]] std::optional<std::string> Get(const std::string&,
                                                 const std::string&) const override {
        return std::nullopt;
    }
    void Set(const std::string& section, const std::string& key,
             const std::string& value) override {
        written[{section, key}] = value;
    }
    [[nodiscard]] bool Sync() override { return true; }

    std::map<std::pair<std::string, std::string>, std::string> written;
};

TEST(SettingCatalog, HoldsEveryKeyTheProgramWritesWithTheDefaultItWrites) {
    CWrittenKeys store;
    AppSettings settings;
    ASSERT_TRUE(SaveSettings(settings, store));
    ASSERT_TRUE(SaveProjectSettings({}, store));
    ASSERT_TRUE(SaveRecentFileList({}, store));
    ASSERT_TRUE(SaveDropBoxSettings({}, store));
    ASSERT_TRUE(SaveStartupSettings({}, store));
    ASSERT_TRUE(SavePictureViewSettings(PictureViewKind::Pictures, {}, store));
    ASSERT_TRUE(SavePictureViewSettings(PictureViewKind::Search, {}, store));
    ASSERT_TRUE(SaveCopyMoveSettings({}, store));
    ASSERT_TRUE(SaveSearchFormSettings({}, store));
    ASSERT_TRUE(SaveWindowsInfo({}, store));
    for (const auto& [where, value] : store.written) {
        const SettingKey* key = FindSettingKey(where.first, where.second);
        ASSERT_NE(key, nullptr) << where.first << "/" << where.second;
        EXPECT_EQ(key->defaultValue, value) << key->name();
    }
    // Beside those: the certificate check and the wallpaper's four keys.
    EXPECT_EQ(SettingCatalog().size(), store.written.size() + 5);
}

TEST(SettingCatalog, KeysAreUniqueAndDefaultsLieInTheirRanges) {
    std::set<std::string> names;
    for (const SettingKey& key : SettingCatalog()) {
        EXPECT_TRUE(names.insert(key.name()).second) << key.name() << " twice";
        if (!key.number) {
            EXPECT_EQ(key.min, 0) << key.name();
            EXPECT_EQ(key.max, 0) << key.name();
            continue;
        }
        const long long value = std::stoll(key.defaultValue);
        EXPECT_LE(key.min, value) << key.name();
        EXPECT_GE(key.max, value) << key.name();
    }
    EXPECT_EQ(FindSettingKey("download", "THREAD"), nullptr);  // names are exact
    EXPECT_EQ(FindSettingKey("DEFAULT", "S_SORTCOLUMN")->max, 11);
}

TEST(SettingCatalog, OnlyTheProxyPasswordIsSecret) {
    std::set<std::string> secrets;
    for (const SettingKey& key : SettingCatalog()) {
        if (key.secret) secrets.insert(key.name());
    }
    EXPECT_EQ(secrets, std::set<std::string>{"CONNECTION/PROXYPASSWD"});
}

TEST(SettingCatalog, EffectiveValueIsWhatTheProgramReads) {
    CMemorySettingsStore store;
    store.Set("DOWNLOAD", "DELAY", "1200");         // above the load limit
    store.Set("CONNECTION", "PROXYPORT", "8080x");  // edited by hand: leading digits count
    store.Set("DragWindow", "Left", "-40");
    store.Set("SEARCH", "URL", "cats");
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"DOWNLOAD", "DELAY", "999"},       {"CONNECTION", "PROXYPORT", "8080"},
        {"DragWindow", "Left", "-40"},      {"SEARCH", "URL", "cats"},
        {"DOWNLOAD", "THREAD", "5"},        {"CONNECTION", "AGENT", "Snapgarner 1.1"},
        {"DEFAULT", "S_SORTCOLUMN", "5"},   {"WALLPAPER", "SAVED", "0"},
        {"CONNECTION", "INSECURETLS", "0"},
    };
    for (const auto& c : cases) {
        const SettingKey* key = FindSettingKey(c.section, c.key);
        ASSERT_NE(key, nullptr) << c.section << "/" << c.key;
        EXPECT_EQ(EffectiveSettingValue(*key, store), c.value) << key->name();
    }
}

}  // namespace
}  // namespace snap
