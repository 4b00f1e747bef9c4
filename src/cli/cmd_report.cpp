// The report verb: the project's summary, or the report page with the crawl's error log.

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/projectaccess.h"
#include "cli/verboptions.h"
#include "report/projectsummary.h"
#include "report/reportpage.h"

extern char** environ;

namespace snap::cli {
namespace {

// A file:// address of an absolute path, every byte beyond the unreserved ones and "/"
// percent-encoded.
std::string FileAddress(const std::string& path) {
    const std::string absolute = std::filesystem::absolute(path).string();
    std::string address = "file://";
    for (const char c : absolute) {
        const auto byte = static_cast<unsigned char>(c);
        if ((byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
            (byte >= '0' && byte <= '9') || c == '/' || c == '-' || c == '.' || c == '_' ||
            c == '~') {
            address += c;
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
            address += escaped;
        }
    }
    return address;
}

// Hands the address to the desktop's opener (the default browser for a page). It is started
// directly, without a shell; whether it succeeds is not reported.
void OpenInBrowser(const std::string& address) {
    std::string program = "xdg-open";
    char* argv[] = {program.data(), const_cast<char*>(address.c_str()), nullptr};
    pid_t child = 0;
    if (::posix_spawnp(&child, "xdg-open", nullptr, nullptr, argv, environ) == 0) {
        // Give a quick opener its exit status; one that stays (a browser it became) is left.
        int status = 0;
        ::waitpid(child, &status, WNOHANG);
    }
}

Value SummaryValue(const ProjectSummary& summary, bool json) {
    Value v;
    v.Add("name", summary.name);
    v.Add("created", SummaryCreatedText(summary.created));
    if (json) v.Add("createdTime", summary.created);
    v.Add("tasks", summary.taskCount);
    v.Add("pictures", static_cast<int64_t>(summary.pictureCount));
    v.Add("totalSize", SummarySizeText(summary.totalBytes));
    if (json) v.Add("totalBytes", static_cast<int64_t>(summary.totalBytes));
    return v;
}

struct ReportOptions {
    std::string path;
    std::optional<std::string> password;
    bool summaryOnly = false;
    bool open = false;
    bool json = false;
};

int RunReport(const ReportOptions& options) {
    CProjectFile project;
    OpenProject(project, options.path, options.password);
    if (options.summaryOnly) {
        Print(SummaryValue(SummarizeProject(project), options.json), options.json);
        return 0;
    }
    const auto page = WriteReportPage(project);
    if (!page) throw Failure(kReportFailureText);
    Print(options.json ? Value().Add("path", *page) : Value(*page), options.json);
    std::fflush(stdout);
    if (options.open) OpenInBrowser(FileAddress(*page));
    return 0;
}

}  // namespace

void AddReportVerb(CLI::App& tool, VerbRun& chosen) {
    auto options = std::make_shared<ReportOptions>();
    CLI::App* verb = AddVerb(tool, chosen, "report",
                             "Writes the report page (Report.htm: summary and error log) and "
                             "prints its path, or prints the project's summary",
                             [options] { return RunReport(*options); });
    AddRequiredWord(*verb, "FILE.SGP", options->path, "the project file");
    CLI::Option* summary =
        verb->add_flag("--summary", options->summaryOnly,
                       "prints the summary (name, created, tasks, pictures, total size) instead");
    verb->add_flag("--open", options->open, "shows the page in the default browser")
        ->excludes(summary);
    AddPasswordOption(*verb, options->password);
    AddJsonFlag(*verb, options->json);
}

}  // namespace snap::cli
