#include "crawl/downloadthread.h"

#include <filesystem>
#include <system_error>

#include "analysis/analystwin.h"
#include "common/fixedtext.h"
#include "crawl/crawljournal.h"
#include "crawl/extensionclass.h"
#include "crawl/pictureentry.h"
#include "crawl/picturesink.h"
#include "crawl/workerpriority.h"
#include "net/linkresolver.h"
#include "net/outcometext.h"
#include "net/siteaccount.h"
#include "net/transfersettings.h"
#include "store/picturebase.h"
#include "store/thumbnailbase.h"

namespace snap {

std::chrono::milliseconds CDownloadThread::TransferFetcher::PageBudget() const {
    return std::chrono::milliseconds(
        transfer_.options().timeoutMs > 0 ? transfer_.options().timeoutMs : 1);
}

std::optional<std::string> CDownloadThread::TransferFetcher::FetchScript(
    const std::string& url, const std::string& referrer,
    std::chrono::steady_clock::time_point deadline) {
    // The deadline is the script's alone: the worker's own transfers have none.
    struct DeadlineScope {
        CXInternet& transfer;
        ~DeadlineScope() { transfer.SetDeadline({}); }
    } scope{transfer_};
    transfer_.SetDeadline(deadline);
    text_.resize(CXInternet::kMaxFill);  // kept for the worker's next script
    std::string address = url;
    int64_t count = -1;
    const bool connected = transfer_.Connect(address, referrer) == 0;
    if (connected) count = transfer_.FetchToMemory(text_, {});
    // A script that was still arriving when the time ran out may be cut: it is not kept, so
    // that a later page can fetch it whole.
    if (!connected || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
    if (count <= 0) return std::string();
    return std::string(reinterpret_cast<const char*>(text_.data()), static_cast<size_t>(count));
}

CDownloadThread::CDownloadThread(CSignalHub& hub, CLinkBase& links, CrawlStats& stats,
                                 const CrawlSetup& setup, std::timed_mutex& recordMutex,
                                 CPictureQuota& quota, CPageStems& pageStems,
                                 CByteBudget& thumbnailMemory, ProgressRow* progressRow,
                                 std::function<void()> wakeWorkers)
    : startEvent(hub),
      stopEvent(hub),
      idleEvent(hub),
      links_(links),
      stats_(stats),
      setup_(setup),
      recordMutex_(recordMutex),
      quota_(quota),
      pageStems_(pageStems),
      thumbnailMemory_(thumbnailMemory),
      progressRow_(progressRow),
      wakeWorkers_(std::move(wakeWorkers)) {
    if (setup.pictureBase) claims_.emplace(*setup.pictureBase);
    thumbnail_.maxWidth = setup.settings.thumbWidth - 10;
    thumbnail_.maxHeight = setup.settings.thumbHeight - 10;
    // A pause or an abort ends the decoding of a thumbnail at once; the picture gets none.
    thumbnail_.stopRequested = [this] { return stopFlag.load(); };
}

CDownloadThread::~CDownloadThread() {
    if (thread_.joinable()) {
        RequestStop();
        thread_.join();
    }
}

bool CDownloadThread::Start() {
    try {
        thread_ = std::thread([this] { Run(); });
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

void CDownloadThread::Join() {
    if (thread_.joinable()) thread_.join();
}

void CDownloadThread::RequestStop() {
    // The stop is known before anything is broken off, so that the worker takes a transfer
    // that fails now for the stop's doing and returns its link to the queue.
    stopFlag = true;
    stopEvent.Set();
    transfer_.Interrupt();
    std::lock_guard lock(analystLock_);
    if (analyst_) analyst_->Interrupt();
}

void CDownloadThread::PrepareTransfer() {
    TransferOptions options =
        TransferOptionsFrom(setup_.settings, setup_.insecureTls, setup_.cookies);
    options.progressControl = progressRow_;
    if (claims_) options.claims = &*claims_;
    options.byteCounter = &stats_.bytesInInterval;
    explain_ = std::move(options.diagnostics);
    options.diagnostics = [this](std::string_view text) {
        if (holdExplanations_) {
            explained_ = true;
        } else if (explain_) {
            explain_(text);
        }
    };
    transfer_.Configure(std::move(options));
    // A failure shows later as connection failures of every link.
    (void)transfer_.OpenInternet(setup_.pictureFolder);
    auto analyst = std::make_unique<CAnalystWin>(linkSink_, &scriptFetcher_, &pageFetcher_);
    std::lock_guard lock(analystLock_);
    analyst_ = std::move(analyst);
    if (stopFlag) analyst_->Interrupt();
}

void CDownloadThread::Run() {
    LowerCurrentThreadPriority();
    PrepareTransfer();
    for (;;) {
        const int signalled = WaitAny({&startEvent, &stopEvent}, std::chrono::milliseconds(1000));
        if (signalled == 1 || stopFlag) {
            stopEvent.Reset();
            idleEvent.Set();
            break;
        }
        startEvent.Reset();
        idleEvent.Reset();
        if (WorkThroughLinks() == Flow::End) break;
        idleEvent.Set();
    }
    std::lock_guard lock(analystLock_);
    analyst_.reset();  // on this thread, where its script engine was made
}

CDownloadThread::Flow CDownloadThread::EndThread(const LinkItem* link, bool handled) {
    if (link && (!handled || refusedOnStop_)) links_.PutBack(*link);
    stopEvent.Reset();
    idleEvent.Set();
    return Flow::End;
}

int CDownloadThread::StoreSink::AddLink(const LinkItem& link) {
    worker_.pageStems_.Note(link.referrer, link.url);
    held_.push_back(link);
    return 1;
}

void CDownloadThread::StoreSink::PassEnded() {
    if (held_.empty()) return;
    for (const LinkItem& link : held_) worker_.QueueLink(link);
    held_.clear();
    if (worker_.wakeWorkers_ && worker_.links_.queuedCount > 0) worker_.wakeWorkers_();
}

int CDownloadThread::QueueLink(const LinkItem& link) {
    const int queued = links_.AddLink(link);
    if (queued == 0 && links_.closed) refusedOnStop_ = true;
    return queued;
}

CDownloadThread::Flow CDownloadThread::WorkThroughLinks() {
    for (;;) {
        if (StopRequested()) return EndThread(nullptr, true);
        LinkItem link = links_.TakeLink();
        if (link.taskId <= 0) {
            if (links_.queuedCount <= 0) return Flow::Idle;
            std::this_thread::yield();  // the store is being closed or another worker raced us
            continue;
        }
        // Every picture the crawl may record is recorded: the pause that follows keeps this
        // link for a resume.
        if (quota_.reached()) return EndThread(&link, false);
        const Flow flow = HandleLink(std::move(link));
        // A picture not recorded by now (failed for good, refused, or its link put back) leaves
        // no partial file behind.
        transfer_.DiscardPicture();
        if (flow != Flow::NextLink) return flow;
    }
}

bool CDownloadThread::Pause() {
    return !stopEvent.Wait(std::chrono::milliseconds(setup_.delayMs()));
}

void CDownloadThread::LogFailure(const LinkItem& link, int outcomeCode) {
    if (stopFlag || IsSequenceGuess(link.description)) return;
    if (links_.LogError(link, outcomeCode) == 0) return;
    if (setup_.journal)
        setup_.journal->FailureLogged(WithoutAccount(link.url), OutcomeText(outcomeCode));
    if (ExtensionClass(link.url) > kLastPageClass) {
        stats_.picturesFailed += 1;
    } else {
        stats_.pagesFailed += 1;
    }
    if (!explain_ || !(explained_ || link.level == 0)) return;
    std::string line = WithoutAccount(link.url) + ": " + std::string(OutcomeText(outcomeCode));
    if (explained_ && !transfer_.lastReason().empty()) line += " (" + transfer_.lastReason() + ")";
    explain_(line);
}

CDownloadThread::Flow CDownloadThread::HandleLink(LinkItem link) {
    currentAddress_ = link.url;
    refusedOnStop_ = false;
    TakeTask(link.taskId);
    holdExplanations_ = true;
    Attempts attempts;
    for (;;) {
        if (StopRequested()) return EndThread(&link, false);
        explained_ = false;
        const int connectCode = transfer_.Connect(currentAddress_, link.referrer);
        if (connectCode != 0) {
            if (const auto flow = ConnectFailed(link, connectCode, attempts)) return *flow;
            continue;
        }
        stats_.connections += 1;
        const int64_t received = Attempt(link, attempts);
        if (const auto flow = Judge(link, received, attempts)) return *flow;
        stats_.connections -= 1;
    }
}

void CDownloadThread::TakeTask(int32_t taskId) {
    TransferOptions options = transfer_.options();
    options.accountSite = setup_.AccountSite(taskId);
    if (const CrawlEntry* entry = setup_.FindEntry(taskId)) {
        options.siteUser = GetText(entry->options.siteUser);
        options.sitePassword = GetText(entry->options.sitePassword);
        options.profileLimits = entry->profile;
        scripts_ = entry->options.scripts != 0;
        sequence_ = entry->options.sequencePictures != 0;
        todaysPages_ = entry->todaysPages != 0;
    } else {
        scripts_ = true;
        sequence_ = false;
        todaysPages_ = true;
    }
    options.keepPictureBytes = ThumbnailWanted() ? kThumbnailFromMemory : 0;
    options.keptBytesBudget = &thumbnailMemory_;
    transfer_.Configure(std::move(options));
}

std::optional<CDownloadThread::Flow> CDownloadThread::ConnectFailed(const LinkItem& link,
                                                                    int connectCode,
                                                                    Attempts& attempts) {
    // A stop, also one during the pause before the next try, leaves the link unhandled.
    if (StopRequested() || !Pause()) return EndThread(&link, false);
    if (++attempts.count < setup_.retryLimit()) return std::nullopt;
    LogFailure(link, connectCode);
    if (StopRequested()) return EndThread(&link, false);
    return Flow::NextLink;
}

int64_t CDownloadThread::Attempt(const LinkItem& link, const Attempts& attempts) {
    if (attempts.resume && attempts.resumePath.size() > 20 && attempts.expected > 0) {
        return transfer_.Resume(attempts.resumePath, link.postData);
    }
    const int64_t received = transfer_.Download(std::string(), link.postData);
    if (!transfer_.responseInfo().location.empty()) Redirect(link);
    return received;
}

void CDownloadThread::Redirect(const LinkItem& link) {
    // The target is a new link found on the address just asked for. A relative Location is
    // taken relative to that address.
    const auto target = ResolveLink(currentAddress_, transfer_.responseInfo().location);
    if (!target) return;
    LinkItem moved = link;
    moved.url = *target;
    moved.postData.clear();
    moved.referrer = WithoutAccount(currentAddress_);
    moved.kind = 0;
    QueueLink(moved);
}

std::optional<CDownloadThread::Flow> CDownloadThread::Judge(const LinkItem& link, int64_t received,
                                                            Attempts& attempts) {
    const ImageHeaderInfo& info = transfer_.imageInfo();
    const int64_t declared = transfer_.responseInfo().contentLength;
    const bool complete =
        received > 0 && (attempts.resume ? received >= attempts.expected : received >= declared);
    const bool clean = transfer_.lastError() == 0;
    // A stop breaks transfers off, and is known before it does: a transfer that did not end
    // whole and clean meanwhile did not handle the link, which is fetched after a resume. A
    // refused or duplicate picture was handled.
    if (stopFlag && !(complete && clean) && received != kDownloadDuplicate &&
        received != kDownloadRefused) {
        stats_.connections -= 1;
        return EndThread(&link, false);
    }
    if (received <= 0) return Outcome(link, received);

    const bool passes = PassesProfile(info, transfer_.options().profileLimits);
    if (complete && info.type != ImageType::Page && passes && clean) {
        if (IsStoredPictureType(info.type)) return Picture(link, received);
        return AfterLink(link);
    }
    if (complete && info.type == ImageType::Page && clean) return Page(link, received);

    const bool finished = attempts.resume
                              ? received >= attempts.expected
                              : received >= declared || (info.type != ImageType::Page && !passes) ||
                                    info.storageName.size() <= 20;
    if (finished) return Outcome(link, received);

    // Broken off: the next attempt resumes the picture's partial file.
    if (!Pause()) return EndThread(&link, false);
    ++attempts.count;
    if (!attempts.resume) {
        attempts.resume = true;
        attempts.expected = declared;
        attempts.resumePath = transfer_.savedPath();
    }
    if (attempts.count < setup_.retryLimit()) return std::nullopt;
    LogFailure(link, transfer_.OutcomeCode());
    return AfterLink(link);
}

CDownloadThread::Flow CDownloadThread::Page(const LinkItem& link, int64_t received) {
    if (StopRequested()) return EndThread(&link, false);
    // The page arrived: failures of the fetches its analysis makes are explained as they come.
    holdExplanations_ = false;
    const std::span<const uint8_t> page = transfer_.buffer();
    // An account written into the page's address stays out of the analysis, where the
    // address becomes the referrer of every link found in the markup or by the scripts.
    pageFetcher_.BeginPage();
    (void)analyst_->Analyse(reinterpret_cast<const char*>(page.data()),
                            static_cast<size_t>(received), WithoutAccount(currentAddress_),
                            link.description, link.taskId, link.level, scripts_, todaysPages_);
    linkSink_.PassEnded();  // whatever a pass that ended early still holds
    // The requests the page's scripts had answered count as pages fetched.
    stats_.pagesDownloaded += 1 + analyst_->pagePass.requests();
    return AfterLink(link);
}

CDownloadThread::Flow CDownloadThread::Outcome(const LinkItem& link, int64_t received) {
    if (received == kDownloadDuplicate) {
        stats_.picturesDuplicate += 1;
    } else if (received == kDownloadRefused) {
        stats_.picturesFiltered += 1;
    } else {
        LogFailure(link, transfer_.OutcomeCode());
    }
    return AfterLink(link);
}

CDownloadThread::Flow CDownloadThread::AfterLink(const LinkItem& link) {
    stats_.connections -= 1;
    if (!Pause() || StopRequested()) return EndThread(&link, true);
    return Flow::NextLink;
}

CDownloadThread::Flow CDownloadThread::Picture(const LinkItem& link, int64_t received) {
    // A picture beyond the crawl's limit is not recorded: its link waits for a resume, and its
    // partial file goes with the link's end. The worker that holds the last place goes on, in
    // case its picture is not recorded after all.
    if (!quota_.Claim()) {
        stats_.connections -= 1;
        return EndThread(&link, false);
    }
    // A picture that arrived whole is recorded even when a stop came meanwhile, unless the
    // stop ends its wait for the hand-over.
    const PictureFileRecord record = PictureRecordFor(
        link, transfer_.savedPath(), transfer_.imageInfo(), transfer_.responseInfo(), received);
    if (sequence_) GuessNeighbours(link);
    // Complete now: the picture takes its content-derived name, and is recorded under it. A
    // file of that name without a record would be no duplicate; the next download replaces it.
    if (!transfer_.CommitPicture()) {
        quota_.Release();
        LogFailure(link, transfer_.OutcomeCode());
        return AfterLink(link);
    }
    const std::filesystem::path fullPath = transfer_.committedPath();
    // A picture of which no thumbnail can be made (a video, a file that does not decode or
    // would cost too much) is recorded without one, as is every picture when its thumbnail
    // would be neither stored nor shown.
    const CThumbBmp* thumbnail =
        ThumbnailWanted() ? MakeThumbnail(fullPath.string(), received) : nullptr;
    if (!HandOver(thumbnail, ThumbnailEntry(thumbnail), record)) {
        // A stop came while another picture was being handed over: this one is fetched again
        // after a resume, so its file goes rather than stay without a record.
        std::error_code ignored;
        std::filesystem::remove(fullPath, ignored);
        transfer_.ReleaseClaim();
        quota_.Release();
        stats_.connections -= 1;
        return EndThread(&link, false);
    }
    transfer_.ReleaseClaim();
    stats_.picturesDownloaded += 1;
    quota_.Recorded();
    return AfterLink(link);
}

void CDownloadThread::GuessNeighbours(const LinkItem& link) {
    // The page the series came from is the referrer of its pictures, guessed ones included. A
    // number that page links is fetched as the page gave it, under its own extension.
    for (std::string& address : SequenceNeighbours(currentAddress_)) {
        if (pageStems_.Links(link.referrer, address)) continue;
        LinkItem guess = link;
        guess.url = std::move(address);
        guess.kind = 0;
        guess.description = SequenceDescription(link.description);
        QueueLink(guess);
    }
}

const CThumbBmp* CDownloadThread::MakeThumbnail(const std::string& fullPath, int64_t received) {
    const std::string& name = transfer_.imageInfo().sourceName;
    const std::span<const uint8_t> kept = transfer_.pictureBytes();
    if (!kept.empty() && static_cast<int64_t>(kept.size()) == received) {
        if (thumbnail_.stopRequested && thumbnail_.stopRequested()) return nullptr;
        const CThumbBmp* made = thumbnail_.MakeThumbnail(kept, fullPath, name);
        transfer_.ReleasePictureBytes();
        return made;
    }
    // The file is read whole: its bytes are taken from the crawl's budget while they are held.
    std::error_code unknown;
    const uintmax_t size = std::filesystem::file_size(fullPath, unknown);
    if (unknown || size == 0) return thumbnail_.MakeThumbnail(fullPath, name);
    const size_t taken = thumbnailMemory_.Take(static_cast<size_t>(size), thumbnail_.stopRequested);
    if (taken == 0)
        return nullptr;  // stopped while waiting: no thumbnail, as after a stopped decode
    const CThumbBmp* made = thumbnail_.MakeThumbnail(fullPath, name);
    thumbnailMemory_.Give(taken);
    return made;
}

bool CDownloadThread::ThumbnailWanted() const {
    if (setup_.pictureSink && setup_.pictureSink->ShowsThumbnails()) return true;
    // The picture database's switch is the one its store obeys; without a database the
    // setting stands in for it.
    return setup_.pictureBase ? setup_.pictureBase->saveThumbnails.load()
                              : setup_.settings.saveThumbnails != 0;
}

std::vector<uint8_t> CDownloadThread::ThumbnailEntry(const CThumbBmp* thumbnail) const {
    if (!thumbnail || !setup_.pictureBase || !setup_.pictureBase->saveThumbnails.load()) return {};
    return EncodeThumbnailEntry(thumbnail->bitmap).value_or(std::vector<uint8_t>{});
}

bool CDownloadThread::HandOver(const CThumbBmp* thumbnail, std::span<const uint8_t> entry,
                               const PictureFileRecord& record) {
    // A picture is handed over whenever the mutex is free, also after a stop; a stop only
    // ends the wait for another worker's hand-over, which may take long (a busy front end).
    while (!recordMutex_.try_lock_for(kHandOverPoll)) {
        if (StopRequested()) return false;
    }
    std::lock_guard held(recordMutex_, std::adopt_lock);
    if (setup_.pictureSink) setup_.pictureSink->PictureSaved(thumbnail, entry, record);
    if (setup_.journal) setup_.journal->PictureStored(WithoutAccount(currentAddress_), record);
    return true;
}

}  // namespace snap
