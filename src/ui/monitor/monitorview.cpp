#include "ui/monitor/monitorview.h"

#include <QCoreApplication>
#include <QVBoxLayout>
#include <chrono>

#include "crawl/crawlstart.h"
#include "crawl/crawlstatustext.h"
#include "crawl/projectcrawlsetup.h"
#include "ui/appsession.h"
#include "ui/monitor/connectiontree.h"
#include "ui/monitor/statisticspanel.h"

namespace snap {
namespace {

int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

}  // namespace

CMonitorView::CMonitorView(CAppSession& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      listener_(session.dialogs()),
      sink_(session.project().pictures),
      startDialogs_(session, this),
      monitor_(listener_),
      tree_(new CConnectionTree),
      panel_(new CStatisticsPanel) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(tree_, 1);
    layout->addWidget(panel_);

    timer_.setInterval(1000);
    connect(&timer_, &QTimer::timeout, this, &CMonitorView::Tick);
    connect(&listener_, &CQtCrawlListener::RowAdded, tree_, &CConnectionTree::AddRow);
    connect(&listener_, &CQtCrawlListener::RowsRemoved, tree_, &CConnectionTree::RemoveRows);
    connect(&listener_, &CQtCrawlListener::ControlThreadFinished, this,
            &CMonitorView::ControlThreadEnded);
    connect(&listener_, &CQtCrawlListener::PauseWanted, this, &CMonitorView::Pause);
}

CMonitorView::~CMonitorView() {
    if (!monitor_.crawling()) return;
    // Closing in the middle of a crawl aborts it; a pause under way finishes as a pause. The
    // workers may be waiting for this thread to store a picture, so the end is awaited here
    // with the events handled, and told to nobody.
    listener_.silent = true;
    if (monitor_.state() == MonitorState::Running) monitor_.Abort();
    while (monitor_.crawling()) {
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents |
                                        QEventLoop::ExcludeUserInputEvents);
    }
}

bool CMonitorView::Start() {
    if (session_.crawlRunning() || monitor_.crawling()) return false;
    // Set first: while paused links load, nothing may start or abort another crawl.
    session_.SetCrawlRunning(true);
    const AppSettings& settings = session_.settings();
    CrawlSetup setup = MakeProjectCrawlSetup(settings, session_.store(), session_.project(), sink_);
    const int started = StartProjectCrawl(session_.project(), session_.profiles(), monitor_,
                                          std::move(setup), settings.threads, startDialogs_);
    startDialogs_.Finish();
    if (started == 0) {
        session_.SetCrawlRunning(false);
        return false;
    }
    timer_.start();
    return true;
}

void CMonitorView::Pause() {
    monitor_.Pause();
}

void CMonitorView::Abort() {
    monitor_.Abort();
}

void CMonitorView::Tick() {
    panel_->Show(monitor_.Tick());
    tree_->Refresh();
    emit StatusText(QString::fromStdString(
        CrawlStatusText(monitor_.stats, NowMs() - monitor_.stats.startTime)));
}

void CMonitorView::ControlThreadEnded() {
    if (!monitor_.crawling()) return;
    timer_.stop();
    // The numbers the user reads beside the end message are the crawl's final ones.
    panel_->Show(monitor_.Tick());
    monitor_.HandleCrawlEnded();
    session_.SetCrawlRunning(false);
    emit CrawlEnded();
}

}  // namespace snap
