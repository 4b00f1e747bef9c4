#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "common/fileio.h"
#include "picture/imageinfo.h"
#include "records/records.h"

namespace snap {

class PictureClaims;

// The picture side of a download: judges a response's first bytes (the header inspection and
// the profile test), claims the picture's content-derived name so that a duplicate is known,
// creates the partial file the picture is written to and drops it when the picture is refused
// or broken off, and finally puts the picture under its record path or gives it up.
//
// Threads: owned by one transfer object and used on its thread.
class CPictureIntake {
public:
    // What the first bytes of a response say.
    enum class Verdict {
        Take,       // no picture, or one to keep (its partial file is open when one was asked for)
        NoFile,     // a picture to keep, but its partial file cannot be made
        Duplicate,  // the picture's name is taken
        Refused,    // the profile refuses the picture
    };
    // What the frame header of a JPEG that awaited it says.
    enum class Frame { Passes, Refused, Corrupt };

    CPictureIntake() = default;
    ~CPictureIntake();
    CPictureIntake(const CPictureIntake&) = delete;
    CPictureIntake& operator=(const CPictureIntake&) = delete;

    // The project's picture folder, ending with a separator; empty while the project is
    // untitled, when no picture file can be made.
    void SetPictureFolder(std::string_view saveRoot) { saveRoot_ = saveRoot; }
    // The task's profile, and where content-derived names are claimed (none: no picture is a
    // duplicate).
    void Configure(const ProfileRecord& profile, PictureClaims* claims);

    // A download begins: a picture download first gives up the picture in hand.
    void BeginDownload(bool pictureDownload);
    // Judges the first bytes of a body of pictureSize bytes (0: unknown) that came from a link
    // with the file name linkFileName. With makeFile, a picture to keep gets its partial file.
    [[nodiscard]] Verdict Judge(std::span<const uint8_t> head, std::string_view linkFileName,
                                int64_t pictureSize, bool makeFile);
    // Hands the body bytes at [offset, offset + size) to a JPEG that awaits its frame header,
    // and judges the picture once the header is read. A corrupt JPEG loses its partial file.
    [[nodiscard]] Frame ReadOnToFrameHeader(std::span<const uint8_t> piece, int64_t offset);
    // True when a picture of unknown length has grown past the profile's largest size.
    [[nodiscard]] bool ExceedsLargestSize(int64_t received) const;
    // The partial file being written; -1 when there is none.
    [[nodiscard]] int fileDescriptor() const { return fd_.get(); }
    // Removes the partial file being written and gives its name claim up.
    void DropFile();
    // The end of a download whose result so far is result (0, or a DownloadResult): clean when
    // nothing failed, declaredSize the size the response gave (0: none), received the body's bytes.
    // A JPEG that arrived whole without its frame header, and a picture that the profile refuses
    // now that its whole size is known, lose their partial file; a kept one is then in hand under
    // savedPath. Returns the result.
    [[nodiscard]] int64_t FinishDownload(bool sniffed, int64_t result, bool clean,
                                         int64_t declaredSize, int64_t received);

    // The partial file of the picture at record path relativePath; none when no file can be
    // made there.
    [[nodiscard]] std::optional<std::filesystem::path> PartialFileOf(
        std::string_view relativePath) const;
    // A resume of the partial file of relativePath begins: that picture is in hand.
    void BeginResume(const std::string& relativePath);
    // The end of a resume: a JPEG that awaited its frame header and turned out corrupt or was
    // refused loses its file; a clean one is under savedPath.
    void FinishResume(const std::string& relativePath, bool awaitedFrame, int64_t result,
                      bool clean);
    // Marks the picture at relativePath as the one the last download wrote.
    void SetSavedPath(const std::string& relativePath) { savedPath_ = relativePath; }

    // Puts the picture in hand under its record path, replacing a file there. False, with
    // the partial file removed, when there is no such picture or it cannot be renamed.
    [[nodiscard]] bool CommitPicture();
    // The full path of the picture CommitPicture put in place last; empty when it failed.
    [[nodiscard]] const std::filesystem::path& committedPath() const { return committedPath_; }
    // Gives up the picture in hand: removes its partial file and releases its name claim.
    void DiscardPicture();
    // Gives up the claim on the content-derived name of the picture saved last.
    void ReleaseClaim();

    [[nodiscard]] const ImageHeaderInfo& imageInfo() const { return imageInfo_; }
    // True while the picture is a JPEG whose frame header has not been read yet.
    [[nodiscard]] bool AwaitsFrameHeader() const { return imageInfo_.AwaitsFrameHeader(); }
    // The record path of the picture the last download wrote.
    [[nodiscard]] const std::string& savedPath() const { return savedPath_; }

private:
    [[nodiscard]] bool CreatePictureFile(std::string_view linkFileName);
    [[nodiscard]] bool Passes(const ImageHeaderInfo& info) const;
    void CloseFile();

    std::string saveRoot_;
    ProfileRecord profile_{};
    PictureClaims* claims_ = nullptr;
    CImageInfo imageInfo_;
    // The partial file being written by the download in progress.
    CUniqueFd fd_;
    bool holdsFile_ = false;
    std::string fileFullPath_;
    std::string fileRelativePath_;  // the picture's record path
    std::string savedPath_;
    // The record path of the picture whose partial file is in hand, until it is committed or
    // discarded.
    std::string partialPicture_;
    std::filesystem::path committedPath_;
    // The content-derived name claimed for the picture being saved, and where. Held while the
    // picture is in hand and until its worker has recorded it (ReleaseClaim).
    std::string claimedName_;
    PictureClaims* claimedFrom_ = nullptr;
};

}  // namespace snap
