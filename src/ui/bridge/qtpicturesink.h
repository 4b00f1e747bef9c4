#pragma once

#include <QObject>

#include "crawl/picturesink.h"
#include "records/picturerecord.h"

namespace snap {

class CPictureBase;

// The desktop program's picture hand-over: a worker's saved picture is stored into the
// project's picture and thumbnail databases on the user-interface thread, which owns them,
// and announced there with PictureStored for the picture views.
//
// Threads: lives on the user-interface thread. PictureSaved is called on a worker's thread
// (holding the crawl's record mutex): it copies the thumbnail and the record, queues the
// store to the user-interface thread and waits until it has run. The user-interface thread
// never waits for a worker while a crawl runs, so the queued store always runs; if this
// object goes away first, the queued call is dropped and the wait ends with it.
class CQtPictureSink : public QObject, public PictureSink {
    Q_OBJECT
public:
    explicit CQtPictureSink(CPictureBase& pictures, QObject* parent = nullptr);

    void PictureSaved(const CThumbBmp* thumbnail, const PictureFileRecord& record) override;

signals:
    // A picture of the crawl was stored: its row as the database holds it.
    void PictureStored(const snap::PictureRecord& row);

private:
    void Store(const CThumbBmp* thumbnail, const PictureFileRecord& record);

    CPictureBase& pictures_;
};

}  // namespace snap
