#include "crawl/picturesink.h"

#include "store/picturebase.h"

namespace snap {

void CProjectPictureSink::PictureSaved(const CThumbBmp& thumbnail, const PictureFileRecord& record) {
    // A failed write leaves the file on disk without a record; the database keeps the reason in
    // lastError and the next crawl finds the file again as a duplicate.
    (void)pictures_.AddPicture(record, &thumbnail.bitmap);
}

}  // namespace snap
