#include "ui/util/bitmapimage.h"

namespace snap {
namespace {

// The bitmaps hold blue, green, red, alpha bytes: a 32-bit little-endian RGB pixel. The alpha
// byte is not a real channel (the decoders leave it unset), so it is ignored.
QImage Wrap(const CBitmap32& bitmap, QImageCleanupFunction cleanup, void* cleanupInfo) {
    return QImage(bitmap.data(), bitmap.width(), bitmap.height(),
                  static_cast<qsizetype>(bitmap.stride()), QImage::Format_RGB32, cleanup,
                  cleanupInfo);
}

}  // namespace

QImage ImageOf(std::shared_ptr<const CThumbBmp> holder) {
    if (!holder || holder->bitmap.empty()) return {};
    auto* keep = new std::shared_ptr<const CThumbBmp>(holder);
    return Wrap(
        holder->bitmap,
        [](void* info) { delete static_cast<std::shared_ptr<const CThumbBmp>*>(info); }, keep);
}

QImage ImageOf(std::shared_ptr<const CBitmap32> bitmap) {
    if (!bitmap || bitmap->empty()) return {};
    auto* keep = new std::shared_ptr<const CBitmap32>(bitmap);
    return Wrap(
        *bitmap, [](void* info) { delete static_cast<std::shared_ptr<const CBitmap32>*>(info); },
        keep);
}

QImage ImageCopyOf(const CBitmap32& bitmap) {
    if (bitmap.empty()) return {};
    return Wrap(bitmap, nullptr, nullptr).copy();
}

}  // namespace snap
