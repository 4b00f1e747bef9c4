#pragma once

#include <functional>
#include <stdexcept>

#include "cli/value.h"

namespace CLI {
class App;
}

namespace snap::cli {

// A wrong command line found by a verb's own checks: the tool prints the message with a hint
// to the verb's help and exits with 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A command that could not be carried out: the tool prints the message and exits with 1.
struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The work of the verb the command line names, run once the whole line is read. It returns
// the exit status (0 done, 1 failed, 3 cancelled or paused, 4 aborted: the crawl's paused and
// aborted ends, 5 a crawl that fetched nothing); it throws UsageError for a wrong command line and
// Failure for a command that could not be done.
using VerbRun = std::function<int()>;

// Prints a command's result as JSON or as "key: value" lines.
void Print(const Value& value, bool json);

// Each verb adds its subcommand to the tool: sub-verbs, options with their ranges, positionals
// and help. When the command line names the verb, chosen becomes the verb's work.
void AddProjectVerbs(CLI::App& tool, VerbRun& chosen);  // new, info, set-password
void AddTaskVerb(CLI::App& tool, VerbRun& chosen);
void AddProfileVerb(CLI::App& tool, VerbRun& chosen);
void AddSettingsVerb(CLI::App& tool, VerbRun& chosen);
void AddInspectVerb(CLI::App& tool, VerbRun& chosen);
void AddCrawlVerb(CLI::App& tool, VerbRun& chosen);
void AddGrabVerb(CLI::App& tool, VerbRun& chosen);
void AddThumbnailVerb(CLI::App& tool, VerbRun& chosen);
void AddUrlVerb(CLI::App& tool, VerbRun& chosen);
void AddLinksVerb(CLI::App& tool, VerbRun& chosen);
// pictures, picture, check, uncheck, delete, notes, thumbnail-of
void AddPictureVerbs(CLI::App& tool, VerbRun& chosen);
void AddPictureFileVerbs(CLI::App& tool, VerbRun& chosen);  // copy, move
void AddMaintainVerb(CLI::App& tool, VerbRun& chosen);
void AddReportVerb(CLI::App& tool, VerbRun& chosen);
void AddSearchVerb(CLI::App& tool, VerbRun& chosen);

}  // namespace snap::cli
