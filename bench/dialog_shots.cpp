// Screenshots of the options dialog and the drop box for review: each page of "System
// options", the range message, the drop box on the desktop beside the main window, and its
// context menu.
//
// usage: dialog_shots DIR   (run on an X server, e.g. under xvfb-run; the settings come from
// SNAPGARNER_HOME)

#include <QApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>
#include <iostream>
#include <memory>

#include "settings/inisettingsstore.h"
#include "store/apppaths.h"
#include "store/projectdialogs.h"
#include "ui/appsession.h"
#include "ui/dialogs/optionsdialog.h"
#include "ui/dialogs/updownbox.h"
#include "ui/dropbox/dragdialog.h"
#include "ui/mainframe.h"

namespace {

// Gives no file name or password, sends messages to stderr and answers every question No, so the
// program never waits on a prompt.
class CQuietDialogs : public snap::ProjectDialogs {
public:
    std::optional<std::string> AskFileName(FileDialogKind, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> AskPassword() override { return std::nullopt; }
    void ShowMessage(std::string_view text) override { std::cerr << text << "\n"; }
    bool AskQuestion(std::string_view) override { return false; }
};

// Runs the event loop for ms milliseconds, at most 20 ms per processEvents call, so that paints
// queued by show or ShowPage are done before a shot.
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

// Grabs the whole primary screen (window 0), so separate windows such as a message box or a popup
// menu appear in the shot, which a widget's grab() would not show.
QPixmap Screen() {
    return QGuiApplication::primaryScreen()->grabWindow(0);
}

bool ShootOptions(snap::CAppSession& session, const QString& dir) {
    snap::OptionValues values{session.settings(), false};
    snap::COptionsDialog dialog(values);
    dialog.show();
    Settle(300);
    bool ok = true;
    // One name per page, for pages 0 to 3 in the order ShowPage takes them.
    const char* names[] = {"options-general.png", "options-download.png", "options-browser.png",
                           "options-slideshow.png"};
    for (int page = 0; page < 4; ++page) {
        dialog.ShowPage(page);
        Settle(150);
        ok = Save(dialog.grab(), dir, names[page]) && ok;
    }
    // The range message over the dialog: 1000 typed in the time-out box.
    dialog.ShowPage(1);
    // The cast is static, so it relies on page 1 being a CPropDownload.
    auto* download = static_cast<snap::CPropDownload*>(dialog.page(1));
    download->timeout->edit->setText(QStringLiteral("1000"));
    // Set before accept() so that, if accept() raises a modal message, the timer fires inside that
    // message's loop 400 ms later, photographs the screen and closes the modal, letting accept()
    // go on.
    QTimer::singleShot(400, [&] {
        Settle(200);
        ok = Save(Screen(), dir, "options-range-message.png") && ok;
        if (QWidget* modal = QApplication::activeModalWidget()) modal->close();
    });
    dialog.accept();
    return ok;
}

bool ShootDropBox(snap::CMainFrame& frame, const QString& dir) {
    // The frame ends at x 940, so the box moved to x 980 sits beside it in the desktop shot.
    frame.setGeometry(40, 60, 900, 600);
    frame.show();
    snap::CDragDialog* box = frame.dropBox();
    box->move(980, 90);
    box->show();
    box->raise();
    Settle(500);
    bool ok = Save(Screen(), dir, "dropbox-desktop.png");
    // The unique_ptr deletes the menu on return. popup() does not block, so Settle lets the menu
    // appear before the shot.
    std::unique_ptr<QMenu> menu(box->NewContextMenu());
    menu->popup(box->mapToGlobal(QPoint(5, 5)));
    Settle(400);
    ok = Save(Screen(), dir, "dropbox-menu.png") && ok;
    menu->close();
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    // Usage is checked before QApplication is built, so a wrong call exits with 2 without starting
    // the GUI.
    if (argc != 2) {
        std::cerr << "usage: dialog_shots DIR\n";
        return 2;
    }
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Snapgarner"));
    const QString dir = QString::fromLocal8Bit(argv[1]);
    snap::CIniSettingsStore store(snap::SettingsFilePath());
    CQuietDialogs dialogs;
    snap::CAppSession session(store, dialogs, snap::ProfileFilePath(), "/tmp");
    snap::CMainFrame frame(session);
    frame.OpenAtStart("");
    // Both sets of shots are taken even if the first fails, and the exit code is 1 if any file
    // could not be written.
    const bool options = ShootOptions(session, dir);
    const bool dropBox = ShootDropBox(frame, dir);
    frame.close();
    return options && dropBox ? 0 : 1;
}
