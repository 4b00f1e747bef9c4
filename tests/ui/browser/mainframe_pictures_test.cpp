// The main window's picture commands routed to the picture views, with scripted dialogs.

#include <QAction>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTabWidget>
#include <QTimer>
#include <QtTest>

#include "browserfixture.h"
#include "common/fixedtext.h"
#include "records/uisettings.h"
#include "ui/bridge/qtpicturesink.h"
#include "ui/browser/picturecommands.h"
#include "ui/browser/searchoption.h"
#include "ui/browser/searchview.h"
#include "ui/browser/thumbview.h"
#include "ui/browser/xlistctrl.h"
#include "ui/mainframe.h"
#include "ui/monitor/monitorview.h"
#include "ui/project/dockingwnd.h"
#include "ui/project/statetreectrl.h"

using snap::CMainFrame;
using snap::Command;
using snap::test::CBrowserFixture;
using snap::test::CScriptedFileDialogs;

namespace {

using Log = std::vector<std::string>;

// The main window over the fixture's project, showing every task.
struct Window {
    // Hands over the scripted file dialogs, then announces the project so the frame's views load
    // it. Take is called once with its result dropped, so a test's first Take reads only what the
    // test itself caused.
    explicit Window(CBrowserFixture& fixture) : fixture(fixture), frame(*fixture.session) {
        frame.SetPictureFileDialogs(files);
        fixture.session->NotifyProjectReplaced();
        (void)fixture.dialogs.Take();
    }
    // The user clicks the row of the Pictures view.
    void Select(int row) {
        // row is a row of the current page. Setting the tile view's current index acts as a click
        // would, and the frame's actions and status pane follow from it.
        QListView* tiles = frame.picturesView()->list()->tileView();
        tiles->setCurrentIndex(tiles->model()->index(row, 0));
    }
    // Reads the check state from the pager's copy of the page, not from the database; row must be
    // below the page's item count.
    [[nodiscard]] bool Checked(int row) const {
        return frame.picturesView()->pager().items()[static_cast<size_t>(row)].row.state ==
               snap::kPictureChecked;
    }
    // The fixture must outlive the window, which every slot ensures by declaring the fixture
    // first.
    CBrowserFixture& fixture;
    // Declared before frame, so it exists before the frame receives it and is destroyed after the
    // frame.
    CScriptedFileDialogs files;
    CMainFrame frame;
};

}  // namespace

// Each slot builds its own fixture and window, so no state carries from one slot to the next.
// Answers queued on window.files are used in order, and an empty queue answers as a cancelled
// dialog.
class MainFramePicturesTest : public QObject {
    Q_OBJECT

private slots:
    void singlePictureCommandsNeedACurrentPicture() {
        {
            // The inner scope ends this first session before the second fixture is built; each
            // fixture sets SNAPGARNER_HOME to its own folder.
            CBrowserFixture empty(0);
            Window window(empty);
            QVERIFY(!window.frame.action(Command::CheckPicture)->isEnabled());
            QVERIFY(!window.frame.action(Command::DeletePicture)->isEnabled());
        }
        CBrowserFixture fixture(3);
        Window window(fixture);
        // Showing the pictures selects the first one.
        QVERIFY(window.frame.action(Command::DeletePicture)->isEnabled());
        // The first status pane begins with the current picture's saved name.
        QVERIFY(window.frame.statusPane(0)->text().startsWith(QStringLiteral("p000.jpg")));
        window.Select(1);
        QVERIFY(window.frame.action(Command::CheckPicture)->isEnabled());
        QVERIFY(window.frame.action(Command::CopyPictureTo)->isEnabled());
        // The pane shows the pager's status text unchanged, so its format is decided in the pager.
        QCOMPARE(window.frame.statusPane(0)->text(),
                 QString::fromStdString(window.frame.picturesView()->pager().statusText()));
        QVERIFY(window.frame.statusPane(0)->text().startsWith(QStringLiteral("p001.jpg")));

        // CheckPicture toggles the current picture: the first run checks row 1 and shows the
        // action checked, and the second clears it.
        window.frame.Execute(Command::CheckPicture);
        QVERIFY(window.Checked(1));
        QVERIFY(window.frame.action(Command::CheckPicture)->isChecked());
        window.frame.Execute(Command::CheckPicture);
        QVERIFY(!window.Checked(1));

        // A crawl with auto-select on takes Delete, Copy to and Move to away.
        fixture.session->SetCrawlRunning(true);
        // While a crawl runs, Delete, Move to and CheckAll are off, but checking a single picture
        // stays on.
        QVERIFY(!window.frame.action(Command::DeletePicture)->isEnabled());
        QVERIFY(!window.frame.action(Command::MovePictureTo)->isEnabled());
        QVERIFY(window.frame.action(Command::CheckPicture)->isEnabled());
        QVERIFY(!window.frame.action(Command::CheckAll)->isEnabled());
        // Resets the crawl flag so the session ends in its normal state.
        fixture.session->SetCrawlRunning(false);
    }

    void deleteAsksBeforeItDeletes() {
        CBrowserFixture fixture(2);
        Window window(fixture);
        window.Select(0);
        // A queued false answers the question No.
        fixture.dialogs.answers = {false};
        window.frame.Execute(Command::DeletePicture);
        QCOMPARE(fixture.dialogs.Take(), Log{"question Delete this picture?"});
        // Both pictures are still on the page after the refusal.
        QCOMPARE(window.frame.picturesView()->pager().items().size(), size_t(2));
    }

    void copyAndMoveAskForATargetInTheRememberedFolder() {
        CBrowserFixture fixture(2);
        Window window(fixture);
        window.Select(1);
        const std::string folder = fixture.session->project().folder();
        // With no answer queued, the dialog opens in the project folder with the saved name and
        // extension jpg, and nothing is remembered.
        window.frame.Execute(Command::CopyPictureTo);  // cancelled
        QCOMPARE(window.files.log, Log{"file " + folder + "p001.jpg .jpg"});
        QVERIFY(snap::LoadCopyMoveSettings(fixture.store).defaultPath.empty());

        const std::string target = fixture.home.File("out/cat.jpg");
        window.files.answers = {target};
        // Choosing home/out/cat.jpg stores the target's folder, with a trailing slash, as the
        // default path.
        window.frame.Execute(Command::CopyPictureTo);
        QCOMPARE(snap::LoadCopyMoveSettings(fixture.store).defaultPath,
                 fixture.home.File("out") + "/");
        window.files.log.clear();
        window.frame.Execute(Command::MovePictureTo);
        // Move to starts from the remembered folder and still proposes p001.jpg, not the name
        // chosen for the copy.
        QCOMPARE(window.files.log, Log{"file " + fixture.home.File("out") + "/p001.jpg .jpg"});
    }

    void bulkCommandsAskTheirQuestionsFirst() {
        CBrowserFixture fixture(2);
        Window window(fixture);
        fixture.dialogs.answers = {false};
        // The confirmation comes before any picture is touched.
        window.frame.Execute(Command::DeleteChecked);
        QCOMPARE(fixture.dialogs.Take(), Log{"question Are you sure to delete these pictures?"});

        // Move asks for the folder, remembers it, then asks.
        window.frame.Execute(Command::MoveCheckedTo);  // folder dialog cancelled
        // With no remembered folder, the folder dialog starts from an empty path, and cancelling
        // it skips the question.
        QCOMPARE(window.files.log, Log{"folder "});
        QVERIFY(fixture.dialogs.Take().empty());
        window.files.answers = {fixture.home.File("moved")};
        fixture.dialogs.answers = {false};
        // The folder is stored before the question, so it stays remembered even though the move is
        // declined.
        window.frame.Execute(Command::MoveCheckedTo);
        QCOMPARE(snap::LoadCopyMoveSettings(fixture.store).defaultPath,
                 fixture.home.File("moved") + "/");
        QCOMPARE(fixture.dialogs.Take(), Log{"question Are you sure to move these pictures?"});

        // Unavailable while a crawl runs.
        fixture.session->SetCrawlRunning(true);
        // CheckAll is disabled during a crawl, so executing it brings up no dialog.
        window.frame.Execute(Command::CheckAll);
        QVERIFY(fixture.dialogs.Take().empty());
        fixture.session->SetCrawlRunning(false);
    }

    void bulkCommandsOnAnEmptyTaskSayThereAreNoPictures() {
        CBrowserFixture fixture(0);
        Window window(fixture);
        for (const Command command :
             {Command::CheckAll, Command::CheckNone, Command::InvertChecked, Command::DeleteChecked,
              Command::CopyCheckedTo, Command::MoveCheckedTo}) {
            // Each of the six bulk commands answers an empty task with the same message, and none
            // of them opens a file or folder dialog.
            window.frame.Execute(command);
            QCOMPARE(fixture.dialogs.Take(), Log{"message There are no pictures in this task."});
        }
        QVERIFY(window.files.log.empty());
    }

    void viewAndSortCommandsGoToTheActiveView() {
        CBrowserFixture fixture(2);
        Window window(fixture);
        window.frame.Execute(Command::ViewDetail);
        QVERIFY(window.frame.picturesView()->detailMode());
        QVERIFY(window.frame.action(Command::ViewDetail)->isChecked());
        window.frame.Execute(Command::SortByWidth);
        // Key 8 is what SortByWidth sets on the Pictures pager.
        QCOMPARE(window.frame.picturesView()->pager().sortKey(), 8);
        QVERIFY(window.frame.action(Command::SortByWidth)->isChecked());

        // On the Search tab, the ViewDetail check follows the search view, which is in tile mode.
        // Sorting by name changes only the search pager, leaving Pictures at key 8.
        window.frame.tabs()->setCurrentIndex(CMainFrame::SearchTab);
        QVERIFY(!window.frame.action(Command::ViewDetail)->isChecked());
        window.frame.Execute(Command::SortByName);
        QCOMPARE(window.frame.searchView()->pager().sortKey(), 1);
        QCOMPARE(window.frame.picturesView()->pager().sortKey(), 8);
    }

    void taskSelectionReachesBothViews() {
        CBrowserFixture fixture(2);
        Window window(fixture);
        // Filter 0 is the all-tasks selection the window starts with; selecting task 1 in the
        // session reaches both pagers.
        QCOMPARE(window.frame.picturesView()->pager().filter(), 0);
        QCOMPARE(window.frame.searchView()->pager().filter(), 0);
        fixture.session->SelectTask(1);
        QCOMPARE(window.frame.picturesView()->pager().filter(), 1);
        QCOMPARE(window.frame.searchView()->pager().filter(), 1);
    }

    void searchResultsShowInTheSearchTabOverAllTasks() {
        CBrowserFixture fixture(3);
        fixture.AddPicture(1, "http://example.org/other/9");
        Window window(fixture);
        snap::CStateTreeCtrl* tasks = window.frame.findChild<snap::CDockingWnd*>()->taskTree();
        // Picking task 1 in the docked task tree narrows the Pictures view first, so the test can
        // see the search reset it.
        tasks->setCurrentItem(tasks->FindTask(1));
        QCOMPARE(window.frame.picturesView()->pager().filter(), 1);
        // The criteria form: addresses containing "gallery", then OK.
        QTimer answer;
        // Execute blocks in the form's modal loop, so the timer polls every 10 ms until the form
        // is the active modal widget. It stops before clicking OK so it never acts on a later
        // dialog.
        connect(&answer, &QTimer::timeout, this, [&answer] {
            auto* form = qobject_cast<snap::CSearchOption*>(QApplication::activeModalWidget());
            if (!form) return;
            answer.stop();
            form->urlText->setText(QStringLiteral("gallery"));
            form->buttons->button(QDialogButtonBox::Ok)->click();
        });
        answer.start(10);
        window.frame.Execute(Command::SearchPictures);
        // Searching switches to the Search tab and resets both filters to all tasks. Only the
        // three gallery addresses match, not the fourth picture's.
        QCOMPARE(window.frame.tabs()->currentIndex(), int(CMainFrame::SearchTab));
        QCOMPARE(window.frame.picturesView()->pager().filter(), 0);
        QCOMPARE(window.frame.searchView()->pager().filter(), 0);
        QCOMPARE(window.frame.searchView()->pager().items().size(), size_t{3});
    }

    void propertiesOpenForTheSelectedPicture() {
        CBrowserFixture fixture(3);
        Window window(fixture);
        window.Select(1);
        QString title;
        QTimer answer;
        // The same polling answer as above; it reads the modal's title and closes it.
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal) return;
            answer.stop();
            title = modal->windowTitle();
            modal->close();
        });
        answer.start(10);
        window.frame.Execute(Command::PictureProperties);
        // The title names the picture selected in row 1.
        QCOMPARE(title, QStringLiteral("Properties for p001.jpg"));
    }

    void showInBrowserMakesThePicturesTabActive() {
        CBrowserFixture fixture(2);
        Window window(fixture);
        window.frame.tabs()->setCurrentIndex(CMainFrame::SearchTab);
        // ShowInBrowser run from the Search tab brings the Pictures tab forward.
        window.frame.Execute(Command::ShowInBrowser);
        QCOMPARE(window.frame.tabs()->currentIndex(), int(CMainFrame::PicturesTab));
    }

    void crawlHandOverAnnouncesThePictureBeforeStoringIt() {
        CBrowserFixture fixture(0);
        Window window(fixture);
        // The monitor view owns the picture sink, and both of its signals are logged with what
        // they see when emitted.
        snap::CQtPictureSink& sink = window.frame.findChild<snap::CMonitorView*>()->pictureSink();
        Log order;
        connect(&sink, &snap::CQtPictureSink::PictureArriving, this, [&](int32_t taskId) {
            // Logs the table's row count when arrival is announced; 0 shows that no row is stored
            // yet.
            order.push_back("arriving " + std::to_string(taskId) + " rows " +
                            std::to_string(fixture.session->project().pictures.rows.size()));
        });
        connect(&sink, &snap::CQtPictureSink::PictureStored, this,
                [&](const snap::PictureRecord& row, std::shared_ptr<const snap::CThumbBmp> thumb) {
                    order.push_back("stored " + std::to_string(row.pictureId) + " " +
                                    std::to_string(thumb ? thumb->bitmap.width() : 0));
                });
        snap::CThumbBmp thumbnail;
        QVERIFY(thumbnail.bitmap.Allocate(12, 10));
        snap::PictureFileRecord record = snap::EmptyPictureFileRecord();
        record.taskId = 1;
        snap::SetText(record.savedName, "new.jpg");
        // Hands the sink a 12-pixel-wide thumbnail and a task 1 record. The log must show the
        // arrival with 0 rows, then the stored row with id 1 and width 12.
        sink.PictureSaved(&thumbnail, {}, record);
        QCOMPARE(order, (Log{"arriving 1 rows 0", "stored 1 12"}));
    }
};

// Returns a new instance of the test object, owned by the caller.
std::unique_ptr<QObject> MakeMainFramePicturesTest() {
    return std::make_unique<MainFramePicturesTest>();
}

#include "mainframe_pictures_test.moc"
