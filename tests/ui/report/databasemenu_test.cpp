// The Database menu's commands run from the main window: the progress dialog, Cancel, the
// messages, the picture views' loaders held while the files are rewritten, and the project
// opened again afterwards.

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "../browser/browserfixture.h"
#include "common/fixedtext.h"
#include "store/maintenance.h"
#include "ui/browser/searchview.h"
#include "ui/browser/thumbloader.h"
#include "ui/browser/thumbview.h"
#include "ui/dialogs/maintancedlg.h"
#include "ui/mainframe.h"

using snap::CMainFrame;
using snap::CMaintanceDlg;
using snap::Command;
using snap::test::CBrowserFixture;

namespace {

namespace fs = std::filesystem;

using Log = std::vector<std::string>;

// What the dialogs were asked and shown, one line each, as text a failed comparison shows.
QString Text(const Log& log) {
    // The log is joined into one string, so a failed QCOMPARE prints each question and message on
    // its own line.
    QStringList lines;
    for (const std::string& line : log) lines << QString::fromStdString(line);
    return lines.join(QLatin1Char('\n'));
}

// Returns the file's bytes unchanged. A missing file gives an empty string.
std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Clicks Cancel of the maintenance dialog as soon as one shows.
void CancelWhenShown() {
    // Execute waits while the maintenance dialog is open, so the click must come from a timer. The
    // zero interval checks on every pass of the event loop. The timer stops and frees itself after
    // the first click, so it never cancels a later run.
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<CMaintanceDlg*>(window);
            if (!progress || !progress->isVisible()) continue;
            timer->stop();
            timer->deleteLater();
            progress->cancelButton->click();
            return;
        }
    });
    timer->start();
}

// The ids of the pictures a view's page shows.
std::vector<int32_t> PageIds(snap::CThumbView& view) {
    std::vector<int32_t> ids;
    for (const snap::PageItem& item : view.pager().items()) ids.push_back(item.row.pictureId);
    return ids;
}

// An empty page counts as not loaded, so a timed wait cannot pass before the page has items.
bool AllThumbnailsLoaded(snap::CThumbView& view) {
    for (const snap::PageItem& item : view.pager().items()) {
        if (!item.thumbnail) return false;
    }
    return !view.pager().items().empty();
}

// These are the three commands that rewrite the database files and run the maintenance dialog.
const Command kCommands[] = {Command::RebuildThumbnails, Command::OptimizeThumbnails,
                             Command::OptimizeProjectData};

// The main window over the fixture's project, with a picture file for every row.
struct Window {
    // A file named p000.jpg, p001.jpg and so on is written for each added row. The project is then
    // announced as replaced so the frame's views load it, and the dialog log is emptied so each
    // test starts with nothing logged.
    explicit Window(CBrowserFixture& fixture) : fixture(fixture), frame(*fixture.session) {
        for (int i = 0; i < fixture.added; ++i) {
            char name[16];
            // Three digits fit in the 16-byte buffer up to i = 999.
            std::snprintf(name, sizeof name, "p%03d.jpg", i);
            std::ofstream(folder() + name) << "picture " << i;
        }
        fixture.session->NotifyProjectReplaced();
        (void)fixture.dialogs.Take();
    }
    [[nodiscard]] std::string folder() const { return fixture.session->project().folder(); }
    [[nodiscard]] std::string File(const char* name) const { return folder() + name; }
    CBrowserFixture& fixture;
    CMainFrame frame;
};

}  // namespace

class DatabaseMenuTest : public QObject {
    Q_OBJECT

private slots:
    void progressDialogCountsTheRows() {
        CMaintanceDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Maintenancing database..."));
        QCOMPARE(dialog.bar->maximum(), 100);
        dialog.show();
        // Of 4 rows, two are accepted and one is rejected, so after 3 steps the bar shows 3/4 = 75
        // of its 100. Poll brings the labels up to date.
        dialog.SetTotal(4);
        dialog.Step(true);
        dialog.Step(false);
        dialog.Step(true);
        dialog.Poll();
        QCOMPARE(dialog.totalCount->text(), QStringLiteral("4"));
        QCOMPARE(dialog.acceptedCount->text(), QStringLiteral("2"));
        QCOMPARE(dialog.rejectedCount->text(), QStringLiteral("1"));
        QCOMPARE(dialog.bar->value(), 75);
        QVERIFY(dialog.isVisible());
        // The fourth step reaches the total of 4, so the dialog closes. The rejected label already
        // shows 2 without a Poll.
        dialog.Step(false);  // the last row closes the dialog
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.rejectedCount->text(), QStringLiteral("2"));
        // The labels the user reads beside the counts.
        QStringList texts;
        for (const QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text();
        for (const char* text : {"Total items:", "Finished:", "Removed:"})
            QVERIFY2(texts.contains(QString::fromLatin1(text)), text);
    }

    void cancelLeavesTheDatabasesAndTheViewsAsTheyWere() {
        CBrowserFixture fixture(30);
        Window window(fixture);
        const std::string pictures = ReadAll(window.File("SnapInfo.dat"));
        const std::string thumbnails = ReadAll(window.File("Thumbnail.dat"));
        // Both files are checked to be non-trivial, so the equality checks after Cancel compare
        // real content.
        QVERIFY(pictures.size() > 19 && thumbnails.size() > 11);
        const std::vector<int32_t> shown = PageIds(*window.frame.picturesView());
        // The first page shows 24 of the 30 rows, which leaves 6 for the next page loaded at the
        // end.
        QCOMPARE(shown.size(), size_t(24));
        for (const Command command : kCommands) {
            CancelWhenShown();
            window.frame.Execute(command);
            // A cancelled run logs no message or question.
            QCOMPARE(Text(fixture.dialogs.Take()), Text(Log{}));
            QCOMPARE(ReadAll(window.File("SnapInfo.dat")), pictures);
            QCOMPARE(ReadAll(window.File("Thumbnail.dat")), thumbnails);
            // After Cancel, no temporary file or backup is left behind.
            for (const char* name : {"SnapInfo.tmp", "Thumbnail.tmp", "SnapInfo.bak"})
                QVERIFY2(!fs::exists(window.File(name)), name);
            QVERIFY(fixture.session->project().pictures.isOpen());
            QCOMPARE(fixture.session->project().pictures.rows.size(), size_t(30));
            QCOMPARE(PageIds(*window.frame.picturesView()), shown);
        }
        // The loaders work again: the next page gets its thumbnails.
        window.frame.picturesView()->pager().LoadPage(snap::PageAction::Next);
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsLoaded(*window.frame.picturesView()), 5000);
    }

    void optimizeProjectDataReopensWithoutTheDeletedPicture() {
        CBrowserFixture fixture(5);
        Window window(fixture);
        snap::CProjectFile& project = fixture.session->project();
        // Picture 2 is marked deleted so that optimizing drops it. UpdatePicture returns 1 and
        // Reselect refreshes the page without it.
        snap::PictureRecord deleted = *project.pictures.rows.FindById(2);
        deleted.state = snap::kPictureDeleted;
        QCOMPARE(project.pictures.UpdatePicture(deleted, nullptr), 1);
        window.frame.picturesView()->Reselect();
        QCOMPARE(PageIds(*window.frame.picturesView()), (std::vector<int32_t>{1, 3, 4, 5}));
        // Unsaved edits of the tasks are saved by the reopening, without complaint.
        project.modified = true;
        const std::string path = project.path();
        const QString title = window.frame.windowTitle();

        window.frame.Execute(Command::OptimizeProjectData);
        QCOMPARE(Text(fixture.dialogs.Take()),
                 Text(Log{"message 4 pictures and thumbnails saved."}));
        QCOMPARE(project.path(), path);
        QCOMPARE(window.frame.windowTitle(), title);
        QVERIFY(project.pictures.isOpen());
        std::vector<int32_t> ids;
        for (const snap::PictureRecord& row : project.pictures.rows.AllRows())
            ids.push_back(row.pictureId);
        QCOMPARE(ids, (std::vector<int32_t>{1, 3, 4, 5}));
        // p001.jpg, the second file written, is removed with the deleted picture. p002.jpg stays.
        // Unlike after Cancel, the backup of the pictures file is kept.
        QVERIFY(!fs::exists(window.File("p001.jpg")));
        QVERIFY(fs::exists(window.File("p002.jpg")));
        QVERIFY(fs::exists(window.File("SnapInfo.bak")));
        // Both views show the reopened project, with the thumbnails the run kept.
        QCOMPARE(PageIds(*window.frame.picturesView()), (std::vector<int32_t>{1, 3, 4, 5}));
        QTRY_VERIFY_WITH_TIMEOUT(AllThumbnailsLoaded(*window.frame.picturesView()), 5000);
        QCOMPARE(window.frame.picturesView()->pager().items()[1].thumbnail->bitmap.data()[0],
                 uint8_t(2 * 7));
        // The search tab is emptied when the project is reopened.
        window.frame.tabs()->setCurrentIndex(CMainFrame::SearchTab);
        QVERIFY(window.frame.searchView()->pager().items().empty());
    }

    void anUntitledProjectLeavesTheLastProjectAlone() {
        CBrowserFixture fixture(3);
        Window window(fixture);
        const std::string folder = window.folder();
        // The new project is untitled, so a later run has no folder of its own. The files of the
        // last project are read here so the test can check they stay unchanged.
        window.frame.Execute(Command::NewProject);
        const std::string pictures = ReadAll(folder + "SnapInfo.dat");
        (void)fixture.dialogs.Take();
        window.frame.Execute(Command::RebuildThumbnails);
        QCOMPARE(
            Text(fixture.dialogs.Take()),
            Text(Log{std::string("message ") +
                     snap::MaintenanceFailureText(snap::MaintenanceKind::kRebuildThumbnails)}));
        QCOMPARE(ReadAll(folder + "SnapInfo.dat"), pictures);
        QVERIFY(!fs::exists(folder + "SnapInfo.tmp"));
    }

    void theCommandsWaitForTheCrawl() {
        CBrowserFixture fixture(3);
        Window window(fixture);
        // While a crawl runs, each command does nothing and its action is disabled. Ending the
        // crawl enables the actions again.
        fixture.session->SetCrawlRunning(true);
        for (const Command command : kCommands) {
            window.frame.Execute(command);
            QVERIFY(!window.frame.action(command)->isEnabled());
        }
        QCOMPARE(Text(fixture.dialogs.Take()), Text(Log{}));
        QVERIFY(!fs::exists(window.File("SnapInfo.tmp")));
        fixture.session->SetCrawlRunning(false);
        QVERIFY(window.frame.action(Command::RebuildThumbnails)->isEnabled());
    }

    void aPausedLoaderKeepsItsJobsWaiting() {
        CBrowserFixture fixture(6);
        std::vector<std::pair<int, int32_t>> delivered;
        snap::CThumbLoader loader(
            fixture.session->project().pictures, QSize(90, 80),
            [&](int index, int32_t pictureId, std::shared_ptr<const snap::CThumbBmp>) {
                delivered.emplace_back(index, pictureId);
            });
        loader.SetProjectFolder(fixture.session->project().folder());
        std::vector<snap::CThumbLoader::Job> jobs;
        for (const snap::PictureRecord& row : fixture.session->project().pictures.rows.AllRows())
            jobs.push_back({static_cast<int>(jobs.size()), row});
        // The loader is paused before it starts, so the six jobs stay queued. processEvents gives
        // any queued work a chance to run, which shows the pause holds them.
        loader.Pause();
        loader.Start(jobs, 0, 5);
        QCoreApplication::processEvents();
        QCOMPARE(loader.pending(), size_t(6));
        QVERIFY(delivered.empty());
        loader.Resume();
        QTRY_COMPARE_WITH_TIMEOUT(delivered.size(), size_t(6), 5000);
        // Pausing drops the waiting jobs and whatever the running one would still deliver.
        loader.Start(jobs, 0, 5);
        loader.Pause();
        QCOMPARE(loader.pending(), size_t(0));
        delivered.clear();
        QCoreApplication::processEvents();
        QVERIFY(delivered.empty());
    }
};

// Returns a fresh DatabaseMenuTest each call, matching the TestFactory signature.
std::unique_ptr<QObject> MakeDatabaseMenuTest() {
    return std::make_unique<DatabaseMenuTest>();
}

#include "databasemenu_test.moc"
