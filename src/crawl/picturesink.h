#pragma once

#include <cstdint>
#include <span>

#include "picture/thumbnail.h"
#include "records/picturerecord.h"

namespace snap {

class CPictureBase;

// Where a worker hands each saved picture: its thumbnail and its record. Called on the worker's
// thread while it holds the crawl's record mutex, so one picture is handed over at a time;
// returns once the picture is stored (the GUI blocks on a queued call into its picture view).
// thumbnail is null for a picture of which none could be made (a video, a file that does not
// decode): it is stored without one, and views show its type's built-in picture. entry is the
// thumbnail's database entry, encoded by the worker when the project stores thumbnails (empty
// otherwise, or when it could not be encoded: the store then encodes the bitmap itself).
class PictureSink {
public:
    virtual ~PictureSink() = default;
    virtual void PictureSaved(const CThumbBmp* thumbnail, std::span<const uint8_t> entry,
                              const PictureFileRecord& record) = 0;
    // True when the front end shows the thumbnails of new pictures: the workers then make one
    // for every picture, also when the project stores none. Otherwise they make thumbnails
    // only for a project that stores them, and hand the rest over without one. Any thread.
    [[nodiscard]] virtual bool ShowsThumbnails() const { return false; }
};

// Stores every picture straight into the project's picture and thumbnail databases.
class CProjectPictureSink : public PictureSink {
public:
    explicit CProjectPictureSink(CPictureBase& pictures) : pictures_(pictures) {}
    void PictureSaved(const CThumbBmp* thumbnail, std::span<const uint8_t> entry,
                      const PictureFileRecord& record) override;

private:
    CPictureBase& pictures_;
};

}  // namespace snap
