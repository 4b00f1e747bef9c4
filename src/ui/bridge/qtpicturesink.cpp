#include "ui/bridge/qtpicturesink.h"

#include <QThread>
#include <memory>
#include <optional>

#include "store/picturebase.h"

namespace snap {

CQtPictureSink::CQtPictureSink(CPictureBase& pictures, QObject* parent)
    : QObject(parent), pictures_(pictures) {}

void CQtPictureSink::PictureSaved(const CThumbBmp* thumbnail, const PictureFileRecord& record) {
    if (QThread::currentThread() == thread()) {
        Store(thumbnail, record);
        return;
    }
    // The worker reuses its thumbnail buffer for the next picture: the store works on copies,
    // so nothing of the worker is read on the other thread.
    auto copy = std::make_shared<std::pair<std::optional<CThumbBmp>, PictureFileRecord>>(
        thumbnail ? std::optional<CThumbBmp>(*thumbnail) : std::nullopt, record);
    QMetaObject::invokeMethod(
        this, [this, copy] { Store(copy->first ? &*copy->first : nullptr, copy->second); },
        Qt::BlockingQueuedConnection);
}

void CQtPictureSink::Store(const CThumbBmp* thumbnail, const PictureFileRecord& record) {
    // A failed write leaves the file on disk without a record; the database keeps the reason
    // in lastError, and the next download of the picture replaces the file.
    const auto row = pictures_.AddPicture(record, thumbnail ? &thumbnail->bitmap : nullptr);
    if (row) emit PictureStored(*row);
}

}  // namespace snap
