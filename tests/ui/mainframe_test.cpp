// The main window driven as a user drives it: its commands run through the project commands
// with scripted dialogs, over an in-memory settings store that outlives each "run" of the
// program.

#include <QAbstractButton>
#include <QAction>
#include <QDockWidget>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMimeData>
#include <QStatusBar>
#include <QTabWidget>
#include <QTimer>
#include <QToolBar>
#include <QtTest>
#include <memory>
#include <set>

#include "common/fixedtext.h"
#include "records/newrecords.h"
#include "records/uisettings.h"
#include "scripteddialogs.h"
#include "support/tempdir.h"
#include "ui/appsession.h"
#include "ui/commandtexts.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/dialogs/optionsdialog.h"
#include "ui/dialogs/passworddialog.h"
#include "ui/dialogs/setpassworddialog.h"
#include "ui/dialogs/updownbox.h"
#include "ui/dropbox/dragdialog.h"
#include "ui/helppages.h"
#include "ui/mainframe.h"
#include "ui/monitor/monitorview.h"
#include "ui/project/dockingwnd.h"
#include "ui/project/profileview.h"
#include "ui/project/taskwizard.h"
#include "ui/project/wizardpages.h"

using snap::CAppSession;
using snap::CMainFrame;
using snap::Command;
using snap::test::CScriptedDialogs;

namespace {

using Log = std::vector<std::string>;

// One run of the program: a session and its main window over the test's store and dialogs.
struct Run {
    // Builds one program run. session is declared before frame, so it is built first and outlives
    // the window built on it. The profile path lies under home and the project folder is given as
    // folder.
    Run(snap::SettingsStore& store, CScriptedDialogs& dialogs, const std::string& home,
        const std::string& folder)
        : session(store, dialogs, home + "/Snapgarner.prf", folder), frame(session) {}
    CAppSession session;
    CMainFrame frame;
};

// All menu actions of a menu and its submenus.
QList<QAction*> MenuActions(const QList<QAction*>& actions) {
    // Walks depth first. Each action comes before the actions of its own submenu, so both a
    // submenu entry and everything under it end up in the list.
    QList<QAction*> all;
    for (QAction* action : actions) {
        all << action;
        if (action->menu()) all << MenuActions(action->menu()->actions());
    }
    return all;
}

// Hands every modal dialog shown while it lives to act, which must close it.
class CModalWatch {
public:
    // The 5 ms timer fires only while an event loop spins, such as inside a modal dialog's exec.
    // So the check runs while a command is blocked on a dialog.
    explicit CModalWatch(std::function<void(QDialog*)> act) {
        QObject::connect(&timer_, &QTimer::timeout, [act = std::move(act)] {
            // act is called again on every tick while the same dialog stays up, so it must close
            // the dialog or the command never returns.
            auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget());
            if (modal && modal->isVisible()) act(modal);
        });
        timer_.start(5);
    }

private:
    // The connection and the polling end with this timer, so the watch stops acting when it goes
    // out of scope.
    QTimer timer_;
};

// Drops data on the drop box as a drag from another program would.
bool DropOn(snap::CDragDialog& box, const QMimeData& data) {
    // Aims at the centre of the box, with the copy and move actions an outside drag would offer.
    const QPoint at(box.width() / 2, box.height() / 2);
    const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    // The enter event goes first so the box's drag-enter handling runs before the drop, as in a
    // real drag.
    QApplication::sendEvent(&box, &enter);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&box, &drop);
    // Reports whether the box's drop handling left the event accepted.
    return drop.isAccepted();
}

QStringList RecentEntries(CMainFrame& frame) {
    // Emitting aboutToShow lets the menu refresh itself as if the user opened it, before its
    // actions are read.
    emit frame.projectMenu()->aboutToShow();
    QStringList entries;
    for (QAction* action : frame.projectMenu()->actions()) {
        // A recent entry is a visible action whose text starts with '&' and a digit, for example
        // "&1 /tmp/x/Dogs.SGP". Other visible project menu items are left out.
        if (action->isVisible() && action->text().startsWith(QLatin1Char('&')) &&
            action->text().at(1).isDigit()) {
            entries << action->text();
        }
    }
    return entries;
}

}  // namespace

// Each private slot is one scenario. Several runs in one test share store_ and dialogs_, so
// settings written at one run's close are read by the next.
class MainFrameTest : public QObject {
    Q_OBJECT

    std::unique_ptr<snap::test::TempDir> home_;
    // Temporary folders for the home directory and for the project files. init replaces them
    // before each test, which drops the previous ones.
    std::unique_ptr<snap::test::TempDir> work_;
    // In-memory settings that the test reads back after a run closes, and that later runs load.
    snap::CMemorySettingsStore store_;
    // Supplies scripted answers (fileNames, passwords) and records each dialog asked for. The log
    // is compared through Take.
    CScriptedDialogs dialogs_;

    // Each call stands for a fresh start of the program over the same store and dialogs.
    std::unique_ptr<Run> Start() {
        return std::make_unique<Run>(store_, dialogs_, home_->path().string(),
                                     work_->path().string());
    }

    // A project file with the root record and one task.
    std::string MakeProject(const std::string& name, const std::string& password = "") {
        // The file goes into the work folder. Any failure aborts the whole test binary through
        // qFatal rather than failing one test.
        const std::string path = work_->File(name);
        snap::CProjectFile file;
        if (!file.Create(path)) qFatal("cannot create %s", path.c_str());
        file.AddTask(snap::NewRootRecord());
        // The second task hangs under record 0, the root just added, and draws its id from the
        // file's idCounter.
        file.AddTask(snap::NewTaskRecord(*file.FindTask(0), file.idCounter));
        if (!file.Save()) qFatal("cannot save %s", path.c_str());
        // The password is set only after the first save, and only when one is given.
        if (!password.empty() && !file.SetPassword(password)) qFatal("cannot protect it");
        return path;
    }

    static QString Title(const std::string& path) {
        // Expected window title for a path. An empty path gives the untitled project's title.
        return QStringLiteral("Snapgarner 1.1-") + QString::fromStdString(path);
    }

private slots:
    void init() {
        home_ = std::make_unique<snap::test::TempDir>();
        work_ = std::make_unique<snap::test::TempDir>();
        // Points the program's home at the fresh folder. The help pages test checks that pages are
        // written under it.
        qputenv("SNAPGARNER_HOME", QByteArray::fromStdString(home_->path().string()));
        // Fresh store and dialogs per test, so no setting, queued answer or log line carries over
        // from an earlier test.
        store_ = snap::CMemorySettingsStore();
        dialogs_ = CScriptedDialogs();
    }

    void menusCarryEveryCommandWithItsTextAndKey() {
        auto run = Start();
        const QList<QAction*> inMenus = MenuActions(run->frame.menuBar()->actions());
        // Offered by the picture views' context menus, by keys or by the tool bar only.
        const std::set<Command> elsewhere = {Command::ViewPicture,   Command::ClosePicture,
                                             Command::ShellOpen,     Command::ShellEdit,
                                             Command::ShowInBrowser, Command::SearchPictures,
                                             Command::ContextHelp,   Command::NextPane,
                                             Command::PreviousPane,  Command::RecentProjects};
        // Every command outside the elsewhere set must be a menu action whose text matches
        // CommandText. The failure message names the command.
        for (const Command command : snap::kAllCommands) {
            if (elsewhere.contains(command)) continue;
            QAction* action = run->frame.action(command);
            QVERIFY2(inMenus.contains(action), snap::CommandText(command));
            QCOMPARE(action->text(), QString::fromLatin1(snap::CommandText(command)));
        }
        QCOMPARE(run->frame.action(Command::NewProject)->shortcut(), QKeySequence("Ctrl+N"));
        QCOMPARE(run->frame.action(Command::DeleteChecked)->shortcut(), QKeySequence("Ctrl+Del"));
        QCOMPARE(run->frame.action(Command::ContextHelp)->shortcut(), QKeySequence("F1"));
        // Space, Del, Enter and Esc stay with the focused list.
        QVERIFY(run->frame.action(Command::CheckPicture)->shortcut().isEmpty());
        QVERIFY(run->frame.action(Command::DeletePicture)->shortcut().isEmpty());
    }

    void toolBarTabsDocksAndStatusBarAreLaidOut() {
        auto run = Start();
        QToolBar* bar = run->frame.findChild<QToolBar*>();
        QVERIFY(bar);
        const QList<Command> order = {Command::NewTask,        Command::RemoveTask,
                                      Command::Start,          Command::Pause,
                                      Command::Abort,          Command::NewProject,
                                      Command::OpenProject,    Command::SaveProject,
                                      Command::SearchPictures, Command::Options,
                                      Command::DeletePicture,  Command::CopyPictureTo,
                                      Command::MovePictureTo,  Command::PictureProperties,
                                      Command::ViewThumbnails, Command::ViewDetail,
                                      Command::About,          Command::WhatsThis};
        QList<QAction*> expected;
        // The toolbar's buttons must be exactly these 18 actions in this order.
        for (const Command command : order) expected << run->frame.action(command);
        QList<QAction*> buttons;
        int separators = 0;
        for (QAction* action : bar->actions()) {
            if (action->isSeparator()) {
                ++separators;
            } else {
                buttons << action;
            }
        }
        QCOMPARE(buttons, expected);
        // Only the number of separators is checked, not where they fall between the buttons.
        QCOMPARE(separators, 6);

        QTabWidget* tabs = run->frame.tabs();
        QStringList names;
        for (int i = 0; i < tabs->count(); ++i) names << tabs->tabText(i);
        QCOMPARE(names, (QStringList{"Pictures", "Search", "Report", "Option", "Monitor"}));
        QStringList docks;
        for (QDockWidget* dock : run->frame.findChildren<QDockWidget*>()) {
            docks << dock->windowTitle();
            // Every dock must sit in the left area, whatever its title.
            QCOMPARE(run->frame.dockWidgetArea(dock), Qt::LeftDockWidgetArea);
        }
        docks.sort();
        QCOMPARE(docks, (QStringList{"Preview Window", "Project Window"}));

        // Status pane 1 has a fixed width of 434. Text the monitor view sends through StatusText
        // lands in that pane.
        QCOMPARE(run->frame.statusPane(1)->width(), 434);
        emit run->frame.findChild<snap::CMonitorView*>()->StatusText(QStringLiteral("1.00KB"));
        QCOMPARE(run->frame.statusPane(1)->text(), QStringLiteral("1.00KB"));
    }

    void aCrawlMakesOnlyPauseAndAbortAvailable() {
        auto run = Start();
        QVERIFY(run->frame.action(Command::Start)->isEnabled());
        QVERIFY(!run->frame.action(Command::Pause)->isEnabled());
        // Switching the session's crawl state updates the actions at once, with no event loop in
        // between.
        run->session.SetCrawlRunning(true);
        QVERIFY(!run->frame.action(Command::Start)->isEnabled());
        QVERIFY(run->frame.action(Command::Pause)->isEnabled());
        QVERIFY(run->frame.action(Command::Abort)->isEnabled());
        QVERIFY(!run->frame.action(Command::NewProject)->isEnabled());
        QVERIFY(!run->frame.action(Command::SetPassword)->isEnabled());
        // A command that is not available does nothing, even when asked for directly.
        run->frame.Execute(Command::NewProject);
        // The empty dialog log shows that no dialog was asked for.
        QVERIFY(dialogs_.Take().empty());
        run->session.SetCrawlRunning(false);
        QVERIFY(run->frame.action(Command::Start)->isEnabled());
    }

    void closingIsRefusedWhileACrawlRuns() {
        const std::string path = MakeProject("Cats.SGP");
        auto run = Start();
        run->frame.OpenAtStart(path);
        run->frame.show();
        run->session.SetCrawlRunning(true);
        // close returns false while a crawl runs. The window stays up, the project stays open and
        // RECENT is not written yet.
        QVERIFY(!run->frame.close());
        QVERIFY(run->frame.isVisible());
        QCOMPARE(dialogs_.Take(),
                 Log{"message Project still downloading,please Abort or Pause the project "
                     "first."});
        QVERIFY(run->session.project().isOpen());
        QVERIFY(store_.GetText("PROJECT", "RECENT").empty());

        run->session.SetCrawlRunning(false);
        // Once the crawl stops, closing closes the project and stores its path as RECENT.
        QVERIFY(run->frame.close());
        QVERIFY(!run->session.project().isOpen());
        QCOMPARE(store_.GetText("PROJECT", "RECENT"), path);
    }

    void saveSuggestsTheNumberedNameAndTitlesTheWindow() {
        auto run = Start();
        run->frame.OpenAtStart("");
        QCOMPARE(run->frame.windowTitle(), Title(""));
        snap::CProjectFile& project = run->session.project();
        // Adds a task to the untitled project before it is saved.
        project.AddTask(snap::NewTaskRecord(*project.FindTask(0), project.idCounter));
        const std::string suggestion = work_->File("Project0000.SGP");
        // Answers the save prompt with the numbered name under the work folder. The log below
        // shows the prompt was offered that same name.
        dialogs_.fileNames.push_back(suggestion);
        run->frame.Execute(Command::SaveProject);
        QCOMPARE(dialogs_.Take(), Log{"save " + suggestion});
        QVERIFY(std::filesystem::exists(suggestion));
        QCOMPARE(run->frame.windowTitle(), Title(suggestion));
        // A saved project becomes entry 1 of the recent list.
        QCOMPARE(RecentEntries(run->frame),
                 QStringList{QStringLiteral("&1 ") + QString::fromStdString(suggestion)});

        // New Project: an untitled project, and the next suggestion counts on.
        run->frame.Execute(Command::NewProject);
        QCOMPARE(run->frame.windowTitle(), Title(""));
        // After a save of Project0000.SGP and a new project, the suggestion moves to
        // Project0001.SGP.
        QCOMPARE(run->session.commands().SuggestedFileName(), work_->File("Project0001.SGP"));
    }

    void openAddsToTheRecentListAndReopensAtTheNextStart() {
        const std::string cats = MakeProject("Cats.SGP");
        const std::string dogs = MakeProject("Dogs.SGP");
        {
            auto run = Start();
            run->frame.OpenAtStart("");
            // The two Open commands take these answers in order, so cats is opened first and dogs
            // second.
            dialogs_.fileNames = {cats, dogs};
            run->frame.Execute(Command::OpenProject);
            run->frame.Execute(Command::OpenProject);
            QCOMPARE(run->frame.windowTitle(), Title(dogs));
            // The most recent project is listed first, so dogs is &1 and cats &2.
            QCOMPARE(RecentEntries(run->frame),
                     (QStringList{"&1 " + QString::fromStdString(dogs),
                                  "&2 " + QString::fromStdString(cats)}));
            // Choosing an entry of the list opens it.
            for (QAction* entry : run->frame.projectMenu()->actions()) {
                if (entry->text() == "&2 " + QString::fromStdString(cats)) entry->trigger();
            }
            QCOMPARE(run->frame.windowTitle(), Title(cats));
            // Closing with cats open stores cats for the next start.
            QVERIFY(run->frame.close());
        }
        // Discards the first run's log, so the check at the end covers only the later runs.
        dialogs_.Take();
        {
            auto run = Start();
            run->frame.OpenAtStart("");
            // With no path given, the project open at the last exit is opened again.
            QCOMPARE(run->frame.windowTitle(), Title(cats));
            QVERIFY(run->frame.close());
        }
        {
            // A path on the command line comes before the one open at the last exit.
            auto run = Start();
            run->frame.OpenAtStart(dogs);
            QCOMPARE(run->frame.windowTitle(), Title(dogs));
        }
        QVERIFY(dialogs_.Take().empty());
    }

    void aProtectedProjectAsksUntilThePasswordIsRight() {
        const std::string path = MakeProject("Secret.SGP", "open sesame");
        auto run = Start();
        // One wrong answer followed by the right one. The log shows a prompt, the error message
        // and a second prompt.
        dialogs_.passwords = {"wrong", "open sesame"};
        run->frame.OpenAtStart(path);
        QCOMPARE(dialogs_.Take(), (Log{"password", "message Invalidate Password", "password"}));
        QCOMPARE(run->frame.windowTitle(), Title(path));

        // Cancelling the prompt leaves an untitled project.
        dialogs_.fileNames = {path};
        // Both scripted passwords are already used, so this open cannot be completed with a
        // password.
        run->frame.Execute(Command::OpenProject);
        dialogs_.Take();
        QCOMPARE(run->frame.windowTitle(), Title(""));
    }

    void aProjectOpenInAnotherProgramSaysSo() {
        const std::string path = MakeProject("Busy.SGP");
        // This second handle keeps the file open for the rest of the test, so the window's attempt
        // to open it fails.
        snap::CProjectFile other;
        QCOMPARE(other.Open(path, {}), 1);
        auto run = Start();
        run->frame.OpenAtStart(path);
        QCOMPARE(dialogs_.Take(),
                 Log{"message " + path + ": The project is open in another program."});
        // A failed open leaves an untitled project.
        QCOMPARE(run->frame.windowTitle(), Title(""));
    }

    void passwordDialogsMaskAndCheckTheirText() {
        snap::CPasswordDialog prompt;
        QCOMPARE(prompt.windowTitle(), QStringLiteral("Snapgarner Project Password"));
        QCOMPARE(prompt.passwordBox()->echoMode(), QLineEdit::Password);
        // Both password boxes hide their text and take at most 32 characters.
        QCOMPARE(prompt.passwordBox()->maxLength(), 32);
        QVERIFY(prompt.findChild<QLabel*>()->text() == QStringLiteral("Password:"));

        QStringList shown;
        // The set-password dialog reports problems through this callback, which the test collects.
        snap::CSetPasswordDialog set([&](const QString& text) { shown << text; });
        QCOMPARE(set.confirmBox()->echoMode(), QLineEdit::Password);
        QCOMPARE(set.confirmBox()->maxLength(), 32);
        set.show();
        QTest::keyClicks(set.passwordBox(), "one");
        QTest::keyClicks(set.confirmBox(), "two");
        // With different texts in the two boxes, accept shows the mismatch message and the dialog
        // stays open.
        set.accept();
        QCOMPARE(shown, QStringList{"Password is not same"});
        QVERIFY(set.isVisible());
        set.confirmBox()->setText(QStringLiteral("one"));
        // With matching texts, accept closes the dialog with Accepted and keeps the password.
        set.accept();
        QCOMPARE(set.result(), int(QDialog::Accepted));
        QCOMPARE(set.password(), QStringLiteral("one"));
    }

    void theProfilesTabShowsTheProfileForm() {
        auto run = Start();
        auto* window = run->frame.findChild<snap::CDockingWnd*>();
        QCOMPARE(run->frame.clientPage(), static_cast<QWidget*>(run->frame.tabs()));
        // Tab 1 of the docking window swaps the client page for the profile form. Tab 0 brings
        // back the tab widget.
        emit window->TabChanged(1);
        QVERIFY(qobject_cast<snap::CProfileView*>(run->frame.clientPage()));
        emit window->TabChanged(0);
        QCOMPARE(run->frame.clientPage(), static_cast<QWidget*>(run->frame.tabs()));
    }

    void theLayoutIsKeptAcrossRuns() {
        {
            auto run = Start();
            // The first run finds no saved layout in the empty store.
            QVERIFY(!run->frame.RestoreLayout());
            run->frame.show();
            run->frame.Execute(Command::TogglePreviewWindow);
            QVERIFY(!run->frame.action(Command::TogglePreviewWindow)->isChecked());
            // Closing writes the window layout, including the hidden preview dock, to the store.
            QVERIFY(run->frame.close());
        }
        QVERIFY(!snap::LoadWindowsInfo(store_).state.empty());
        auto run = Start();
        // The second run reads that layout back. The preview dock stays hidden and its toggle
        // stays unchecked.
        QVERIFY(run->frame.RestoreLayout());
        run->frame.show();
        QDockWidget* preview = nullptr;
        for (QDockWidget* dock : run->frame.findChildren<QDockWidget*>()) {
            if (dock->windowTitle() == QStringLiteral("Preview Window")) preview = dock;
        }
        QVERIFY(preview && preview->isHidden());
        QVERIFY(!run->frame.action(Command::TogglePreviewWindow)->isChecked());
    }

    void helpPagesAreWrittenWhereABrowserReadsThem() {
        // Writes the contents page and returns its path, which must lie under the home folder set
        // in init.
        const QString contents = snap::WriteHelpPage(QString::fromLatin1(snap::kHelpContentsPage));
        QVERIFY(contents.startsWith(QString::fromStdString(home_->path().string())));
        QFile file(contents);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        QVERIFY(text.contains(QStringLiteral("<title>Snapgarner Help</title>")));
        // Every page the contents link to, and every page the program opens, is there.
        for (const char* page : {snap::kNewTaskHelpPage, snap::kOptionsHelpPage}) {
            QVERIFY2(text.contains(QString::fromLatin1(page)), page);
            QVERIFY2(!snap::WriteHelpPage(QString::fromLatin1(page)).isEmpty(), page);
        }
        // An unknown page name gives an empty path.
        QVERIFY(snap::WriteHelpPage(QStringLiteral("nosuchpage.htm")).isEmpty());
    }

    void theDropBoxKeepsItsPlaceAndVisibility() {
        {
            auto run = Start();
            snap::CDragDialog* box = run->frame.dropBox();
            // With nothing stored, the drop box starts at 340,284, shown, with its toggle checked.
            QCOMPARE(box->pos(), QPoint(340, 284));
            QVERIFY(box->isVisible());
            QVERIFY(run->frame.action(Command::ToggleDropBox)->isChecked());
            box->move(610, 420);
            run->frame.Execute(Command::ToggleDropBox);
            QVERIFY(box->isHidden());
            QVERIFY(!run->frame.action(Command::ToggleDropBox)->isChecked());
            QVERIFY(run->frame.close());
        }
        // At close, the position and visibility are stored as text under DragWindow.
        QCOMPARE(store_.GetText("DragWindow", "Left"), std::string("610"));
        QCOMPARE(store_.GetText("DragWindow", "Top"), std::string("420"));
        QCOMPARE(store_.GetText("DragWindow", "Visible"), std::string("0"));
        auto run = Start();
        snap::CDragDialog* box = run->frame.dropBox();
        QCOMPARE(box->pos(), QPoint(610, 420));
        QVERIFY(box->isHidden());
        run->frame.Execute(Command::ToggleDropBox);
        QVERIFY(box->isVisible());
        QVERIFY(run->frame.close());
        // Closing the main window hides the drop box too, and Visible is stored as 1.
        QVERIFY(box->isHidden());  // it goes with the main window
        QCOMPARE(store_.GetText("DragWindow", "Visible"), std::string("1"));
    }

    void optionsOpenOnlyWithoutACrawlAndSaveOnOk() {
        auto run = Start();
        QStringList opened;
        // Closes every modal: the options dialog is accepted after setting the up-down box on page
        // 1 to 0, and anything else is rejected, so no command blocks the test.
        CModalWatch watch([&](QDialog* modal) {
            opened << modal->windowTitle();
            auto* options = qobject_cast<snap::COptionsDialog*>(modal);
            if (!options) return modal->reject();
            options->ShowPage(1);
            options->page(1)->findChild<snap::CUpDownBox*>()->edit->setText(QStringLiteral("0"));
            options->accept();
        });
        run->session.SetCrawlRunning(true);
        // While a crawl runs, Options opens no dialog at all.
        run->frame.Execute(Command::Options);
        QVERIFY(opened.isEmpty());
        run->session.SetCrawlRunning(false);
        run->frame.Execute(Command::Options);
        QCOMPARE(opened, QStringList{QStringLiteral("System options")});
        // Accepting writes the value to both the live settings and the store, where
        // DOWNLOAD/THREAD holds "0".
        QCOMPARE(run->session.settings().threads, 0);
        QCOMPARE(store_.GetText("DOWNLOAD", "THREAD"), std::string("0"));
    }

    void aDroppedAddressBecomesTheNewTasksStartingAddress() {
        const std::string path = MakeProject("Cats.SGP");
        auto run = Start();
        run->frame.OpenAtStart(path);
        run->frame.show();
        // Leading and trailing spaces and a line break are part of the text, and the wizard must
        // receive it unchanged.
        const QString text = QStringLiteral(" http://dropped.test/a b\nline two ");
        QString offered;
        CModalWatch watch([&](QDialog* modal) {
            auto* wizard = qobject_cast<snap::CDlgTaskWizard*>(modal);
            // Any other modal is rejected so that it cannot block the drop's handling.
            if (!wizard) return modal->reject();
            offered = qobject_cast<snap::CWzd_1*>(wizard->page(0))->startUrl->text();
            wizard->accept();
        });
        QMimeData data;
        data.setText(text);
        QVERIFY(DropOn(*run->frame.dropBox(), data));
        // The wizard opens after the drop returns, so this waits for the event loop. There are 3
        // records: the root, the task made by MakeProject and the new task.
        QTRY_COMPARE(run->session.project().records().size(), size_t{3});
        QCOMPARE(offered, text);
        QCOMPARE(snap::GetText(run->session.project().records().back().startUrl),
                 text.toStdString());
        // The stored dropped address is cleared once the new task has been made.
        QVERIFY(run->session.droppedUrl.isEmpty());
    }

    void aDropThatNewTaskCannotTakeDoesNotBlockTheNext() {
        auto run = Start();
        run->frame.show();
        auto* window = run->frame.findChild<snap::CDockingWnd*>();
        // On the Profiles tab New Task is disabled, so the drop cannot turn into a new task.
        window->tabs()->setCurrentIndex(1);  // the Profiles tab: no New Task
        QVERIFY(!run->frame.action(Command::NewTask)->isEnabled());
        QMimeData data;
        data.setText(QStringLiteral("http://first.test/"));
        QVERIFY(DropOn(*run->frame.dropBox(), data));
        // The dropped address is still cleared, so the second drop is accepted again instead of
        // being blocked by the first.
        QTRY_VERIFY(run->session.droppedUrl.isEmpty());
        QVERIFY(DropOn(*run->frame.dropBox(), data));
    }

    void theAboutBoxClosesOnAClick() {
        snap::CAboutBox about;
        about.show();
        QVERIFY(QTest::qWaitForWindowExposed(&about));
        // The box has two labels, an image and the version text, and no buttons.
        QVERIFY(about.findChildren<QLabel*>().size() == 2);
        QCOMPARE(about.findChildren<QLabel*>().at(1)->text(), QStringLiteral("Version 1.1"));
        QVERIFY(!about.findChildren<QLabel*>().at(0)->pixmap().isNull());
        QVERIFY(about.findChildren<QAbstractButton*>().isEmpty());
        // A click anywhere in the box accepts it and hides it.
        QTest::mouseClick(&about, Qt::LeftButton, {}, QPoint(5, 5));
        QVERIFY(!about.isVisible());
        QCOMPARE(about.result(), int(QDialog::Accepted));
    }
};

// Creates the application and runs every private slot in order, calling init before each. The moc
// include provides the Q_OBJECT code for the class in this file.
QTEST_MAIN(MainFrameTest)
#include "mainframe_test.moc"
