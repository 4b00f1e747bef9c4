/*
 * Drives whole project crawls inside the test process and reads back what they left.
 * CTestCrawlFront stands in for the user interface: it keeps messages, answers start questions,
 * and records the end through atomics the test thread polls. CrawlFixture::Crawl starts the crawl,
 * calls the test's callbacks every 50 ms, ticks the monitor once a second, and after the control
 * thread ends copies the counters and messages into the fixture. The helpers after it read the
 * project's picture records, error log, picture folders and queue pause file.
 */
#include "crawl/crawlfixture.h"

#include <chrono>
#include <filesystem>
#include <thread>

#include "common/fixedtext.h"
#include "crawl/errorlog.h"
#include "crawl/errorlogrows.h"
#include "crawl/pausefile.h"

namespace snap::test {

// The front owns each row; a returned pointer stays valid only until RemoveConnectionRows clears
// the list.
ProgressRow* CTestCrawlFront::AddConnectionRow() {
    rows_.push_back(std::make_unique<Row>());
    return rows_.back().get();
}

// The lock serializes appends to messages; Crawl reads them only after the control thread has
// ended.
void CTestCrawlFront::ShowMessage(std::string_view text) {
    std::lock_guard hold(lock_);
    messages.emplace_back(text);
}

void CrawlFixture::SetUpTestSuite() {
    // Script passes need the application object of Qt; it lives for the whole test program.
    static int argc = 1;
    // Qt keeps using argc and argv after construction, so they are static rather than locals.
    static char name[] = "crawl_tests";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance()) new QCoreApplication(argc, argv);
}

void CrawlFixture::SetUp() {
    // Create answers 1 on success; any other value stops this test.
    ASSERT_EQ(project.Create(dir.File("Harvest.SGP")), 1);
    profiles.LoadProfiles(dir.File("none.prf"));  // the root profile alone
    // Zero delay and pause keep test crawls fast, and threads is the count passed to
    // StartProjectCrawl.
    settings.delay = 0;
    settings.minPause = 0;
    settings.retries = 2;
    settings.timeout = 10;
    settings.threads = 4;
    settings.freeSpace = 0;
}

int32_t CrawlFixture::AddTask(const std::string& startUrl,
                              const std::function<void(TaskRecord&)>& edit) {
    // Every task gets id 1 and is enabled; edit runs last, so it can override these too.
    TaskRecord task = NewRootRecord();  // the default options of a new project
    task.id = 1;
    task.disabled = 0;
    SetText(task.name, "site");
    SetText(task.startUrl, startUrl);
    if (edit) edit(task);
    return project.AddTask(task);
}

MonitorState CrawlFixture::Crawl(const std::function<void(CCrawlMonitor&)>& duringCrawl,
                                 const std::function<void(CCrawlMonitor&)>& beforeStart) {
    // The front and monitor are rebuilt on each call, so no state carries over between crawls.
    CTestCrawlFront front(project);
    CCrawlMonitor monitor(front);
    if (beforeStart) beforeStart(monitor);
    CProjectPictureSink sink(project.pictures);
    CrawlSetup setup;
    setup.settings = settings;
    setup.pictureBase = &project.pictures;
    setup.pictureSink = pictureSink ? pictureSink : &sink;
    // A return of 0 means no crawl began, so there is nothing to wait for and the result is Idle.
    if (StartProjectCrawl(project, profiles, monitor, setup, settings.threads, front) == 0) {
        messages = front.messages;
        return MonitorState::Idle;
    }
    using namespace std::chrono;
    const auto deadline = steady_clock::now() + seconds(120);
    auto nextTick = steady_clock::now() + seconds(1);
    while (!front.ended && steady_clock::now() < deadline) {
        std::this_thread::sleep_for(milliseconds(50));
        if (duringCrawl) duringCrawl(monitor);
        // exchange(false) clears the request, so each request pauses the monitor once, on this
        // thread.
        if (front.pauseRequested.exchange(false)) monitor.Pause();
        if (steady_clock::now() >= nextTick) {
            // Adding one second keeps ticks on a fixed grid; after a slow iteration the next ones
            // catch up one tick each.
            nextTick += seconds(1);
            (void)monitor.Tick();
        }
    }
    EXPECT_TRUE(front.ended) << "the crawl did not end in time";
    // After an abort the wait below has no deadline; it ends only when the control thread reports
    // its end.
    if (!front.ended) monitor.Abort();
    while (!front.ended) std::this_thread::sleep_for(milliseconds(20));
    monitor.HandleCrawlEnded();
    using Counter = std::atomic<int32_t> CrawlStats::*;
    for (Counter counter :
         {&CrawlStats::pagesDownloaded, &CrawlStats::pagesFailed, &CrawlStats::picturesDownloaded,
          &CrawlStats::picturesFailed, &CrawlStats::picturesFiltered,
          &CrawlStats::picturesDuplicate, &CrawlStats::connections}) {
        (lastStats.*counter).store((monitor.stats.*counter).load());
    }
    messages = front.messages;
    // Stays Idle if CrawlEnded was never called.
    return front.endedHow;
}

std::multiset<std::string> CrawlFixture::RecordedNames() {
    // A multiset keeps repeats, so a picture recorded twice appears twice.
    std::multiset<std::string> names;
    for (const PictureRecord& row : project.pictures.rows.AllRows()) {
        names.insert(std::string(GetText(row.fileName)));
    }
    return names;
}

std::vector<std::string> CrawlFixture::LogRows() const {
    std::vector<std::string> rows;
    const auto log = ReadErrorLog(project.folder() + CErrorLog::kFileName, 1 << 20);
    // A missing or unreadable log gives an empty list.
    if (!log) return rows;
    for (const ErrorLogRow& row : *log) rows.push_back(row.url + "," + row.error);
    return rows;
}

size_t CrawlFixture::PictureFilesOnDisk() const {
    size_t count = 0;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(project.folder())) {
        const auto parent = entry.path().parent_path().filename().string();
        // A file counts when its folder's name is one character, e.g. "a/cat.jpg"; files directly
        // in the project folder do not.
        if (entry.is_regular_file() && parent.size() == 1) count += 1;  // the "X/" folders
    }
    return count;
}

std::vector<std::string> CrawlFixture::PausedLinks() const {
    std::vector<std::string> links;
    const std::vector<uint8_t> m02 = ReadBytes(PauseBase() + ".m02");
    // Records start after a 4-byte header; a trailing part record is skipped, so 4 + 2 records + 3
    // bytes gives 2 links.
    for (size_t at = 4; at + pause_file::kRecordSize <= m02.size(); at += pause_file::kRecordSize) {
        const auto record = std::span<const uint8_t, pause_file::kRecordSize>(
            m02.data() + at, pause_file::kRecordSize);
        links.push_back(pause_file::DecodeLink(record).url);
    }
    return links;
}

}  // namespace snap::test
