// The task verbs: list, add, set, remove, enable, disable, rename.

#include <cstdint>
#include <cstdio>
#include <functional>
#include <iterator>
#include <string>
#include <type_traits>
#include <vector>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "cli/projectaccess.h"
#include "cli/webaddress.h"
#include "common/fixedtext.h"
#include "net/siteaccount.h"
#include "records/newrecords.h"
#include "store/taskpictures.h"

namespace snap::cli {
namespace {

// Where pages and pictures may lie, by the scope's code.
Value ScopeValue(uint8_t scope) {
    static constexpr std::string_view kNames[] = {"directory", "site", "domain", "anywhere"};
    return CodeValue(scope, scope < std::size(kNames) ? kNames[scope] : std::string_view());
}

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

Value TaskValue(const TaskRecord& t) {
    Value v;
    v.Add("id", t.id);
    v.Add("name", std::string(GetText(t.name)));
    v.Add("startUrl", WithoutAccount(GetText(t.startUrl)));
    v.Add("disabled", t.disabled != 0);
    v.Add("options", OptionsValue(t));
    return v;
}

// The task options of the command line, read before the project is opened and applied to a
// record afterwards. Texts are cut to their fields.
using TaskEdit = std::function<void(TaskRecord&)>;

std::vector<TaskEdit> TaskOptions(CArgs& args) {
    std::vector<TaskEdit> edits;
    const auto text = [&](const char* name, auto field) {
        if (auto value = args.Option(name)) {
            edits.push_back([field, v = *value](TaskRecord& t) { SetText(field(t), v); });
        }
    };
    const auto number = [&](const char* name, long long min, long long max, auto field) {
        if (auto value = args.Number(name, min, max)) {
            edits.push_back([field, v = *value](TaskRecord& t) {
                auto& target = field(t);
                target = static_cast<std::remove_reference_t<decltype(target)>>(v);
            });
        }
    };
    if (auto url = args.Option("--url")) {
        if (auto refusal = StartAddressRefusal(*url)) throw UsageError(*refusal);
        edits.push_back([v = *url](TaskRecord& t) { SetText(t.startUrl, v); });
    }
    text(
        "--name", [](TaskRecord & t) -> auto& { return t.name; });
    number(
        "--levels", -1, 999, [](TaskRecord & t) -> auto& { return t.options.levels; });
    number(
        "--page-scope", 0, 3, [](TaskRecord & t) -> auto& { return t.options.pageScope; });
    number(
        "--picture-scope", 0, 3, [](TaskRecord & t) -> auto& { return t.options.pictureScope; });
    text(
        "--page-include", [](TaskRecord & t) -> auto& { return t.options.pageInclude; });
    text(
        "--page-exclude", [](TaskRecord & t) -> auto& { return t.options.pageExclude; });
    text(
        "--picture-include", [](TaskRecord & t) -> auto& { return t.options.pictureInclude; });
    text(
        "--picture-exclude", [](TaskRecord & t) -> auto& { return t.options.pictureExclude; });
    number(
        "--profile", INT32_MIN, INT32_MAX,
        [](TaskRecord & t) -> auto& { return t.options.profileId; });
    number(
        "--scripts", 0, 1, [](TaskRecord & t) -> auto& { return t.options.scripts; });
    number(
        "--sequence", 0, 1, [](TaskRecord & t) -> auto& { return t.options.sequencePictures; });
    if (auto modern = args.Number("--modern", 0, 1)) {
        edits.push_back([on = *modern == 1](TaskRecord& t) { SetReadsTodaysPages(t, on); });
    }
    const size_t before = edits.size();
    text(
        "--site-user", [](TaskRecord & t) -> auto& { return t.options.siteUser; });
    text(
        "--site-password", [](TaskRecord & t) -> auto& { return t.options.sitePassword; });
    if (edits.size() > before) {
        // An account given or cleared on the command line decides "Site requires a password".
        edits.push_back([](TaskRecord& t) {
            ProjectOptions& o = t.options;
            o.siteRequiresPassword =
                !GetText(o.siteUser).empty() || !GetText(o.sitePassword).empty();
        });
    }
    return edits;
}

void Apply(const std::vector<TaskEdit>& edits, TaskRecord& task) {
    for (const TaskEdit& edit : edits) edit(task);
}

int32_t TaskId(const std::string& text) {
    return static_cast<int32_t>(ParseNumber(text, 0, INT32_MAX, "ID"));
}

const TaskRecord& ExistingTask(const CProjectFile& project, int32_t id) {
    const TaskRecord* task = project.FindTask(id);
    if (!task) throw Failure("No task has the id " + std::to_string(id) + ".");
    return *task;
}

int List(CArgs& args, const std::optional<std::string>& password) {
    const bool json = args.Flag("--json");
    const std::string path = args.Positionals(1, 1)[0];
    CProjectFile project;
    OpenProject(project, path, password);
    Value::Array tasks;
    for (const TaskRecord& task : project.records()) tasks.push_back(TaskValue(task));
    Print(Value(std::move(tasks)), json);
    return 0;
}

// A new task starts as a copy of the project's default options (the root record).
int Add(CArgs& args, const std::optional<std::string>& password) {
    const std::vector<TaskEdit> edits = TaskOptions(args);
    const std::string path = args.Positionals(1, 1)[0];
    CProjectFile project;
    OpenProject(project, path, password);
    TaskRecord task = NewTaskRecord(ExistingTask(project, 0), project.idCounter);
    Apply(edits, task);
    if (GetText(task.startUrl).empty()) throw UsageError("--url is required");
    const int32_t id = project.AddTask(task);
    if (id < 0) throw Failure("Sorry,can't add new start url,perhaps memory low.");
    SaveProject(project);
    std::printf("%d\n", id);
    return 0;
}

// Removes the task with its pictures: their files go and their rows are marked deleted. A
// picture whose file stays keeps its row; the task is removed all the same, and the tool says
// how many stayed.
int Remove(CProjectFile& project, int32_t taskId) {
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

int Change(const std::string& action, CArgs& args, const std::optional<std::string>& password) {
    TaskRecord task;
    CProjectFile project;
    if (action == "set") {
        const std::vector<TaskEdit> edits = TaskOptions(args);
        const auto words = args.Positionals(2, 2);
        OpenProject(project, words[0], password);
        task = ExistingTask(project, TaskId(words[1]));
        Apply(edits, task);
    } else if (action == "rename") {
        const auto words = args.Positionals(3, 3);
        OpenProject(project, words[0], password);
        task = ExistingTask(project, TaskId(words[1]));
        SetText(task.name, words[2]);
    } else {  // enable, disable, remove
        const auto words = args.Positionals(2, 2);
        OpenProject(project, words[0], password);
        task = ExistingTask(project, TaskId(words[1]));
        if (task.id == 0) throw Failure("The project's root record is not a task.");
        if (action == "remove") return Remove(project, task.id);
        task.disabled = action == "disable" ? 1 : 0;
    }
    project.UpdateTask(task.id, task);
    SaveProject(project);
    return 0;
}

}  // namespace

int RunTask(CArgs& args) {
    const std::string action = args.Shift("task action");
    const auto password = args.Option("--password");
    if (action == "list") return List(args, password);
    if (action == "add") return Add(args, password);
    if (action == "set" || action == "rename" || action == "remove" || action == "enable" ||
        action == "disable") {
        return Change(action, args, password);
    }
    throw UsageError("unknown task action " + action);
}

}  // namespace snap::cli
