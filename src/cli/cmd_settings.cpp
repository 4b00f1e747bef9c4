// The settings verbs: list the effective options, read and write raw values of the store.

#include <cstdio>

#include "cli/commands.h"
#include "records/appsettings.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"

namespace snap::cli {
namespace {

bool IsSecret(const std::string& section, const std::string& key) {
    for (const SettingField& field : SettingFields()) {
        if (field.secret && section == field.section && key == field.key) return true;
    }
    return false;
}

int List(CArgs& args, const SettingsStore& store) {
    const bool json = args.Flag("--json");
    args.Positionals(0, 0);
    AppSettings settings;
    if (!LoadSettings(settings, store)) throw Failure("The settings file cannot be read.");
    Value list;
    for (const SettingField& field : SettingFields()) {
        if (field.secret) continue;  // the proxy password is never shown
        if (field.number) {
            list.Add(field.name, settings.*field.number);
        } else {
            list.Add(field.name, settings.*field.text);
        }
    }
    Print(list, json);
    return 0;
}

int Get(CArgs& args, const SettingsStore& store) {
    const auto words = args.Positionals(2, 2);
    if (IsSecret(words[0], words[1])) throw Failure("The proxy password is never shown.");
    const auto value = store.Get(words[0], words[1]);
    if (!value) throw Failure(words[0] + "/" + words[1] + " is not set.");
    std::printf("%s\n", value->c_str());
    return 0;
}

int Set(CArgs& args, SettingsStore& store) {
    const auto words = args.Positionals(3, 3);
    store.Set(words[0], words[1], words[2]);
    if (!store.Sync()) throw Failure("The settings file cannot be written.");
    return 0;
}

}  // namespace

int RunSettings(CArgs& args) {
    const std::string action = args.Shift("settings action");
    CIniSettingsStore store(SettingsFilePath());
    if (action == "list") return List(args, store);
    if (action == "get") return Get(args, store);
    if (action == "set") return Set(args, store);
    throw UsageError("unknown settings action " + action);
}

}  // namespace snap::cli
