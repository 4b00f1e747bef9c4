#pragma once

#include "cli/args.h"
#include "cli/value.h"

namespace snap::cli {

// One verb of the tool. run returns the exit status (0 done, 1 failed, 3 cancelled or paused, 4
// aborted: the crawl's paused and aborted ends, 5 a crawl that fetched nothing); it throws
// UsageError for a wrong command line and Failure for a command that could not be done.
struct Command {
    const char* verb;
    const char* usage;  // one or more lines, each starting with the verb
    int (*run)(CArgs& args);
};

// Prints a command's result as JSON or as "key: value" lines.
void Print(const Value& value, bool json);

int RunNew(CArgs& args);
int RunInfo(CArgs& args);
int RunSetPassword(CArgs& args);
int RunTask(CArgs& args);
int RunProfile(CArgs& args);
int RunSettings(CArgs& args);
int RunInspect(CArgs& args);
int RunUrl(CArgs& args);
int RunLinks(CArgs& args);
int RunPictures(CArgs& args);
int RunPicture(CArgs& args);
int RunCheck(CArgs& args);
int RunUncheck(CArgs& args);
int RunDelete(CArgs& args);
int RunDeleteChecked(CArgs& args);
int RunCopy(CArgs& args);
int RunMove(CArgs& args);
int RunNotes(CArgs& args);
int RunThumbnailOf(CArgs& args);
int RunThumbnail(CArgs& args);
int RunCrawl(CArgs& args);
int RunGrab(CArgs& args);
int RunMaintain(CArgs& args);
int RunReport(CArgs& args);
int RunSearch(CArgs& args);

}  // namespace snap::cli
