#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "net/downloadresult.h"
#include "net/neterrors.h"
#include "net/pictureintake.h"
#include "net/progressrow.h"
#include "net/siteconnector.h"
#include "net/transferoptions.h"
#include "net/urlparser.h"
#include "net/xurlinfo.h"
#include "picture/imageinfo.h"
#include "records/records.h"

typedef void CURL;  // as libcurl declares it
struct curl_slist;

namespace snap {

// The transfer object of one crawl worker: connects to a link's site, fetches the link over
// HTTP or HTTPS with libcurl, judges a picture by its first 8192 bytes while it arrives, writes
// accepted pictures straight into the project's picture folder and keeps pages in its buffer.
//
// Calling order: OpenInternet once per crawl; then for each link Connect followed by one of
// Download, Resume or FetchToMemory. One libcurl handle lives from OpenInternet to the next
// OpenInternet or the object's end, so consecutive links of one site share one connection.
//
// Threads: owned by its worker and used on that thread only (the page analyser that borrows it
// runs there too). Interrupt may be called from any thread. The only shared state it writes is
// the crawl's byte counter (atomic adds); the duplicate claims guard themselves; the cookie jar
// takes its own locks.
class CXInternet {
public:
    static constexpr size_t kBufferSize = 262144;
    static constexpr size_t kMaxFill = kBufferSize - 1;  // a page is cut at this length
    static constexpr size_t kSniffBytes = CImageInfo::kMaxInspected;
    static constexpr size_t kFlushThreshold = 10240;  // buffered picture bytes go to disk past it
    static constexpr size_t kMaxProgressUrl = 255;
    // Memory for kept picture bytes is reused by the next download: the pages of a fresh block
    // are each faulted in again as a photo of a few megabytes is copied in. Up to the first
    // size every transfer keeps its block; up to the second, blocks are kept while all the
    // transfers of the program keep no more than the third together.
    static constexpr size_t kKeptReuseBytes = size_t{1} << 20;
    static constexpr size_t kKeptSharedReuseBytes = size_t{4} << 20;
    static constexpr size_t kKeptSharedReuseTotal = size_t{16} << 20;
    // Bounds against hostile servers: header bytes of one request, body bytes dropped after a
    // failure status before the connection is given up, and the largest picture file (its
    // size must fit the picture record).
    static constexpr size_t kMaxHeaderBytes = 262144;
    static constexpr int64_t kMaxDrainBytes = 65536;
    static constexpr int64_t kMaxPictureBytes = 0xFFFFFFFFLL;
    // A transfer that sends and receives nothing for the time-out has stalled; one that
    // trickles slower than this for two seconds more than the time-out counts as stalled too.
    static constexpr long kStallBytesPerSecond = 32;
    static constexpr long kConnectBackoffMs = 1000;

    CXInternet();
    ~CXInternet();
    CXInternet(const CXInternet&) = delete;
    CXInternet& operator=(const CXInternet&) = delete;

    // Sets the transfer up: before a crawl, and again before each link for the link's task.
    // The cookie jar takes effect at the next OpenInternet.
    void Configure(TransferOptions options);
    [[nodiscard]] const TransferOptions& options() const { return options_; }
    // When set, a Connect or request still under way at this time ends, as one that stalled:
    // the page analysis bounds the fetches of a page's scripts by it. The default: no limit.
    void SetDeadline(std::chrono::steady_clock::time_point deadline) { deadline_ = deadline; }

    // Makes a new libcurl handle (closing the old one and any connection) and takes the
    // project's picture folder (ending with a separator; empty while the project is untitled,
    // when no picture file can be made). Returns 0, or 10012 when no handle can be made.
    [[nodiscard]] NetError OpenInternet(std::string_view saveRoot);

    // Parses url (trimmed; replaced by the parsed form) into the URL record and makes sure a
    // connection to its site is open: reused when the site (scheme, host, port) is the one
    // connected last, else opened now. Returns 0, 10002 or 10003 from parsing, 10003 for a URL
    // that is not http or https (nothing is opened), or 10005 when the site cannot be reached.
    // An empty url returns 0 and does nothing. Leaves lastStatus and lastError alone.
    [[nodiscard]] NetError Connect(std::string& url, std::string_view referrer);

    // Fetches the connected URL (a POST of formData when it is not empty). With a localPath
    // the body goes to that file (emptied first); else a picture the profile accepts goes to
    // the partial file of its content-derived record path (savedPath, see PartialPictureName)
    // and anything else stays in buffer(). A picture in hand from an earlier download is given
    // up first (DiscardPicture). Returns the bytes received (a page is cut at 262143), or
    // kDownloadFailed (see lastError), kDownloadDuplicate (the picture is already in the
    // project, lastError kErrPictureTaken) or kDownloadRefused (refused by the profile). Only
    // the claims decide what is a duplicate: a file that no record names is replaced when the
    // picture is committed.
    [[nodiscard]] int64_t Download(const std::string& localPath, std::string_view formData);

    // Continues the partial file of the picture at record path relativePath below the picture
    // folder with a ranged request. Falls back to Download into that file when the last
    // response did not offer ranges, when formData is given or when the file is empty; starts
    // the file again when the server answers with the whole entity. Returns the file's size
    // afterwards, what Download returns on the fallback, or kDownloadFailed.
    [[nodiscard]] int64_t Resume(const std::string& relativePath, std::string_view formData);

    // Puts the picture that the last Download or Resume wrote under its record path
    // (savedPath), replacing a file there. False, with lastError 10009 and the partial file
    // removed, when there is no such picture or it cannot be renamed.
    [[nodiscard]] bool CommitPicture();
    // The full path of the picture CommitPicture put in place last; empty when it failed.
    [[nodiscard]] const std::filesystem::path& committedPath() const {
        return intake_.committedPath();
    }
    // Gives up the picture in hand: removes its partial file and releases its name claim.
    void DiscardPicture() { intake_.DiscardPicture(); }

    // Reads the connected URL's body into destination, at most 262143 bytes (and at most its
    // size). Returns the count, or kDownloadFailed when there is no connection or the request
    // fails.
    [[nodiscard]] int64_t FetchToMemory(std::span<uint8_t> destination, std::string_view formData);
    // FetchToMemory without the page-size cap: reads at most destination's size.
    [[nodiscard]] int64_t FetchAnswer(std::span<uint8_t> destination, std::string_view formData);

    // Makes a blocking Connect or transfer of this object end soon, from any thread. Stays in
    // force until the next OpenInternet.
    void Interrupt() { interrupted_.store(true); }

    // The HTTP status of the current request's response; 0 when no response arrived (so a
    // refused connection is never blamed on the previous link's status), 400 when unreadable.
    [[nodiscard]] int lastStatus() const { return lastStatus_; }
    // The code of the last failure; 0 after a download that had none.
    [[nodiscard]] NetError lastError() const { return lastError_; }
    // The code the error log shows for a failed link: the status when a response other than
    // 200 arrived, else lastError.
    [[nodiscard]] int OutcomeCode() const {
        return lastStatus_ != 0 && lastStatus_ != 200 ? lastStatus_ : lastError_;
    }
    // Why the last connection or request failed, in libcurl's words; empty after success.
    [[nodiscard]] const std::string& lastReason() const { return lastReason_; }
    [[nodiscard]] const CXURLInfo& responseInfo() const { return responseInfo_; }
    [[nodiscard]] const ImageHeaderInfo& imageInfo() const { return intake_.imageInfo(); }
    // The record path below the picture folder of the picture the last download wrote; its
    // bytes are in the partial file of that path until CommitPicture.
    [[nodiscard]] const std::string& savedPath() const { return intake_.savedPath(); }
    // The whole buffer; a downloaded page is its first Download-result bytes. Stays valid and
    // unchanged until the next transfer of this object.
    [[nodiscard]] std::span<const uint8_t> buffer() const { return {buffer_.get(), kBufferSize}; }
    // The bytes of the picture the last Download wrote, when it kept them in memory as well
    // (TransferOptions::keepPictureBytes); empty otherwise, and after a Resume. Valid until the
    // next transfer of this object.
    [[nodiscard]] std::span<const uint8_t> pictureBytes() const {
        return keeping_ ? std::span<const uint8_t>(kept_) : std::span<const uint8_t>();
    }
    // Ends pictureBytes early: a large picture's copy is given back as soon as its thumbnail is
    // made, so that the workers do not each hold one while they fetch the next link.
    void ReleasePictureBytes();
    [[nodiscard]] const CURLParser& urlRecord() const { return urlRecord_; }
    // Gives up the claim on the content-derived name of the picture saved last (see
    // PictureClaims): its worker has recorded it, or will not. The next picture download and
    // DiscardPicture give it up too.
    void ReleaseClaim() { intake_.ReleaseClaim(); }
    [[nodiscard]] const std::string& siteKey() const { return siteKey_; }
    [[nodiscard]] int64_t expectedBytes() const { return expectedBytes_; }
    [[nodiscard]] int64_t receivedBytes() const { return receivedBytes_; }

private:
    // Keeps the picture that begins to arrive when its declared length allows (see
    // TransferOptions::keepPictureBytes).
    void StartKeeping(int64_t declared);
    friend struct XInternetCallbacks;

    enum class Sink : uint8_t { Download, Resume, Memory };

    // The state of the one request in flight, reset before each request.
    struct Request {
        Sink sink = Sink::Download;
        // The response whose headers are being read.
        CXURLInfo headers;
        int64_t contentRangeStart = -1;  // first byte of a 206 answer, -1 when not given
        size_t headerBytes = 0;
        bool headersComplete = false;  // a final response's headers ended
        bool headerFlood = false;
        // The body.
        bool started = false;       // the final response's status was checked
        bool failedStatus = false;  // ... and it is a failure: the body is dropped
        int64_t drained = 0;
        bool stopped = false;         // reading was ended on purpose
        bool callbackFailed = false;  // something threw inside a callback
        bool stalled = false;         // nothing came or went for the time-out
        bool late = false;            // the deadline came first
        std::chrono::steady_clock::time_point lastActivity;
        int64_t uploaded = 0;
        int64_t total = 0;   // body bytes taken
        int64_t result = 0;  // a DownloadResult when the transfer ended so
        // Download and Resume.
        std::string localPath;
        int fd = -1;
        int64_t fileOffset = 0;
        size_t fill = 0;  // bytes waiting in buffer_
        bool sniffed = false;
        int64_t oldSize = 0;  // Resume: the partial file's size before the request
        // FetchToMemory.
        std::span<uint8_t> destination;
    };

    // Request steps (xinternet.cpp).
    // Sends the request for the URL record with prepared as the body's starting state, tries
    // again (up to retries) while no answer at all arrives, and checks the final status.
    // True when a response passed the check; its body went to the sink on the way.
    [[nodiscard]] bool SendRequest(const Request& prepared, std::string_view formData,
                                   int64_t rangeFrom);
    [[nodiscard]] bool CheckStatus(int status);
    void StartResponse();
    [[nodiscard]] bool OnHeaderLine(std::string_view line);
    [[nodiscard]] bool OnBody(const uint8_t* data, size_t size);
    [[nodiscard]] bool OnProgress(int64_t uploaded);
    void ApplyRequestOptions(std::string_view formData, int64_t rangeFrom);
    void FailedRequest(NetError code);
    // Hands the reason of a failure to diagnostics, unless the failure came from Interrupt.
    void Explain(const std::string& text) const;
    [[nodiscard]] std::string ReasonOf(int curlCode) const;
    // The time-out, or less when the deadline comes sooner (at least 1 ms).
    [[nodiscard]] long TimeLimitMs() const;
    void Report(int kind);
    void CountBytes(size_t count);
    void CloseHandles();
    [[nodiscard]] std::string RequestUrl() const;

    // Body steps (xinternetbody.cpp).
    void StartDownloadBody();
    void StartResumeBody();
    [[nodiscard]] bool TakeDownloadPiece(const uint8_t* data, size_t size);
    [[nodiscard]] bool TakeResumePiece(const uint8_t* data, size_t size);
    [[nodiscard]] bool TakeMemoryPiece(const uint8_t* data, size_t size);
    // 0 when the body goes on, else what the download ends with.
    [[nodiscard]] int64_t Sniff(size_t count, int64_t pictureSize);
    [[nodiscard]] bool ReadOnToFrameHeader(std::span<const uint8_t> piece, int64_t offset);
    // Where buffered body bytes go: the caller's file, else the picture's partial file; -1.
    [[nodiscard]] int OutputFile() const;
    [[nodiscard]] bool WriteBuffered();
    // Copies what WriteBuffered writes into the kept picture bytes, or gives them up when the
    // picture grows past the limit.
    void KeepBuffered();
    // Gives up the kept picture bytes and the memory that held them.
    void DropPictureMemory();
    [[nodiscard]] int64_t FinishDownload();
    void CloseFile();

    TransferOptions options_;
    std::chrono::steady_clock::time_point deadline_{};
    CURL* easy_ = nullptr;
    curl_slist* headerList_ = nullptr;
    CSiteConnector connector_;
    bool connectionOpen_ = false;
    std::string siteKey_;
    CURLParser urlRecord_;
    std::atomic<bool> interrupted_{false};
    char errorText_[256] = {};  // libcurl's error buffer (CURL_ERROR_SIZE)

    std::unique_ptr<uint8_t[]> buffer_;
    // The picture's bytes as Download writes them, while keeping_ (see pictureBytes).
    std::vector<uint8_t> kept_;
    bool keeping_ = false;
    size_t keptBudgeted_ = 0;  // what keeping it took from TransferOptions::keptBytesBudget
    size_t keptShared_ = 0;    // what keeping its block took from the shared reuse total
    Request request_;
    CPictureIntake intake_;
    CXURLInfo responseInfo_;
    std::string progressUrl_;
    int64_t expectedBytes_ = 0;
    int64_t receivedBytes_ = 0;
    int lastStatus_ = 0;
    NetError lastError_ = kNetOk;
    std::string lastReason_;
};

}  // namespace snap
