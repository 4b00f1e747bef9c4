/*
 * Loading and saving AppSettings through an in-memory store are tested here. An empty store gives
 * the defaults, and loading caps stored numbers read as unsigned. Saving caps values compared as
 * signed and writes every field SettingFields lists. A store that cannot be read or written makes
 * the call return false.
 */
#include <gtest/gtest.h>

#include "records/appsettings.h"

namespace snap {
namespace {

// Values set before loading are overwritten by the defaults when no key is stored, so loading does
// not keep earlier contents.
TEST(AppSettings, EmptyStoreYieldsDefaults) {
    CMemorySettingsStore store;
    AppSettings settings;
    settings.threads = 17;
    settings.agent = "other";
    ASSERT_TRUE(LoadSettings(settings, store));
    EXPECT_EQ(settings.threads, 5);
    EXPECT_EQ(settings.agent, "Snapgarner 1.1");
    EXPECT_EQ(settings.timeout, 180);
    EXPECT_EQ(settings.freeSpace, 20);
    EXPECT_EQ(settings.picturesPerPage, 24);
    EXPECT_EQ(settings.thumbWidth, 100);
    EXPECT_EQ(settings.thumbHeight, 90);
    EXPECT_EQ(settings.slideShowDelay, 3);
    EXPECT_EQ(settings.maxPictures, 0);
}

// Each stored text is read as unsigned before its cap. So "-1" and "-5" become huge and land on
// the upper limits 50 and 999, while 0 stays 0. "8080x" gives 8080, so parsing stops at the first
// non-digit, and "junk" gives 0.
TEST(AppSettings, LoadClampsAsUnsigned) {
    struct Case {
        const char* section;
        const char* key;
        const char* stored;
        // A pointer to member lets each case name the one field it checks.
        int32_t AppSettings::*field;
        int32_t expected;
    };
    const Case cases[] = {
        {"DOWNLOAD", "THREAD", "80", &AppSettings::threads, 50},
        {"DOWNLOAD", "THREAD", "-1", &AppSettings::threads, 50},
        {"DOWNLOAD", "THREAD", "50", &AppSettings::threads, 50},
        {"DOWNLOAD", "THREAD", "0", &AppSettings::threads, 0},  // lower limits are the dialog's
        {"DOWNLOAD", "DELAY", "1000", &AppSettings::delay, 999},
        {"DOWNLOAD", "RETRY", "100", &AppSettings::retries, 99},
        {"DOWNLOAD", "TIMEOUT", "-5", &AppSettings::timeout, 999},
        {"DOWNLOAD", "FREESPACE", "4294967295", &AppSettings::freeSpace, 999},
        {"DOWNLOAD", "MAXPICTURE", "1000000", &AppSettings::maxPictures, 999999},
        {"DOWNLOAD", "MINPAUSE", "5000", &AppSettings::minPause, 1000},
        {"DOWNLOAD", "ENDWAIT", "20000", &AppSettings::endWait, 10000},
        {"DOWNLOAD", "ENDWAIT", "0", &AppSettings::endWait, 0},
        {"BROWSER", "PICPERPAGE", "100000", &AppSettings::picturesPerPage, 100000},
        {"CONNECTION", "PROXYPORT", "8080x", &AppSettings::proxyPort, 8080},
        {"CONNECTION", "PROXYPORT", "junk", &AppSettings::proxyPort, 0},
    };
    for (const Case& c : cases) {
        CMemorySettingsStore store;
        store.Set(c.section, c.key, c.stored);
        AppSettings settings;
        ASSERT_TRUE(LoadSettings(settings, store));
        EXPECT_EQ(settings.*c.field, c.expected) << c.key << "=" << c.stored;
    }
}

// Saving caps 1200 at 999 and also changes the setting itself. A negative timeout is written
// unchanged, since it passes the signed upper test. A proxy port of -1 is written as 4294967295,
// its unsigned 32-bit form.
TEST(AppSettings, SaveClampsAsSignedAndWritesEveryValue) {
    CMemorySettingsStore store;
    AppSettings settings;
    settings.delay = 1200;
    settings.threads = 51;
    settings.retries = 100;
    settings.maxPictures = 1000000;
    settings.timeout = -3;  // negative values pass the signed test unchanged
    settings.proxyPort = -1;
    settings.proxyPassword = "pw";
    ASSERT_TRUE(SaveSettings(settings, store));
    EXPECT_EQ(store.GetText("DOWNLOAD", "DELAY"), "999");
    EXPECT_EQ(store.GetText("DOWNLOAD", "THREAD"), "50");
    EXPECT_EQ(store.GetText("DOWNLOAD", "RETRY"), "99");
    EXPECT_EQ(store.GetText("DOWNLOAD", "MAXPICTURE"), "999999");
    EXPECT_EQ(store.GetText("DOWNLOAD", "TIMEOUT"), "-3");
    EXPECT_EQ(store.GetText("CONNECTION", "PROXYPORT"), "4294967295");
    EXPECT_EQ(store.GetText("CONNECTION", "AGENT"), "Snapgarner 1.1");
    EXPECT_EQ(store.GetText("DIAL", "AUTODAIL"), "0");
    EXPECT_EQ(settings.delay, 999);
    // Every listed field gets a key, including those never set here.
    for (const SettingField& field : SettingFields()) {
        EXPECT_TRUE(store.Get(field.section, field.key).has_value()) << field.name;
    }
}

// An unreadable store fails the load. Once it is also unwritable, the save fails too.
TEST(AppSettings, UnusableStoreIsReported) {
    CMemorySettingsStore store;
    store.SetReadable(false);
    AppSettings settings;
    EXPECT_FALSE(LoadSettings(settings, store));
    store.SetWritable(false);
    EXPECT_FALSE(SaveSettings(settings, store));
}

}  // namespace
}  // namespace snap
