#pragma once

#include <QObject>
#include <atomic>
#include <chrono>
#include <memory>

#include "crawl/picturesink.h"
#include "picture/thumbnail.h"
#include "records/picturerecord.h"

namespace snap {

class CPictureBase;

// The desktop program's picture hand-over: a worker's saved picture is stored into the
// project's picture and thumbnail databases on the user-interface thread, which owns them,
// announced there with PictureArriving before and PictureStored after, for the picture views.
//
// Threads: lives on the user-interface thread. PictureSaved is called on a worker's thread
// (holding the crawl's record mutex): it copies the thumbnail (not the encoded entry, which
// stays the worker's while it waits), queues the store to the user-interface thread and waits
// until it has run. The user-interface thread never waits for a worker while a crawl runs, so
// the queued store always runs; if this object goes away first, the queued call is dropped and
// the wait ends with it.
class CQtPictureSink : public QObject, public PictureSink {
    Q_OBJECT
public:
    explicit CQtPictureSink(CPictureBase& pictures, QObject* parent = nullptr);

    void PictureSaved(const CThumbBmp* thumbnail, std::span<const uint8_t> entry,
                      const PictureFileRecord& record) override;
    // The Pictures view shows each new picture with its thumbnail.
    [[nodiscard]] bool ShowsThumbnails() const override { return true; }

    // The longest time a worker has waited for its picture to be stored, since the sink was
    // made (for the benchmarks). Any thread.
    [[nodiscard]] std::chrono::microseconds longestWait() const {
        return std::chrono::microseconds(longestWaitUs_.load());
    }

signals:
    // A picture of the task is about to be stored (the Pictures view may change its page
    // first).
    void PictureArriving(int32_t taskId);
    // A picture of the crawl was stored: its row as the database holds it, and a copy of its
    // thumbnail (null when the crawl had none).
    void PictureStored(const snap::PictureRecord& row,
                       std::shared_ptr<const snap::CThumbBmp> thumbnail);

private:
    void Store(std::shared_ptr<const CThumbBmp> thumbnail, std::span<const uint8_t> entry,
               const PictureFileRecord& record);

    CPictureBase& pictures_;
    std::atomic<int64_t> longestWaitUs_{0};
};

}  // namespace snap
