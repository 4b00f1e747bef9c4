#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "records/settingsstore.h"

namespace snap {

// One key of the settings file that some part of the program reads: the options of
// AppSettings, the lenient certificate check, the user interface's remembered values and the
// wallpaper that the desktop program puts back.
struct SettingKey {
    std::string section;
    std::string key;
    bool number = false;       // false: a text
    std::string defaultValue;  // as the file would hold it
    int64_t min = 0;           // the numbers a user may store (both 0 for a text)
    int64_t max = 0;
    bool secret = false;  // never shown: only whether it is set

    // "SECTION/KEY", the name tools take.
    [[nodiscard]] std::string name() const { return section + "/" + key; }
};

// Every known key, the options first, in a fixed order.
[[nodiscard]] const std::vector<SettingKey>& SettingCatalog();

// The key of that section and name (exact case), or null.
[[nodiscard]] const SettingKey* FindSettingKey(std::string_view section, std::string_view key);

// The value the program works with: the stored one (a number read as the program reads it and
// kept to the options' load limits) or the default when the key is not set.
[[nodiscard]] std::string EffectiveSettingValue(const SettingKey& key, const SettingsStore& store);

}  // namespace snap
