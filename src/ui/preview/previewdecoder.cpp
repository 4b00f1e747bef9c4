#include "ui/preview/previewdecoder.h"

#include <QFile>
#include <vector>

#include "picture/decoding.h"
#include "picture/thumbnail.h"
#include "picture/viewgeometry.h"

namespace snap {
namespace {

// picture itself when it has the size already, else resampled to it. Null when that fails.
std::shared_ptr<const CBitmap32> ResampledTo(const std::shared_ptr<const CBitmap32>& picture,
                                             FittedSize size) {
    if (size.width == picture->width() && size.height == picture->height()) return picture;
    auto fitted = std::make_shared<CBitmap32>();
    if (size.width <= 0 || size.height <= 0 ||
        !ResampleBox(*picture, *fitted, size.width, size.height)) {
        return nullptr;
    }
    return fitted;
}

// picture resampled to the size the fitting rule gives a sourceWidth x sourceHeight picture in
// the area (picture may be a reduced decode of it). Null when that fails.
std::shared_ptr<const CBitmap32> FitSource(const std::shared_ptr<const CBitmap32>& picture,
                                           int sourceWidth, int sourceHeight, QSize area) {
    if (!picture || picture->empty()) return nullptr;
    return ResampledTo(picture,
                       FitIntoArea(sourceWidth, sourceHeight, area.width(), area.height(), true));
}

// The picture as the full-screen window shows it on a canvas of that size; null when no canvas
// is asked for.
std::shared_ptr<const CBitmap32> FitCanvas(const std::shared_ptr<const CBitmap32>& picture,
                                           QSize canvas) {
    if (!picture || picture->empty() || canvas.isEmpty()) return nullptr;
    return ResampledTo(
        picture, FitIntoArea(picture->width(), picture->height(), canvas.width(), canvas.height()));
}

}  // namespace

CPreviewDecoder::CPreviewDecoder(QObject* parent) : QObject(parent) {
    // One picture at a time: a stopped job ends within a row, before the next one starts.
    pool_.setMaxThreadCount(1);
}

CPreviewDecoder::~CPreviewDecoder() {
    Cancel();
    pool_.waitForDone();
}

uint64_t CPreviewDecoder::Start(const QString& path, QSize area, QSize canvas) {
    Cancel();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    const uint64_t generation = ++generation_;
    busy_ = true;
    pool_.start([this, path, area, canvas, generation, stop = stop_] {
        Result result =
            Decode(path, area, canvas, stop.get(), [this, generation, stop](Result early) {
                if (stop->load()) return;
                early.generation = generation;
                Deliver(std::move(early), false);
            });
        if (stop->load()) return;
        result.generation = generation;
        Deliver(std::move(result), true);
    });
    return generation;
}

void CPreviewDecoder::Deliver(Result result, bool final) {
    // Queued to this object: dropped when it is gone, ignored when a newer request came.
    QMetaObject::invokeMethod(
        this,
        [this, final, result = std::move(result)] {
            if (result.generation != generation_) return;
            if (!final) {
                emit FittedEarly(result);
                return;
            }
            busy_ = false;
            emit Finished(result);
        },
        Qt::QueuedConnection);
}

void CPreviewDecoder::Cancel() {
    if (stop_) stop_->store(true);
    stop_.reset();
    ++generation_;
    busy_ = false;
}

CPreviewDecoder::Result CPreviewDecoder::Decode(const QString& path, QSize area, QSize canvas,
                                                const std::atomic<bool>* stop,
                                                const std::function<void(Result)>& early) {
    Result result;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) ||
        file.size() > static_cast<qint64>(CThumbnail::kMaxFileBytes)) {
        return result;
    }
    const QByteArray bytes = file.readAll();
    const std::span<const uint8_t> data(reinterpret_cast<const uint8_t*>(bytes.constData()),
                                        static_cast<size_t>(bytes.size()));
    DecodeOptions options;
    if (stop) options.stopRequested = [stop] { return stop->load(); };
    std::shared_ptr<const CBitmap32> earlyFitted;
    if (early && area.width() > 0 && area.height() > 0) {
        // A reduced decode, when the format allows one, shows the fitted picture early.
        DecodeOptions reduced = options;
        reduced.boxWidth = area.width();
        reduced.boxHeight = area.height();
        auto small = std::make_shared<CBitmap32>();
        const DecodeResult decoded = DecodePicture(data, *small, reduced);
        if (!decoded.ok()) return result;
        if (small->width() == decoded.sourceWidth && small->height() == decoded.sourceHeight) {
            // Not reduced: this is the picture at its own size.
            result.full = std::move(small);
            result.fitted = Fit(result.full, area);
            result.ok = result.fitted != nullptr;
            result.canvas = FitCanvas(result.full, canvas);
            return result;
        }
        earlyFitted = FitSource(std::move(small), decoded.sourceWidth, decoded.sourceHeight, area);
        if (earlyFitted) {
            Result fitted;
            fitted.ok = true;
            fitted.fitted = earlyFitted;
            early(std::move(fitted));
        }
    }
    auto picture = std::make_shared<CBitmap32>();
    if (!DecodePicture(data, *picture, options).ok()) return result;
    result.full = std::move(picture);
    if (!earlyFitted) result.fitted = Fit(result.full, area);
    result.ok = earlyFitted || result.fitted;
    result.canvas = FitCanvas(result.full, canvas);
    return result;
}

std::shared_ptr<const CBitmap32> CPreviewDecoder::Fit(
    const std::shared_ptr<const CBitmap32>& picture, QSize area) {
    if (!picture) return nullptr;
    return FitSource(picture, picture->width(), picture->height(), area);
}

}  // namespace snap
