#include "store/pagethumbnails.h"

#include <utility>

#include "common/fixedtext.h"
#include "common/paths.h"

namespace snap {

CPageThumbnails::CPageThumbnails(CPictureBase& base, std::string projectFolder, int boxWidth,
                                 int boxHeight)
    : base_(base), projectFolder_(std::move(projectFolder)) {
    builder_.maxWidth = boxWidth;
    builder_.maxHeight = boxHeight;
}

std::shared_ptr<const CThumbBmp> CPageThumbnails::Load(const PictureRecord& row,
                                                       const std::function<bool()>& stop) {
    if (row.thumbOffset != 0) {
        if (auto stored = base_.LoadThumbnail(row)) return stored;
    }
    if (stop && stop()) return nullptr;
    const auto path = PictureFilePath(projectFolder_, GetText(row.savedName));
    if (!path) return nullptr;
    builder_.stopRequested = stop;
    const CThumbBmp* built =
        builder_.MakeThumbnail(path->string(), std::string(GetText(row.fileName)));
    builder_.stopRequested = nullptr;
    if (!built) return nullptr;
    auto thumbnail = std::make_shared<CThumbBmp>(*built);
    // Views know a picture by its saved name, as a thumbnail read from the database does.
    thumbnail->sourcePath = GetText(row.savedName);
    if (base_.saveThumbnails) {
        // Stored on the row as the database holds it now, so that a check mark set since the
        // page was loaded is kept.
        (void)base_.ChangePicture(
            row.taskId, row.pictureId, [](PictureRecord&) {}, &thumbnail->bitmap);
    }
    return thumbnail;
}

}  // namespace snap
