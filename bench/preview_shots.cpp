// Screenshots of the preview window and the full-screen window for review: the main window
// with the preview showing a picture, the full-screen window with a large picture at its own
// size panned, the same picture fitted to the screen, and the full-screen context menu.
//
// usage: preview_shots PROJECT.SGP DIR LARGE-PICTURE   (run on an X server, e.g. under
// xvfb-run; LARGE-PICTURE replaces the file of the first picture of the project, so give it a
// copy of a project; the settings come from SNAPGARNER_HOME)

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QListView>
#include <QMenu>
#include <QScreen>
#include <QTimer>
#include <iostream>

#include "records/settingsstore.h"
#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "store/projectdialogs.h"
#include "ui/appsession.h"
#include "ui/browser/thumbview.h"
#include "ui/browser/xlistctrl.h"
#include "ui/mainframe.h"
#include "ui/preview/fullscreen.h"
#include "ui/preview/previewbar.h"

namespace {

class CQuietDialogs : public snap::ProjectDialogs {
public:
    std::optional<std::string> AskFileName(FileDialogKind, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> AskPassword() override { return std::nullopt; }
    void ShowMessage(std::string_view text) override { std::cerr << text << "\n"; }
    bool AskQuestion(std::string_view) override { return false; }
};

void Settle(int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) QApplication::processEvents(QEventLoop::AllEvents, 20);
}

void WaitForPreview(const snap::CPreviewBar& preview) {
    QElapsedTimer clock;
    clock.start();
    while (preview.decoding() && clock.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 20);
    Settle(300);
}

bool Save(const QPixmap& shot, const QString& dir, const char* name) {
    if (shot.save(dir + QLatin1Char('/') + QLatin1String(name))) return true;
    std::cerr << "cannot write " << name << "\n";
    return false;
}

void Press(QWidget* window, int key, int times) {
    for (int i = 0; i < times; ++i) {
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(window, &press);
    }
}

void Select(snap::CThumbView& view, int row) {
    QAbstractItemView* list = view.list()->currentView();
    list->setCurrentIndex(list->model()->index(row, 0));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (argc < 4) {
        std::cerr << "usage: preview_shots PROJECT.SGP DIR LARGE-PICTURE\n";
        return 2;
    }
    const QString dir = QString::fromLocal8Bit(argv[2]);
    snap::CIniSettingsStore store(snap::SettingsFilePath());
    CQuietDialogs dialogs;
    snap::CAppSession session(store, dialogs, snap::ProfileFilePath(), snap::DataFolder());
    (void)snap::LoadSettings(session.settings(), store);
    snap::CMainFrame frame(session);
    frame.resize(1280, 800);
    frame.OpenAtStart(argv[1]);
    frame.show();
    Settle(500);

    snap::CThumbView& pictures = *frame.picturesView();
    snap::CPreviewBar& preview = *frame.preview();
    Select(pictures, 3);
    WaitForPreview(preview);
    bool ok = Save(frame.grab(), dir, "preview-dock.png");

    // The large picture in place of the first picture's file.
    Select(pictures, 0);
    const QString first = QString::fromStdString(pictures.pager().currentFile());
    QFile::remove(first);
    if (!QFile::copy(QString::fromLocal8Bit(argv[3]), first)) {
        std::cerr << "cannot copy the large picture\n";
        return 1;
    }
    Select(pictures, 1);
    Select(pictures, 0);
    WaitForPreview(preview);
    ok = Save(frame.grab(), dir, "preview-dock-large.png") && ok;

    snap::CFullScreen& fullScreen = *preview.fullScreen();
    session.settings().fitPage = 1;
    frame.Execute(snap::Command::ViewPicture);
    Settle(500);
    Press(&fullScreen, Qt::Key_Right, 6);
    Press(&fullScreen, Qt::Key_Down, 3);
    Settle(300);
    ok = Save(fullScreen.grab(), dir, "fullscreen-fullsize-panned.png") && ok;

    // The context menu, over the screen.
    QTimer::singleShot(700, [&] {
        QScreen* screen = fullScreen.screen();
        ok = Save(screen->grabWindow(0), dir, "fullscreen-menu.png") && ok;
        if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    });
    const QPointF at(300, 200);
    QMouseEvent right(QEvent::MouseButtonPress, at, fullScreen.mapToGlobal(at), Qt::RightButton,
                      Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(&fullScreen, &right);
    frame.Execute(snap::Command::ClosePicture);

    session.settings().fitPage = 0;
    frame.Execute(snap::Command::ViewPicture);
    Settle(500);
    ok = Save(fullScreen.grab(), dir, "fullscreen-fit.png") && ok;
    frame.Execute(snap::Command::ClosePicture);
    frame.close();
    return ok ? 0 : 1;
}
