#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "records/settingsstore.h"

namespace snap {

// The connection, download, browser and slide-show options, loaded once when the program
// starts and written back when the user accepts the options. One application-wide object,
// changed only by the user-interface thread.
struct AppSettings {
    int32_t threads = 5;
    int32_t delay = 5;
    int32_t retries = 3;
    int32_t timeout = 180;
    std::string agent = "Snapgarner 1.1";
    int32_t useProxy = 0;
    std::string proxyAddress;
    int32_t proxyPort = 0;
    std::string proxyUser;
    std::string proxyPassword;
    int32_t freeSpace = 20;
    int32_t autoDial = 0;
    int32_t dialRetry = 0;
    int32_t autoDisconnect = 0;
    int32_t reserved = 0;  // not stored
    std::string externalViewer;
    int32_t picturesPerPage = 24;
    int32_t thumbWidth = 100;
    int32_t thumbHeight = 90;
    int32_t autoSelect = 1;
    int32_t fitPage = 1;
    int32_t saveThumbnails = 1;
    int32_t noCookie = 0;
    int32_t slideShowType = 0;
    int32_t slideShowRepeat = 1;
    int32_t slideShowDelay = 3;
    int32_t maxPictures = 0;
    // Milliseconds a worker pauses after each link when DELAY is 0; 0 lets a fast or local
    // site be harvested without a pause.
    int32_t minPause = 100;
    // Milliseconds the queue must stay empty, with every worker idle, before a crawl completes.
    int32_t endWait = 3500;
};

// Reads every value, using the defaults for missing ones and replacing a value above its
// limit (compared as unsigned, so negative values too) by the limit. False only when the
// store cannot be read at all.
bool LoadSettings(AppSettings& settings, const SettingsStore& store);
// Applies the save limits (compared as signed) to the settings and writes every value.
// False only when the store cannot be written.
[[nodiscard]] bool SaveSettings(AppSettings& settings, SettingsStore& store);

// Where each stored field lives, for tools that list the settings by name.
struct SettingField {
    const char* name;  // the field's name, e.g. "threads"
    const char* section;
    const char* key;
    int32_t AppSettings::*number;    // null for text fields
    std::string AppSettings::*text;  // null for number fields
    int32_t limit;                   // largest value kept, 0 when unlimited
    bool secret;                     // never shown
    // The values the options dialog accepts for a number field (both 0 for a text).
    int32_t min;
    int32_t max;
};
[[nodiscard]] std::span<const SettingField> SettingFields();

}  // namespace snap
