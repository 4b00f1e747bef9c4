// The profile verbs: list, add, set, rename, remove.

#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/projectaccess.h"
#include "cli/verboptions.h"
#include "common/fixedtext.h"
#include "records/newrecords.h"

namespace snap::cli {
namespace {

// Each limit and flag of a profile: its option, its name in listings, its field and its help.
template <typename Visit>
void ForEachProfileField(Visit&& visit) {
    // The order of these calls is the order in which the options are registered and in which the
    // fields appear in listings.
    visit("--min-file-size", "minFileSize", &ProfileRecord::minFileSize, "smallest file (bytes)");
    visit("--max-file-size", "maxFileSize", &ProfileRecord::maxFileSize,
          "largest file (bytes, 0 no limit)");
    visit("--min-color-depth", "minColorDepth", &ProfileRecord::minColorDepth,
          "fewest bits per pixel");
    visit("--max-color-depth", "maxColorDepth", &ProfileRecord::maxColorDepth,
          "most bits per pixel (0 no limit)");
    visit("--min-width", "minWidth", &ProfileRecord::minWidth, "narrowest picture (pixels)");
    visit("--max-width", "maxWidth", &ProfileRecord::maxWidth,
          "widest picture (pixels, 0 no limit)");
    visit("--min-height", "minHeight", &ProfileRecord::minHeight, "lowest picture (pixels)");
    visit("--max-height", "maxHeight", &ProfileRecord::maxHeight,
          "highest picture (pixels, 0 no limit)");
    visit("--get-jpg", "getJpg", &ProfileRecord::getJpg, "admits JPEG (and WebP and AVIF)");
    visit("--min-dpi", "minDpi", &ProfileRecord::minDpi, "lowest resolution (dots per inch)");
    visit("--max-dpi", "maxDpi", &ProfileRecord::maxDpi,
          "highest resolution (dots per inch, 0 no limit)");
    visit("--get-gif", "getGif", &ProfileRecord::getGif, "admits GIF");
    visit("--animated-gif-only", "animatedGifOnly", &ProfileRecord::animatedGifOnly,
          "admits animated GIFs only");
    visit("--get-bmp", "getBmp", &ProfileRecord::getBmp, "admits BMP");
    visit("--get-tif", "getTif", &ProfileRecord::getTif, "admits TIFF");
    visit("--get-pcx", "getPcx", &ProfileRecord::getPcx, "admits PCX");
    visit("--get-png", "getPng", &ProfileRecord::getPng, "admits PNG");
    visit("--get-mpg", "getMpg", &ProfileRecord::getMpg, "admits MPEG");
    visit("--get-rm", "getRm", &ProfileRecord::getRm, "admits RealMedia");
    visit("--get-avi", "getAvi", &ProfileRecord::getAvi, "admits AVI");
    visit("--get-wmf", "getWmf", &ProfileRecord::getWmf, "admits WMF");
    visit("--get-asf", "getAsf", &ProfileRecord::getAsf, "admits ASF");
}

// The get- and only- options are flags; limits take any value of their field.
bool IsFlagOption(const std::string& option) {
    // rfind at position 0 tests whether the option starts with --get-. Those options and
    // --animated-gif-only are flags; every other option takes a number.
    return option.rfind("--get-", 0) == 0 || option == "--animated-gif-only";
}

// The name and the limits and flags given on the command line, by their listing names.
struct ProfileOptions {
    std::optional<std::string> name;
    // Keyed by listing name. An entry left empty means the option was not given, and Apply then
    // leaves that field alone.
    std::map<std::string, std::optional<long long>> fields;
};

// What a profile verb works on: the profile, a new name, the project that may use it.
struct ProfileTarget {
    int32_t id = 0;
    std::string newName;
    std::optional<std::string> project;
    std::optional<std::string> password;
    bool json = false;
};

void AddProfileOptions(CLI::App& verb, ProfileOptions& given) {
    // The member pointer gives each field's type, and that type's maximum is the option's upper
    // bound; a 16-bit unsigned field, for example, accepts 0 to 65535.
    ForEachProfileField([&](const char* option, const char* name, auto member, const char* help) {
        using Field = std::remove_reference_t<decltype(std::declval<ProfileRecord&>().*member)>;
        if (IsFlagOption(option)) {
            // Indexing the map here creates the entry the parser writes into, one for each field.
            AddSwitch(verb, option, given.fields[name], help);
        } else {
            AddNumber(verb, option, given.fields[name], 0,
                      static_cast<long long>(std::numeric_limits<Field>::max()), help);
        }
    });
}

void Apply(const ProfileOptions& given, ProfileRecord& profile) {
    // The name changes only when one is given.
    if (given.name) SetText(profile.name, *given.name);
    ForEachProfileField([&](const char*, const char* name, auto member, const char*) {
        using Field = std::remove_reference_t<decltype(std::declval<ProfileRecord&>().*member)>;
        const auto found = given.fields.find(name);
        // Only options that were given overwrite the profile. For limits, the cast fits because
        // AddNumber kept the value within the field's range.
        if (found != given.fields.end() && found->second) {
            profile.*member = static_cast<Field>(*found->second);
        }
    });
}

Value ProfileValue(const ProfileRecord& profile) {
    Value v;
    v.Add("id", profile.id);
    v.Add("name", std::string(GetText(profile.name)));
    ForEachProfileField([&](const char* option, const char* name, auto member, const char*) {
        // Flags are listed as true or false, and limits as 64-bit numbers.
        if (IsFlagOption(option)) {
            v.Add(name, profile.*member != 0);
        } else {
            v.Add(name, static_cast<int64_t>(profile.*member));
        }
    });
    return v;
}

ProfileRecord ExistingProfile(const CProfileList& profiles, int32_t id) {
    // FindProfile gives null for an unknown id. The copy returned here is edited and then written
    // back by the caller.
    const ProfileRecord* profile = profiles.FindProfile(id);
    if (!profile) throw Failure("No profile has the id " + std::to_string(id) + ".");
    return *profile;
}

int List(bool json) {
    CProfileList profiles;
    LoadProfiles(profiles);
    Value::Array list;
    for (const ProfileRecord& profile : profiles.records()) list.push_back(ProfileValue(profile));
    // The whole list is printed as one array value.
    Print(Value(std::move(list)), json);
    return 0;
}

// A new profile starts as a copy of the root profile.
int Add(const ProfileOptions& given, bool json) {
    CProfileList profiles;
    LoadProfiles(profiles);
    // The root profile is the first record; the new record is built from it and from the current
    // profile count.
    ProfileRecord profile = NewProfileRecord(profiles.records().front(), profiles.count);
    Apply(given, profile);
    const int32_t id = profiles.AddProfile(profile);
    // A negative id from AddProfile means the profile was not added, and nothing is saved.
    if (id < 0) throw Failure("Sorry,can't new profile,perhaps memory low.");
    // The list is saved only after the add has succeeded.
    SaveProfiles(profiles);
    Print(json ? Value().Add("id", id) : Value(id), json);
    return 0;
}

int Change(int32_t id, const ProfileOptions& given) {
    CProfileList profiles;
    LoadProfiles(profiles);
    // Apply writes only the given fields onto the loaded copy. That copy then replaces the stored
    // profile before the list is saved.
    ProfileRecord profile = ExistingProfile(profiles, id);
    Apply(given, profile);
    profiles.UpdateProfile(id, profile);
    SaveProfiles(profiles);
    return 0;
}

int Remove(const ProfileTarget& target) {
    CProfileList profiles;
    LoadProfiles(profiles);
    // Called only so that an unknown id throws its Failure.
    ExistingProfile(profiles, target.id);
    CProjectFile project;
    // The project is opened only with --project; otherwise the refusal check gets a null project.
    if (target.project) OpenProject(project, *target.project, target.password);
    // A returned text means the profile may not be removed. The text becomes the error, and the
    // list is left unsaved.
    if (const auto refusal =
            ProfileRemovalRefusal(target.id, target.project ? &project : nullptr, std::nullopt)) {
        throw Failure(*refusal);
    }
    profiles.RemoveProfile(target.id);
    SaveProfiles(profiles);
    return 0;
}

CLI::Option* AddProfileId(CLI::App& verb, ProfileTarget& target) {
    // Profile ids start at 0, unlike picture ids.
    return AddNumber(verb, "ID", target.id, 0, INT32_MAX, "the profile's id")->required();
}

}  // namespace

void AddProfileVerb(CLI::App& tool, VerbRun& chosen) {
    CLI::App* profile =
        AddVerbGroup(tool, "profile", "Lists, adds and changes the picture-filter profiles");

    auto list = std::make_shared<ProfileTarget>();
    // list uses its ProfileTarget only for the json flag.
    CLI::App* verb = AddVerb(*profile, chosen, "list", "Lists every profile, the root first",
                             [list] { return List(list->json); });
    AddJsonFlag(*verb, list->json);

    auto add = std::make_shared<ProfileTarget>();
    // add keeps the json flag and the profile fields in two shared objects, both held by the
    // lambda.
    auto added = std::make_shared<ProfileOptions>();
    verb = AddVerb(*profile, chosen, "add",
                   "Adds a profile copied from the root profile and prints its id",
                   [add, added] { return Add(*added, add->json); });
    AddText(*verb, "--name", added->name, "N", "the profile's name");
    AddProfileOptions(*verb, *added);
    AddJsonFlag(*verb, add->json);

    auto set = std::make_shared<ProfileTarget>();
    auto changed = std::make_shared<ProfileOptions>();
    // set has no json flag and prints nothing on success.
    verb = AddVerb(*profile, chosen, "set", "Changes a profile's limits and flags",
                   [set, changed] { return Change(set->id, *changed); });
    AddProfileId(*verb, *set);
    AddProfileOptions(*verb, *changed);

    auto rename = std::make_shared<ProfileTarget>();
    verb = AddVerb(*profile, chosen, "rename", "Renames a profile", [rename] {
        // rename reuses Change with only the name set, so no limit or flag changes.
        ProfileOptions given;
        given.name = rename->newName;
        return Change(rename->id, given);
    });
    AddProfileId(*verb, *rename);
    AddRequiredWord(*verb, "NAME", rename->newName, "the profile's new name");

    auto remove = std::make_shared<ProfileTarget>();
    verb = AddVerb(*profile, chosen, "remove",
                   "Removes a profile; refused while the project (or its defaults) uses it",
                   [remove] { return Remove(*remove); });
    AddProfileId(*verb, *remove);
    // Without --project, the refusal check runs with no project to inspect.
    AddText(*verb, "--project", remove->project, "FILE.SGP", "the project that may use it");
    AddPasswordOption(*verb, remove->password);
}

}  // namespace snap::cli
