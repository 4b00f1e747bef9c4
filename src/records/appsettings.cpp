#include "records/appsettings.h"

#include <array>

namespace snap {
namespace {

constexpr int32_t kNoLimit = 0;

// Every stored field of AppSettings in field order. proxyPort is the one number written in
// the unsigned "%u" form.
const std::array<SettingField, 28> kFields = {{
    {"threads", "DOWNLOAD", "THREAD", &AppSettings::threads, nullptr, 50, false},
    {"delay", "DOWNLOAD", "DELAY", &AppSettings::delay, nullptr, 999, false},
    {"retries", "DOWNLOAD", "RETRY", &AppSettings::retries, nullptr, 99, false},
    {"timeout", "DOWNLOAD", "TIMEOUT", &AppSettings::timeout, nullptr, 999, false},
    {"agent", "CONNECTION", "AGENT", nullptr, &AppSettings::agent, kNoLimit, false},
    {"useProxy", "CONNECTION", "USEPROXY", &AppSettings::useProxy, nullptr, kNoLimit, false},
    {"proxyAddress", "CONNECTION", "PROXYADDRESS", nullptr, &AppSettings::proxyAddress, kNoLimit,
     false},
    {"proxyPort", "CONNECTION", "PROXYPORT", &AppSettings::proxyPort, nullptr, kNoLimit, false},
    {"proxyUser", "CONNECTION", "PROXYUSER", nullptr, &AppSettings::proxyUser, kNoLimit, false},
    {"proxyPassword", "CONNECTION", "PROXYPASSWD", nullptr, &AppSettings::proxyPassword, kNoLimit,
     true},
    {"freeSpace", "DOWNLOAD", "FREESPACE", &AppSettings::freeSpace, nullptr, 999, false},
    {"autoDial", "DIAL", "AUTODAIL", &AppSettings::autoDial, nullptr, kNoLimit, false},
    {"dialRetry", "DIAL", "RETRY", &AppSettings::dialRetry, nullptr, kNoLimit, false},
    {"autoDisconnect", "DIAL", "AUTODISCONNECT", &AppSettings::autoDisconnect, nullptr, kNoLimit,
     false},
    {"externalViewer", "BROWSER", "EXTVIEWER", nullptr, &AppSettings::externalViewer, kNoLimit,
     false},
    {"picturesPerPage", "BROWSER", "PICPERPAGE", &AppSettings::picturesPerPage, nullptr, kNoLimit,
     false},
    {"thumbWidth", "BROWSER", "THUMBWIDTH", &AppSettings::thumbWidth, nullptr, kNoLimit, false},
    {"thumbHeight", "BROWSER", "THUMBHEIGHT", &AppSettings::thumbHeight, nullptr, kNoLimit, false},
    {"autoSelect", "BROWSER", "AUTOSEL", &AppSettings::autoSelect, nullptr, kNoLimit, false},
    {"fitPage", "BROWSER", "FITPAGE", &AppSettings::fitPage, nullptr, kNoLimit, false},
    {"saveThumbnails", "BROWSER", "SAVETHUMB", &AppSettings::saveThumbnails, nullptr, kNoLimit,
     false},
    {"noCookie", "DOWNLOAD", "NOCOOKIE", &AppSettings::noCookie, nullptr, kNoLimit, false},
    {"slideShowType", "SLIDESHOW", "TYPE", &AppSettings::slideShowType, nullptr, kNoLimit, false},
    {"slideShowRepeat", "SLIDESHOW", "REPEAT", &AppSettings::slideShowRepeat, nullptr, kNoLimit,
     false},
    {"slideShowDelay", "SLIDESHOW", "DELAY", &AppSettings::slideShowDelay, nullptr, kNoLimit,
     false},
    {"maxPictures", "DOWNLOAD", "MAXPICTURE", &AppSettings::maxPictures, nullptr, 999999, false},
    {"minPause", "DOWNLOAD", "MINPAUSE", &AppSettings::minPause, nullptr, 1000, false},
    {"endWait", "DOWNLOAD", "ENDWAIT", &AppSettings::endWait, nullptr, 10000, false},
}};

bool IsProxyPort(const SettingField& field) {
    return field.number == &AppSettings::proxyPort;
}

}  // namespace

std::span<const SettingField> SettingFields() {
    return kFields;
}

bool LoadSettings(AppSettings& settings, const SettingsStore& store) {
    if (!store.readable()) return false;
    const AppSettings defaults;
    for (const SettingField& field : kFields) {
        if (field.text) {
            settings.*field.text = store.GetText(field.section, field.key, defaults.*field.text);
            continue;
        }
        int32_t value = store.GetInt(field.section, field.key, defaults.*field.number);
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
        if (field.limit != kNoLimit && value > field.limit) value = field.limit;
        if (IsProxyPort(field)) {
            store.Set(field.section, field.key, std::to_string(static_cast<uint32_t>(value)));
        } else {
            store.SetInt(field.section, field.key, value);
        }
    }
    return store.Sync();
}

}  // namespace snap
