// Verbs on whole projects: new, info, set-password.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "cli/projectaccess.h"
#include "cli/verboptions.h"
#include "common/fixedtext.h"
#include "store/projectopen.h"

namespace snap::cli {
namespace {

struct NewOptions {
    std::string path;
    std::optional<std::string> name;
    bool json = false;
};

struct InfoOptions {
    std::string path;
    std::optional<std::string> password;
    bool json = false;
};

struct SetPasswordOptions {
    std::string path;
    std::optional<std::string> password;
    std::string newPassword;
};

// Refuses any path that already exists, folder or file. The error_code overload makes a failed
// check count as absent, so such a path reaches Create and its error text. On success the file
// holds one root record, is saved, and its path and folder are printed.
int RunNew(const NewOptions& options) {
    std::error_code ignored;
    // A check that fails itself fills the ignored error code and yields false instead of throwing.
    if (std::filesystem::exists(options.path, ignored)) {
        throw Failure(options.path + " already exists.");
    }
    CProjectFile project;
    if (!project.Create(options.path)) {
        throw Failure(options.path + ": " +
                      ProjectErrorText(project.lastError, project.lastSystemError));
    }
    // The root record goes in first; info looks the project name up as id 0, and task add copies
    // new tasks from it.
    TaskRecord root = NewRootRecord();
    if (options.name) SetText(root.name, *options.name);
    project.AddTask(root);
    SaveProject(project);
    // Plain or JSON output of the same two fields, through Print.
    Print(Value().Add("path", options.path).Add("folder", project.folder()), options.json);
    return 0;
}

// Reads only; nothing is saved. When no record has id 0, the name falls back to the first record
// in the list.
int RunInfo(const InfoOptions& options) {
    CProjectFile project;
    OpenProject(project, options.path, options.password);
    const bool json = options.json;
    Value info;
    info.Add("idCounter", project.idCounter);
    info.Add("recordCount", project.recordCount);
    info.Add("created", TimeValue(project.created));
    info.Add("passwordProtected", project.passwordProtected());
    const TaskRecord* root = project.FindTask(0);
    info.Add("name", std::string(GetText((root ? *root : project.records().front()).name)));
    info.Add("folder", project.folder());
    // The root record is not counted: a project with a root and three tasks has four records and
    // reports taskCount 3.
    info.Add("taskCount", static_cast<int>(project.records().size()) - 1);
    Print(info, json);
    return 0;
}

// The length is checked before the project is opened, so an overlong password is a usage error and
// the file is never touched.
int RunSetPassword(const SetPasswordOptions& options) {
    if (options.newPassword.size() > kMaxPasswordChars) {
        throw UsageError("a password has at most " + std::to_string(kMaxPasswordChars) +
                         " characters");
    }
    CProjectFile project;
    OpenProject(project, options.path, options.password);
    // A false result is reported as a failed write, and no SaveProject follows it.
    if (!project.SetPassword(options.newPassword)) {
        throw Failure("Write project file failed.Can't save password");
    }
    return 0;
}

}  // namespace

// Writes the text exactly as ToJson or ToText returns it, with no newline added, so each verb's
// output ends the way those methods end it.
void Print(const Value& value, bool json) {
    const std::string text = json ? value.ToJson() : value.ToText();
    std::fwrite(text.data(), 1, text.size(), stdout);
}

// Each verb's options live in a shared_ptr that the run lambda holds. The parser writes into that
// storage after this function returns, and the lambda reads it only when its verb is chosen.
void AddProjectVerbs(CLI::App& tool, VerbRun& chosen) {
    auto create = std::make_shared<NewOptions>();
    CLI::App* verb = AddVerb(tool, chosen, "new",
                             "Creates a project: the file, its folder NAME.files/ and empty "
                             "picture and thumbnail databases",
                             [create] { return RunNew(*create); });
    AddRequiredWord(*verb, "FILE.SGP", create->path, "the project file to create");
    AddText(*verb, "--name", create->name, "NAME", "the project's name (default \"New Project\")");
    AddJsonFlag(*verb, create->json);

    auto info = std::make_shared<InfoOptions>();
    verb = AddVerb(tool, chosen, "info", "Shows a project's counters, name, folder and tasks",
                   [info] { return RunInfo(*info); });
    AddRequiredWord(*verb, "FILE.SGP", info->path, "the project file");
    AddPasswordOption(*verb, info->password);
    AddJsonFlag(*verb, info->json);

    auto password = std::make_shared<SetPasswordOptions>();
    verb = AddVerb(tool, chosen, "set-password", "Protects a project with a password",
                   [password] { return RunSetPassword(*password); });
    AddRequiredWord(*verb, "FILE.SGP", password->path, "the project file");
    AddText(*verb, "--password", password->password, "OLD", "the project's present password");
    AddText(*verb, "--new-password", password->newPassword, "NEW",
            "the new password, at most 32 characters; an empty one removes the password")
        ->required();
}

}  // namespace snap::cli
