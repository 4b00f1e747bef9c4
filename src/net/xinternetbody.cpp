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

#include "common/fileio.h"
#include "net/neterrors.h"
#include "net/picturefile.h"
#include "net/xinternet.h"
#include "store/errors.h"
#include "store/picturebase.h"

namespace snap {
namespace {

uint32_t SizeField(int64_t size) {
    return static_cast<uint32_t>(std::clamp<int64_t>(size, 0, 0xFFFFFFFFLL));
}

}  // namespace

int64_t CXInternet::Download(const std::string& localPath, std::string_view formData) {
    if (localPath.empty()) DiscardPicture();
    savedPath_.clear();
    // A redirect target describes one response only; a failed request must not pass on the
    // previous link's.
    responseInfo_.location.clear();
    if (!connectionOpen_) {
        lastError_ = kErrNoConnection;
        return -1;
    }
    Request prepared;
    prepared.sink = Sink::Download;
    prepared.localPath = localPath;
    if (!SendRequest(prepared, formData, 0)) {
        CloseFile();
        DropOwnFile();
        FailedRequest(kErrNoConnection);
        return -1;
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
            r.result = -1;
            r.stopped = true;
            return;
        }
    }
    responseInfo_ = r.headers;
    expectedBytes_ = responseInfo_.contentLength;
    receivedBytes_ = 0;
    Report(kProgressStartDownload);
    lastError_ = kNetOk;
    std::memset(buffer_.get(), 0, kBufferSize);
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
        r.total += static_cast<int64_t>(amount);
        CountBytes(amount);

        // The buffer holds the body's bytes from this offset on.
        const int64_t bufferStart = r.total - static_cast<int64_t>(r.fill);
        if (!r.sniffed && r.fill > kSniffBytes) {
            r.sniffed = true;
            const int verdict = Sniff(kSniffBytes, responseInfo_.contentLength);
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
        if (r.fd >= 0 && r.fill > kFlushThreshold && !WriteBuffered()) return false;
        if (r.fd >= 0 && r.total > kMaxPictureBytes) {  // more than a picture record can hold
            lastError_ = kErrReadData;
            r.result = -1;
            r.stopped = true;
            return false;
        }
        // A picture of unknown length is refused as soon as it passes the profile's largest size.
        if (r.ownFile && responseInfo_.contentLength == 0 &&
            options_.profileLimits.maxFileSize != 0 &&
            r.total > static_cast<int64_t>(options_.profileLimits.maxFileSize)) {
            r.result = -3;
            r.stopped = true;
            return false;
        }
        Report(kProgressDownloading);
    }
    return true;
}

bool CXInternet::WriteBuffered() {
    Request& r = request_;
    if (!WriteAllAt(r.fd, std::span<const uint8_t>(buffer_.get(), r.fill), r.fileOffset)) {
        lastError_ = kErrWriteFile;
        r.result = -1;
        r.stopped = true;
        return false;
    }
    r.fileOffset += static_cast<int64_t>(r.fill);
    r.fill = 0;
    return true;
}

// Download steps 6 to 9, after the last piece.
int64_t CXInternet::FinishDownload() {
    Request& r = request_;
    if (r.result == 0 && r.fill > 0) {
        if (!r.sniffed) {  // a body of 8192 bytes or less
            r.sniffed = true;
            const int64_t size =
                responseInfo_.contentLength > 0 ? responseInfo_.contentLength : r.total;
            const int verdict = Sniff(r.fill, size);
            if (verdict < 0) {
                r.result = verdict;
                r.fill = 0;
            }
        }
        if (r.fd >= 0 && r.fill > 0) (void)WriteBuffered();
    }
    // A JPEG that arrived whole without the frame header it awaits is corrupt. One broken
    // off keeps waiting for it: a resume reads on.
    if (r.sniffed && r.result == 0 && lastError_ == kNetOk && imageInfo_.AwaitsFrameHeader()) {
        imageInfo_.EndOfFile();
        DropOwnFile();
    }
    CloseFile();
    // A picture file of our own never stays behind a failed or refused download: it would
    // pass for a duplicate next time.
    if (r.result < 0) DropOwnFile();

    // The profile once more, now with the whole size when none was declared and the body
    // arrived whole; a JPEG broken off before its frame header is judged when a resume reads it.
    if (r.ownFile) {
        ImageHeaderInfo judged = imageInfo_;
        if (responseInfo_.contentLength == 0 && lastError_ == kNetOk) {
            judged.fileSize = SizeField(r.total);
        }
        const bool passes = imageInfo_.AwaitsFrameHeader()
                                ? PassesProfileSoFar(judged, options_.profileLimits)
                                : PassesProfile(judged, options_.profileLimits);
        if (!passes) {
            DropOwnFile();
            r.result = -3;
        }
    }
    Report(kProgressWaiting);
    if (r.ownFile) {
        savedPath_ = r.ownRelativePath;
        partialPicture_ = r.ownRelativePath;
    }
    return r.result < 0 ? r.result : r.total;
}

int CXInternet::Sniff(size_t count, int64_t pictureSize) {
    Request& r = request_;
    const std::string_view name = LinkFileName(urlRecord_.object);
    imageInfo_.fileSize = SizeField(pictureSize);
    (void)imageInfo_.InspectHeader(name, std::span<const uint8_t>(buffer_.get(), count));
    if (!IsStoredPictureType(imageInfo_.type)) return 0;
    // A JPEG whose frame header lies further on is judged by its measurements when it comes
    // (ReadOnToFrameHeader); meanwhile it is written to its file as any picture.
    const bool passes = imageInfo_.AwaitsFrameHeader()
                            ? PassesProfileSoFar(imageInfo_, options_.profileLimits)
                            : PassesProfile(imageInfo_, options_.profileLimits);
    if (!passes) return -3;
    if (r.fd >= 0 || imageInfo_.storageName.size() <= 10) return 0;
    if (options_.pictureBase) {
        if (!options_.pictureBase->ClaimPictureName(imageInfo_.storageName)) {
            lastError_ = kErrDuplicate;
            return -2;
        }
        claimedName_ = imageInfo_.storageName;
    }
    const int created = CreatePictureFile(name);
    if (created != 0) ReleaseClaim();
    return created;
}

int CXInternet::CreatePictureFile(std::string_view linkFileName) {
    Request& r = request_;
    const std::string relative = StoredPictureName(imageInfo_.storageName, linkFileName);
    const auto full = saveRoot_.empty() || relative.empty()
                          ? std::nullopt
                          : PictureFilePath(saveRoot_, PartialPictureName(relative));
    if (!full) {
        lastError_ = kErrCreateFile;
        return -1;
    }
    // The picture goes to its partial file until it is complete. One left by an earlier try
    // is started again; it is made anew in one step, so nothing else (a link put in its place)
    // is ever written through. The claim on the name keeps two workers of this crawl apart.
    ::unlink(full->c_str());
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    int fd = ::open(full->c_str(), flags, 0644);
    if (fd < 0 && errno == ENOENT) {
        ::mkdir(full->parent_path().c_str(), 0755);  // the one-character sub-folder
        fd = ::open(full->c_str(), flags, 0644);
    }
    if (fd < 0) {
        lastError_ = kErrCreateFile;
        return -1;
    }
    r.fd = fd;
    r.fileOffset = 0;
    r.ownFile = true;
    r.ownFullPath = full->string();
    r.ownRelativePath = relative;
    return 0;
}

// Hands the bytes of the body at [offset, offset + size) that the inspector has not seen to a
// JPEG awaiting its frame header, and judges the picture once it is read. False when the
// transfer ends here: the frame header shows a picture the profile refuses (-3), or the JPEG
// is corrupt (taken for what is not a picture: its own file goes, what arrived is the result).
bool CXInternet::ReadOnToFrameHeader(std::span<const uint8_t> piece, int64_t offset) {
    Request& r = request_;
    if (!imageInfo_.AwaitsFrameHeader()) return true;
    const auto seen = static_cast<int64_t>(imageInfo_.nextOffset());
    if (offset > seen || offset + static_cast<int64_t>(piece.size()) <= seen) return true;
    const HeaderAnswer answer =
        imageInfo_.ReadOn(piece.subspan(static_cast<size_t>(seen - offset)));
    if (answer == HeaderAnswer::MoreData) return true;
    if (answer == HeaderAnswer::Read && PassesProfile(imageInfo_, options_.profileLimits))
        return true;
    if (answer == HeaderAnswer::Read) {
        r.result = -3;
    } else {
        DropOwnFile();
    }
    r.stopped = true;
    return false;
}

void CXInternet::CloseFile() {
    if (request_.fd >= 0) ::close(request_.fd);
    request_.fd = -1;
}

void CXInternet::DropOwnFile() {
    Request& r = request_;
    if (!r.ownFile) return;
    CloseFile();
    ::unlink(r.ownFullPath.c_str());
    r.ownFile = false;
    ReleaseClaim();
}

bool CXInternet::CommitPicture() {
    const auto partial = partialPicture_.empty() || saveRoot_.empty()
                             ? std::nullopt
                             : PictureFilePath(saveRoot_, PartialPictureName(partialPicture_));
    const auto full = partial ? PictureFilePath(saveRoot_, partialPicture_) : std::nullopt;
    // A file already under the name is one that no record names (the database decided that
    // the picture is new): the complete picture replaces it.
    if (full && RenameReplacing(partial->string(), full->string())) {
        partialPicture_.clear();
        return true;
    }
    lastError_ = kErrWriteFile;
    DiscardPicture();
    return false;
}

void CXInternet::DiscardPicture() {
    if (!partialPicture_.empty() && !saveRoot_.empty()) {
        if (const auto partial = PictureFilePath(saveRoot_, PartialPictureName(partialPicture_))) {
            ::unlink(partial->c_str());
        }
    }
    partialPicture_.clear();
    ReleaseClaim();
}

void CXInternet::ReleaseClaim() {
    if (claimedName_.empty()) return;
    if (options_.pictureBase) options_.pictureBase->ReleasePictureName(claimedName_);
    claimedName_.clear();
}

int64_t CXInternet::Resume(const std::string& relativePath, std::string_view formData) {
    if (!connectionOpen_) {
        lastError_ = kErrNoConnection;
        return -1;
    }
    const auto full = saveRoot_.empty()
                          ? std::nullopt
                          : PictureFilePath(saveRoot_, PartialPictureName(relativePath));
    if (!full) {
        lastError_ = kErrWriteFile;
        Report(kProgressWaiting);
        return -1;
    }
    partialPicture_ = relativePath;
    const auto downloadAgain = [&] {
        const int64_t result = Download(full->string(), formData);
        if (result > 0) savedPath_ = relativePath;
        return result;
    };
    if (!responseInfo_.acceptsRanges || !formData.empty()) return downloadAgain();

    const int fd = ::open(full->c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
    struct stat info {};
    if (fd < 0 || ::fstat(fd, &info) != 0) {
        if (fd >= 0) ::close(fd);
        lastError_ = kErrWriteFile;
        Report(kProgressWaiting);
        return -1;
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
    const bool awaitedFrame = imageInfo_.AwaitsFrameHeader();
    Request prepared;
    prepared.sink = Sink::Resume;
    prepared.fd = fd;
    prepared.oldSize = info.st_size;
    prepared.fileOffset = info.st_size;
    if (!SendRequest(prepared, {}, info.st_size)) {
        CloseFile();
        FailedRequest(kErrNoConnection);
        return -1;
    }
    Request& r = request_;
    CloseFile();
    if (r.result == 0 && lastError_ == kNetOk) imageInfo_.EndOfFile();
    Report(kProgressWaiting);
    if (awaitedFrame && (r.result == -3 || imageInfo_.type == ImageType::Unrecognised)) {
        // Refused by its frame header, or corrupt: the picture file goes, as in Download.
        ::unlink(full->c_str());
        ReleaseClaim();
        savedPath_.clear();
    } else if (r.result == 0) {
        savedPath_ = relativePath;
    }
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
            r.result = -1;
            r.stopped = true;
            return;
        }
        r.oldSize = 0;
        r.fileOffset = 0;
        receivedBytes_ = 0;
        return;
    }
    lastError_ = kErrReadData;
    r.result = -1;
    r.stopped = true;
}

bool CXInternet::TakeResumePiece(const uint8_t* data, size_t size) {
    Request& r = request_;
    const std::span<const uint8_t> piece(data, size);
    if (!WriteAllAt(r.fd, piece, r.fileOffset)) {
        lastError_ = kErrWriteFile;
        r.result = -1;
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
        r.result = -1;
        r.stopped = true;
        return false;
    }
    return true;
}

int64_t CXInternet::FetchToMemory(std::span<uint8_t> destination, std::string_view formData) {
    if (!connectionOpen_) return -1;
    Request prepared;
    prepared.sink = Sink::Memory;
    prepared.destination = destination.first(std::min(destination.size(), kMaxFill));
    if (!SendRequest(prepared, formData, 0)) {
        FailedRequest(kErrNoConnection);
        return -1;
    }
    Report(kProgressWaiting);
    return request_.result < 0 ? -1 : request_.total;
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
