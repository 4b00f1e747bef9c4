#pragma once

#include <string_view>

#include "crawl/crawlmonitor.h"
#include "crawl/crawlsetup.h"
#include "crawl/linkbase.h"
#include "store/profilelist.h"
#include "store/projectfile.h"

namespace snap {

// The questions and messages of the Start command, answered by the front end.
class CrawlStartDialogs {
public:
    enum class SaveResult { Saved, Failed, Cancelled };
    virtual ~CrawlStartDialogs() = default;
    // Saves the project (asking for a file name when it has none).
    virtual SaveResult SaveProject() = 0;
    // "This project had been paused last run..." : true to resume, false to restart.
    virtual bool ResumePausedCrawl() = 0;
    // The "Loading paused links..." progress and its Cancel button.
    virtual CPauseLoad& PauseLoading() = 0;
    virtual void ShowMessage(std::string_view text) = 0;
};

// The Start command: checks that a task is enabled, saves the project, prepares the link store
// (resuming a paused crawl when asked), queues every task's start address and starts the crawl
// with wanted workers. setup carries the settings and sinks; its folder and crawl entries are
// filled in here. Returns 1 when the crawl was started.
int StartProjectCrawl(CProjectFile& project, const CProfileList& profiles, CCrawlMonitor& monitor,
                      CrawlSetup setup, int wanted, CrawlStartDialogs& dialogs);

}  // namespace snap
