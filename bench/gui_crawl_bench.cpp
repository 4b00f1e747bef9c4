// A crawl run from the monitor page of the desktop program, measured: how long the event loop
// of the window thread stalls (the longest gap between two ticks of a 10 ms timer) and the
// crawl's wall time from Start to the handled end. Prints one JSON object.
//
// usage: gui_crawl_bench PROJECT.SGP [--threads N] [--min-pause MS] [--shots DIR]
//   The settings and profiles come from $SNAPGARNER_HOME. With --shots nothing is measured:
//   the crawl is paused after 3 s and resumed, and pictures of the page during the crawl, of
//   the resume question and of the loading progress are written to DIR.

#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMessageBox>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>
#include <iostream>
#include <string>

#include "records/settingsstore.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "store/picturebase.h"
#include "store/projectdialogs.h"
#include "ui/appsession.h"
#include "ui/bridge/pauseloaddialog.h"
#include "ui/bridge/qtpicturesink.h"
#include "ui/browser/thumbview.h"
#include "ui/monitor/monitorview.h"

namespace {

void Save(QWidget& widget, const QString& dir, const char* name) {
    if (!widget.grab().save(dir + QLatin1Char('/') + QLatin1String(name))) {
        std::cerr << "cannot write " << name << "\n";
    }
}

// Messages go to stderr; no file dialog is needed. Questions are answered No, or, when
// pictures are taken, shown in a message box that is photographed and answered Yes.
class CBenchDialogs : public snap::ProjectDialogs {
public:
    QString shots;
    QWidget* window = nullptr;

    std::optional<std::string> AskFileName(FileDialogKind, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> AskPassword() override { return std::nullopt; }
    void ShowMessage(std::string_view text) override { std::cerr << "message: " << text << "\n"; }
    bool AskQuestion(std::string_view text) override {
        if (shots.isEmpty()) {
            std::cerr << "question (answered No): " << text << "\n";
            return false;
        }
        QMessageBox question(QMessageBox::Question, QStringLiteral("Snapgarner"),
                             QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())),
                             QMessageBox::Yes | QMessageBox::No, window);
        question.show();
        QApplication::processEvents();
        Save(question, shots, "resume-question.png");
        return true;
    }
};

// The longest gap between ticks of a 10 ms timer on the window thread.
class CStallMeter : public QObject {
public:
    CStallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            const qint64 gap = clock_.restart();
            if (gap > longest_) {
                longest_ = gap;
                longestAt_ = since_.elapsed();
            }
            if (gap > 100) ++over100_;
        });
        clock_.start();
        since_.start();
        timer_.start();
    }
    [[nodiscard]] qint64 longest() const { return longest_; }
    [[nodiscard]] int over100() const { return over100_; }
    // When the longest gap ended, in ms since the meter started.
    [[nodiscard]] qint64 longestAt() const { return longestAt_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    QElapsedTimer since_;
    qint64 longest_ = 0;
    qint64 longestAt_ = 0;
    int over100_ = 0;
};

// Pictures instead of measurements: the page during the crawl, then a pause and a resumed
// start that shows the question and the loading of the paused links.
int RunForShots(snap::CMonitorView& view, QWidget& window, const QString& dir) {
    int ended = 0;
    QObject::connect(&view, &snap::CMonitorView::CrawlEnded, &view, [&] {
        if (++ended == 2) {
            QApplication::quit();
            return;
        }
        // Photographs the loading progress once it has gone some way.
        auto* watch = new QTimer(&view);
        QObject::connect(watch, &QTimer::timeout, &view, [watch, dir] {
            auto* loading =
                qobject_cast<snap::CPauseLoadDialog*>(QApplication::activeModalWidget());
            if (loading && loading->value() >= 30) {
                Save(*loading, dir, "loading-paused-links.png");
                watch->deleteLater();
            }
        });
        watch->start(0);
        QTimer::singleShot(100, &view, [&view] { (void)view.Start(); });
    });
    QTimer::singleShot(2500, &window, [&] { Save(window, dir, "monitor-crawl.png"); });
    QTimer::singleShot(3000, &view, [&view] { view.Pause(); });
    if (!view.Start()) return 1;
    return QApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 2) {
        std::cerr << "usage: gui_crawl_bench PROJECT.SGP [--threads N] [--min-pause MS] "
                     "[--shots DIR]\n";
        return 2;
    }
    const std::string projectPath = argv[1];
    int threads = 8;
    int minPause = 0;
    QString shots;
    for (int i = 2; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--threads")
            threads = std::atoi(argv[i + 1]);
        else if (option == "--min-pause")
            minPause = std::atoi(argv[i + 1]);
        else if (option == "--shots")
            shots = QString::fromLocal8Bit(argv[i + 1]);
    }

    snap::CIniSettingsStore store(snap::SettingsFilePath());
    CBenchDialogs dialogs;
    snap::CAppSession session(store, dialogs, snap::ProfileFilePath(), snap::DataFolder());
    if (!session.commands().OpenPath(projectPath)) {
        std::cerr << "cannot open " << projectPath << "\n";
        return 1;
    }
    session.settings().threads = threads;
    session.settings().minPause = minPause;
    session.settings().delay = 0;

    QWidget window;
    window.setWindowTitle(QStringLiteral("Monitor"));
    auto* layout = new QVBoxLayout(&window);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* view = new snap::CMonitorView(session);
    layout->addWidget(view, 1);
    // The Pictures view follows the crawl as in the main window, so that the hand-over's wait
    // includes showing each new picture.
    auto* pictures = new snap::CThumbView(session);
    layout->addWidget(pictures, 1);
    QObject::connect(&view->pictureSink(), &snap::CQtPictureSink::PictureArriving, pictures,
                     &snap::CThumbView::PictureArriving);
    QObject::connect(&view->pictureSink(), &snap::CQtPictureSink::PictureStored, pictures,
                     &snap::CThumbView::PictureStored);
    pictures->ProjectReplaced();
    pictures->SelectTask(true, 0);
    auto* status = new QStatusBar;
    auto* statusText = new QLabel;
    statusText->setMinimumWidth(434);
    status->addPermanentWidget(statusText);
    layout->addWidget(status);
    QObject::connect(view, &snap::CMonitorView::StatusText, statusText, &QLabel::setText);
    window.resize(1000, 900);
    window.show();

    if (!shots.isEmpty()) {
        dialogs.shots = shots;
        dialogs.window = &window;
        return RunForShots(*view, window, shots);
    }

    // The window is shown and painted before the measured part begins.
    QElapsedTimer settle;
    settle.start();
    while (settle.elapsed() < 300) QApplication::processEvents(QEventLoop::AllEvents, 50);

    CStallMeter meter;
    QElapsedTimer wall;
    qint64 crawlMs = -1;
    qint64 startMs = -1;
    QObject::connect(view, &snap::CMonitorView::CrawlEnded, &app, [&] {
        crawlMs = wall.elapsed();
        QTimer::singleShot(0, &app, &QApplication::quit);
    });
    // The Start command runs from the event loop, as a click on its button would.
    QTimer::singleShot(20, &app, [&] {
        wall.start();
        if (!view->Start()) {
            std::cerr << "the crawl did not start\n";
            QApplication::exit(1);
        }
        startMs = wall.elapsed();
    });
    if (QApplication::exec() != 0) return 1;

    std::printf(
        "{\"threads\": %d, \"minPause\": %d, \"startCommandMs\": %lld, \"crawlSeconds\": %.2f, "
        "\"longestStallMs\": %lld, "
        "\"longestStallAtMs\": %lld, \"stallsOver100ms\": %d, \"pictures\": %d, "
        "\"longestHandOverMs\": %.1f}\n",
        threads, minPause, static_cast<long long>(startMs), static_cast<double>(crawlMs) / 1000.0,
        static_cast<long long>(meter.longest()), static_cast<long long>(meter.longestAt()),
        meter.over100(), view->monitor().stats.picturesDownloaded.load(),
        static_cast<double>(view->pictureSink().longestWait().count()) / 1000.0);
    return 0;
}
