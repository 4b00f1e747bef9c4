/*
 * Sets up and runs a one-shot harvest. RunGrab first checks every address and picture type, then
 * loads the stored settings and applies this run's overrides. It picks or creates the project file
 * in the target folder and opens it. PutTasks then adds or updates one task per address, with
 * WishedProfile's profile id in its rules, and the crawl runs. WishedProfile may save a new
 * profile to the installation's profile file, so later grabs with the same wishes find it by name.
 * The project is saved before the crawl starts.
 */
#include "cli/grab.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "cli/commands.h"
#include "cli/crawlrun.h"
#include "cli/projectaccess.h"
#include "cli/webaddress.h"
#include "common/fixedtext.h"
#include "net/urlsplit.h"
#include "records/newrecords.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "store/projectopen.h"

namespace snap::cli {
namespace {

namespace fs = std::filesystem;

// The picture types a request may name, each with the profile switch that admits it.
struct PictureType {
    // The lower-case name the type is matched and listed by in a profile name.
    std::string_view name;
    // The profile's on/off switch for this type, written through profile.*field.
    uint8_t ProfileRecord::*field;
};
// Array order also decides the order of the types in a wished profile's name, because
// WishedProfile sorts pointers into this array.
constexpr PictureType kPictureTypes[] = {
    {"jpg", &ProfileRecord::getJpg}, {"gif", &ProfileRecord::getGif},
    {"png", &ProfileRecord::getPng}, {"bmp", &ProfileRecord::getBmp},
    {"tif", &ProfileRecord::getTif}, {"pcx", &ProfileRecord::getPcx},
    {"wmf", &ProfileRecord::getWmf}, {"mpg", &ProfileRecord::getMpg},
    {"rm", &ProfileRecord::getRm},   {"avi", &ProfileRecord::getAvi},
    {"asf", &ProfileRecord::getAsf},
};

// Each byte goes through unsigned char before std::tolower, so bytes above 127 are passed as valid
// values.
std::string Lower(std::string_view text) {
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower;
}

// The match ignores case and takes two aliases: "JPEG" becomes "jpeg", then "jpg". The reference
// points into kPictureTypes, so its address identifies the type.
const PictureType& TypeNamed(std::string_view name) {
    std::string wanted = Lower(name);
    if (wanted == "jpeg") wanted = "jpg";
    if (wanted == "tiff") wanted = "tif";
    for (const PictureType& type : kPictureTypes) {
        if (type.name == wanted) return type;
    }
    throw UsageError("unknown picture type " + std::string(name) +
                     " (known: jpg gif png bmp tif pcx wmf mpg rm avi asf)");
}

// The profile of the size and type wishes: one named after them, made on their first use and
// found by its name after that; 0 (the default profile) without wishes.
int32_t WishedProfile(const GrabRequest& request) {
    // Duplicates are dropped by address, so "jpg", "JPEG" and "jpeg" give one entry.
    std::vector<const PictureType*> types;
    for (const std::string& name : request.types) {
        const PictureType* type = &TypeNamed(name);
        if (std::find(types.begin(), types.end(), type) == types.end()) types.push_back(type);
    }
    // A height without a width makes no wish here, and the default profile is used.
    if (!request.minWidth && types.empty()) return 0;
    // The name lists the types in one order, so that the same wishes find the same profile.
    std::sort(types.begin(), types.end());
    std::string name = "grab";
    // For example, width 800 with no height and the types png and jpg give "grab min 800x0
    // jpg,png".
    if (request.minWidth) {
        name += " min " + std::to_string(*request.minWidth) + "x" +
                std::to_string(request.minHeight.value_or(0));
    }
    for (size_t i = 0; i < types.size(); ++i)
        name += (i == 0 ? " " : ",") + std::string(types[i]->name);

    CProfileList profiles;
    LoadProfiles(profiles);
    // The default profile (id 0) is never reused, even if its name matched; the match is on the
    // exact name.
    for (const ProfileRecord& profile : profiles.records()) {
        if (profile.id != 0 && GetText(profile.name) == name) return profile.id;
    }
    // A new profile starts from the list's first record, and only the fields below change.
    ProfileRecord profile = NewProfileRecord(profiles.records().front(), profiles.count);
    SetText(profile.name, name);
    if (request.minWidth) {
        profile.minWidth = *request.minWidth;
        profile.minHeight = request.minHeight.value_or(0);
    }
    // With types given, every type switch and animatedGifOnly are cleared, then only the wished
    // types are set. Without types, the copied switches stay.
    if (!types.empty()) {
        for (const PictureType& type : kPictureTypes) profile.*type.field = 0;
        profile.animatedGifOnly = 0;
        for (const PictureType* type : types) profile.*type->field = 1;
    }
    // A negative id means the add failed. The list is written only after a successful add.
    const int32_t id = profiles.AddProfile(profile);
    if (id < 0) throw Failure("Sorry,can't new profile,perhaps memory low.");
    SaveProfiles(profiles);
    return id;
}

// A folder name made of an address's host: letters, digits, '.', '-' and '_' kept (letters in
// lower case), any other byte '_'.
std::string HostFolderName(std::string_view address) {
    // Only the host part is used, cut to 200 bytes. A host of "Photos.Example.com" gives
    // "photos.example.com", and a non-ASCII byte becomes '_'.
    const UrlParts parts = SplitUrl(address, UrlEscaping::None);
    std::string name;
    for (const char c : parts.host.substr(0, 200)) {
        const auto byte = static_cast<unsigned char>(c);
        name += std::isalnum(byte) || c == '.' || c == '-' ? static_cast<char>(std::tolower(byte))
                                                           : '_';
    }
    // An empty host, or one made only of dots, would make an unusable folder name, so "grab" is
    // used.
    if (name.find_first_not_of('.') == std::string::npos) name = "grab";
    return name;
}

// The project file of the folder: the one project file it holds, else HOSTNAME.SGP in it.
fs::path ProjectFileIn(const fs::path& folder, const std::string& hostName) {
    const fs::path named = folder / (hostName + ".SGP");
    std::vector<fs::path> found;
    std::error_code error;
    // Reading the folder with error codes makes a missing or unreadable folder end the scan with
    // nothing found, which leads to the named path.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        if (it->path().extension() == ".SGP" && it->is_regular_file(error)) {
            found.push_back(it->path());
        }
    }
    // With exactly one project file, that file is used whatever its name. With none, the named
    // path is used. With several, the named path is used only if it is among them; otherwise the
    // run stops.
    if (found.size() == 1) return found.front();
    if (found.empty() || std::find(found.begin(), found.end(), named) != found.end()) return named;
    throw Failure(folder.string() + " holds several projects and none is " + named.string() +
                  "; grab into another folder or crawl one of them.");
}

// Makes an empty project named after the host at path, in a folder made when missing.
void CreateProject(const fs::path& path, const std::string& hostName) {
    std::error_code error;
    // A bare file name has an empty parent, so the current folder is used instead. Folders that
    // already exist are not an error.
    fs::create_directories(path.parent_path().empty() ? fs::path(".") : path.parent_path(), error);
    if (error) throw Failure(path.parent_path().string() + " cannot be made: " + error.message());
    CProjectFile project;
    if (!project.Create(path.string())) {
        throw Failure(path.string() + ": " +
                      ProjectErrorText(project.lastError, project.lastSystemError));
    }
    // The root record (task 0) is named after the host. PutTasks copies new tasks from it, and the
    // crawl never treats it as an address of its own.
    TaskRecord root = NewRootRecord();
    SetText(root.name, hostName);
    project.AddTask(root);
    SaveProject(project);
}

// The one-shot rules: the request's levels and scope, scripts and today's pages on, enabled.
void ApplyRules(TaskRecord& task, const GrabRequest& request, int32_t profileId) {
    // Pages and pictures get the same scope code. A levels value of -1 means no depth limit.
    ProjectOptions& o = task.options;
    o.levels = request.levels;
    o.pageScope = request.scope;
    o.pictureScope = request.scope;
    o.profileId = profileId;
    o.scripts = 1;
    SetReadsTodaysPages(task, true);
    task.disabled = 0;
}

// Adds a task for every address the project has none for, and gives every task of the
// request's addresses the request's rules.
void PutTasks(CProjectFile& project, const GrabRequest& request, int32_t profileId) {
    // Every new task starts as a copy of the root record's fields. The root itself is copied
    // first, so later additions to the task list do not affect it.
    const TaskRecord* root = project.FindTask(0);
    if (!root) throw Failure(project.path() + ": the project has no root record.");
    const TaskRecord defaults = *root;
    for (const std::string& address : request.addresses) {
        TaskRecord task = NewTaskRecord(defaults, project.idCounter);
        SetText(task.startUrl, address);  // cut as the record keeps it, to compare alike
        const auto& tasks = project.records();
        // Tasks are matched on the start address as stored. On a rerun, or for an address given
        // twice, the existing task keeps its id and name and only gets the new rules, so no
        // duplicate task is made.
        const auto same = std::find_if(tasks.begin(), tasks.end(), [&](const TaskRecord& t) {
            return t.id != 0 && GetText(t.startUrl) == GetText(task.startUrl);
        });
        if (same != tasks.end()) {
            task = *same;
            ApplyRules(task, request, profileId);
            project.UpdateTask(task.id, task);
            continue;
        }
        SetText(task.name, address);
        ApplyRules(task, request, profileId);
        if (project.AddTask(task) < 0)
            throw Failure("Sorry,can't add new start url,perhaps memory low.");
    }
    // All changes are saved in one go, after every address has been handled.
    SaveProject(project);
}

}  // namespace

// The position in the list is the code, for example "domain" gives 2. The match is case-sensitive.
std::optional<uint8_t> ScopeCode(std::string_view name) {
    static constexpr std::string_view kScopes[] = {"dir", "site", "domain", "anywhere"};
    for (uint8_t code = 0; code < 4; ++code) {
        if (kScopes[code] == name) return code;
    }
    return std::nullopt;
}

int RunGrab(const GrabRequest& request) {
    // Every address and type is checked before anything is read or written. A refused address or
    // an unknown type therefore leaves no folder, project or profile behind.
    if (request.addresses.empty()) throw UsageError("no address to grab");
    for (const std::string& address : request.addresses) {
        if (auto refusal = StartAddressRefusal(address)) throw UsageError(*refusal);
    }
    for (const std::string& type : request.types) (void)TypeNamed(type);
    CIniSettingsStore store(SettingsFilePath());
    AppSettings settings;
    if (!LoadSettings(settings, store)) throw Failure("The settings file cannot be read.");
    // The overrides change only this in-memory copy; the settings file stays as it is.
    if (request.threads) settings.threads = *request.threads;
    if (request.delay) settings.delay = *request.delay;
    if (request.maxPictures) settings.maxPictures = *request.maxPictures;

    // The first address's host names both the default folder and the project file.
    const std::string hostName = HostFolderName(request.addresses.front());
    const fs::path folder = request.folder.empty() ? fs::path(hostName) : fs::path(request.folder);
    const fs::path path = ProjectFileIn(folder, hostName);
    std::error_code error;
    // If checking for the file fails, it counts as missing. CreateProject then reports any real
    // failure.
    if (!fs::exists(path, error)) CreateProject(path, hostName);
    CProjectFile project;
    OpenProject(project, path.string(), request.password);
    PutTasks(project, request, WishedProfile(request));

    CrawlRunOptions options;
    options.quiet = request.quiet;
    options.json = request.json;
    options.verbose = request.verbose;
    options.resumeAnswer = true;  // a paused harvest goes on where it stopped
    CrawlRunResult result = RunProjectCrawl(project, settings, store, options);
    // Status 1 means the crawl never started, so there are no counters and nothing is printed
    // here.
    if (result.status == 1) return result.status;
    if (request.json) {
        // With --json, the project's path joins the crawl's counters in one object. Otherwise,
        // unless --quiet, two lines name the project file and its picture folder.
        result.counters.Add("project", path.string());
        Print(result.counters, true);
    } else if (!request.quiet) {
        std::printf("Project: %s\nPictures: %s\n", path.string().c_str(), project.folder().c_str());
    }
    return result.status;
}

}  // namespace snap::cli
