#pragma once

#include <QImage>
#include <memory>

#include "picture/bitmap.h"
#include "picture/thumbnail.h"

namespace snap {

// The thumbnail's bitmap as a QImage over the same pixels, without a copy: the image keeps the
// holder alive. A null image when there is no bitmap.
[[nodiscard]] QImage ImageOf(std::shared_ptr<const CThumbBmp> holder);
// A shared bitmap as a QImage over the same pixels, without a copy: the image keeps the bitmap
// alive. A null image when there is no bitmap.
[[nodiscard]] QImage ImageOf(std::shared_ptr<const CBitmap32> bitmap);
// A deep copy of a bitmap, for pictures whose bitmap is not shared.
[[nodiscard]] QImage ImageCopyOf(const CBitmap32& bitmap);

}  // namespace snap
