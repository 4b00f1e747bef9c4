// The Report tab of the main window: the summary it shows, when it is recounted, and the
// "Error Log" button.

#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QtTest>
#include <filesystem>
#include <fstream>

#include "../browser/browserfixture.h"
#include "common/fixedtext.h"
#include "records/newrecords.h"
#include "report/projectsummary.h"
#include "ui/dialogs/prefsstatic.h"
#include "ui/mainframe.h"
#include "ui/monitor/monitorview.h"
#include "ui/report/reportview.h"

using snap::CMainFrame;
using snap::CReportView;
using snap::test::CBrowserFixture;

namespace {

using Log = std::vector<std::string>;

// Adds a picture of task 1 with the given size; returns its row.
snap::PictureRecord AddSized(snap::CProjectFile& project, int32_t size) {
    // Only the task and the size are set; everything else stays as EmptyPictureFileRecord makes
    // it. A failed add stops the whole run through qFatal, not just the current test.
    snap::PictureFileRecord record = snap::EmptyPictureFileRecord();
    record.taskId = 1;
    record.size = size;
    const auto row = project.pictures.AddPicture(record, nullptr);
    if (!row) qFatal("cannot add a picture");
    return *row;
}

// Marks the row deleted instead of removing it, so the row stays in the database but must drop out
// of the summary. The row is taken by value, so the caller's copy keeps its old state.
// UpdatePicture must report exactly one changed row.
void Delete(snap::CProjectFile& project, snap::PictureRecord row) {
    row.state = snap::kPictureDeleted;
    if (project.pictures.UpdatePicture(row, nullptr) != 1) qFatal("cannot delete");
}

// The main window over the fixture's project, shown, with the browser replaced by a log.
struct Window {
    // The openUrl lambda captures this, so a Window must stay where it was built. The final Take
    // drops whatever showing the window asked or logged, so each test compares only the dialogs
    // its own steps cause.
    explicit Window(CBrowserFixture& fixture) : fixture(fixture), frame(*fixture.session) {
        fixture.session->NotifyProjectReplaced();
        frame.resize(1000, 700);
        frame.show();
        if (!QTest::qWaitForWindowExposed(&frame)) qFatal("not shown");
        report()->openUrl = [this](const QUrl& url) { opened << url; };
        (void)fixture.dialogs.Take();
    }
    // Looks the view up by its tab index on each call; qobject_cast gives null if that tab holds
    // some other widget, which the first test checks.
    CReportView* report() {
        return qobject_cast<CReportView*>(frame.tabs()->widget(CMainFrame::ReportTab));
    }
    // What the form shows: band, "Create:", "Total Pictures:", "Total Size:".
    QStringList Shown() {
        return {report()->band->text(), report()->created->text(), report()->totalPictures->text(),
                report()->totalSize->text()};
    }
    CBrowserFixture& fixture;
    CMainFrame frame;
    QList<QUrl> opened;
};

}  // namespace

class ReportViewTest : public QObject {
    Q_OBJECT

private slots:
    // The two live pictures of 1048576 and 524288 bytes sum to 1572864 bytes, 1.5 times 1048576,
    // shown as "1.50 MB". The zero-size picture is added and then deleted, so the count is 2, not
    // 3.
    void showsTheSummaryOfTheNonDeletedPictures() {
        CBrowserFixture fixture(0);
        snap::CProjectFile& project = fixture.session->project();
        snap::TaskRecord root = *project.FindTask(0);
        snap::SetText(root.name, "Cats & Dogs");
        QVERIFY(project.UpdateTask(0, root) > 0);
        (void)AddSized(project, 1048576);
        (void)AddSized(project, 524288);
        Delete(project, AddSized(project, 0));
        Window window(fixture);
        QVERIFY(window.report());
        window.frame.tabs()->setCurrentIndex(CMainFrame::ReportTab);
        // The expected creation text comes from the same SummaryCreatedText the view is compared
        // against, so the check follows whatever it makes of project.created; it only has to be
        // non-empty.
        const QString created = QString::fromStdString(snap::SummaryCreatedText(project.created));
        QVERIFY(!created.isEmpty());
        QCOMPARE(window.Shown(), (QStringList{QStringLiteral("Cats & Dogs"), created,
                                              QStringLiteral("2"), QStringLiteral("1.50 MB")}));

        // Pictures deleted elsewhere are counted off when the tab shows again.
        window.frame.tabs()->setCurrentIndex(CMainFrame::PicturesTab);
        // Deleted while another tab is in front. The expected 1.00 MB means id 2 is the
        // 524288-byte picture, and the new numbers appear once the Report tab is selected again.
        Delete(project, *project.pictures.rows.FindById(2));
        window.frame.tabs()->setCurrentIndex(CMainFrame::ReportTab);
        QCOMPARE(window.report()->totalPictures->text(), QStringLiteral("1"));
        QCOMPARE(window.report()->totalSize->text(), QStringLiteral("1.00 MB"));
    }

    void recountsAfterAnOpenAndAfterACrawl() {
        CBrowserFixture fixture(0);
        (void)AddSized(fixture.session->project(), 1048576);
        const std::string dogs = fixture.home.File("Dogs.SGP");
        {
            snap::CProjectFile other;
            QVERIFY(other.Create(dogs));
            snap::TaskRecord root = snap::NewRootRecord();
            snap::SetText(root.name, "Dogs");
            other.AddTask(root);
            other.AddTask(snap::NewTaskRecord(*other.FindTask(0), other.idCounter));
            QVERIFY(other.Save());
            // 2097152 + 1048576 + 524288 = 3670016 bytes, 3.5 times 1048576, which is why "3.50
            // MB" is expected after the open.
            for (const int32_t size : {2097152, 1048576, 524288}) (void)AddSized(other, size);
            other.Close();
        }
        Window window(fixture);
        window.frame.tabs()->setCurrentIndex(CMainFrame::ReportTab);
        QCOMPARE(window.report()->totalPictures->text(), QStringLiteral("1"));

        // The tab stays in front while another project is opened.
        fixture.dialogs.fileNames = {dogs};
        window.frame.Execute(snap::Command::OpenProject);
        QCOMPARE(window.frame.tabs()->currentIndex(), int(CMainFrame::ReportTab));
        QCOMPARE(window.Shown().mid(0, 1), QStringList{QStringLiteral("Dogs")});
        QCOMPARE(window.report()->totalPictures->text(), QStringLiteral("3"));
        QCOMPARE(window.report()->totalSize->text(), QStringLiteral("3.50 MB"));

        // Pictures a crawl added are counted when it ends.
        (void)AddSized(fixture.session->project(), 524288);
        auto* monitor =
            qobject_cast<snap::CMonitorView*>(window.frame.tabs()->widget(CMainFrame::MonitorTab));
        QVERIFY(monitor);
        // Still 3: the picture added to the open project is counted only once CrawlEnded is
        // emitted.
        QCOMPARE(window.report()->totalPictures->text(), QStringLiteral("3"));
        emit monitor->CrawlEnded();
        // 3670016 + 524288 = 4194304 bytes, exactly 4 times 1048576.
        QCOMPARE(window.report()->totalPictures->text(), QStringLiteral("4"));
        QCOMPARE(window.report()->totalSize->text(), QStringLiteral("4.00 MB"));
    }

    void errorLogWritesThePageAndOpensIt() {
        CBrowserFixture fixture(2);
        Window window(fixture);
        window.frame.tabs()->setCurrentIndex(CMainFrame::ReportTab);
        // The page is written into the project's folder under the name Report.htm.
        const std::string page = fixture.session->project().folder() + "Report.htm";
        QTest::mouseClick(window.report()->errorLog, Qt::LeftButton);
        // A successful write shows no message and asks nothing.
        QCOMPARE(fixture.dialogs.Take(), Log{});
        QCOMPARE(window.opened, (QList<QUrl>{QUrl::fromLocalFile(QString::fromStdString(page))}));
        QCOMPARE(window.opened[0].scheme(), QStringLiteral("file"));
        // Read in binary mode so the CRLF after <HTML> is compared as it was written.
        std::ifstream written(page, std::ios::binary);
        std::string start(8, '\0');
        written.read(start.data(), 8);
        QCOMPARE(start, std::string("<HTML>\r\n"));
    }

    void anUntitledProjectHasNoPageToWrite() {
        CBrowserFixture fixture(2);
        Window window(fixture);
        // Take drops whatever the new-project command asked, so only the button's message is
        // compared later.
        window.frame.Execute(snap::Command::NewProject);
        (void)fixture.dialogs.Take();
        window.frame.tabs()->setCurrentIndex(CMainFrame::ReportTab);
        // A project that was never saved has no creation text and no pictures.
        QCOMPARE(window.Shown(), (QStringList{QStringLiteral("New Project"), QString(),
                                              QStringLiteral("0"), QStringLiteral("0.00 MB")}));
        QTest::mouseClick(window.report()->errorLog, Qt::LeftButton);
        // With no folder to write into, the button shows this message and opens nothing.
        QCOMPARE(fixture.dialogs.Take(), Log{"message Can't create report.htm"});
        QVERIFY(window.opened.isEmpty());
    }
};

// main calls this factory to get the object it runs with QTest::qExec.
std::unique_ptr<QObject> MakeReportViewTest() {
    return std::make_unique<ReportViewTest>();
}

#include "reportview_test.moc"
