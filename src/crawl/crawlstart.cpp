/*
 * Prepares and starts a project's crawl. It refuses when no task is enabled, the project is not
 * saved or no picture id is left, then removes partial pictures and rebuilds the monitor's link
 * store with the crawl entries of the enabled tasks. It may resume the queue from pause files,
 * then queues each enabled task's start address and hands the setup to the monitor. It returns 1
 * when the crawl started and 0 otherwise, with the store closed again on each failure after it was
 * opened.
 */
#include "crawl/crawlstart.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <system_error>

#include "common/fixedtext.h"
#include "net/picturefile.h"
#include "net/siteaccount.h"
#include "store/errors.h"
#include "store/picturebase.h"

namespace snap {
namespace {

bool IsEnabled(const TaskRecord& task) {
    // A record with id 0 never counts as an enabled task, whatever its disabled flag.
    return task.id != 0 && task.disabled == 0;
}

void QueueStartAddress(CLinkBase& links, const TaskRecord& task) {
    LinkItem start;
    start.url = std::string(GetText(task.startUrl));
    start.taskId = task.id;
    start.level = 0;
    start.kind = 0;
    links.AddLink(start);
}

}  // namespace

int StartProjectCrawl(CProjectFile& project, const CProfileList& profiles, CCrawlMonitor& monitor,
                      CrawlSetup setup, int wanted, CrawlStartDialogs& dialogs) {
    const auto& tasks = project.records();
    if (std::none_of(tasks.begin(), tasks.end(), IsEnabled)) {
        dialogs.ShowMessage(
            "There are no enabled tasks in this project,please new or enable a task first.");
        return 0;
    }
    const CrawlStartDialogs::SaveResult saved = dialogs.SaveProject();
    // A project that still has no path after saving counts as not saved; a cancelled save returns
    // without a message.
    if (saved != CrawlStartDialogs::SaveResult::Saved || project.path().empty()) {
        if (saved != CrawlStartDialogs::SaveResult::Cancelled)
            dialogs.ShowMessage("Save project failed.");
        return 0;
    }
    setup.pictureFolder = project.folder();
    // Every picture needs an id: a counter with none left would only fill the folder.
    if (!project.pictures.HasPictureIdLeft()) {
        dialogs.ShowMessage(PictureBaseErrorText(kErrNoPictureId, project.pictures.path));
        return 0;
    }
    // Pictures a killed crawl was writing are fetched again from their start.
    RemovePartialPictures(setup.pictureFolder);

    CLinkBase& links = monitor.links;
    links.Clear();
    // The store is opened for links here and set closed again on every failure below.
    links.closed = false;
    monitor.stats.pagesQueued = 0;
    monitor.stats.picturesQueued = 0;

    // Entries and account sites come only from enabled tasks, in record order, and are shared with
    // the workers through the setup.
    auto entries = std::make_shared<std::vector<CrawlEntry>>();
    auto accountSites = std::make_shared<std::map<int32_t, std::string>>();
    for (const TaskRecord& task : tasks) {
        if (!IsEnabled(task)) continue;
        entries->push_back(BuildCrawlEntry(task, profiles));
        accountSites->emplace(task.id, SiteKeyOf(GetText(task.startUrl)));
    }
    links.SetCrawlEntries(*entries);
    setup.entries = entries;
    setup.accountSites = accountSites;

    // The monitor learns the picture folder only when the crawl starts below.
    const std::string base = PauseBaseIn(setup.pictureFolder);
    namespace fs = std::filesystem;
    std::error_code error;
    // Resuming needs both pause files; with only one of them neither is read nor removed.
    if (fs::exists(base + ".m01", error) && fs::exists(base + ".m02", error)) {
        if (dialogs.ResumePausedCrawl()) {
            const int loaded = links.LoadPaused(base, dialogs.PauseLoading());
            // Only 1 means the links were loaded; 0 shows a read failure, and any other result
            // returns without a message, in both cases leaving the store empty and closed.
            if (loaded != 1) {
                if (loaded == 0) dialogs.ShowMessage("The paused links could not be read.");
                links.Clear();
                links.closed = true;
                return 0;
            }
        } else {
            // Declining removes the files, so the question is not asked again at the next start.
            fs::remove(base + ".m01", error);
            fs::remove(base + ".m02", error);
        }
    }
    // Start addresses are queued after any resumed links, so a resumed crawl also begins each
    // enabled task from its start address again.
    for (const TaskRecord& task : tasks) {
        if (IsEnabled(task)) QueueStartAddress(links, task);
    }
    // The monitor undoes its own state when it cannot start; only the store is closed here.
    if (monitor.StartCrawl(wanted, std::move(setup)) == 0) {
        links.closed = true;
        return 0;
    }
    return 1;
}

}  // namespace snap
