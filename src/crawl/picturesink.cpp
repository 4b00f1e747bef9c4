#include "crawl/picturesink.h"

#include "store/picturebase.h"

namespace snap {

void CProjectPictureSink::PictureSaved(const CThumbBmp* thumbnail, std::span<const uint8_t> entry,
                                       const PictureFileRecord& record) {
    // A failed write leaves the file on disk without a record; the database keeps the reason in
    // lastError, and the next download of the picture replaces the file.
    (void)pictures_.AddPicture(record, thumbnail ? &thumbnail->bitmap : nullptr, entry);
}

}  // namespace snap
