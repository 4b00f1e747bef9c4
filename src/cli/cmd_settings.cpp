// The settings verbs: list the effective options, read and write raw values of the store.

#include <memory>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/verboptions.h"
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

// The words of a settings verb: a section and key of the settings file, and a value.
struct SettingsOptions {
    std::string section;
    std::string key;
    std::string value;
    bool json = false;
};

int List(const SettingsOptions& options) {
    CIniSettingsStore store(SettingsFilePath());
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
    Print(list, options.json);
    return 0;
}

int Get(const SettingsOptions& options) {
    if (IsSecret(options.section, options.key)) {
        throw Failure("The proxy password is never shown.");
    }
    CIniSettingsStore store(SettingsFilePath());
    const auto value = store.Get(options.section, options.key);
    if (!value) throw Failure(options.section + "/" + options.key + " is not set.");
    Print(options.json ? Value().Add("value", *value) : Value(*value), options.json);
    return 0;
}

int Set(const SettingsOptions& options) {
    CIniSettingsStore store(SettingsFilePath());
    store.Set(options.section, options.key, options.value);
    if (!store.Sync()) throw Failure("The settings file cannot be written.");
    return 0;
}

void AddSectionAndKey(CLI::App& verb, SettingsOptions& options) {
    AddRequiredWord(verb, "SECTION", options.section, "a section of the settings file");
    AddRequiredWord(verb, "KEY", options.key, "a key of that section");
}

}  // namespace

void AddSettingsVerb(CLI::App& tool, VerbRun& chosen) {
    CLI::App* settings =
        AddVerbGroup(tool, "settings", "Shows and changes the options in the settings file");

    auto list = std::make_shared<SettingsOptions>();
    CLI::App* verb =
        AddVerb(*settings, chosen, "list", "Lists every option with its effective value",
                [list] { return List(*list); });
    AddJsonFlag(*verb, list->json);

    auto get = std::make_shared<SettingsOptions>();
    verb = AddVerb(*settings, chosen, "get", "Prints the raw value of a key of the settings file",
                   [get] { return Get(*get); });
    AddSectionAndKey(*verb, *get);
    AddJsonFlag(*verb, get->json);

    auto set = std::make_shared<SettingsOptions>();
    verb = AddVerb(*settings, chosen, "set", "Writes the raw value of a key of the settings file",
                   [set] { return Set(*set); });
    AddSectionAndKey(*verb, *set);
    AddRequiredWord(*verb, "VALUE", set->value, "the value to write");
}

}  // namespace snap::cli
