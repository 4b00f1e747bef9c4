// The monitor page running crawls of a local gallery: start, pause, resume and abort, the
// numbers it shows, the pictures it stores, the end messages and the thread rules between the
// crawl and the window.

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>
#include <filesystem>
#include <set>
#include <thread>

#include "common/fixedtext.h"
#include "crawl/crawltestsupport.h"
#include "crawl/linkbase.h"
#include "monitortestsupport.h"
#include "records/records.h"
#include "ui/bridge/pauseloaddialog.h"
#include "ui/bridge/qtcrawllistener.h"
#include "ui/bridge/qtprogressrow.h"
#include "ui/monitor/connectiontree.h"
#include "ui/monitor/monitorview.h"

using snap::CConnectionTree;
using snap::CMonitorView;
using snap::MonitorState;
using snap::test::CMonitorHarness;

namespace {

constexpr int kCrawlEnds = 60000;  // ms a test crawl may take before the test gives up

// The number of the statistics panel that carries this tool tip.
int Number(const CMonitorView& view, const char* toolTip) {
    for (const QLabel* label : view.findChildren<QLabel*>()) {
        if (label->toolTip() == QLatin1String(toolTip)) return label->text().toInt();
    }
    return -1;
}

bool Contains(const std::vector<std::string>& texts, const std::string& text) {
    return std::find(texts.begin(), texts.end(), text) != texts.end();
}

}  // namespace

class MonitorViewTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() {
        qputenv("SNAPGARNER_HOME", QByteArray::fromStdString(home_.path().string()));
    }

    // A crawl paused from the page keeps its queue in the pause files; started again and
    // resumed, it fetches only what was left and stores every picture once.
    void pausedCrawlResumesWhereItStopped() {
        CMonitorHarness h(40, 200, 2);
        CMonitorView view(*h.session);
        view.resize(900, 500);
        view.show();
        QSignalSpy ended(&view, &CMonitorView::CrawlEnded);
        QSignalSpy status(&view, &CMonitorView::StatusText);

        QVERIFY(view.Start());
        QVERIFY(h.session->crawlRunning());
        auto* tree = view.findChild<CConnectionTree*>();
        QCOMPARE(tree->root()->text(0), QStringLiteral("Connections"));
        QCOMPARE(tree->root()->childCount(), 2);
        QCOMPARE(tree->bar(0)->text(), QStringLiteral("Waiting...  0%"));

        QTRY_VERIFY_WITH_TIMEOUT(Number(view, "Pictures downloaded") >= 3, kCrawlEnds);
        QVERIFY(status.size() >= 1);
        QVERIFY(status.last().at(0).toString().contains(QStringLiteral("KB AVG Speed:")));
        view.Pause();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kCrawlEnds);
        QCOMPARE(h.dialogs.Texts(), std::vector<std::string>{"Download Paused."});
        QVERIFY(!h.session->crawlRunning());
        QCOMPARE(tree->root()->childCount(), 0);
        QTRY_COMPARE(tree->findChildren<snap::CConnectionBar*>().size(), 0);
        QVERIFY(h.pauseFilesExist());
        const size_t beforePause = h.recordedPictures();
        QCOMPARE(beforePause, size_t(view.monitor().stats.picturesDownloaded.load()));
        QVERIFY(beforePause < h.picturePaths().size());

        h.dialogs.log.clear();
        h.dialogs.answers = {true};
        QVERIFY(view.Start());
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, kCrawlEnds);
        const auto texts = h.dialogs.Texts();
        QCOMPARE(texts.size(), size_t(2));
        QVERIFY(texts[0].rfind("question This project had been paused last run.", 0) == 0);
        QCOMPARE(texts[1], std::string("Download Completed."));
        QCOMPARE(h.recordedPictures(), h.picturePaths().size());
        // Only the pictures caught in transfer by the pause are fetched again.
        int hits = 0;
        for (const std::string& path : h.picturePaths()) hits += h.site.Hits(path);
        QVERIFY(hits <= int(h.picturePaths().size()) + 2);
        QCOMPARE(h.RecordedNames().size(), h.picturePaths().size());
        QVERIFY(!h.pauseFilesExist());
        // The numbers after the end are the resumed crawl's own.
        QCOMPARE(Number(view, "Pictures downloaded"), int(h.picturePaths().size() - beforePause));
        QCOMPARE(Number(view, "Pictures in queue waiting for download"), 0);
        QCOMPARE(Number(view, "Current connections"), 0);
    }

    // Abort ends the crawl without pause files, and the next Start asks nothing.
    void abortedCrawlLeavesNothingToResume() {
        CMonitorHarness h(40, 200, 2);
        CMonitorView view(*h.session);
        QSignalSpy ended(&view, &CMonitorView::CrawlEnded);
        QVERIFY(view.Start());
        QTRY_VERIFY_WITH_TIMEOUT(Number(view, "Pictures downloaded") >= 1, kCrawlEnds);
        view.Abort();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kCrawlEnds);
        QCOMPARE(h.dialogs.Texts(), std::vector<std::string>{"Download Aborted."});
        QVERIFY(!h.pauseFilesExist());
        QCOMPARE(h.recordedPictures(), size_t(view.monitor().stats.picturesDownloaded.load()));

        h.dialogs.log.clear();
        QVERIFY(view.Start());
        view.Abort();
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 2, kCrawlEnds);
        QCOMPARE(h.dialogs.Texts(), std::vector<std::string>{"Download Aborted."});
    }

    // Pause pressed while workers wait for the window to store their pictures: the window
    // stores them and the crawl ends; every picture counted is recorded, once.
    void pauseWhilePicturesAreHandedOver() {
        CMonitorHarness h(60, 0, 8);
        CMonitorView view(*h.session);
        QSignalSpy ended(&view, &CMonitorView::CrawlEnded);
        std::multiset<int32_t> storedIds;
        connect(&view.pictureSink(), &snap::CQtPictureSink::PictureStored, &view,
                [&](const snap::PictureRecord& row) {
                    QCOMPARE(QThread::currentThread(), qApp->thread());
                    storedIds.insert(row.pictureId);
                    // A worker waits inside this call, holding the crawl's record mutex.
                    if (storedIds.size() == 1) view.Pause();
                });
        QVERIFY(view.Start());
        QTRY_COMPARE_WITH_TIMEOUT(ended.size(), 1, kCrawlEnds);
        QCOMPARE(view.monitor().state(), MonitorState::Idle);
        QVERIFY(Contains(h.dialogs.Texts(), "Download Paused."));
        QCOMPARE(storedIds.size(), size_t(view.monitor().stats.picturesDownloaded.load()));
        QCOMPARE(std::set<int32_t>(storedIds.begin(), storedIds.end()).size(), storedIds.size());
        QCOMPARE(h.recordedPictures(), storedIds.size());
    }

    // A start that fails leaves the crawl-running flag as it was, having set it first.
    void refusedStartClearsTheRunningFlag_data() {
        QTest::addColumn<bool>("titled");
        QTest::addColumn<QString>("logged");
        QTest::newRow("no enabled task")
            << true
            << "There are no enabled tasks in this project,please new or enable a task first.";
        QTest::newRow("untitled, save cancelled") << false << "file dialog";
    }
    void refusedStartClearsTheRunningFlag() {
        QFETCH(bool, titled);
        QFETCH(QString, logged);
        CMonitorHarness h(1, 0, 1);
        snap::CProjectFile& project = h.session->project();
        if (titled) {
            snap::TaskRecord task = *project.FindTask(h.taskId);
            task.disabled = 1;
            QCOMPARE(project.UpdateTask(task.id, task), 1);
        } else {
            project.Reset();
            snap::TaskRecord task = snap::NewRootRecord();
            task.id = 1;
            snap::SetText(task.startUrl, h.site.Url("/gallery.html"));
            project.AddTask(task);
        }
        CMonitorView view(*h.session);
        QSignalSpy running(h.session.get(), &snap::CAppSession::CrawlRunningChanged);
        QVERIFY(!view.Start());
        QCOMPARE(running.size(), 2);
        QCOMPARE(running[0].at(0).toBool(), true);
        QCOMPARE(running[1].at(0).toBool(), false);
        QCOMPARE(h.dialogs.log.size(), size_t(1));
        QCOMPARE(QString::fromStdString(h.dialogs.log[0].text), logged);
        QVERIFY(h.dialogs.log[0].crawlRunning);
        QCOMPARE(h.site.TotalHits(), 0);
    }

    // Cancel in the loading progress starts nothing and keeps the pause files.
    void cancelledLoadOfPausedLinksStartsNothing() {
        CMonitorHarness h(4, 0, 2);
        {
            snap::CrawlStats stats;
            snap::CLinkBase links(stats);
            links.SetCrawlEntries({snap::test::EntryFor(h.taskId)});
            for (const std::string& path : h.picturePaths()) {
                links.AddLink(snap::test::Link(h.site.Url(path), h.taskId, 1, h.site.Url("/")));
            }
            std::filesystem::create_directories(h.session->project().folder());
            QCOMPARE(links.SavePaused(snap::PauseBaseIn(h.session->project().folder())), 1);
        }
        CMonitorView view(*h.session);
        h.dialogs.answers = {true};
        bool wasModal = false;
        QTimer::singleShot(0, &view, [&] {
            auto* dialog = qobject_cast<snap::CPauseLoadDialog*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            wasModal = dialog->windowModality() == Qt::ApplicationModal;
            dialog->cancel();
        });
        QVERIFY(!view.Start());
        QVERIFY(wasModal);
        QVERIFY(!h.session->crawlRunning());
        QVERIFY(h.pauseFilesExist());
        QCOMPARE(h.site.TotalHits(), 0);
    }

    // The page is never destroyed under a running crawl: going away aborts it and waits for
    // its end, storing what the workers hand over meanwhile.
    void destroyingThePageEndsTheCrawlFirst() {
        CMonitorHarness h(40, 50, 4);
        auto view = std::make_unique<CMonitorView>(*h.session);
        QVERIFY(view->Start());
        QTRY_VERIFY_WITH_TIMEOUT(h.recordedPictures() >= 2, kCrawlEnds);
        view.reset();
        QVERIFY(!h.session->crawlRunning());
        QVERIFY(!h.pauseFilesExist());
        const size_t recorded = h.recordedPictures();
        QTest::qWait(300);
        QCOMPARE(h.recordedPictures(), recorded);
    }

private:
    snap::test::TempDir home_;
};

// The listener's notices from the crawl's threads run on the window's thread.
class CrawlListenerTest : public QObject {
    Q_OBJECT
private slots:
    void noticesFromOtherThreadsArriveOnTheWindowThread() {
        snap::test::CLoggedDialogs dialogs;
        snap::CQtCrawlListener listener(dialogs);
        QThread* finishedOn = nullptr;
        QThread* pauseOn = nullptr;
        connect(&listener, &snap::CQtCrawlListener::ControlThreadFinished, this,
                [&] { finishedOn = QThread::currentThread(); });
        connect(&listener, &snap::CQtCrawlListener::PauseWanted, this,
                [&] { pauseOn = QThread::currentThread(); });
        std::thread control([&] {
            listener.ShowMessage("Can't create download thread,perhaps memory not enough.");
            listener.PauseRequested();
            listener.ControlThreadEnded();
        });
        control.join();
        QVERIFY(dialogs.log.empty());  // nothing ran on the control thread
        QTRY_VERIFY(finishedOn != nullptr);
        QCOMPARE(dialogs.log.size(), size_t(1));
        QCOMPARE(dialogs.log[0].thread, qApp->thread());
        QCOMPARE(finishedOn, qApp->thread());
        QCOMPARE(pauseOn, qApp->thread());
    }

    // Rows are written by workers and painted only when the tree refreshes, as written,
    // percent signs of the address included.
    void rowsArePaintedOnRefresh() {
        snap::CQtProgressRow first;
        snap::CQtProgressRow second;
        CConnectionTree tree;
        tree.AddRow(&first);
        tree.AddRow(&second);
        QCOMPARE(tree.root()->childCount(), 2);
        std::thread worker([&] {
            first.ShowProgress("Downloading <http://h/a%20b%p.jpg>", 40);
            second.ShowProgress("Waiting...", 0);
            first.ShowProgress("Downloading <http://h/a%20b%p.jpg>", std::nullopt);
        });
        worker.join();
        QCOMPARE(tree.bar(0)->text(), QStringLiteral("Waiting...  0%"));
        tree.Refresh();
        QCOMPARE(tree.bar(0)->text(), QStringLiteral("Downloading <http://h/a%20b%p.jpg>  40%"));
        QCOMPARE(tree.bar(1)->text(), QStringLiteral("Waiting...  0%"));
    }

    void loadingProgressFollowsTheRecords() {
        snap::CPauseLoadDialog dialog;
        dialog.SetTotal(4);
        QVERIFY(dialog.isVisible());
        QVERIFY(!dialog.Cancelled());
        dialog.Report(true);
        dialog.Report(false);
        QCOMPARE(dialog.value(), 50);
        dialog.Report(true);
        dialog.Report(true);
        QVERIFY(!dialog.isVisible());
        snap::CPauseLoadDialog empty;
        empty.SetTotal(0);
        empty.Report(true);
        QCOMPARE(empty.value(), 0);
        QVERIFY(!empty.isVisible());
    }
};

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    int failed = 0;
    {
        MonitorViewTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    {
        CrawlListenerTest test;
        failed += QTest::qExec(&test, argc, argv);
    }
    return failed == 0 ? 0 : 1;
}

#include "monitorview_test.moc"
