// The maintain verb: rebuilds or compacts a project's picture and thumbnail databases.
// Ctrl-C cancels a run; the databases then stay as they were.

#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/interruptprogress.h"
#include "cli/projectaccess.h"
#include "records/appsettings.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "store/maintenance.h"

namespace snap::cli {
namespace {

MaintenanceKind ParseKind(const std::string& word) {
    if (word == "rebuild-thumbnails") return MaintenanceKind::kRebuildThumbnails;
    if (word == "optimize-thumbnails") return MaintenanceKind::kOptimizeThumbnails;
    if (word == "optimize-data") return MaintenanceKind::kOptimizeProjectData;
    throw UsageError("unknown maintenance command " + word);
}

}  // namespace

int RunMaintain(CArgs& args) {
    const auto password = args.Option("--password");
    const auto words = args.Positionals(2, 2);
    const MaintenanceKind kind = ParseKind(words[1]);

    // The thumbnails fit the views' tiles less 10 pixels each way.
    CIniSettingsStore store(SettingsFilePath());
    AppSettings settings;
    (void)LoadSettings(settings, store);

    CProjectFile project;
    OpenProject(project, words[0], password);

    MaintenanceResult result;
    {
        CInterruptibleProgress progress;
        result = RunMaintenance(kind, project.pictures, progress, settings.thumbWidth - 10,
                                settings.thumbHeight - 10);
    }

    switch (result.code) {
        case kMaintenanceDone:
            std::printf("%s\n", MaintenanceSummary(kind, result.count).c_str());
            return 0;
        case kMaintenanceCancelled:
            std::fprintf(stderr, "Cancelled; the databases are as they were.\n");
            return 3;
        default:
            throw Failure(MaintenanceFailureText(kind));
    }
}

}  // namespace snap::cli
