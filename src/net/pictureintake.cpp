#include "net/pictureintake.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "common/fileio.h"
#include "common/paths.h"
#include "net/downloadresult.h"
#include "net/pictureclaims.h"
#include "net/picturefile.h"

namespace snap {
namespace {

// Content-derived names this short or shorter come from no picture worth a file.
constexpr size_t kShortestStorageName = 10;

uint32_t SizeField(int64_t size) {
    return static_cast<uint32_t>(std::clamp<int64_t>(size, 0, 0xFFFFFFFFLL));
}

}  // namespace

CPictureIntake::~CPictureIntake() {
    CloseFile();
}

void CPictureIntake::Configure(const ProfileRecord& profile, PictureClaims* claims) {
    profile_ = profile;
    claims_ = claims;
}

bool CPictureIntake::Passes(const ImageHeaderInfo& info) const {
    // A JPEG whose frame header lies further on is judged by its measurements when it comes.
    return imageInfo_.AwaitsFrameHeader() ? PassesProfileSoFar(info, profile_)
                                          : PassesProfile(info, profile_);
}

void CPictureIntake::BeginDownload(bool pictureDownload) {
    if (pictureDownload) DiscardPicture();
    savedPath_.clear();
}

CPictureIntake::Verdict CPictureIntake::Judge(std::span<const uint8_t> head,
                                              std::string_view linkFileName, int64_t pictureSize,
                                              bool makeFile) {
    imageInfo_.fileSize = SizeField(pictureSize);
    (void)imageInfo_.InspectHeader(linkFileName, head);
    if (!IsStoredPictureType(imageInfo_.type)) return Verdict::Take;
    // Meanwhile a JPEG awaiting its frame header is written to its file as any picture.
    if (!Passes(imageInfo_)) return Verdict::Refused;
    if (!makeFile || imageInfo_.storageName.size() <= kShortestStorageName) return Verdict::Take;
    if (claims_) {
        if (!claims_->ClaimName(imageInfo_.storageName)) return Verdict::Duplicate;
        claimedName_ = imageInfo_.storageName;
        claimedFrom_ = claims_;
    }
    if (CreatePictureFile(linkFileName)) return Verdict::Take;
    ReleaseClaim();
    return Verdict::NoFile;
}

bool CPictureIntake::CreatePictureFile(std::string_view linkFileName) {
    const std::string relative = StoredPictureName(imageInfo_.storageName, linkFileName);
    const auto full = saveRoot_.empty() || relative.empty()
                          ? std::nullopt
                          : PictureFilePath(saveRoot_, PartialPictureName(relative));
    if (!full) return false;
    // The picture goes to its partial file until it is complete. One left by an earlier try
    // is removed and started again; the file is made anew in one step, so nothing else (a link
    // put in its place) is ever written through. The claim on the name keeps two workers of
    // this crawl apart.
    const int flags = O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC;
    int fd = ::open(full->c_str(), flags, 0644);
    if (fd < 0 && errno == EEXIST && ::unlink(full->c_str()) == 0) {
        fd = ::open(full->c_str(), flags, 0644);
    }
    if (fd < 0 && errno == ENOENT) {
        ::mkdir(full->parent_path().c_str(), 0755);  // the one-character sub-folder
        fd = ::open(full->c_str(), flags, 0644);
    }
    if (fd < 0) return false;
    fd_.reset(fd);
    holdsFile_ = true;
    fileFullPath_ = full->string();
    fileRelativePath_ = relative;
    return true;
}

CPictureIntake::Frame CPictureIntake::ReadOnToFrameHeader(std::span<const uint8_t> piece,
                                                          int64_t offset) {
    if (!imageInfo_.AwaitsFrameHeader()) return Frame::Passes;
    const auto seen = static_cast<int64_t>(imageInfo_.nextOffset());
    if (offset > seen || offset + static_cast<int64_t>(piece.size()) <= seen) return Frame::Passes;
    const HeaderAnswer answer =
        imageInfo_.ReadOn(piece.subspan(static_cast<size_t>(seen - offset)));
    if (answer == HeaderAnswer::MoreData) return Frame::Passes;
    if (answer == HeaderAnswer::Read) {
        return PassesProfile(imageInfo_, profile_) ? Frame::Passes : Frame::Refused;
    }
    // Corrupt: taken for what is not a picture.
    DropFile();
    return Frame::Corrupt;
}

bool CPictureIntake::ExceedsLargestSize(int64_t received) const {
    return holdsFile_ && profile_.maxFileSize != 0 &&
           received > static_cast<int64_t>(profile_.maxFileSize);
}

void CPictureIntake::CloseFile() {
    fd_.reset();
}

void CPictureIntake::DropFile() {
    if (!holdsFile_) return;
    CloseFile();
    ::unlink(fileFullPath_.c_str());
    holdsFile_ = false;
    ReleaseClaim();
}

int64_t CPictureIntake::FinishDownload(bool sniffed, int64_t result, bool clean,
                                       int64_t declaredSize, int64_t received) {
    // A JPEG that arrived whole without the frame header it awaits is corrupt. One broken
    // off keeps waiting for it: a resume reads on.
    if (sniffed && result == 0 && clean && imageInfo_.AwaitsFrameHeader()) {
        imageInfo_.EndOfFile();
        DropFile();
    }
    CloseFile();
    // A picture file of our own never stays behind a failed or refused download: it would
    // pass for a duplicate next time.
    if (result < 0) DropFile();
    if (!holdsFile_) return result;

    // The profile once more, now with the whole size when none was declared and the body
    // arrived whole; a JPEG broken off before its frame header is judged when a resume reads it.
    ImageHeaderInfo judged = imageInfo_;
    if (declaredSize == 0 && clean) judged.fileSize = SizeField(received);
    if (!Passes(judged)) {
        DropFile();
        return kDownloadRefused;
    }
    savedPath_ = fileRelativePath_;
    partialPicture_ = fileRelativePath_;
    holdsFile_ = false;  // in hand now, until committed or discarded
    return result;
}

std::optional<std::filesystem::path> CPictureIntake::PartialFileOf(
    std::string_view relativePath) const {
    if (saveRoot_.empty()) return std::nullopt;
    return PictureFilePath(saveRoot_, PartialPictureName(relativePath));
}

void CPictureIntake::BeginResume(const std::string& relativePath) {
    partialPicture_ = relativePath;
}

void CPictureIntake::FinishResume(const std::string& relativePath, bool awaitedFrame,
                                  int64_t result, bool clean) {
    if (result == 0 && clean) imageInfo_.EndOfFile();
    if (awaitedFrame &&
        (result == kDownloadRefused || imageInfo_.type == ImageType::Unrecognised)) {
        // Refused by its frame header, or corrupt: the picture file goes, as in a download.
        if (const auto partial = PartialFileOf(relativePath)) ::unlink(partial->c_str());
        ReleaseClaim();
        savedPath_.clear();
    } else if (result == 0) {
        savedPath_ = relativePath;
    }
}

bool CPictureIntake::CommitPicture() {
    committedPath_.clear();
    // The partial file lies in the same folder as the picture's own name: one check of the
    // folder covers both.
    const auto full = partialPicture_.empty() || saveRoot_.empty()
                          ? std::nullopt
                          : PictureFilePath(saveRoot_, partialPicture_);
    const auto partial =
        full ? std::optional(full->parent_path() /
                             RecordPathToFs(PartialPictureName(partialPicture_)).filename())
             : std::nullopt;
    // A file already under the name is one that no record names (the claim decided that the
    // picture is new): the complete picture replaces it. The folder is not synced for each
    // picture, which would make every worker wait for the disk: the picture's record is not
    // synced either until the databases are flushed or closed, which syncs the picture files
    // and their names too, so a file and its record reach the disk together.
    if (full && ::rename(partial->c_str(), full->c_str()) == 0) {
        partialPicture_.clear();
        committedPath_ = *full;
        return true;
    }
    DiscardPicture();
    return false;
}

void CPictureIntake::DiscardPicture() {
    if (!partialPicture_.empty()) {
        if (const auto partial = PartialFileOf(partialPicture_)) ::unlink(partial->c_str());
    }
    partialPicture_.clear();
    ReleaseClaim();
}

void CPictureIntake::ReleaseClaim() {
    if (claimedName_.empty()) return;
    if (claimedFrom_) claimedFrom_->ReleaseName(claimedName_);
    claimedName_.clear();
    claimedFrom_ = nullptr;
}

}  // namespace snap
