// The maintain verb: rebuilds or compacts a project's picture and thumbnail databases.
// Ctrl-C cancels a run; the databases then stay as they were.

#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/interruptprogress.h"
#include "cli/projectaccess.h"
#include "cli/verboptions.h"
#include "records/appsettings.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "store/maintenance.h"

namespace snap::cli {
namespace {

// The maintenance commands by their words on the command line.
const std::map<std::string, MaintenanceKind> kKinds = {
    {"rebuild-thumbnails", MaintenanceKind::kRebuildThumbnails},
    {"optimize-thumbnails", MaintenanceKind::kOptimizeThumbnails},
    {"optimize-data", MaintenanceKind::kOptimizeProjectData},
};

// The parsed arguments of one maintain run; the run lambda in AddMaintainVerb reads them once
// parsing has filled them in.
struct MaintainOptions {
    std::string path;
    std::string command;  // one of kKinds
    std::optional<std::string> password;
    bool json = false;
};

int RunMaintain(const MaintainOptions& options) {
    // at() would throw for a word not in kKinds, but the OneOf check on COMMAND keeps any other
    // word out at parse time.
    const MaintenanceKind kind = kKinds.at(options.command);
    // The thumbnails fit the views' tiles less 10 pixels each way.
    CIniSettingsStore store(SettingsFilePath());
    // The result of the load is ignored, so the run goes on with whatever thumbWidth and
    // thumbHeight the settings hold afterwards.
    AppSettings settings;
    (void)LoadSettings(settings, store);

    CProjectFile project;
    OpenProject(project, options.path, options.password);

    MaintenanceResult result;
    {
        // The progress object lives only inside this block, so it is gone before the result is
        // printed or reported.
        CInterruptibleProgress progress;
        // For tiles of 150 by 120 in the settings, the thumbnails are made at 140 by 110.
        result = RunMaintenance(kind, project.pictures, progress, settings.thumbWidth - 10,
                                settings.thumbHeight - 10);
    }

    // Exit status is 0 when done and 3 when cancelled. Any other result code becomes a Failure
    // carrying the kind's failure text.
    switch (result.code) {
        case kMaintenanceDone:
            // With --json this is an object holding the summary text and the count. Without it,
            // only the summary text is printed.
            Print(options.json ? Value()
                                     .Add("summary", MaintenanceSummary(kind, result.count))
                                     .Add("count", result.count)
                               : Value(MaintenanceSummary(kind, result.count)),
                  options.json);
            return 0;
        case kMaintenanceCancelled:
            std::fprintf(stderr, "Cancelled; the databases are as they were.\n");
            return 3;
        default:
            throw Failure(MaintenanceFailureText(kind));
    }
}

}  // namespace

void AddMaintainVerb(CLI::App& tool, VerbRun& chosen) {
    // The options sit in a shared object owned by the run lambda, so the fields the parser fills
    // stay alive until the verb runs.
    auto options = std::make_shared<MaintainOptions>();
    CLI::App* verb = AddVerb(tool, chosen, "maintain",
                             "Rewrites a project's picture and thumbnail databases and prints the "
                             "summary",
                             [options] { return RunMaintain(*options); });
    AddRequiredWord(*verb, "FILE.SGP", options->path, "the project file");
    std::vector<std::string> commands;
    // The allowed words come from kKinds in the map's key order, so the help text and the check
    // cannot drift from the table.
    for (const auto& [word, kind] : kKinds) commands.push_back(word);
    AddRequiredWord(*verb, "COMMAND", options->command,
                    "rebuild-thumbnails, optimize-thumbnails (also drops thumbnails no picture "
                    "uses) or optimize-data (also removes deleted pictures for good)")
        ->check(OneOf(std::move(commands)));
    AddPasswordOption(*verb, options->password);
    AddJsonFlag(*verb, options->json);
    verb->footer("Ctrl-C cancels (exit 3); the databases then stay as they were.");
}

}  // namespace snap::cli
