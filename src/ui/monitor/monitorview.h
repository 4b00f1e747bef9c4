#pragma once

#include <QString>
#include <QWidget>

#include "ui/appsession.h"

namespace snap {

// The "Monitor" tab: runs the crawl of the open project and shows its connections and counters.
//
// Threads: the user-interface thread.
class CMonitorView : public QWidget {
    Q_OBJECT
public:
    explicit CMonitorView(CAppSession& session, QWidget* parent = nullptr);

    // The Start command: true when the crawl started.
    bool Start();
    void Pause();
    void Abort();

signals:
    // After a crawl's end was handled.
    void CrawlEnded();
    // The status-bar text, once a second while a crawl runs.
    void StatusText(const QString& text);

private:
    CAppSession& session_;
};

}  // namespace snap
