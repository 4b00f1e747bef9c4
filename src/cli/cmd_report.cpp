// The report verb: the project's summary, or the report page with the crawl's error log.

#include <spawn.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <CLI/CLI.hpp>

#include "cli/commands.h"
#include "cli/jsonstyle.h"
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

// How long an opener may run before it counts as having opened the page: one that stays has
// become the browser, or waits for it.
constexpr auto kOpenerGrace = std::chrono::seconds(5);

// Runs one opener on the address, without a shell. True when it ended well, or still runs
// after the grace time; false when it cannot be started or ended with a failure.
bool RunOpener(std::vector<std::string> words) {
    std::vector<char*> argv;
    for (std::string& word : words) argv.push_back(word.data());
    argv.push_back(nullptr);
    pid_t child = 0;
    if (::posix_spawnp(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    const auto deadline = std::chrono::steady_clock::now() + kOpenerGrace;
    for (;;) {
        int status = 0;
        const pid_t ended = ::waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0 || std::chrono::steady_clock::now() >= deadline) return ended == 0;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

// Hands the address to the desktop's openers in turn (the default browser for a page) until
// one works. False when none did.
bool OpenInBrowser(const std::string& address) {
    const std::vector<std::vector<std::string>> openers = {
        {"xdg-open", address}, {"gio", "open", address}, {"sensible-browser", address}};
    for (const auto& opener : openers) {
        if (RunOpener(opener)) return true;
    }
    return false;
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
        Print(SummaryValue(SummarizeProject(project)), options.json);
        return 0;
    }
    const auto page = WriteReportPage(project);
    if (!page) throw Failure(kReportFailureText);
    Print(options.json ? Value().Add("path", *page) : Value(*page), options.json);
    std::fflush(stdout);
    if (options.open && !OpenInBrowser(FileAddress(*page))) {
        throw Failure(
            "The report page could not be opened: none of xdg-open, gio and "
            "sensible-browser opened it.");
    }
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
    verb->add_flag("--open", options->open,
                   "shows the page in the default browser (not with --summary)")
        ->excludes(summary);
    AddPasswordOption(*verb, options->password);
    AddJsonFlag(*verb, options->json);
}

}  // namespace snap::cli
