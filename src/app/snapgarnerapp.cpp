#include "app/snapgarnerapp.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QScreen>
#include <QStandardPaths>
#include <QTimer>

#include "analysis/scriptprobe.h"
#include "app/startoptions.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "ui/appsession.h"
#include "ui/commands.h"
#include "ui/dialogs/qtprojectdialogs.h"
#include "ui/mainframe.h"

namespace snap {
namespace {

constexpr const char* kUsage =
    "usage: snapgarner [--home DIR] [FILE.SGP]\n"
    "  --home DIR  folder of the settings and profile files (also SNAPGARNER_HOME)\n"
    "  FILE.SGP    the project to open (else the one open at the last exit)\n";

// Where a first save suggests its file name: the user's Pictures folder, else the home folder.
std::string DefaultProjectFolder() {
    const QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (!pictures.isEmpty() && QDir(pictures).exists()) return pictures.toStdString();
    return QDir::homePath().toStdString();
}

}  // namespace

int RunSnapgarner(int argc, char** argv) {
    const std::optional<StartOptions> options =
        ParseStartOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!options) {
        std::fputs(kUsage, stderr);
        return 2;
    }
    if (!options->home.empty()) ::setenv("SNAPGARNER_HOME", options->home.c_str(), 1);

    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Kestrelyn"));
    QApplication::setApplicationName(QStringLiteral("Snapgarner"));

    CIniSettingsStore store(SettingsFilePath());
    const ScriptSupportReport scripts = CheckScriptSupportAtStart(store);
    if (!scripts.message.empty()) {
        QMessageBox::information(nullptr, QStringLiteral("Snapgarner"),
                                 QString::fromStdString(scripts.message));
    }

    CQtProjectDialogs dialogs;
    CAppSession session(store, dialogs, ProfileFilePath(), DefaultProjectFolder());
    CMainFrame frame(session);
    dialogs.SetParent(&frame);
    frame.OpenAtStart(options->projectPath);
    if (frame.RestoreLayout()) {
        frame.show();
    } else {
        // Maximised; the screen's size also stands where no window manager maximises.
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            frame.setGeometry(screen->availableGeometry());
        }
        frame.showMaximized();
    }
    if (options->quitAfterShow) QTimer::singleShot(0, &app, &QCoreApplication::quit);
    const int status = QApplication::exec();
    // A quit that did not come through the window (the desktop session ending) may find a
    // crawl running: it is aborted, and its end awaited with the event loop running, before
    // the windows and the project it uses go away.
    if (session.crawlRunning()) {
        frame.Execute(Command::Abort);
        while (session.crawlRunning()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        }
    }
    // The window is closed by the user or by quitting: either way the project is saved and
    // the layout kept.
    frame.close();
    return status;
}

}  // namespace snap
