/*
 * One table describes each stored setting: its name, the store section and key, the AppSettings
 * member it maps to (a number or a text), a clamp limit, a flag set only for the password row, and
 * a range. Loading and saving walk this table in order and reach each member through its pointer.
 * Loading reads every key with the member's default as fallback; saving clamps, writes every row,
 * then syncs the store.
 */
#include "records/appsettings.h"

#include <array>

namespace snap {
namespace {

// A limit of 0 means the row is not clamped on load or save.
constexpr int32_t kNoLimit = 0;

// Every stored field of AppSettings in field order. proxyPort is the one number written in
// the unsigned "%u" form. The accepted ranges are the options dialog's; the tile size must
// leave a thumbnail of at least one pixel inside its 10-pixel margin, and at most the
// thumbnail database's largest picture.
const std::array<SettingField, 28> kFields = {{
    {"threads", "DOWNLOAD", "THREAD", &AppSettings::threads, nullptr, 50, false, 1, 50},
    {"delay", "DOWNLOAD", "DELAY", &AppSettings::delay, nullptr, 999, false, 0, 999},
    {"retries", "DOWNLOAD", "RETRY", &AppSettings::retries, nullptr, 99, false, 0, 99},
    {"timeout", "DOWNLOAD", "TIMEOUT", &AppSettings::timeout, nullptr, 999, false, 1, 999},
    {"agent", "CONNECTION", "AGENT", nullptr, &AppSettings::agent, kNoLimit, false, 0, 0},
    {"useProxy", "CONNECTION", "USEPROXY", &AppSettings::useProxy, nullptr, kNoLimit, false, 0, 1},
    {"proxyAddress", "CONNECTION", "PROXYADDRESS", nullptr, &AppSettings::proxyAddress, kNoLimit,
     false, 0, 0},
    {"proxyPort", "CONNECTION", "PROXYPORT", &AppSettings::proxyPort, nullptr, kNoLimit, false, 0,
     65535},
    {"proxyUser", "CONNECTION", "PROXYUSER", nullptr, &AppSettings::proxyUser, kNoLimit, false, 0,
     0},
    {"proxyPassword", "CONNECTION", "PROXYPASSWD", nullptr, &AppSettings::proxyPassword, kNoLimit,
     true, 0, 0},
    {"freeSpace", "DOWNLOAD", "FREESPACE", &AppSettings::freeSpace, nullptr, 999, false, 0, 999},
    {"autoDial", "DIAL", "AUTODAIL", &AppSettings::autoDial, nullptr, kNoLimit, false, 0, 1},
    {"dialRetry", "DIAL", "RETRY", &AppSettings::dialRetry, nullptr, kNoLimit, false, 0, 99},
    {"autoDisconnect", "DIAL", "AUTODISCONNECT", &AppSettings::autoDisconnect, nullptr, kNoLimit,
     false, 0, 1},
    {"externalViewer", "BROWSER", "EXTVIEWER", nullptr, &AppSettings::externalViewer, kNoLimit,
     false, 0, 0},
    {"picturesPerPage", "BROWSER", "PICPERPAGE", &AppSettings::picturesPerPage, nullptr, kNoLimit,
     false, 1, 500},
    {"thumbWidth", "BROWSER", "THUMBWIDTH", &AppSettings::thumbWidth, nullptr, kNoLimit, false, 11,
     2048},
    {"thumbHeight", "BROWSER", "THUMBHEIGHT", &AppSettings::thumbHeight, nullptr, kNoLimit, false,
     11, 2048},
    {"autoSelect", "BROWSER", "AUTOSEL", &AppSettings::autoSelect, nullptr, kNoLimit, false, 0, 1},
    {"fitPage", "BROWSER", "FITPAGE", &AppSettings::fitPage, nullptr, kNoLimit, false, 0, 1},
    {"saveThumbnails", "BROWSER", "SAVETHUMB", &AppSettings::saveThumbnails, nullptr, kNoLimit,
     false, 0, 1},
    {"noCookie", "DOWNLOAD", "NOCOOKIE", &AppSettings::noCookie, nullptr, kNoLimit, false, 0, 1},
    {"slideShowType", "SLIDESHOW", "TYPE", &AppSettings::slideShowType, nullptr, kNoLimit, false, 0,
     2},
    {"slideShowRepeat", "SLIDESHOW", "REPEAT", &AppSettings::slideShowRepeat, nullptr, kNoLimit,
     false, 0, 1},
    {"slideShowDelay", "SLIDESHOW", "DELAY", &AppSettings::slideShowDelay, nullptr, kNoLimit, false,
     0, 99},
    {"maxPictures", "DOWNLOAD", "MAXPICTURE", &AppSettings::maxPictures, nullptr, 999999, false, 0,
     999999},
    {"minPause", "DOWNLOAD", "MINPAUSE", &AppSettings::minPause, nullptr, 1000, false, 0, 1000},
    {"endWait", "DOWNLOAD", "ENDWAIT", &AppSettings::endWait, nullptr, 10000, false, 0, 10000},
}};

// The port row is identified by its member pointer, not by its name.
bool IsProxyPort(const SettingField& field) {
    return field.number == &AppSettings::proxyPort;
}

}  // namespace

std::span<const SettingField> SettingFields() {
    return kFields;
}

bool LoadSettings(AppSettings& settings, const SettingsStore& store) {
    // An unreadable store leaves the settings untouched.
    if (!store.readable()) return false;
    // A default-constructed AppSettings gives each missing key the member's initial value.
    const AppSettings defaults;
    for (const SettingField& field : kFields) {
        if (field.text) {
            settings.*field.text = store.GetText(field.section, field.key, defaults.*field.text);
            continue;
        }
        int32_t value = store.GetInt(field.section, field.key, defaults.*field.number);
        // Compared as unsigned, so a negative stored value also clamps. For example, delay -1
        // becomes 0xFFFFFFFF > 999 and then 999. Only the limit is applied here; the range columns
        // are not read.
        if (field.limit != kNoLimit &&
            static_cast<uint32_t>(value) > static_cast<uint32_t>(field.limit)) {
            value = field.limit;
        }
        settings.*field.number = value;
    }
    return true;
}

bool SaveSettings(AppSettings& settings, SettingsStore& store) {
    for (const SettingField& field : kFields) {
        if (field.text) {
            store.Set(field.section, field.key, settings.*field.text);
            continue;
        }
        int32_t& value = settings.*field.number;
        // Compared as signed, so a negative value passes unchanged. A clamped value is also
        // written back into settings, so delay 1500 becomes 999 both there and in the store.
        if (field.limit != kNoLimit && value > field.limit) value = field.limit;
        if (IsProxyPort(field)) {
            // The port is written as unsigned decimal text instead of through SetInt.
            store.Set(field.section, field.key, std::to_string(static_cast<uint32_t>(value)));
        } else {
            store.SetInt(field.section, field.key, value);
        }
    }
    // Every row has already been set, whatever Sync then reports.
    return store.Sync();
}

}  // namespace snap
