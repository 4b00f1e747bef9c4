#pragma once

#include <functional>
#include <memory>
#include <string>

#include "picture/thumbnail.h"
#include "records/picturerecord.h"
#include "store/picturebase.h"

namespace snap {

// The thumbnail of a page row for the picture views' loader: the one stored in the thumbnail
// database, else one built from the picture file to fit the box and, when the database stores
// thumbnails, stored through UpdatePicture so that each file is decoded once. Null when
// neither works (the tile keeps its built-in picture) or when stop asked to end the build.
//
// Threads: one per loader thread (it owns a thumbnail builder); the database is reached only
// through CPictureBase's locked operations.
class CPageThumbnails {
public:
    CPageThumbnails(CPictureBase& base, std::string projectFolder, int boxWidth, int boxHeight);

    [[nodiscard]] std::shared_ptr<const CThumbBmp> Load(const PictureRecord& row,
                                                        const std::function<bool()>& stop);

private:
    CPictureBase& base_;
    const std::string projectFolder_;
    CThumbnail builder_;
};

}  // namespace snap
