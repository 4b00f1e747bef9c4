// Verbs on whole projects: new, info, set-password.

#include <cstdio>
#include <filesystem>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "cli/projectaccess.h"
#include "common/fixedtext.h"
#include "store/projectopen.h"

namespace snap::cli {
void Print(const Value& value, bool json) {
    const std::string text = json ? value.ToJson() : value.ToText();
    std::fwrite(text.data(), 1, text.size(), stdout);
}

int RunNew(CArgs& args) {
    const auto name = args.Option("--name");
    const bool json = args.Flag("--json");
    const std::string path = args.Positionals(1, 1)[0];
    std::error_code ignored;
    if (std::filesystem::exists(path, ignored)) throw Failure(path + " already exists.");

    CProjectFile project;
    if (!project.Create(path))
        throw Failure(path + ": " + ProjectErrorText(project.lastError, project.lastSystemError));
    TaskRecord root = NewRootRecord();
    if (name) SetText(root.name, *name);
    project.AddTask(root);
    SaveProject(project);
    Print(Value().Add("path", path).Add("folder", project.folder()), json);
    return 0;
}

int RunInfo(CArgs& args) {
    const auto password = args.Option("--password");
    const bool json = args.Flag("--json");
    const std::string path = args.Positionals(1, 1)[0];
    CProjectFile project;
    OpenProject(project, path, password);

    Value info;
    info.Add("idCounter", project.idCounter);
    info.Add("recordCount", project.recordCount);
    info.Add("created", TimeValue(project.created));
    info.Add("passwordProtected", project.passwordProtected());
    const TaskRecord* root = project.FindTask(0);
    info.Add("name", std::string(GetText((root ? *root : project.records().front()).name)));
    info.Add("folder", project.folder());
    info.Add("taskCount", static_cast<int>(project.records().size()) - 1);
    Print(info, json);
    return 0;
}

int RunSetPassword(CArgs& args) {
    const auto password = args.Option("--password");
    const auto newPassword = args.Option("--new-password");
    const std::string path = args.Positionals(1, 1)[0];
    if (!newPassword) throw UsageError("--new-password is required (empty removes the password)");
    if (newPassword->size() > kMaxPasswordChars) {
        throw UsageError("a password has at most 32 characters");
    }
    CProjectFile project;
    OpenProject(project, path, password);
    if (!project.SetPassword(*newPassword)) {
        throw Failure("Write project file failed.Can't save password");
    }
    return 0;
}

}  // namespace snap::cli
