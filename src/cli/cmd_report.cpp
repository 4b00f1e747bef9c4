// The report verb: the project's summary, or the report page with the crawl's error log.

#include <spawn.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
#include "cli/projectaccess.h"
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

Value SummaryValue(const ProjectSummary& summary) {
    Value v;
    v.Add("name", summary.name);
    v.Add("created", TimeValue(summary.created, SummaryCreatedText(summary.created)));
    v.Add("taskCount", summary.taskCount);
    v.Add("pictureCount", static_cast<int64_t>(summary.pictureCount));
    v.Add("totalSize", BytesValue(static_cast<int64_t>(summary.totalBytes),
                                  SummarySizeText(summary.totalBytes)));
    return v;
}

}  // namespace

int RunReport(CArgs& args) {
    const auto password = args.Option("--password");
    const bool summaryOnly = args.Flag("--summary");
    const bool json = args.Flag("--json");
    const bool open = args.Flag("--open");
    const auto words = args.Positionals(1, 1);
    if (summaryOnly && open) throw UsageError("--open writes the page; --summary does not");
    if (json && !summaryOnly) throw UsageError("--json goes with --summary");

    CProjectFile project;
    OpenProject(project, words[0], password);
    if (summaryOnly) {
        Print(SummaryValue(SummarizeProject(project)), json);
        return 0;
    }
    const auto page = WriteReportPage(project);
    if (!page) throw Failure(kReportFailureText);
    std::printf("%s\n", page->c_str());
    std::fflush(stdout);
    if (open) OpenInBrowser(FileAddress(*page));
    return 0;
}

}  // namespace snap::cli
