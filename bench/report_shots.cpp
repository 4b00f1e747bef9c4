// Screenshots of the Report tab and of the Database menu's run for review: the main window
// showing the Report tab of a project, the progress dialog of "Rebuild thumbnails" while it
// runs, the message it leaves and the reopened project's pictures.
//
// usage: report_shots PROJECT.SGP DIR   (run on an X server, e.g. under xvfb-run; the project is
// rewritten by the run, so give it a copy; the settings come from SNAPGARNER_HOME)

#include <QApplication>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <iostream>

#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "ui/appsession.h"
#include "ui/dialogs/maintancedlg.h"
#include "ui/dialogs/qtprojectdialogs.h"
#include "ui/mainframe.h"

namespace {

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

bool Save(const QPixmap& shot, const QString& dir, const char* name) {
    if (shot.save(dir + QLatin1Char('/') + QLatin1String(name))) return true;
    std::cerr << "cannot write " << name << "\n";
    return false;
}

// The whole screen, so that a dialog is seen over the main window.
QPixmap Screen() {
    return QGuiApplication::primaryScreen()->grabWindow(0);
}

template <typename Window>
Window* Shown() {
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (auto* found = qobject_cast<Window*>(window); found && found->isVisible()) return found;
    }
    return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 3) {
        std::cerr << "usage: report_shots PROJECT.SGP DIR\n";
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[2]);
    snap::CIniSettingsStore store(snap::SettingsFilePath());
    snap::CQtProjectDialogs dialogs;
    snap::CAppSession session(store, dialogs, snap::ProfileFilePath(), snap::DataFolder());
    (void)snap::LoadSettings(session.settings(), store);
    snap::CMainFrame frame(session);
    dialogs.SetParent(&frame);
    frame.resize(1280, 800);
    frame.OpenAtStart(argv[1]);
    frame.show();
    Settle(300);
    frame.tabs()->setCurrentIndex(snap::CMainFrame::ReportTab);
    Settle(300);
    bool ok = Save(frame.grab(), dir, "report-tab.png");

    // The progress dialog is taken once it has counted some rows, the message when it shows.
    bool progressTaken = false;
    bool messageTaken = false;
    QElapsedTimer messageSeen;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (auto* progress = Shown<snap::CMaintanceDlg>();
            progress && !progressTaken && progress->items() > 0) {
            ok = Save(Screen(), dir, "maintenance-progress.png") && ok;
            progressTaken = true;
        }
        // The message is taken once the window system has had time to draw it.
        auto* message = Shown<QMessageBox>();
        if (!message || messageTaken) return;
        if (!messageSeen.isValid()) messageSeen.start();
        if (messageSeen.elapsed() < 500) return;
        ok = Save(Screen(), dir, "maintenance-done.png") && ok;
        messageTaken = true;
        message->accept();
    });
    watch.start(5);
    frame.Execute(snap::Command::RebuildThumbnails);
    watch.stop();
    // The reopened project in the Pictures tab, with the rebuilt thumbnails.
    frame.tabs()->setCurrentIndex(snap::CMainFrame::PicturesTab);
    Settle(1500);
    ok = Save(frame.grab(), dir, "pictures-after-rebuild.png") && ok;
    if (!progressTaken || !messageTaken) {
        std::cerr << "the progress dialog or the message was not seen\n";
        ok = false;
    }
    frame.close();
    return ok ? 0 : 1;
}
