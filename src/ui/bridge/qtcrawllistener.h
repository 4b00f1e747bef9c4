#pragma once

#include <QObject>
#include <memory>
#include <string_view>
#include <vector>

#include "crawl/crawlmonitor.h"
#include "ui/bridge/qtprogressrow.h"

namespace snap {

class ProjectDialogs;

// The crawl's listener in the desktop program. It owns the connection rows the workers write
// into, asks and tells the user through the session's dialogs, and turns the notices of the
// control thread into queued signals on the user-interface thread.
//
// Threads: lives on the user-interface thread. ControlThreadEnded, PauseRequested and
// ShowMessage may come from any thread: they are queued, never run on the caller's thread
// (a message from the user-interface thread itself is shown at once, in order with the end
// handling's other steps).
class CQtCrawlListener : public QObject, public CrawlListener {
    Q_OBJECT
public:
    explicit CQtCrawlListener(ProjectDialogs& dialogs, QObject* parent = nullptr);

    // The rows handed out for the running crawl, in worker order.
    [[nodiscard]] const std::vector<std::unique_ptr<CQtProgressRow>>& rows() const { return rows_; }
    // When set, messages are dropped (while the owner is being destroyed).
    bool silent = false;

    ProgressRow* AddConnectionRow() override;
    void RemoveConnectionRows() override;
    bool ContinueWithoutLog() override;
    void ShowMessage(std::string_view text) override;
    void ControlThreadEnded() override;
    void PauseRequested() override;
    void CrawlEnded(MonitorState how) override;

signals:
    // A row was added for a new worker; all rows were removed.
    void RowAdded(snap::CQtProgressRow* row);
    void RowsRemoved();
    // The control thread has ended: run the end handling.
    void ControlThreadFinished();
    // A limit was reached: pause the crawl.
    void PauseWanted();
    // The end has been handled.
    void CrawlFinished(snap::MonitorState how);

private:
    void Tell(const std::string& text);

    ProjectDialogs& dialogs_;
    std::vector<std::unique_ptr<CQtProgressRow>> rows_;
};

}  // namespace snap
