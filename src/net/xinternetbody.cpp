// The body steps of the transfer object: the three transfer operations, the sniffing of a
// response's first bytes and the files written for pictures. The request steps are in
// xinternet.cpp.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <new>

#include "common/fileio.h"
#include "net/neterrors.h"
#include "net/picturefile.h"
#include "net/xinternet.h"

namespace snap {
namespace {

// The memory of kept picture bytes that the program's transfers hold on to between pictures,
// all together (kKeptSharedReuseTotal).
CByteBudget& SharedKeptReuse() {
    static CByteBudget total(CXInternet::kKeptSharedReuseTotal);
    return total;
}

}  // namespace

void CXInternet::ReleasePictureBytes() {
    // A small picture's memory is reused. A photo's is, while the transfers of the program keep
    // few such blocks together; a larger picture's memory is not held on to. A block already
    // counted in the shared total stays as it is.
    const size_t block = kept_.capacity();
    if (block != keptShared_) {
        if (keptShared_ > 0) SharedKeptReuse().Give(keptShared_);
        keptShared_ = 0;
        if (block > kKeptReuseBytes) {
            if (block <= kKeptSharedReuseBytes && SharedKeptReuse().TryTake(block))
                keptShared_ = block;
            else
                std::vector<uint8_t>().swap(kept_);
        }
    }
    kept_.clear();
    keeping_ = false;
    if (keptBudgeted_ > 0) options_.keptBytesBudget->Give(keptBudgeted_);
    keptBudgeted_ = 0;
}

void CXInternet::DropPictureMemory() {
    ReleasePictureBytes();
    std::vector<uint8_t>().swap(kept_);
    if (keptShared_ > 0) SharedKeptReuse().Give(keptShared_);
    keptShared_ = 0;
}

void CXInternet::StartKeeping(int64_t declared) {
    ReleasePictureBytes();
    keeping_ = options_.keepPictureBytes > 0 && declared >= 0 &&
               static_cast<uint64_t>(declared) <= options_.keepPictureBytes;
}

int64_t CXInternet::Download(const std::string& localPath, std::string_view formData) {
    intake_.BeginDownload(localPath.empty());
    ReleasePictureBytes();
    // A redirect target describes one response only; a failed request must not pass on the
    // previous link's.
    responseInfo_.location.clear();
    if (!connectionOpen_) {
        lastError_ = kErrNoConnection;
        return kDownloadFailed;
    }
    Request prepared;
    prepared.sink = Sink::Download;
    prepared.localPath = localPath;
    if (!SendRequest(prepared, formData, 0)) {
        CloseFile();
        intake_.DropFile();
        FailedRequest(kErrNoConnection);
        return kDownloadFailed;
    }
    return FinishDownload();
}

// Download step 3 and 4, once the status has passed: the caller's file, the response's
// headers, the counters.
void CXInternet::StartDownloadBody() {
    Request& r = request_;
    if (!r.localPath.empty()) {
        r.fd = ::open(r.localPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_CLOEXEC,
                      0644);
        if (r.fd < 0) {
            lastError_ = kErrCreateFile;
            r.result = kDownloadFailed;
            r.stopped = true;
            return;
        }
    }
    responseInfo_ = r.headers;
    expectedBytes_ = responseInfo_.contentLength;
    receivedBytes_ = 0;
    Report(kProgressStartDownload);
    lastError_ = kNetOk;
    // A page is followed by a zero in the buffer (see TakeDownloadPiece); the buffer is not
    // cleared as a whole.
    buffer_[0] = 0;
    StartKeeping(responseInfo_.contentLength);
}

bool CXInternet::TakeDownloadPiece(const uint8_t* data, size_t size) {
    Request& r = request_;
    while (size > 0) {
        const size_t amount = std::min(size, kMaxFill - r.fill);
        if (amount == 0) {  // a page fills the buffer: the rest is not read
            r.stopped = true;
            return false;
        }
        std::memcpy(buffer_.get() + r.fill, data, amount);
        const size_t pieceAt = r.fill;
        data += amount;
        size -= amount;
        r.fill += amount;
        buffer_[r.fill] = 0;  // fill stays below kBufferSize
        r.total += static_cast<int64_t>(amount);
        CountBytes(amount);

        // The buffer holds the body's bytes from this offset on.
        const int64_t bufferStart = r.total - static_cast<int64_t>(r.fill);
        if (!r.sniffed && r.fill > kSniffBytes) {
            r.sniffed = true;
            const int64_t verdict = Sniff(kSniffBytes, responseInfo_.contentLength);
            if (verdict < 0) {  // refused, a duplicate, or no file: nothing more is written
                r.result = verdict;
                r.stopped = true;
                return false;
            }
            if (!ReadOnToFrameHeader({buffer_.get(), r.fill}, bufferStart)) return false;
        } else if (r.sniffed && !ReadOnToFrameHeader({buffer_.get() + pieceAt, amount},
                                                     bufferStart + static_cast<int64_t>(pieceAt))) {
            return false;
        }
        if (OutputFile() >= 0 && r.fill > kFlushThreshold && !WriteBuffered()) return false;
        if (OutputFile() >= 0 &&
            r.total > kMaxPictureBytes) {  // more than a picture record can hold
            lastError_ = kErrReadData;
            r.result = kDownloadFailed;
            r.stopped = true;
            return false;
        }
        // A picture of unknown length is refused as soon as it passes the profile's largest size.
        if (responseInfo_.contentLength == 0 && intake_.ExceedsLargestSize(r.total)) {
            r.result = kDownloadRefused;
            r.stopped = true;
            return false;
        }
        Report(kProgressDownloading);
    }
    return true;
}

bool CXInternet::WriteBuffered() {
    Request& r = request_;
    KeepBuffered();
    if (!WriteAllAt(OutputFile(), std::span<const uint8_t>(buffer_.get(), r.fill), r.fileOffset)) {
        lastError_ = kErrWriteFile;
        r.result = kDownloadFailed;
        r.stopped = true;
        return false;
    }
    r.fileOffset += static_cast<int64_t>(r.fill);
    r.fill = 0;
    return true;
}

void CXInternet::KeepBuffered() {
    if (!keeping_) return;
    const Request& r = request_;
    CByteBudget* budget = options_.keptBytesBudget;
    const bool fits = r.fileOffset == static_cast<int64_t>(kept_.size()) &&
                      kept_.size() + r.fill <= options_.keepPictureBytes &&
                      (!budget || budget->TryTake(r.fill));
    if (fits && budget) keptBudgeted_ += r.fill;
    try {
        if (fits) {
            // The declared length (within the limit) is room for the whole picture at once.
            if (kept_.empty() && responseInfo_.contentLength > 0)
                kept_.reserve(static_cast<size_t>(responseInfo_.contentLength));
            kept_.insert(kept_.end(), buffer_.get(), buffer_.get() + r.fill);
            return;
        }
    } catch (const std::bad_alloc&) {
    }
    // Past the limit, beyond the budget, or out of memory: the picture's thumbnail is read from
    // its file.
    DropPictureMemory();
}

// Download steps 6 to 9, after the last piece.
int64_t CXInternet::FinishDownload() {
    Request& r = request_;
    if (r.result == 0 && r.fill > 0) {
        if (!r.sniffed) {  // a body of 8192 bytes or less
            r.sniffed = true;
            const int64_t size =
                responseInfo_.contentLength > 0 ? responseInfo_.contentLength : r.total;
            const int64_t verdict = Sniff(r.fill, size);
            if (verdict < 0) {
                r.result = verdict;
                r.fill = 0;
            }
        }
        if (OutputFile() >= 0 && r.fill > 0) (void)WriteBuffered();
    }
    CloseFile();
    r.result = intake_.FinishDownload(r.sniffed, r.result, lastError_ == kNetOk,
                                      responseInfo_.contentLength, r.total);
    Report(kProgressWaiting);
    return r.result < 0 ? r.result : r.total;
}

int64_t CXInternet::Sniff(size_t count, int64_t pictureSize) {
    const CPictureIntake::Verdict verdict =
        intake_.Judge(std::span<const uint8_t>(buffer_.get(), count),
                      LinkFileName(urlRecord_.object), pictureSize, request_.fd < 0);
    switch (verdict) {
        case CPictureIntake::Verdict::Take:
            return 0;
        case CPictureIntake::Verdict::NoFile:
            lastError_ = kErrCreateFile;
            return kDownloadFailed;
        case CPictureIntake::Verdict::Duplicate:
            lastError_ = kErrPictureTaken;
            return kDownloadDuplicate;
        case CPictureIntake::Verdict::Refused:
            return kDownloadRefused;
    }
    return kDownloadFailed;
}

int CXInternet::OutputFile() const {
    return request_.fd >= 0 ? request_.fd : intake_.fileDescriptor();
}

bool CXInternet::ReadOnToFrameHeader(std::span<const uint8_t> piece, int64_t offset) {
    Request& r = request_;
    const CPictureIntake::Frame frame = intake_.ReadOnToFrameHeader(piece, offset);
    if (frame == CPictureIntake::Frame::Passes) return true;
    if (frame == CPictureIntake::Frame::Refused) r.result = kDownloadRefused;
    r.stopped = true;
    return false;
}

void CXInternet::CloseFile() {
    if (request_.fd >= 0) ::close(request_.fd);
    request_.fd = -1;
}

bool CXInternet::CommitPicture() {
    if (intake_.CommitPicture()) return true;
    lastError_ = kErrWriteFile;
    return false;
}

int64_t CXInternet::Resume(const std::string& relativePath, std::string_view formData) {
    if (!connectionOpen_) {
        lastError_ = kErrNoConnection;
        return kDownloadFailed;
    }
    const auto full = intake_.PartialFileOf(relativePath);
    if (!full) {
        lastError_ = kErrWriteFile;
        Report(kProgressWaiting);
        return kDownloadFailed;
    }
    intake_.BeginResume(relativePath);
    ReleasePictureBytes();
    const auto downloadAgain = [&] {
        const int64_t result = Download(full->string(), formData);
        if (result > 0) intake_.SetSavedPath(relativePath);
        return result;
    };
    if (!responseInfo_.acceptsRanges || !formData.empty()) return downloadAgain();

    const int fd = ::open(full->c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0) ::close(fd);
        lastError_ = kErrWriteFile;
        Report(kProgressWaiting);
        return kDownloadFailed;
    }
    if (info.st_size < 1) {
        ::close(fd);
        return downloadAgain();
    }
    expectedBytes_ = responseInfo_.contentLength;
    receivedBytes_ = info.st_size;
    Report(kProgressResumeDownload);

    // The attempt that left the partial file may have ended before the frame header its JPEG
    // awaits: the pieces read on to it.
    const bool awaitedFrame = intake_.AwaitsFrameHeader();
    Request prepared;
    prepared.sink = Sink::Resume;
    prepared.fd = fd;
    prepared.oldSize = info.st_size;
    prepared.fileOffset = info.st_size;
    if (!SendRequest(prepared, {}, info.st_size)) {
        CloseFile();
        FailedRequest(kErrNoConnection);
        return kDownloadFailed;
    }
    Request& r = request_;
    CloseFile();
    intake_.FinishResume(relativePath, awaitedFrame, r.result, lastError_ == kNetOk);
    Report(kProgressWaiting);
    if (r.result < 0) return r.result;
    return r.oldSize + r.total;
}

// Where the answer to the ranged request goes: a partial answer from the file's end is
// appended, the whole entity starts the file again, anything else leaves the file alone.
void CXInternet::StartResumeBody() {
    Request& r = request_;
    const bool partial = lastStatus_ == 206;
    // The failure of the attempt that left the partial file is over.
    if (partial && (r.contentRangeStart < 0 || r.contentRangeStart == r.oldSize)) {
        lastError_ = kNetOk;
        return;
    }
    if (lastStatus_ == 200 || (partial && r.contentRangeStart == 0)) {
        lastError_ = kNetOk;
        if (::ftruncate(r.fd, 0) != 0) {
            lastError_ = kErrWriteFile;
            r.result = kDownloadFailed;
            r.stopped = true;
            return;
        }
        r.oldSize = 0;
        r.fileOffset = 0;
        receivedBytes_ = 0;
        return;
    }
    lastError_ = kErrReadData;
    r.result = kDownloadFailed;
    r.stopped = true;
}

bool CXInternet::TakeResumePiece(const uint8_t* data, size_t size) {
    Request& r = request_;
    const std::span<const uint8_t> piece(data, size);
    if (!WriteAllAt(r.fd, piece, r.fileOffset)) {
        lastError_ = kErrWriteFile;
        r.result = kDownloadFailed;
        r.stopped = true;
        return false;
    }
    const int64_t pieceAt = r.fileOffset;
    r.fileOffset += static_cast<int64_t>(size);
    r.total += static_cast<int64_t>(size);
    CountBytes(size);
    if (!ReadOnToFrameHeader(piece, pieceAt)) return false;
    Report(kProgressDownloading);
    if (r.fileOffset > kMaxPictureBytes) {
        lastError_ = kErrReadData;
        r.result = kDownloadFailed;
        r.stopped = true;
        return false;
    }
    return true;
}

int64_t CXInternet::FetchToMemory(std::span<uint8_t> destination, std::string_view formData) {
    return FetchAnswer(destination.first(std::min(destination.size(), kMaxFill)), formData);
}

int64_t CXInternet::FetchAnswer(std::span<uint8_t> destination, std::string_view formData) {
    if (!connectionOpen_) return kDownloadFailed;
    Request prepared;
    prepared.sink = Sink::Memory;
    prepared.destination = destination;
    if (!SendRequest(prepared, formData, 0)) {
        FailedRequest(kErrNoConnection);
        return kDownloadFailed;
    }
    Report(kProgressWaiting);
    return request_.result < 0 ? kDownloadFailed : request_.total;
}

bool CXInternet::TakeMemoryPiece(const uint8_t* data, size_t size) {
    Request& r = request_;
    const size_t room = r.destination.size() - static_cast<size_t>(r.total);
    const size_t amount = std::min(size, room);
    std::memcpy(r.destination.data() + r.total, data, amount);
    r.total += static_cast<int64_t>(amount);
    CountBytes(amount);
    Report(kProgressDownloading);
    if (amount < size) {  // the destination is full: the rest is not read
        r.stopped = true;
        return false;
    }
    return true;
}

}  // namespace snap
