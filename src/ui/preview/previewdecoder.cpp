#include "ui/preview/previewdecoder.h"

#include <QFile>
#include <vector>

#include "picture/decoding.h"
#include "picture/thumbnail.h"
#include "picture/viewgeometry.h"

namespace snap {

CPreviewDecoder::CPreviewDecoder(QObject* parent) : QObject(parent) {
    // One picture at a time: a stopped job ends within a row, before the next one starts.
    pool_.setMaxThreadCount(1);
}

CPreviewDecoder::~CPreviewDecoder() {
    Cancel();
    pool_.waitForDone();
}

uint64_t CPreviewDecoder::Start(const QString& path, QSize area) {
    Cancel();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    const uint64_t generation = ++generation_;
    busy_ = true;
    pool_.start([this, path, area, generation, stop = stop_] {
        Result result = Decode(path, area, stop.get());
        if (stop->load()) return;
        result.generation = generation;
        // Queued to this object: dropped when it is gone, ignored when a newer request came.
        QMetaObject::invokeMethod(
            this,
            [this, result = std::move(result)] {
                if (result.generation != generation_) return;
                busy_ = false;
                emit Finished(result);
            },
            Qt::QueuedConnection);
    });
    return generation;
}

void CPreviewDecoder::Cancel() {
    if (stop_) stop_->store(true);
    stop_.reset();
    ++generation_;
    busy_ = false;
}

CPreviewDecoder::Result CPreviewDecoder::Decode(const QString& path, QSize area,
                                                const std::atomic<bool>* stop) {
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) ||
        file.size() > static_cast<qint64>(CThumbnail::kMaxFileBytes)) {
        return result;
    }
    const QByteArray bytes = file.readAll();
    auto picture = std::make_shared<CBitmap32>();
    DecodeOptions options;
    if (stop) options.stopRequested = [stop] { return stop->load(); };
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size()));
    if (!DecodePicture(data, *picture, options).ok()) return result;
    result.full = std::move(picture);
    result.fitted = Fit(result.full, area);
    result.ok = result.fitted != nullptr;
    return result;
}

std::shared_ptr<const CBitmap32> CPreviewDecoder::Fit(
    const std::shared_ptr<const CBitmap32>& picture, QSize area) {
    if (!picture || picture->empty()) return nullptr;
    const FittedSize size =
        FitIntoArea(picture->width(), picture->height(), area.width(), area.height(), true);
    if (size.width == picture->width() && size.height == picture->height()) return picture;
    auto fitted = std::make_shared<CBitmap32>();
    if (size.width <= 0 || size.height <= 0 ||
        !ResampleBox(*picture, *fitted, size.width, size.height)) {
        return nullptr;
    }
    return fitted;
}

}  // namespace snap
