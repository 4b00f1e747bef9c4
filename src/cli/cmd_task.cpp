// The task verbs: list, add, set, remove, enable, disable, rename.

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "cli/projectaccess.h"
#include "cli/verboptions.h"
#include "cli/webaddress.h"
#include "common/fixedtext.h"
#include "net/siteaccount.h"
#include "records/newrecords.h"
#include "store/taskpictures.h"

namespace snap::cli {
namespace {

// Where pages and pictures may lie, by the scope's code.
Value ScopeValue(uint8_t scope) {
    // Codes 0 to 3 get a name. Any other code gets an empty name while CodeValue still carries the
    // number, for example 1 gives "site" and 7 gives an empty name.
    static constexpr std::string_view kNames[] = {"directory", "site", "domain", "anywhere"};
    return CodeValue(scope, scope < std::size(kNames) ? kNames[scope] : std::string_view());
}

// Numeric flags are shown as booleans by comparing with 0. "modern" is computed by
// ReadsTodaysPages from the whole task, not read from one options field.
Value OptionsValue(const TaskRecord& t) {
    // The site password is never shown.
    const ProjectOptions& o = t.options;
    Value v;
    v.Add("profile", o.profileId);
    v.Add("siteRequiresPassword", o.siteRequiresPassword != 0);
    v.Add("siteUser", std::string(GetText(o.siteUser)));
    v.Add("pageInclude", std::string(GetText(o.pageInclude)));
    v.Add("pageExclude", std::string(GetText(o.pageExclude)));
    v.Add("pictureInclude", std::string(GetText(o.pictureInclude)));
    v.Add("pictureExclude", std::string(GetText(o.pictureExclude)));
    v.Add("sequencePictures", o.sequencePictures != 0);
    v.Add("pageScope", ScopeValue(o.pageScope));
    v.Add("pictureScope", ScopeValue(o.pictureScope));
    v.Add("levels", o.levels);
    v.Add("scripts", o.scripts != 0);
    v.Add("modern", ReadsTodaysPages(t));
    return v;
}

// The start address is shown through WithoutAccount, not as stored in the record.
Value TaskValue(const TaskRecord& t) {
    Value v;
    v.Add("id", t.id);
    v.Add("name", std::string(GetText(t.name)));
    v.Add("startUrl", WithoutAccount(GetText(t.startUrl)));
    v.Add("disabled", t.disabled != 0);
    v.Add("options", OptionsValue(t));
    return v;
}

// The task options of the command line; only those given change a record. Texts are cut to
// their fields.
struct TaskOptions {
    // An absent member leaves its field as it was, so task set changes only what was given. For
    // modern, only 1 turns it on; any other given value turns it off.
    std::optional<std::string> url;
    std::optional<std::string> name;
    std::optional<int32_t> levels;
    std::optional<int32_t> pageScope;
    std::optional<int32_t> pictureScope;
    std::optional<std::string> pageInclude;
    std::optional<std::string> pageExclude;
    std::optional<std::string> pictureInclude;
    std::optional<std::string> pictureExclude;
    std::optional<int32_t> profile;
    std::optional<int32_t> scripts;
    std::optional<int32_t> sequence;
    std::optional<int32_t> modern;
    std::optional<std::string> siteUser;
    std::optional<std::string> sitePassword;
};

// What a task verb works on: the project, the task and, for rename, the new name.
struct TaskTarget {
    // id is filled only for verbs that register the ID word; list and add keep 0 and never read
    // it.
    std::string path;
    std::optional<std::string> password;
    int32_t id = 0;
    std::string newName;
    bool json = false;
};

// Leaves the field unchanged when the option is absent; an empty given text still overwrites it.
template <typename Field>
void SetIfGiven(const std::optional<std::string>& value, Field& field) {
    if (value) SetText(field, *value);
}

// The number is cast to the field's own type. The bounds each option was registered with are the
// only range check it gets.
template <typename Field>
void SetIfGiven(const std::optional<int32_t>& value, Field& field) {
    if (value) field = static_cast<Field>(*value);
}

// The start address is checked before any field changes, so a refused address throws with the
// record untouched. The password flag is worked out from the final account texts after both are
// applied.
void Apply(const TaskOptions& given, TaskRecord& task) {
    ProjectOptions& o = task.options;
    if (given.url) {
        if (auto refusal = StartAddressRefusal(*given.url)) throw UsageError(*refusal);
    }
    SetIfGiven(given.url, task.startUrl);
    SetIfGiven(given.name, task.name);
    SetIfGiven(given.levels, o.levels);
    SetIfGiven(given.pageScope, o.pageScope);
    SetIfGiven(given.pictureScope, o.pictureScope);
    SetIfGiven(given.pageInclude, o.pageInclude);
    SetIfGiven(given.pageExclude, o.pageExclude);
    SetIfGiven(given.pictureInclude, o.pictureInclude);
    SetIfGiven(given.pictureExclude, o.pictureExclude);
    SetIfGiven(given.profile, o.profileId);
    SetIfGiven(given.scripts, o.scripts);
    SetIfGiven(given.sequence, o.sequencePictures);
    // Goes through SetReadsTodaysPages instead of a single field, the counterpart of
    // ReadsTodaysPages in OptionsValue.
    if (given.modern) SetReadsTodaysPages(task, *given.modern == 1);
    // Runs only when either account option is given; otherwise the stored flag stays. Clearing
    // only --site-user while a password remains keeps the flag true.
    if (given.siteUser || given.sitePassword) {
        SetIfGiven(given.siteUser, o.siteUser);
        SetIfGiven(given.sitePassword, o.sitePassword);
        // An account given or cleared on the command line decides "Site requires a password".
        o.siteRequiresPassword = !GetText(o.siteUser).empty() || !GetText(o.sitePassword).empty();
    }
}

// The reference points into the project's records, so callers copy the task before changing it and
// write it back with UpdateTask.
const TaskRecord& ExistingTask(const CProjectFile& project, int32_t id) {
    const TaskRecord* task = project.FindTask(id);
    if (!task) throw Failure("No task has the id " + std::to_string(id) + ".");
    return *task;
}

// Prints every record as stored, the root with id 0 included, plain or as JSON.
int List(const TaskTarget& target) {
    CProjectFile project;
    OpenProject(project, target.path, target.password);
    Value::Array tasks;
    for (const TaskRecord& task : project.records()) tasks.push_back(TaskValue(task));
    Print(Value(std::move(tasks)), target.json);
    return 0;
}

// A new task starts as a copy of the project's default options (the root record).
int Add(const TaskTarget& target, const TaskOptions& given) {
    CProjectFile project;
    OpenProject(project, target.path, target.password);
    // NewTaskRecord gets the root record and the project's idCounter; AddTask returns the id it
    // gave, negative when adding failed.
    TaskRecord task = NewTaskRecord(ExistingTask(project, 0), project.idCounter);
    Apply(given, task);
    // --url is required, so this catches an empty address given explicitly and stored by Apply.
    if (GetText(task.startUrl).empty()) throw UsageError("--url must not be empty");
    const int32_t id = project.AddTask(task);
    if (id < 0) throw Failure("Sorry,can't add new start url,perhaps memory low.");
    SaveProject(project);
    // Prints the bare id, or an object with an id field when --json is set.
    Print(target.json ? Value().Add("id", id) : Value(id), target.json);
    return 0;
}

// Removes the task with its pictures: their files go and their rows are marked deleted. A
// picture whose file stays keeps its row; the task is removed all the same, and the tool says
// how many stayed.
int Remove(CProjectFile& project, int32_t taskId) {
    // The deletion result is dropped and the task is removed and saved regardless. Only afterwards
    // does a nonzero rejected count turn into a failure, so the exit code reports pictures whose
    // files stayed.
    CRowProgress progress;
    (void)DeleteTaskPictures(project.pictures, project.folder(), taskId, progress);
    project.RemoveTask(taskId);
    SaveProject(project);
    if (progress.rejected() > 0) {
        throw Failure("The task was removed, but " + std::to_string(progress.rejected()) +
                      " of its pictures could not be deleted.");
    }
    return 0;
}

// Opens the project, changes its task with change and saves it.
template <typename Change>
int ChangeTask(const TaskTarget& target, Change change) {
    CProjectFile project;
    OpenProject(project, target.path, target.password);
    TaskRecord task = ExistingTask(project, target.id);
    change(task);
    project.UpdateTask(task.id, task);
    SaveProject(project);
    return 0;
}

// enable, disable, remove: not for the root record, which holds the project's defaults.
int ChangeState(const TaskTarget& target, const std::string& action) {
    // The root check covers all three actions. remove hands over to Remove, which saves on its
    // own; enable and disable only set the disabled field and save.
    CProjectFile project;
    OpenProject(project, target.path, target.password);
    TaskRecord task = ExistingTask(project, target.id);
    if (task.id == 0) throw Failure("The project's root record is not a task.");
    if (action == "remove") return Remove(project, task.id);
    // Any action other than "disable" clears the flag; only remove, enable and disable are ever
    // registered to reach here.
    task.disabled = action == "disable" ? 1 : 0;
    project.UpdateTask(task.id, task);
    SaveProject(project);
    return 0;
}

constexpr const char* kTaskOptionsNote =
    "--modern reads today's pages: srcset, data attributes, picture addresses in scripts and "
    "JSON, galleries that scripts build. Page and picture scopes: 0 directory, 1 site, 2 "
    "domain, 3 anywhere. Include and exclude texts are fragments separated by \";\".";

// Shared by add and set; --url is registered by each caller because only add makes it required.
void AddTaskOptions(CLI::App& verb, TaskOptions& given) {
    AddText(verb, "--name", given.name, "N", "the task's name");
    // -1 follows every level, 0 stays on the start page, up to 999 levels.
    AddNumber(verb, "--levels", given.levels, -1, 999,
              "levels of links to follow (-1 every level, 0 this page only)");
    AddNumber(verb, "--page-scope", given.pageScope, 0, 3, "where pages may lie");
    AddNumber(verb, "--picture-scope", given.pictureScope, 0, 3, "where pictures may lie");
    AddText(verb, "--page-include", given.pageInclude, "T", "a page address must hold one of T");
    AddText(verb, "--page-exclude", given.pageExclude, "T", "a page address must hold none of T");
    AddText(verb, "--picture-include", given.pictureInclude, "T",
            "a picture address must hold one of T");
    AddText(verb, "--picture-exclude", given.pictureExclude, "T",
            "a picture address must hold none of T");
    // Any int32 is accepted here, unlike the search verb's 0 to INT32_MAX.
    AddNumber(verb, "--profile", given.profile, INT32_MIN, INT32_MAX,
              "the id of the profile that judges the pictures");
    AddSwitch(verb, "--scripts", given.scripts, "runs the pages' scripts");
    AddSwitch(verb, "--sequence", given.sequence, "guesses numbered picture series");
    AddSwitch(verb, "--modern", given.modern, "reads today's pages (see below)");
    AddText(verb, "--site-user", given.siteUser, "U", "the site account's user name");
    AddText(verb, "--site-password", given.sitePassword, "P", "the site account's password");
    verb.footer(kTaskOptionsNote);
}

// The project (and the task) every task verb names, with the project's password.
void AddTarget(CLI::App& verb, TaskTarget& target, bool withId) {
    AddRequiredWord(verb, "FILE.SGP", target.path, "the project file");
    if (withId) {
        // ID 0 is allowed so set and rename can change the root. remove, enable and disable refuse
        // it later in ChangeState.
        AddNumber(verb, "ID", target.id, 0, INT32_MAX, "the task's id (0: the project defaults)")
            ->required();
    }
    AddPasswordOption(verb, target.password);
}

}  // namespace

// Each verb gets its own shared options, so values parsed for one verb never reach another.
void AddTaskVerb(CLI::App& tool, VerbRun& chosen) {
    CLI::App* task = AddVerbGroup(tool, "task", "Lists, adds and changes the tasks of a project");

    auto list = std::make_shared<TaskTarget>();
    CLI::App* verb = AddVerb(*task, chosen, "list",
                             "Lists every record, the root (id 0, the project defaults) first",
                             [list] { return List(*list); });
    AddTarget(*verb, *list, false);
    AddJsonFlag(*verb, list->json);

    auto add = std::make_shared<TaskTarget>();
    auto added = std::make_shared<TaskOptions>();
    verb = AddVerb(*task, chosen, "add",
                   "Adds a task copied from the project defaults and prints its id",
                   [add, added] { return Add(*add, *added); });
    AddTarget(*verb, *add, false);
    AddText(*verb, "--url", added->url, "URL", "the start address")->required();
    AddTaskOptions(*verb, *added);
    AddJsonFlag(*verb, add->json);

    auto set = std::make_shared<TaskTarget>();
    auto changed = std::make_shared<TaskOptions>();
    verb = AddVerb(
        *task, chosen, "set", "Changes a task (ID 0 changes the project defaults)",
        [set, changed] { return ChangeTask(*set, [&](TaskRecord& t) { Apply(*changed, t); }); });
    AddTarget(*verb, *set, true);
    AddText(*verb, "--url", changed->url, "URL", "the start address");
    AddTaskOptions(*verb, *changed);

    auto rename = std::make_shared<TaskTarget>();
    verb = AddVerb(*task, chosen, "rename", "Renames a task", [rename] {
        // Runs through ChangeTask, so ID 0 renames the root record, whose name info shows as the
        // project's name.
        return ChangeTask(*rename, [&](TaskRecord& t) { SetText(t.name, rename->newName); });
    });
    AddTarget(*verb, *rename, true);
    AddRequiredWord(*verb, "NAME", rename->newName, "the task's new name");

    const struct {
        const char* action;
        const char* description;
    } kStateVerbs[] = {
        {"remove",
         "Removes a task with its pictures: their files go and their rows are marked deleted "
         "(a file that cannot be removed keeps its row and is reported, exit 1)"},
        {"enable", "Lets the crawl run a task"},
        {"disable", "Makes the crawl pass a task by"},
    };
    // Each state verb gets its own TaskTarget. Its action is copied into a std::string that the
    // lambda owns and hands to ChangeState.
    for (const auto& state : kStateVerbs) {
        auto target = std::make_shared<TaskTarget>();
        verb = AddVerb(
            *task, chosen, state.action, state.description,
            [target, action = std::string(state.action)] { return ChangeState(*target, action); });
        AddTarget(*verb, *target, true);
    }
}

}  // namespace snap::cli
