// The settings verbs: list every known key with its value and default, read one, write one.
// Keys are named "SECTION/KEY" (or SECTION KEY, two words); unknown keys and values outside a
// key's range are refused, so nothing the program does not read ends up in the file.

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/closestname.h"
#include "cli/commands.h"
#include "cli/verboptions.h"
#include "common/displaytext.h"
#include "records/settingcatalog.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"

namespace snap::cli {
namespace {

// A key's value as JSON: numbers as numbers, texts as strings.
Value Typed(const SettingKey& key, const std::string& value) {
    if (!key.number) return Value(value);
    return Value(static_cast<int64_t>(std::stoll(value)));
}

Value KeyValue(const SettingKey& key, const SettingsStore& store) {
    const bool set = store.Get(key.section, key.key).has_value();
    Value v;
    v.Add("key", key.name());
    v.Add("section", key.section);
    v.Add("name", key.key);
    v.Add("type", key.number ? "number" : "text");
    v.Add("value", key.secret ? Value() : Typed(key, EffectiveSettingValue(key, store)));
    v.Add("default", Typed(key, key.defaultValue));
    v.Add("min", key.number ? Value(key.min) : Value());
    v.Add("max", key.number ? Value(key.max) : Value());
    v.Add("set", set);
    v.Add("secret", key.secret);
    return v;
}

// "SECTION/KEY = value (default ...)", texts in quotes; a secret only as set or unset.
std::string KeyLine(const SettingKey& key, const SettingsStore& store) {
    const auto shown = [&key](const std::string& value) {
        return key.number ? value : "\"" + value + "\"";
    };
    std::string line = key.name() + " = ";
    if (key.secret) {
        line += store.Get(key.section, key.key) ? "(set)" : "(unset)";
    } else {
        line +=
            shown(EffectiveSettingValue(key, store)) + " (default " + shown(key.defaultValue) + ")";
    }
    return WithVisibleControls(DisplayText(line));
}

// The known key a name or a section and key words stand for (one word or two, as the parser
// ensures); a UsageError naming the closest known key when there is none.
const SettingKey& KnownKey(const std::vector<std::string>& words) {
    std::string section = words[0];
    std::string key;
    if (words.size() == 2) {
        key = words[1];
    } else if (const size_t slash = section.rfind('/'); slash != std::string::npos) {
        key = section.substr(slash + 1);
        section.resize(slash);
    }
    if (const SettingKey* known = FindSettingKey(section, key)) return *known;
    const std::string name = key.empty() ? section : section + "/" + key;
    std::vector<std::string> names;
    for (const SettingKey& candidate : SettingCatalog()) names.push_back(candidate.name());
    std::string message = "unknown setting " + name;
    if (const auto match = ClosestName(name, names)) message += "; did you mean " + *match + "?";
    throw UsageError(WithVisibleControls(DisplayText(message)));
}

int List(bool json, const SettingsStore& store) {
    if (!store.readable()) throw Failure("The settings file cannot be read.");
    if (json) {
        Value::Array list;
        for (const SettingKey& key : SettingCatalog()) list.push_back(KeyValue(key, store));
        Print(Value(std::move(list)), true);
        return 0;
    }
    for (const SettingKey& key : SettingCatalog()) {
        std::printf("%s\n", KeyLine(key, store).c_str());
    }
    return 0;
}

int Get(const SettingKey& key, const SettingsStore& store, bool json) {
    if (key.secret) throw Failure(key.name() + " is secret and never shown.");
    if (!store.readable()) throw Failure("The settings file cannot be read.");
    if (json) {
        Print(KeyValue(key, store), true);
    } else {
        std::printf("%s\n",
                    WithVisibleControls(DisplayText(EffectiveSettingValue(key, store))).c_str());
    }
    return 0;
}

int Set(const SettingKey& key, const std::string& value, SettingsStore& store) {
    if (key.number) {
        store.SetInt(key.section, key.key,
                     static_cast<int32_t>(ParseWholeNumber(value, key.min, key.max, key.name())));
    } else {
        store.Set(key.section, key.key, value);
    }
    if (!store.Sync()) throw Failure("The settings file cannot be written.");
    return 0;
}

// The words of a settings verb: the key (one or two words) and, for set, the value.
struct SettingsOptions {
    std::vector<std::string> words;
    bool json = false;
};

}  // namespace

void AddSettingsVerb(CLI::App& tool, VerbRun& chosen) {
    CLI::App* settings =
        AddVerbGroup(tool, "settings", "Shows and changes the options in the settings file");
    settings->footer(
        "A key is SECTION/KEY (or SECTION KEY, two words); 'settings list' names every key the "
        "programs read. Unknown keys and values outside a key's range are refused.");

    auto list = std::make_shared<SettingsOptions>();
    CLI::App* verb =
        AddVerb(*settings, chosen, "list", "Lists every key with its value and its default",
                [list] { return List(list->json, CIniSettingsStore(SettingsFilePath())); });
    AddJsonFlag(*verb, list->json);

    auto get = std::make_shared<SettingsOptions>();
    verb = AddVerb(*settings, chosen, "get", "Prints the value of a key", [get] {
        return Get(KnownKey(get->words), CIniSettingsStore(SettingsFilePath()), get->json);
    });
    AddText(*verb, "KEY", get->words, "", "SECTION/KEY, or SECTION and KEY")
        ->required()
        ->expected(1, 2)
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
    AddJsonFlag(*verb, get->json);

    auto set = std::make_shared<SettingsOptions>();
    verb = AddVerb(*settings, chosen, "set", "Writes the value of a key", [set] {
        std::vector<std::string> words = set->words;
        const std::string value = words.back();
        words.pop_back();
        CIniSettingsStore store(SettingsFilePath());
        return Set(KnownKey(words), value, store);
    });
    AddText(*verb, "KEY VALUE", set->words, "", "SECTION/KEY or SECTION KEY, then the value")
        ->required()
        ->expected(2, 3)
        ->multi_option_policy(CLI::MultiOptionPolicy::Throw);
}

}  // namespace snap::cli
