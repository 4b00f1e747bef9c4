#pragma once

// Runs whole crawls of a project in the test process against a CTestSite.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <functional>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "crawl/crawlmonitor.h"
#include "crawl/crawlstart.h"
#include "crawl/picturesink.h"
#include "crawl/testsite.h"
#include "store/profilelist.h"
#include "store/projectfile.h"
#include "support/tempdir.h"

namespace snap::test {

// The front end of a test crawl: records messages, answers questions as told.
class CTestCrawlFront : public CrawlListener, public CrawlStartDialogs, public CPauseLoad {
public:
    explicit CTestCrawlFront(CProjectFile& project) : project_(project) {}

    bool resume = true;
    std::vector<std::string> messages;
    std::atomic<bool> ended{false};
    std::atomic<bool> pauseRequested{false};
    MonitorState endedHow = MonitorState::Idle;

    ProgressRow* AddConnectionRow() override;
    void RemoveConnectionRows() override { rows_.clear(); }
    bool ContinueWithoutLog() override { return true; }
    void ShowMessage(std::string_view text) override;
    void ControlThreadEnded() override { ended = true; }
    void PauseRequested() override { pauseRequested = true; }
    void CrawlEnded(MonitorState how) override { endedHow = how; }
    SaveResult SaveProject() override {
        return project_.Save() ? SaveResult::Saved : SaveResult::Failed;
    }
    bool ResumePausedCrawl() override { return resume; }
    CPauseLoad& PauseLoading() override { return *this; }
    void SetTotal(int64_t) override {}
    void Report(bool) override {}
    bool Cancelled() override { return false; }

private:
    class Row : public ProgressRow {
    public:
        void ShowProgress(std::string_view, std::optional<int>) override {}
    };
    CProjectFile& project_;
    std::mutex lock_;
    std::vector<std::unique_ptr<Row>> rows_;
};

class CrawlFixture : public ::testing::Test {
protected:
    static void SetUpTestSuite();
    void SetUp() override;

    // Adds an enabled task for the site address; edit changes its record before it is added.
    int32_t AddTask(const std::string& startUrl,
                    const std::function<void(TaskRecord&)>& edit = nullptr);
    // Runs the Start command and the crawl's main loop until the end is handled. duringCrawl is
    // called every 50 ms with the monitor (to pause or abort). Returns how it ended.
    MonitorState Crawl(const std::function<void(CCrawlMonitor&)>& duringCrawl = nullptr,
                       const std::function<void(CCrawlMonitor&)>& beforeStart = nullptr);

    // The file names of the recorded pictures, and how often each was recorded.
    [[nodiscard]] std::multiset<std::string> RecordedNames();
    // The rows of the error log after its header, each as "url,error".
    [[nodiscard]] std::vector<std::string> LogRows() const;
    // Regular files in the one-character picture folders, temporaries included.
    [[nodiscard]] size_t PictureFilesOnDisk() const;
    // The addresses in the queue pause file, in its order.
    [[nodiscard]] std::vector<std::string> PausedLinks() const;
    [[nodiscard]] std::string PauseBase() const { return project.folder() + "Pause"; }

    TempDir dir;
    CTestSite site;
    CProjectFile project;
    CProfileList profiles;
    AppSettings settings;
    CrawlStats lastStats;                // copied from the monitor when a crawl ended
    PictureSink* pictureSink = nullptr;  // when set, takes the pictures in place of the project
    std::vector<std::string> messages;
};

}  // namespace snap::test
