#include "ui/bridge/qtpicturesink.h"

#include <QThread>
#include <chrono>
#include <memory>

#include "store/picturebase.h"

namespace snap {

CQtPictureSink::CQtPictureSink(CPictureBase& pictures, QObject* parent)
    : QObject(parent), pictures_(pictures) {}

void CQtPictureSink::PictureSaved(const CThumbBmp* thumbnail, std::span<const uint8_t> entry,
                                  const PictureFileRecord& record) {
    // The worker reuses its thumbnail buffer for the next picture: the store and the views
    // work on a copy, so nothing of the worker is read on the other thread. The worker waits
    // below, so its encoded entry stays valid for the store.
    std::shared_ptr<const CThumbBmp> copy;
    if (thumbnail) copy = std::make_shared<const CThumbBmp>(*thumbnail);
    if (QThread::currentThread() == thread()) {
        Store(std::move(copy), entry, record);
        return;
    }
    const auto started = std::chrono::steady_clock::now();
    QMetaObject::invokeMethod(
        this, [this, copy = std::move(copy), entry, record] { Store(copy, entry, record); },
        Qt::BlockingQueuedConnection);
    const int64_t waited = std::chrono::duration_cast<std::chrono::microseconds>(
                               std::chrono::steady_clock::now() - started)
                               .count();
    int64_t longest = longestWaitUs_.load();
    while (waited > longest && !longestWaitUs_.compare_exchange_weak(longest, waited)) {
    }
}

void CQtPictureSink::Store(std::shared_ptr<const CThumbBmp> thumbnail,
                           std::span<const uint8_t> entry, const PictureFileRecord& record) {
    // A failed write leaves the file on disk without a record; the database keeps the reason
    // in lastError, and the next download of the picture replaces the file.
    emit PictureArriving(record.taskId);
    const auto row = pictures_.AddPicture(record, thumbnail ? &thumbnail->bitmap : nullptr, entry);
    if (row) emit PictureStored(*row, std::move(thumbnail));
}

}  // namespace snap
