#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

#include "crawl/crawlmonitor.h"
#include "ui/bridge/qtcrawllistener.h"
#include "ui/bridge/qtcrawlstartdialogs.h"
#include "ui/bridge/qtpicturesink.h"

namespace snap {

class CAppSession;
class CConnectionTree;
class CStatisticsPanel;

// The "Monitor" page: the "Connections" tree with one progress row per worker and the panel of
// the crawl's numbers, refreshed once a second while a crawl runs. It runs the crawl of the
// session's project: Start, Pause, Abort and the end handling.
//
// Pause and Abort only ask the crawl to stop; the end comes later as a queued notice of the
// control thread, while the event loop keeps running (workers wait for it to store their
// pictures). The view is never destroyed while a crawl runs: its destructor aborts a running
// crawl and handles events until the crawl has ended.
//
// Threads: the user-interface thread; the crawl's threads reach it only through bridge/.
class CMonitorView : public QWidget {
    Q_OBJECT
public:
    explicit CMonitorView(CAppSession& session, QWidget* parent = nullptr);
    ~CMonitorView() override;

    // The Start command: crawls every enabled task of the session's project with the
    // session's settings. The session's crawl-running flag is set before the start and
    // cleared again when the crawl did not start. True when the crawl started.
    bool Start();

    // Where the crawl's pictures are stored; its PictureStored tells the picture views.
    [[nodiscard]] CQtPictureSink& pictureSink() { return sink_; }
    // The crawl's state and counters.
    [[nodiscard]] const CCrawlMonitor& monitor() const { return monitor_; }

public slots:
    // Ask the running crawl to pause (its links are kept for a resume) or to abort.
    void Pause();
    void Abort();

signals:
    // The end of a crawl has been handled (its message shown, the flag cleared).
    void CrawlEnded();
    // The status-bar text of the running crawl, once a second.
    void StatusText(const QString& text);

private:
    void Tick();
    void ControlThreadEnded();

    CAppSession& session_;
    // The listener and the sink outlive the monitor, which uses them until it goes.
    CQtCrawlListener listener_;
    CQtPictureSink sink_;
    CQtCrawlStartDialogs startDialogs_;
    CCrawlMonitor monitor_;
    CConnectionTree* tree_;
    CStatisticsPanel* panel_;
    QTimer timer_;
};

}  // namespace snap
