// The project window against the records it leaves: toggling enable marks, the running marks
// of a crawl, Enable and Disable All, renaming, and the task and profile commands.

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QRadioButton>
#include <QTabWidget>
#include <QtTest>

#include "sessionfixture.h"
#include "testclasses.h"
#include "ui/project/dockingwnd.h"
#include "ui/project/profiletree.h"
#include "ui/project/siteoption.h"
#include "ui/project/statetreectrl.h"
#include "ui/project/taskwidgets.h"
#include "ui/project/taskwizard.h"
#include "ui/project/treeicons.h"
#include "ui/project/wizardpages.h"

namespace snap::test {
namespace {

using State = CStateTreeCtrl::State;

// A project window with its task options form, shown so that clicks land.
struct CWindows {
    // Declaring options before dock means options is constructed first and destroyed after dock,
    // whatever order the initializer list shows. The window is resized, shown and awaited until
    // exposed, so that later mouse clicks land on laid-out rows.
    explicit CWindows(CSessionFixture& fixture) : options(fixture.session), dock(fixture.session) {
        dock.resize(260, 400);
        dock.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dock));
    }
    CStateTreeCtrl& tree() { return *dock.taskTree(); }
    QTreeWidgetItem* item(int id) { return tree().FindTask(id); }
    // Clicks the centre of the item's state-icon rectangle, in viewport coordinates, which is the
    // spot that toggles a task's enable mark.
    void ClickIcon(QTreeWidgetItem* target) {
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {},
                          tree().StateIconRect(target).center());
    }
    // Clicks 20 pixels right of the state icon's right edge, at the row's vertical centre, so the
    // click lands on the label text and misses the icon.
    void ClickLabel(QTreeWidgetItem* target) {
        const QRect label = tree().visualItemRect(target);
        QTest::mouseClick(tree().viewport(), Qt::LeftButton, {},
                          QPoint(tree().StateIconRect(target).right() + 20, label.center().y()));
    }

    CSiteOption options;
    CDockingWnd dock;
};

// QIcon has no equality operator, so tests compare icons by rendering each to a 16x16 image and
// comparing the pixels.
QImage IconImage(const QIcon& icon) {
    return icon.pixmap(16, 16).toImage();
}

}  // namespace

// Each slot builds its own session fixture and window, so no state carries from one test to the
// next.
class DockingWndTest : public QObject {
    Q_OBJECT
private slots:
    // Task B is added disabled, as the first comparison confirms. The project's modified flag is
    // cleared before the window is built, so any later true value comes from the clicks
    // themselves.
    void clickOnTheIconAndSpaceToggleTheRecord() {
        CSessionFixture fixture;
        const int a = fixture.AddTask("A");
        const int b = fixture.AddTask("B", true);
        fixture.session.project().modified = false;
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);
        QCOMPARE(CStateTreeCtrl::StateOf(windows.item(b)), State::kDisabled);

        // A label click changes only the selection, so both the record's disabled byte and the
        // modified flag must stay as they were.
        windows.ClickLabel(windows.item(b));  // the label only selects
        QCOMPARE(windows.tree().currentItem(), windows.item(b));
        QCOMPARE(fixture.Task(b).disabled, uint8_t{1});
        QVERIFY(!fixture.session.project().modified);

        windows.ClickIcon(windows.item(b));
        QCOMPARE(CStateTreeCtrl::StateOf(windows.item(b)), State::kEnabled);
        QCOMPARE(fixture.Task(b).disabled, uint8_t{0});
        QVERIFY(fixture.session.project().modified);

        // A is not selected when its icon is clicked, so one click both moves the selection and
        // toggles A from enabled to disabled.
        windows.ClickIcon(windows.item(a));  // selects the clicked task, then toggles it
        QCOMPARE(windows.tree().currentItem(), windows.item(a));
        QCOMPARE(fixture.Task(a).disabled, uint8_t{1});
        // Space acts on the current item, which the icon click just made A, and toggles it back to
        // enabled.
        QTest::keyClick(&windows.tree(), Qt::Key_Space);
        QCOMPARE(fixture.Task(a).disabled, uint8_t{0});
        QCOMPARE(CStateTreeCtrl::StateOf(windows.item(a)), State::kEnabled);

        // The form showing the task takes the mark over, so storing it keeps the record.
        QTest::keyClick(&windows.tree(), Qt::Key_Space);
        // The second Space disabled A again. If the form still held the earlier enabled mark,
        // storing the forms would write 0 back into the record.
        fixture.session.RequestStoreForms();
        QCOMPARE(fixture.Task(a).disabled, uint8_t{1});
    }

    void theRootHasNoStateIcon() {
        CSessionFixture fixture;
        fixture.AddTask("A");
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);
        // The root record is copied before the click and the Space key, so it can be compared
        // field by field afterwards.
        const TaskRecord root = fixture.session.project().records().front();
        windows.ClickIcon(windows.tree().root());
        QTest::keyClick(&windows.tree(), Qt::Key_Space);
        QVERIFY(SameTask(root, fixture.session.project().records().front()));
        // The root keeps the folder icon from the light strip rather than any enabled or disabled
        // mark.
        QCOMPARE(IconImage(windows.tree().root()->icon(0)),
                 IconImage(TaskIconStrip(false)[kIconFolder]));
    }

    // While a crawl runs, an enabled task shows kRunning and a disabled one keeps kDisabled.
    // Neither a click, Space, nor Disable All moves a running task off that mark.
    void runningTasksKeepTheirMarkAndRecords() {
        CSessionFixture fixture;
        const int running = fixture.AddTask("running");
        const int idle = fixture.AddTask("idle", true);
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);

        fixture.session.SetCrawlRunning(true);
        QCOMPARE(CStateTreeCtrl::StateOf(windows.item(running)), State::kRunning);
        QCOMPARE(CStateTreeCtrl::StateOf(windows.item(idle)), State::kDisabled);
        fixture.session.project().modified = false;

        windows.ClickIcon(windows.item(running));
        QTest::keyClick(&windows.tree(), Qt::Key_Space);
        QCOMPARE(CStateTreeCtrl::StateOf(windows.item(running)), State::kRunning);
        windows.dock.DisableAllTasks();
        QCOMPARE(CStateTreeCtrl::StateOf(windows.item(running)), State::kRunning);
        // Enable All still reaches the idle task even during a crawl, while the running task's
        // record stays enabled.
        windows.dock.EnableAllTasks();
        QCOMPARE(CStateTreeCtrl::StateOf(windows.item(idle)), State::kEnabled);
        QCOMPARE(fixture.Task(running).disabled, uint8_t{0});
        QCOMPARE(fixture.Task(idle).disabled, uint8_t{0});

        // When the crawl stops, both tasks fall back to kEnabled, because both records are enabled
        // by then.
        fixture.session.SetCrawlRunning(false);
        QCOMPARE(CStateTreeCtrl::StateOf(windows.item(running)), State::kEnabled);
        QCOMPARE(CStateTreeCtrl::StateOf(windows.item(idle)), State::kEnabled);
    }

    void enableAndDisableAllLeaveTheRecords() {
        CSessionFixture fixture;
        const int a = fixture.AddTask("A");
        const int b = fixture.AddTask("B");
        fixture.session.project().modified = false;
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);

        // Both tasks start enabled, so Enable All has nothing to change and must leave the
        // modified flag false.
        windows.dock.EnableAllTasks();  // all enabled already: nothing changes
        QVERIFY(!fixture.session.project().modified);

        windows.dock.DisableAllTasks();
        QVERIFY(fixture.session.project().modified);
        QCOMPARE(fixture.Task(a).disabled, uint8_t{1});
        QCOMPARE(fixture.Task(b).disabled, uint8_t{1});
        QCOMPARE(CStateTreeCtrl::StateOf(windows.item(b)), State::kDisabled);
        // The item's icon is swapped to the disabled entry of the light strip, not just its state
        // value.
        QCOMPARE(IconImage(windows.item(b)->icon(0)),
                 IconImage(TaskIconStrip(false)[kIconDisabled]));
    }

    // The strip choice follows the Base colour. 100+100+99 = 299 picks the dark strip, while
    // 100+100+100 = 300 picks the light one. Changing the palette re-icons items that already
    // exist.
    void aDarkBackgroundTakesTheDarkStrip() {
        CSessionFixture fixture;
        const int a = fixture.AddTask("A");
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);
        QPalette dark = windows.tree().palette();
        dark.setColor(QPalette::Base, QColor(100, 100, 99));  // 299 in all
        windows.tree().setPalette(dark);
        QCOMPARE(IconImage(windows.item(a)->icon(0)), IconImage(TaskIconStrip(true)[kIconEnabled]));
        dark.setColor(QPalette::Base, QColor(100, 100, 100));
        windows.tree().setPalette(dark);
        QCOMPARE(IconImage(windows.item(a)->icon(0)),
                 IconImage(TaskIconStrip(false)[kIconEnabled]));
    }

    // selectAll makes the typed text replace the old name "A". Of the 70 characters typed, only 63
    // reach the record, and the item label and the options form's band text show the same 63.
    void renamingStoresAtMost63Characters() {
        CSessionFixture fixture;
        const int a = fixture.AddTask("A");
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);
        windows.tree().setCurrentItem(windows.item(a));

        windows.dock.RenameTask();
        auto* editor = windows.tree().viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->selectAll();
        QTest::keyClicks(editor, QString(70, QLatin1Char('n')));
        QTest::keyClick(editor, Qt::Key_Return);
        const QString stored(63, QLatin1Char('n'));
        // The delegate commits once the event loop runs.
        QTRY_COMPARE(QString::fromLatin1(GetText(fixture.Task(a).name)), stored);
        QCOMPARE(windows.item(a)->text(0), stored);
        QCOMPARE(windows.options.bandText(), stored);

        // The modified flag is cleared here so that the empty-label case can show it caused no
        // change.
        fixture.session.project().modified = false;
        windows.dock.RenameTask();  // an emptied label changes nothing
        editor = windows.tree().viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->clear();
        QTest::keyClick(editor, Qt::Key_Return);
        // The editor must close even though the empty text is refused, and the label keeps the
        // 63-character name.
        QTRY_VERIFY(!windows.tree().viewport()->findChild<QLineEdit*>());
        QCOMPARE(windows.item(a)->text(0), stored);
        QVERIFY(!fixture.session.project().modified);
    }

    // The options form selects the second profile while the first one is renamed.
    void renamingAProfileKeepsTheFormsChoice() {
        CSessionFixture fixture;
        const int first = fixture.AddProfile("First");
        const int second = fixture.AddProfile("Second");
        CWindows windows(fixture);
        windows.options.profile->SelectId(second);
        CProfileTree& profiles = *windows.dock.profileTree();
        profiles.setCurrentItem(profiles.FindProfile(first));

        windows.dock.RenameProfile();
        auto* editor = profiles.viewport()->findChild<QLineEdit*>();
        QVERIFY(editor);
        editor->setText(QStringLiteral("Large"));
        QTest::keyClick(editor, Qt::Key_Return);
        QTRY_COMPARE(
            QString::fromLatin1(GetText(fixture.session.profiles().FindProfile(first)->name)),
            QStringLiteral("Large"));
        // Renaming the first profile updates its text at combo index 0, but the form's selection
        // stays on the second profile.
        QCOMPARE(windows.options.profile->itemText(0), QStringLiteral("Large"));
        QCOMPARE(windows.options.profile->selectedId(), second);
    }

    // One task already exists, so the wizard proposes "new task 2" and the new record gets id 2.
    // The clipboard text has leading spaces and an upper-case scheme, and the wizard offers and
    // stores it unchanged.
    void newTaskIsMadeByTheWizard() {
        CSessionFixture fixture;
        fixture.AddTask("A");
        const int profile = fixture.AddProfile("Big");
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);
        const QString copied = QStringLiteral("  HTTP://example.test/a.html");
        QGuiApplication::clipboard()->setText(copied);

        QString offered;
        // The callback is registered before NewTask, because it acts on the modal wizard that
        // NewTask shows.
        WhenModalShown([&](QWidget* modal) {
            auto* wizard = qobject_cast<CDlgTaskWizard*>(modal);
            QVERIFY(wizard);
            auto* general = qobject_cast<CWzd_1*>(wizard->page(0));
            offered = general->startUrl->text();
            QCOMPARE(general->name->text(), QStringLiteral("new task 2"));
            general->name->setText(QStringLiteral("Cats"));
            // Pages are opened by index (0, 1, then 3) so each page's widgets can be filled before
            // the wizard is accepted.
            wizard->ShowPage(1);
            auto* links = qobject_cast<CWzd_2*>(wizard->page(1));
            links->levels->thisPageAnd->setChecked(true);
            links->levels->count->setText(QStringLiteral("4"));
            links->pictureScope->radios[1]->setChecked(true);
            wizard->ShowPage(3);
            auto* pictures = qobject_cast<CWzd_4*>(wizard->page(3));
            // 511 characters are typed into the exclude field, and the record keeps 510 of them.
            pictures->exclude->edit->setText(QString(511, QLatin1Char('x')));
            wizard->accept();
        });
        windows.dock.NewTask();

        QCOMPARE(offered, copied);
        const TaskRecord& task = fixture.Task(2);
        QCOMPARE(QString::fromLatin1(GetText(task.name)), QStringLiteral("Cats"));
        QCOMPARE(QString::fromLatin1(GetText(task.startUrl)), copied);
        QCOMPARE(task.options.levels, 4);
        QCOMPARE(task.options.pictureScope, uint8_t{1});
        QCOMPARE(GetText(task.options.pictureExclude).size(), size_t{510});
        // The task takes the profile "Big", the only profile added in this test.
        QCOMPARE(task.options.profileId, profile);
        QCOMPARE(task.disabled, uint8_t{0});
        // The new task becomes the current tree item, and the options form shows it.
        QCOMPARE(windows.tree().currentItem(), windows.item(2));
        QCOMPARE(windows.options.shownTaskId(), 2);
    }

    // Nothing is put on the clipboard here, so the wizard offers the dropped address. Cancelling
    // the wizard still clears droppedUrl.
    void aCancelledWizardAddsNothingAndDropsTheDropBoxAddress() {
        CSessionFixture fixture;
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);
        fixture.session.droppedUrl = QStringLiteral("http://dropped.test/");
        QString offered;
        WhenModalShown([&](QWidget* modal) {
            auto* wizard = qobject_cast<CDlgTaskWizard*>(modal);
            offered = qobject_cast<CWzd_1*>(wizard->page(0))->startUrl->text();
            wizard->reject();
        });
        windows.dock.NewTask();
        QCOMPARE(offered, QStringLiteral("http://dropped.test/"));
        QVERIFY(fixture.session.droppedUrl.isEmpty());
        // The one remaining record is the root, and the tree lists no task items.
        QCOMPARE(fixture.session.project().records().size(), size_t{1});
        QCOMPARE(windows.tree().taskItems().size(), 0);
    }

    void removeTaskAsksFirst() {
        CSessionFixture fixture;
        const int a = fixture.AddTask("A");
        const int b = fixture.AddTask("B");
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);
        windows.tree().setCurrentItem(windows.item(a));

        // Each entry in answers is the reply to the next confirmation question. The first reply,
        // false, must leave task A in both the project and the tree.
        fixture.dialogs.answers = {false};
        windows.dock.RemoveTask();
        QVERIFY(fixture.session.project().FindTask(a));
        QVERIFY(windows.item(a));

        fixture.dialogs.answers = {true};
        windows.dock.RemoveTask();
        QCOMPARE(fixture.dialogs.questions.back(),
                 std::string("Are you sure to remove this task and it's pictures?"));
        QVERIFY(!fixture.session.project().FindTask(a));
        QVERIFY(!windows.item(a));
        QVERIFY(windows.item(b));
        // The form shows the newly selected item.
        QCOMPARE(windows.options.shownTaskId(),
                 CStateTreeCtrl::TaskIdOf(windows.tree().currentItem()));
    }

    // The project is created as a file under the fixture's home folder, with Create returning 1.
    // Each picture gets both a record and a three-byte file in the project folder.
    void removeTaskDeletesItsPictures() {
        CSessionFixture fixture;
        CProjectFile& project = fixture.session.project();
        QCOMPARE(project.Create(fixture.home.filePath(QStringLiteral("Cats.SGP")).toStdString()),
                 1);
        const int a = fixture.AddTask("A");
        const int b = fixture.AddTask("B");
        const auto addPicture = [&](int taskId, const char* name) {
            PictureFileRecord record = EmptyPictureFileRecord();
            record.taskId = taskId;
            SetText(record.savedName, name);
            QVERIFY(project.pictures.AddPicture(record, nullptr));
            QFile file(QString::fromStdString(project.folder()) + QString::fromLatin1(name));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("jpg");
        };
        addPicture(a, "a.jpg");
        addPicture(b, "b.jpg");
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);
        windows.tree().setCurrentItem(windows.item(a));

        fixture.dialogs.answers = {true};
        windows.dock.RemoveTask();
        const QString folder = QString::fromStdString(project.folder());
        QVERIFY(!QFile::exists(folder + QStringLiteral("a.jpg")));
        QVERIFY(QFile::exists(folder + QStringLiteral("b.jpg")));
        // Picture rows are not erased. A's row stays first and is marked kPictureDeleted, while
        // B's row keeps state 0.
        std::vector<int> states;
        project.pictures.rows.VisitRows(
            0, project.pictures.rows.size(),
            [&](const PictureRecord& row) { states.push_back(row.state); });
        QCOMPARE(states, (std::vector<int>{kPictureDeleted, 0}));
        QVERIFY(!project.FindTask(a));
        // Removing files succeeded quietly, so no message box was raised.
        QVERIFY(fixture.dialogs.messages.empty());
    }

    // Each row names who uses the target profile: a task, the root record, the options form, or
    // nobody. An empty message means removal is expected to succeed.
    void removeProfileRefusals_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("message");
        QTest::newRow("a task") << "task"
                                << "Sorry,can't remove this profile,the task 'Cats' is using it.";
        QTest::newRow("the root record")
            << "root"
            << "Sorry,can't remove this profile,the project default option is using it.";
        QTest::newRow("the option form")
            << "form"
            << "Sorry,can't remove this profile,the project default option is using it.";
        QTest::newRow("nobody") << "none"
                                << "";
    }
    // The target profile is given to exactly one user per row, and every other user gets "Other".
    // The root and the form cases both give the same "project default option" refusal.
    void removeProfileRefusals() {
        QFETCH(QString, user);
        QFETCH(QString, message);
        CSessionFixture fixture;
        const int other = fixture.AddProfile("Other");
        const int target = fixture.AddProfile("Target");
        TaskRecord root = fixture.session.project().records().front();
        root.options.profileId = user == "root" ? target : other;
        // Index 0 is the root record, which is the front of records().
        fixture.session.project().UpdateTask(0, root);
        fixture.AddTask("Cats", false, user == "task" ? target : other);
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);
        windows.options.profile->SelectId(user == "form" ? target : other);
        CProfileTree& profiles = *windows.dock.profileTree();
        profiles.setCurrentItem(profiles.FindProfile(target));

        windows.dock.RemoveProfile();
        if (message.isEmpty()) {
            QVERIFY(fixture.dialogs.messages.empty());
            QVERIFY(!fixture.session.profiles().FindProfile(target));
            QVERIFY(!profiles.FindProfile(target));
            // After removal, only "Other" remains in the form's profile combo.
            QCOMPARE(windows.options.profile->count(), 1);
        } else {
            // A refused removal shows exactly one message and leaves the profile in both the
            // session and the tree.
            QCOMPARE(fixture.dialogs.messages, std::vector<std::string>{message.toStdString()});
            QVERIFY(fixture.session.profiles().FindProfile(target));
            QVERIFY(profiles.FindProfile(target));
        }
    }

    // The profiles tab is made current first, and NewProfile must keep it current. The fixture
    // holds no profiles, so the new one is "new profile 1" at combo index 0.
    void newProfileIsSelectedAndOffered() {
        CSessionFixture fixture;
        CWindows windows(fixture);
        windows.dock.tabs()->setCurrentIndex(1);
        windows.dock.NewProfile();
        // After NewProfile, nextId equals the id of the profile just added, which is how the
        // record is located.
        const int id = fixture.session.profiles().nextId;
        const ProfileRecord* added = fixture.session.profiles().FindProfile(id);
        QVERIFY(added);
        QCOMPARE(QString::fromLatin1(GetText(added->name)), QStringLiteral("new profile 1"));
        CProfileTree& profiles = *windows.dock.profileTree();
        QCOMPARE(profiles.currentItem(), profiles.FindProfile(id));
        // The new profile's label editor is open straight away, ready for renaming.
        QVERIFY(profiles.viewport()->findChild<QLineEdit*>());  // its label is being edited
        QCOMPARE(windows.options.profile->findData(id), 0);
        QVERIFY(!windows.dock.rootProfileSelected());
        QCOMPARE(windows.dock.currentTab(), 1);
    }

    // The start URL is edited on the form for the old project before the project is reset and
    // given a fresh root record.
    void aReplacedProjectRebuildsTheTree() {
        CSessionFixture fixture;
        fixture.AddTask("A");
        fixture.session.NotifyProjectReplaced();
        CWindows windows(fixture);
        windows.options.startUrl->setText(QStringLiteral("http://old.test/"));
        fixture.session.project().Reset();
        fixture.session.project().AddTask(NewRootRecord());
        fixture.session.NotifyProjectReplaced();
        // The replaced project has only a root, so the rebuilt tree has no task items and the root
        // is selected.
        QCOMPARE(windows.tree().taskItems().size(), 0);
        QVERIFY(windows.dock.rootTaskSelected());
        // The old project's edits do not land in the new root.
        fixture.session.RequestStoreForms();
        // The new root's start URL stays empty after storing the forms.
        QCOMPARE(GetText(fixture.session.project().records().front().startUrl), std::string_view());
    }
};

static Registered<DockingWndTest> registered;

}  // namespace snap::test

#include "dockingwnd_test.moc"
