/*
 * Connects the crawl's listener calls to Qt. It owns the rows, passes questions and messages to
 * the dialogs, and turns control-thread notices into queued signals.
 */
#include "ui/bridge/qtcrawllistener.h"

#include <QThread>
#include <string>

#include "store/projectdialogs.h"

namespace snap {

CQtCrawlListener::CQtCrawlListener(ProjectDialogs& dialogs, QObject* parent)
    : QObject(parent), dialogs_(dialogs) {}

ProgressRow* CQtCrawlListener::AddConnectionRow() {
    rows_.push_back(std::make_unique<CQtProgressRow>());
    // Rows are held by unique_ptr, so the pointer given to the signal and to the worker stays
    // valid until RemoveConnectionRows.
    emit RowAdded(rows_.back().get());
    return rows_.back().get();
}

void CQtCrawlListener::RemoveConnectionRows() {
    // The tree lets go of the rows before they go.
    emit RowsRemoved();
    rows_.clear();
}

bool CQtCrawlListener::ContinueWithoutLog() {
    return dialogs_.AskQuestion("Can't create log file,do you want continue?");
}

void CQtCrawlListener::ShowMessage(std::string_view text) {
    if (QThread::currentThread() == thread()) {
        Tell(std::string(text));
        return;
    }
    // The text is copied into the queued call because the caller's string_view may not outlive it.
    QMetaObject::invokeMethod(
        this, [this, message = std::string(text)] { Tell(message); }, Qt::QueuedConnection);
}

void CQtCrawlListener::Tell(const std::string& text) {
    if (!silent) dialogs_.ShowMessage(text);
}

void CQtCrawlListener::ControlThreadEnded() {
    // This is queued even from the user-interface thread, so the signal comes after the current
    // event has been handled.
    QMetaObject::invokeMethod(
        this, [this] { emit ControlThreadFinished(); }, Qt::QueuedConnection);
}

void CQtCrawlListener::PauseRequested() {
    QMetaObject::invokeMethod(
        this, [this] { emit PauseWanted(); }, Qt::QueuedConnection);
}

void CQtCrawlListener::CrawlEnded(MonitorState how) {
    emit CrawlFinished(how);
}

}  // namespace snap
