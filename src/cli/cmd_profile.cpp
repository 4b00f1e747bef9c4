// The profile verbs: list, add, set, rename, remove.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

#include "cli/commands.h"
#include "cli/projectaccess.h"
#include "common/fixedtext.h"
#include "records/newrecords.h"

namespace snap::cli {
namespace {

using ProfileEdit = std::function<void(ProfileRecord&)>;

// Each limit and flag of a profile: its option, its name in listings and its field.
template <typename Visit>
void ForEachProfileField(Visit&& visit) {
    visit("--min-file-size", "minFileSize", &ProfileRecord::minFileSize);
    visit("--max-file-size", "maxFileSize", &ProfileRecord::maxFileSize);
    visit("--min-color-depth", "minColorDepth", &ProfileRecord::minColorDepth);
    visit("--max-color-depth", "maxColorDepth", &ProfileRecord::maxColorDepth);
    visit("--min-width", "minWidth", &ProfileRecord::minWidth);
    visit("--max-width", "maxWidth", &ProfileRecord::maxWidth);
    visit("--min-height", "minHeight", &ProfileRecord::minHeight);
    visit("--max-height", "maxHeight", &ProfileRecord::maxHeight);
    visit("--get-jpg", "getJpg", &ProfileRecord::getJpg);
    visit("--min-dpi", "minDpi", &ProfileRecord::minDpi);
    visit("--max-dpi", "maxDpi", &ProfileRecord::maxDpi);
    visit("--get-gif", "getGif", &ProfileRecord::getGif);
    visit("--animated-gif-only", "animatedGifOnly", &ProfileRecord::animatedGifOnly);
    visit("--get-bmp", "getBmp", &ProfileRecord::getBmp);
    visit("--get-tif", "getTif", &ProfileRecord::getTif);
    visit("--get-pcx", "getPcx", &ProfileRecord::getPcx);
    visit("--get-png", "getPng", &ProfileRecord::getPng);
    visit("--get-mpg", "getMpg", &ProfileRecord::getMpg);
    visit("--get-rm", "getRm", &ProfileRecord::getRm);
    visit("--get-avi", "getAvi", &ProfileRecord::getAvi);
    visit("--get-wmf", "getWmf", &ProfileRecord::getWmf);
    visit("--get-asf", "getAsf", &ProfileRecord::getAsf);
}

// The get- and only- options are flags; limits take any value of their field.
bool IsFlagOption(const std::string& option) {
    return option.rfind("--get-", 0) == 0 || option == "--animated-gif-only";
}

std::vector<ProfileEdit> ProfileOptions(CArgs& args) {
    std::vector<ProfileEdit> edits;
    if (auto name = args.Option("--name")) {
        edits.push_back([v = *name](ProfileRecord& p) { SetText(p.name, v); });
    }
    ForEachProfileField([&](const char* option, const char*, auto member) {
        using Field = std::remove_reference_t<decltype(std::declval<ProfileRecord&>().*member)>;
        const std::string name = option;
        const bool flag = IsFlagOption(name);
        const long long max = flag ? 1 : static_cast<long long>(std::numeric_limits<Field>::max());
        if (auto value = args.Number(option, 0, max)) {
            edits.push_back(
                [member, v = *value](ProfileRecord& p) { p.*member = static_cast<Field>(v); });
        }
    });
    return edits;
}

Value ProfileValue(const ProfileRecord& profile) {
    Value v;
    v.Add("id", profile.id);
    v.Add("name", std::string(GetText(profile.name)));
    ForEachProfileField([&](const char* option, const char* name, auto member) {
        if (IsFlagOption(option)) {
            v.Add(name, profile.*member != 0);
        } else {
            v.Add(name, static_cast<int64_t>(profile.*member));
        }
    });
    return v;
}

int32_t ProfileId(const std::string& text) {
    return static_cast<int32_t>(ParseNumber(text, 0, INT32_MAX, "ID"));
}

ProfileRecord ExistingProfile(const CProfileList& profiles, int32_t id) {
    const ProfileRecord* profile = profiles.FindProfile(id);
    if (!profile) throw Failure("No profile has the id " + std::to_string(id) + ".");
    return *profile;
}

int List(CArgs& args) {
    const bool json = args.Flag("--json");
    args.Positionals(0, 0);
    CProfileList profiles;
    LoadProfiles(profiles);
    Value::Array list;
    for (const ProfileRecord& profile : profiles.records()) list.push_back(ProfileValue(profile));
    Print(Value(std::move(list)), json);
    return 0;
}

// A new profile starts as a copy of the root profile.
int Add(CArgs& args) {
    const std::vector<ProfileEdit> edits = ProfileOptions(args);
    args.Positionals(0, 0);
    CProfileList profiles;
    LoadProfiles(profiles);
    ProfileRecord profile = NewProfileRecord(profiles.records().front(), profiles.count);
    for (const ProfileEdit& edit : edits) edit(profile);
    const int32_t id = profiles.AddProfile(profile);
    if (id < 0) throw Failure("Sorry,can't new profile,perhaps memory low.");
    SaveProfiles(profiles);
    std::printf("%d\n", id);
    return 0;
}

int Change(const std::string& action, CArgs& args) {
    std::vector<ProfileEdit> edits;
    if (action == "set") edits = ProfileOptions(args);
    const auto words = args.Positionals(action == "rename" ? 2 : 1, action == "rename" ? 2 : 1);
    if (action == "rename")
        edits.push_back([name = words[1]](ProfileRecord& p) { SetText(p.name, name); });
    CProfileList profiles;
    LoadProfiles(profiles);
    const int32_t id = ProfileId(words[0]);
    ProfileRecord profile = ExistingProfile(profiles, id);
    for (const ProfileEdit& edit : edits) edit(profile);
    profiles.UpdateProfile(id, profile);
    SaveProfiles(profiles);
    return 0;
}

int Remove(CArgs& args) {
    const auto projectPath = args.Option("--project");
    const auto password = args.Option("--password");
    const int32_t id = ProfileId(args.Positionals(1, 1)[0]);
    CProfileList profiles;
    LoadProfiles(profiles);
    ExistingProfile(profiles, id);
    CProjectFile project;
    if (projectPath) OpenProject(project, *projectPath, password);
    if (const auto refusal =
            ProfileRemovalRefusal(id, projectPath ? &project : nullptr, std::nullopt)) {
        throw Failure(*refusal);
    }
    profiles.RemoveProfile(id);
    SaveProfiles(profiles);
    return 0;
}

}  // namespace

int RunProfile(CArgs& args) {
    const std::string action = args.Shift("profile action");
    if (action == "list") return List(args);
    if (action == "add") return Add(args);
    if (action == "set" || action == "rename") return Change(action, args);
    if (action == "remove") return Remove(args);
    throw UsageError("unknown profile action " + action);
}

}  // namespace snap::cli
