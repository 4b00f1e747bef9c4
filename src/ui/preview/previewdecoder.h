#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <memory>

#include "picture/bitmap.h"

namespace snap {

// Decodes the preview's picture away from the window thread: reads the file, decodes it to 32
// bits per pixel and fits it into the preview's area. A newer request stops the one before it
// at its next row and discards its result, so only the latest picture is ever delivered.
//
// Threads: Start, Cancel and the destructor on the user-interface thread; the work on the
// decoder's own pool thread; Finished is emitted on the user-interface thread.
class CPreviewDecoder : public QObject {
    Q_OBJECT
public:
    struct Result {
        uint64_t generation = 0;
        bool ok = false;
        // The picture at its own size, and fitted into the requested area (the same bitmap
        // when it fits).
        std::shared_ptr<const CBitmap32> full;
        std::shared_ptr<const CBitmap32> fitted;
    };

    explicit CPreviewDecoder(QObject* parent = nullptr);
    ~CPreviewDecoder() override;  // stops the running job and waits for it

    // Starts decoding the file; the result's fitted bitmap fits area. Returns the request's
    // generation, which its result carries.
    uint64_t Start(const QString& path, QSize area);
    // Stops the running job; no result comes for it.
    void Cancel();
    [[nodiscard]] uint64_t generation() const { return generation_; }
    // A request was started and its result has not been delivered yet.
    [[nodiscard]] bool busy() const { return busy_; }

    // Decodes and fits at once, on the calling thread (also the pool's work).
    [[nodiscard]] static Result Decode(const QString& path, QSize area,
                                       const std::atomic<bool>* stop);
    // Fits a picture into an area as the preview does (box filter, a guarded scale). Null when
    // it cannot be fitted.
    [[nodiscard]] static std::shared_ptr<const CBitmap32> Fit(
        const std::shared_ptr<const CBitmap32>& picture, QSize area);

signals:
    void Finished(const snap::CPreviewDecoder::Result& result);

private:
    QThreadPool pool_;
    uint64_t generation_ = 0;
    bool busy_ = false;
    std::shared_ptr<std::atomic<bool>> stop_;
};

}  // namespace snap
