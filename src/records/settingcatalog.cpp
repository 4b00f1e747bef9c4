/*
 * Builds, once, the catalog of every stored setting key with its type, default text and accepted
 * range, and answers lookups and effective values from it. The catalog holds the application
 * fields from SettingFields, with defaults from a default-constructed AppSettings, then the
 * transfer flag, the user-interface keys with ranges from kUiRanges, and the wallpaper keys.
 * EffectiveSettingValue reads application fields through LoadSettings, so they get its defaults
 * and limits.
 */
#include "records/settingcatalog.h"

#include <limits>

#include "records/appsettings.h"
#include "records/uisettings.h"

namespace snap {
namespace {

constexpr int64_t kInt32Min = std::numeric_limits<int32_t>::min();
constexpr int64_t kInt32Max = std::numeric_limits<int32_t>::max();

// Ranges of the user interface's numbers where not every 32-bit value makes sense; the others
// (window positions, which may lie left of or above the screen, among them) take any.
struct UiRange {
    const char* section;
    const char* key;  // without the Search view's "S_" prefix
    int64_t min;
    int64_t max;
};
constexpr UiRange kUiRanges[] = {
    {"PROJECT", "LASTNUM", 0, kInt32Max},    {"DragWindow", "Visible", 0, 1},
    {"DEFAULT", "FIRSTRUN", 0, 1},           {"DEFAULT", "DETAIL", 0, 1},
    {"DEFAULT", "SORTCOLUMN", 1, 11},        {"DEFAULT", "SORTTYPE", 0, 1},
    {"COLUMN", "CHECK", 0, kInt32Max},       {"COLUMN", "NAME", 0, kInt32Max},
    {"COLUMN", "SIZE", 0, kInt32Max},        {"COLUMN", "TYPE", 0, kInt32Max},
    {"COLUMN", "CREAT", 0, kInt32Max},       {"COLUMN", "DOWNLOAD", 0, kInt32Max},
    {"COLUMN", "NOTE", 0, kInt32Max},        {"SEARCH", "PROFILE", 0, kInt32Max},
    {"SEARCH", "CREATEAFTER", 0, kInt32Max}, {"SEARCH", "CREATEBEFORE", 0, kInt32Max},
    {"SEARCH", "DOWNAFTER", 0, kInt32Max},   {"SEARCH", "DOWNBEFORE", 0, kInt32Max},
    {"SEARCH", "ONLYCHECKED", 0, 1},
};

// Each number key starts with the full 32-bit range and a kUiRanges match narrows it. The Search
// view's DEFAULT and COLUMN keys carry an "S_" prefix that is dropped before matching, so
// "S_SORTCOLUMN" gets 1 to 11 like SORTCOLUMN.
void SetUiRange(SettingKey& key) {
    key.min = kInt32Min;
    key.max = kInt32Max;
    const std::string_view name = std::string_view(key.key).starts_with("S_") &&
                                          (key.section == "DEFAULT" || key.section == "COLUMN")
                                      ? std::string_view(key.key).substr(2)
                                      : std::string_view(key.key);
    // Every entry is checked, but the section and key pairs are distinct, so at most one matches.
    for (const UiRange& range : kUiRanges) {
        if (key.section == range.section && name == range.key) {
            key.min = range.min;
            key.max = range.max;
        }
    }
}

std::vector<SettingKey> BuildCatalog() {
    std::vector<SettingKey> keys;
    const AppSettings defaults;
    for (const SettingField& field : SettingFields()) {
        // A field is a number when it has an int32_t member pointer; a text field keeps the range
        // 0 to 0.
        SettingKey key{field.section, field.key, field.number != nullptr, {}, 0, 0, field.secret};
        if (field.number) {
            key.defaultValue = std::to_string(defaults.*field.number);
            key.min = field.min;
            key.max = field.max;
        } else {
            key.defaultValue = defaults.*field.text;
        }
        keys.push_back(std::move(key));
    }
    // Read by the transfers; written by the options dialog.
    keys.push_back({"CONNECTION", "INSECURETLS", true, "0", 0, 1, false});
    for (const UiSettingKey& ui : UiSettingKeys()) {
        SettingKey key{ui.section, ui.key, ui.number, ui.defaultValue, 0, 0, false};
        if (key.number) SetUiRange(key);
        keys.push_back(std::move(key));
    }
    // The wallpaper the desktop program replaced, kept to be put back: SAVED is 1 while the
    // other three hold the desktop's own values.
    keys.push_back({"WALLPAPER", "SAVED", true, "0", 0, 1, false});
    for (const char* name : {"OPTIONS", "URI", "URIDARK"}) {
        keys.push_back({"WALLPAPER", name, false, "", 0, 0, false});
    }
    return keys;
}

const SettingField* AppField(const SettingKey& key) {
    for (const SettingField& field : SettingFields()) {
        if (key.section == field.section && key.key == field.key) return &field;
    }
    return nullptr;
}

}  // namespace

const std::vector<SettingKey>& SettingCatalog() {
    // Built on the first call; later calls return the same vector, so pointers from FindSettingKey
    // stay valid.
    static const std::vector<SettingKey> catalog = BuildCatalog();
    return catalog;
}

const SettingKey* FindSettingKey(std::string_view section, std::string_view key) {
    for (const SettingKey& known : SettingCatalog()) {
        if (known.section == section && known.key == key) return &known;
    }
    return nullptr;
}

// An application field is read through a fresh AppSettings and LoadSettings, whose result is
// ignored.
std::string EffectiveSettingValue(const SettingKey& key, const SettingsStore& store) {
    if (const SettingField* field = AppField(key)) {
        AppSettings settings;
        (void)LoadSettings(settings, store);
        return field->number ? std::to_string(settings.*field->number) : settings.*field->text;
    }
    if (!key.number) return store.GetText(key.section, key.key, key.defaultValue);
    // For a number key the default text is turned into the int32_t fallback GetInt takes, for
    // example "0" for WALLPAPER SAVED.
    return std::to_string(
        store.GetInt(key.section, key.key, static_cast<int32_t>(std::stoll(key.defaultValue))));
}

}  // namespace snap
