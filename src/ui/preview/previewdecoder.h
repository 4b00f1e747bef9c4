#pragma once

#include <QObject>
#include <QSize>
#include <QString>
#include <QThreadPool>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>

#include "picture/bitmap.h"

namespace snap {

// Decodes the preview's picture away from the window thread: reads the file, decodes it to 32
// bits per pixel and fits it into the preview's area. A decoder that can reduce while decoding
// (JPEG) first makes the fitted picture from a reduced decode, delivered at once, and then
// decodes the picture at its own size, which the full-screen window and the wallpaper need. A
// newer request stops the one before it at its next row and discards its results, so only the
// latest picture is ever delivered.
//
// Threads: Start, Cancel and the destructor on the user-interface thread; the work on the
// decoder's own pool thread; the signals are emitted on the user-interface thread.
class CPreviewDecoder : public QObject {
    Q_OBJECT
public:
    struct Result {
        uint64_t generation = 0;
        bool ok = false;
        // The picture at its own size; null in the early result of a reduced decode.
        std::shared_ptr<const CBitmap32> full;
        // The picture fitted into the requested area (the full bitmap when it fits); null in
        // the final result when an early one brought it already.
        std::shared_ptr<const CBitmap32> fitted;
        // The picture fitted into the requested canvas of the full-screen window; null when
        // none was asked for.
        std::shared_ptr<const CBitmap32> canvas;
    };

    explicit CPreviewDecoder(QObject* parent = nullptr);
    ~CPreviewDecoder() override;  // stops the running job and waits for it

    // Starts decoding the file for an area of that size and, when canvas is not empty, for the
    // full-screen window's canvas of that size. Returns the request's generation, which its
    // results carry.
    uint64_t Start(const QString& path, QSize area, QSize canvas = {});
    // Stops the running job; no result comes for it.
    void Cancel();
    [[nodiscard]] uint64_t generation() const { return generation_; }
    // A request was started and its final result has not been delivered yet.
    [[nodiscard]] bool busy() const { return busy_; }

    // The work of a request on the calling thread: early (when there is one) is given the
    // fitted picture of a reduced decode; the final result is returned.
    [[nodiscard]] static Result Decode(const QString& path, QSize area, QSize canvas,
                                       const std::atomic<bool>* stop,
                                       const std::function<void(Result)>& early);
    // Fits a picture into an area as the preview does (box filter, a guarded scale). Null when
    // it cannot be fitted.
    [[nodiscard]] static std::shared_ptr<const CBitmap32> Fit(
        const std::shared_ptr<const CBitmap32>& picture, QSize area);

signals:
    // The fitted picture of a reduced decode; the final result follows.
    void FittedEarly(const snap::CPreviewDecoder::Result& result);
    // The final result of the request.
    void Finished(const snap::CPreviewDecoder::Result& result);

private:
    // Hands a result of the current request to the user-interface thread.
    void Deliver(Result result, bool final);

    QThreadPool pool_;
    uint64_t generation_ = 0;
    bool busy_ = false;
    std::shared_ptr<std::atomic<bool>> stop_;
};

}  // namespace snap
