#pragma once

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <thread>
#include <vector>

#include "analysis/linksink.h"
#include "common/bytebudget.h"
#include "crawl/crawlevents.h"
#include "crawl/crawlsetup.h"
#include "crawl/crawlstats.h"
#include "crawl/linkbase.h"
#include "crawl/pagefetcher.h"
#include "crawl/pagestems.h"
#include "crawl/picturebaseclaims.h"
#include "crawl/picturequota.h"
#include "net/xinternet.h"
#include "picture/thumbnail.h"
#include "records/picturerecord.h"

namespace snap {

class CAnalystWin;

// One crawl worker: takes links from the link store one at a time, fetches each with its own
// transfer, hands pages to its own page analysis (which queues their links) and saved pictures
// to the crawl's picture sink, retries what failed and logs what finally failed.
//
// Threads: the worker's thread runs everything but RequestStop, which the control thread and
// the user-interface thread call to break off a blocking transfer or script.
class CDownloadThread {
public:
    // How often a worker waiting for its turn to hand a picture over looks for a stop.
    static constexpr std::chrono::milliseconds kHandOverPoll{50};
    // A picture up to this size is kept in memory while it arrives, and its thumbnail made
    // from there; a larger one is read back from its file.
    static constexpr size_t kThumbnailFromMemory = size_t{32} << 20;
    // The most the workers of a crawl hold together of the pictures they make thumbnails of,
    // kept as they arrive or read back from their files. With eight workers on photos of
    // 16 MB, holding each worker's would take 130 MB; a picture that does not fit waits (when
    // read back) or is read back later (when it arrives). Decoding is bound by the processor
    // anyway, so two or three pictures at a time lose no speed.
    static constexpr size_t kThumbnailMemory = size_t{48} << 20;

    // wakeWorkers sets every worker's start event: called when a page queued new links, so
    // that idle workers take them at once rather than at their next look at the store.
    // pageStems is the crawl's table of the numbered links of its pages, and thumbnailMemory
    // its budget of kThumbnailMemory, both shared by its workers; quota the crawl's limit on
    // recorded pictures.
    CDownloadThread(CSignalHub& hub, CLinkBase& links, CrawlStats& stats, const CrawlSetup& setup,
                    std::timed_mutex& recordMutex, CPictureQuota& quota, CPageStems& pageStems,
                    CByteBudget& thumbnailMemory, ProgressRow* progressRow,
                    std::function<void()> wakeWorkers);
    ~CDownloadThread();
    CDownloadThread(const CDownloadThread&) = delete;
    CDownloadThread& operator=(const CDownloadThread&) = delete;

    // Starts the thread; false when it cannot be made.
    [[nodiscard]] bool Start();
    // Waits for the thread to end.
    void Join();
    // Any thread: ends the transfer and script in progress, sets stopFlag and stopEvent.
    void RequestStop();

    CEvent startEvent;
    CEvent stopEvent;
    CEvent idleEvent;
    std::atomic<bool> stopFlag{false};

private:
    // What comes after a link was handled.
    enum class Flow { NextLink, Idle, End };

    // Adds the links the analysis finds to the store a pass at a time: the numbered stems of
    // all the links of a pass are noted before any of them can be taken, so that a worker
    // guessing a series from one of them knows every number the page links.
    class StoreSink : public CLinkSink {
    public:
        explicit StoreSink(CDownloadThread& worker) : worker_(worker) {}
        int AddLink(const LinkItem& link) override;
        void PassEnded() override;

    private:
        CDownloadThread& worker_;
        std::vector<LinkItem> held_;
    };
    // Fetches a page's external scripts with the worker's transfer, all of them together
    // within the transfer's time-out.
    class TransferFetcher : public CScriptFetcher {
    public:
        explicit TransferFetcher(CXInternet& transfer) : transfer_(transfer) {}
        std::chrono::milliseconds PageBudget() const override;
        std::optional<std::string> FetchScript(
            const std::string& url, const std::string& referrer,
            std::chrono::steady_clock::time_point deadline) override;

    private:
        CXInternet& transfer_;
        std::vector<uint8_t> text_;
    };

    void Run();
    void PrepareTransfer();
    [[nodiscard]] Flow WorkThroughLinks();
    // One link's attempts so far; after a broken-off picture, the next resumes it.
    struct Attempts {
        int count = 0;
        bool resume = false;
        std::string resumePath;
        int64_t expected = 0;  // the size the first answer declared
    };

    // Fetches the link, attempt after attempt, until it is judged.
    [[nodiscard]] Flow HandleLink(LinkItem link);
    // Sets the transfer up for the link's task.
    void TakeTask(int32_t taskId);
    // After a failed connect: nothing when the link is tried again.
    [[nodiscard]] std::optional<Flow> ConnectFailed(const LinkItem& link, int connectCode,
                                                    Attempts& attempts);
    // Downloads the link, or resumes its picture; returns what the transfer returned.
    [[nodiscard]] int64_t Attempt(const LinkItem& link, const Attempts& attempts);
    // Queues the target of the redirect the last download answered with.
    void Redirect(const LinkItem& link);
    // What the attempt's answer means: nothing when the link is tried again.
    [[nodiscard]] std::optional<Flow> Judge(const LinkItem& link, int64_t received,
                                            Attempts& attempts);
    [[nodiscard]] Flow Page(const LinkItem& link, int64_t received);
    [[nodiscard]] Flow Outcome(const LinkItem& link, int64_t received);
    [[nodiscard]] Flow AfterLink(const LinkItem& link);
    [[nodiscard]] Flow Picture(const LinkItem& link, int64_t received);
    void GuessNeighbours(const LinkItem& link);
    // True when the picture's thumbnail will be stored or shown; else none is made.
    [[nodiscard]] bool ThumbnailWanted() const;
    // The saved picture's thumbnail: from its bytes when the transfer kept them all, else from
    // its file. Null when none can be made.
    [[nodiscard]] const CThumbBmp* MakeThumbnail(const std::string& fullPath, int64_t received);
    // The thumbnail's database entry, encoded here when the project stores thumbnails, so that
    // workers do not encode one at a time during the hand-over; empty otherwise.
    [[nodiscard]] std::vector<uint8_t> ThumbnailEntry(const CThumbBmp* thumbnail) const;
    // Hands the picture, its thumbnail (none when it has none) and the thumbnail's encoded
    // entry over under the record mutex. The wait for the mutex ends on a stop request too:
    // false, nothing was handed over.
    [[nodiscard]] bool HandOver(const CThumbBmp* thumbnail, std::span<const uint8_t> entry,
                                const PictureFileRecord& record);
    // Logs and counts a link that failed for good; its reason goes to the front end's
    // diagnostics once, with its address, when the transfer explained a failure of its last
    // attempt or the link is a start address.
    void LogFailure(const LinkItem& link, int outcomeCode);
    // Waits for the delay; false when a stop was requested during it.
    [[nodiscard]] bool Pause();
    [[nodiscard]] bool StopRequested() { return stopFlag.load() || stopEvent.IsSet(); }
    // Queues a link found while handling the current one; notes a refusal by a store that
    // closed for a stop, since the current link must then be fetched again after a resume.
    int QueueLink(const LinkItem& link);
    // Ends the thread at a checkpoint. The link goes back to the queue when it was not handled
    // yet, or when links it led to were refused because the store closed.
    [[nodiscard]] Flow EndThread(const LinkItem* link, bool handled);

    CLinkBase& links_;
    CrawlStats& stats_;
    const CrawlSetup& setup_;
    std::timed_mutex& recordMutex_;
    CPictureQuota& quota_;
    CPageStems& pageStems_;
    CByteBudget& thumbnailMemory_;
    ProgressRow* progressRow_;
    std::function<void()> wakeWorkers_;
    // The duplicate claims of the transfer over the project's pictures; none without them.
    std::optional<CPictureBaseClaims> claims_;
    CXInternet transfer_;
    TransferFetcher scriptFetcher_{transfer_};
    CPageFetcher pageFetcher_{transfer_};
    StoreSink linkSink_{*this};
    CThumbnail thumbnail_;
    // Made and destroyed on the worker's thread (its script engine lives there).
    std::unique_ptr<CAnalystWin> analyst_;
    std::mutex analystLock_;
    std::string currentAddress_;
    bool scripts_ = true;
    bool sequence_ = false;
    bool todaysPages_ = true;
    bool refusedOnStop_ = false;
    // Where the reasons of failures go (the transfer's own diagnostics). While a link's
    // attempts run, the transfer's explanations are only noted: every attempt would explain
    // the same failure again.
    std::function<void(std::string_view)> explain_;
    bool holdExplanations_ = false;
    bool explained_ = false;
    std::thread thread_;
};

}  // namespace snap
