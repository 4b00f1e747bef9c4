// The drop box: which drops it takes and how, what it refuses, its keys, its context menu,
// closing it, and moving it by dragging.

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMenu>
#include <QMimeData>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>
#include <QtTest>

#include "../project/sessionfixture.h"
#include "../project/testclasses.h"
#include "ui/dropbox/dragdialog.h"

namespace snap::test {
namespace {

// Tests CDragDialog, the drop box, and the free function DroppedAddress. PlainText and Files build
// drag data. Drop sends a drag-enter event and then a drop event to the middle of the box, and
// reports whether each was accepted and which action the drop ended with. Texts and Item read the
// box's context menu. A dropped address is held in session.droppedUrl until it is cleared, and
// while it is set, later drops are refused. NewTask is posted through CommandRequested rather than
// run inside the drop.
std::unique_ptr<QMimeData> PlainText(const QString& text) {
    auto data = std::make_unique<QMimeData>();
    data->setText(text);
    return data;
}

// Builds data holding only a list of local file URLs, the form a file manager drag takes.
std::unique_ptr<QMimeData> Files(const QStringList& paths) {
    auto data = std::make_unique<QMimeData>();
    QList<QUrl> urls;
    for (const QString& path : paths) urls << QUrl::fromLocalFile(path);
    data->setUrls(urls);
    return data;
}

// What dragging data over the box and dropping it there reports.
struct DropOutcome {
    // Whether the enter event was accepted; the drop is sent either way, so both refusals can be
    // seen.
    bool enterAccepted;
    bool dropAccepted;
    Qt::DropAction action;
};

// Both events carry the same point, modifiers and offered actions, and are sent to the box
// directly, so each is handled before sendEvent returns.
DropOutcome Drop(CDragDialog& box, const QMimeData& data,
                 Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                 Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction | Qt::LinkAction) {
    const QPoint at(box.width() / 2, box.height() / 2);
    QDragEnterEvent enter(at, offered, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&box, &enter);
    QDropEvent drop(at, offered, &data, Qt::LeftButton, modifiers);
    QApplication::sendEvent(&box, &drop);
    // dropAction is read after the box has handled the drop, so it gives the action the box chose,
    // not the proposed one.
    return {enter.isAccepted(), drop.isAccepted(), drop.dropAction()};
}

// The texts of a menu's items, separators left out.
QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        if (!action->isSeparator()) texts << action->text();
    }
    return texts;
}

// Matches the whole text, & included. It returns nullptr when nothing matches, and the callers use
// the result without a check.
QAction* Item(const QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions()) {
        if (action->text() == text) return action;
    }
    return nullptr;
}

}  // namespace

// Each private slot is one Qt Test case, and the slot ending in _data feeds rows to the test of
// the same name.
class DragDialogTest : public QObject {
    Q_OBJECT
private slots:
    // The rows show that text/plain wins over a URI list and is passed on unchanged, blanks and
    // line breaks kept. A URI list alone gives its first address that is not a comment. File URLs
    // are refused, even with their path as text. A file listed before a web address still lets
    // that address's text through, and empty text or HTML alone is refused.
    void dropsOfferTheirTextAsItIs_data() {
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QList<QByteArray>>("contents");
        QTest::addColumn<QString>("address");  // empty: refused
        const auto row = [](const char* name, QStringList formats, QList<QByteArray> contents,
                            const char* address) {
            QTest::newRow(name) << formats << contents << QString::fromUtf8(address);
        };
        const QString text = QStringLiteral("text/plain");
        const QString list = QStringLiteral("text/uri-list");
        row("plain text", {text}, {"http://a.test/"}, "http://a.test/");
        row("blanks and lines kept", {text}, {"  http://a.test/\r\nsecond line \n"},
            "  http://a.test/\r\nsecond line \n");
        row("any text", {text}, {"not an address"}, "not an address");
        row("browser link: the text wins", {list, text},
            {"http://a.test/link\r\n", "http://a.test/link?shown"}, "http://a.test/link?shown");
        row("address list only", {list}, {"# comment\r\nhttp://b.test/1\r\nhttp://b.test/2\r\n"},
            "http://b.test/1");
        row("file from the file manager", {list}, {"file:///home/ann/cat.jpg\r\n"}, "");
        row("files under a comment", {list}, {"# two files\r\nfile:///a.jpg\r\nfile:///b.jpg"}, "");
        row("files with their paths as text", {list, text},
            {"file:///home/ann/a.jpg\r\nfile:///home/ann/b.jpg\r\n", "/home/ann/a.jpg"}, "");
        row("a file among web addresses", {list, text},
            {"file:///home/ann/a.jpg\r\nhttp://c.test/\r\n", "http://c.test/"}, "http://c.test/");
        row("empty text", {text}, {""}, "");
        row("html only", {QStringLiteral("text/html")}, {"<a href=x>x</a>"}, "");
    }

    void dropsOfferTheirTextAsItIs() {
        QFETCH(QStringList, formats);
        QFETCH(QList<QByteArray>, contents);
        QFETCH(QString, address);
        QMimeData data;
        // Sets each format from the matching entry in contents, so the two lists in a row must
        // have the same length.
        for (int i = 0; i < formats.size(); ++i) data.setData(formats[i], contents[i]);
        // value_or makes a refusal compare as an empty string, which is what the rows with an
        // empty address expect.
        const std::optional<QString> offered = DroppedAddress(data);
        QCOMPARE(offered.value_or(QString()), address);
    }

    void aDropWaitsForTheWizardAndPostsNewTask() {
        CSessionFixture fixture;
        QWidget main;
        CDragDialog box(fixture.session, &main);
        box.show();
        QSignalSpy commands(&box, &CDragDialog::CommandRequested);
        const QString text = QStringLiteral(" http://a.test/x\nhttp://a.test/y ");
        const DropOutcome first = Drop(box, *PlainText(text));
        QVERIFY(first.enterAccepted && first.dropAccepted);
        // With Copy, Move and Link all offered and no modifier pressed, the box takes the drop as
        // a move.
        QCOMPARE(first.action, Qt::MoveAction);
        // The stored text is the dropped text exactly, including the leading and trailing blanks
        // and the line break.
        QCOMPARE(fixture.session.droppedUrl, text);
        QCOMPARE(commands.size(), 0);  // posted, not run inside the drop
        // QTRY_COMPARE runs the event loop until the posted command arrives.
        QTRY_COMPARE(commands.size(), 1);
        QCOMPARE(commands.at(0).at(0).value<Command>(), Command::NewTask);

        // While the first waits, a second is refused and the first stays.
        const DropOutcome second = Drop(box, *PlainText(QStringLiteral("http://b.test/")));
        // While droppedUrl is set, the enter is still accepted but the drop is refused, and no
        // second command is posted.
        QVERIFY(second.enterAccepted);
        QVERIFY(!second.dropAccepted);
        QCOMPARE(fixture.session.droppedUrl, text);
        QCoreApplication::processEvents();
        QCOMPARE(commands.size(), 1);

        // Once the wizard has taken it, the next drop is welcome.
        fixture.session.droppedUrl.clear();
        QVERIFY(Drop(box, *PlainText(QStringLiteral("http://b.test/"))).dropAccepted);
        QCOMPARE(fixture.session.droppedUrl, QStringLiteral("http://b.test/"));
    }

    void refusedDropsChangeAndPostNothing() {
        CSessionFixture fixture;
        CDragDialog box(fixture.session, nullptr);
        box.show();
        QSignalSpy commands(&box, &CDragDialog::CommandRequested);
        // Holding Ctrl makes the box refuse the drag already at the enter event.
        const DropOutcome withCtrl =
            Drop(box, *PlainText(QStringLiteral("http://a.test/")), Qt::ControlModifier);
        QVERIFY(!withCtrl.enterAccepted);
        QVERIFY(!withCtrl.dropAccepted);
        // A drag of local files is refused at enter as well, so neither refusal stores an address
        // or posts a command.
        const DropOutcome file = Drop(box, *Files({QStringLiteral("/tmp/cat.jpg")}));
        QVERIFY(!file.enterAccepted);
        QVERIFY(!file.dropAccepted);
        QVERIFY(fixture.session.droppedUrl.isEmpty());
        QCoreApplication::processEvents();
        QCOMPARE(commands.size(), 0);
        // A source that only lets its data be copied still gets the drop taken.
        const DropOutcome copied =
            Drop(box, *PlainText(QStringLiteral("http://a.test/")), Qt::NoModifier, Qt::CopyAction);
        QVERIFY(copied.dropAccepted);
    }

    void isASmallTranslucentFramelessBoxOnTop() {
        CSessionFixture fixture;
        CDragDialog box(fixture.session, nullptr);
        const Qt::WindowFlags flags = box.windowFlags();
        QVERIFY(flags.testFlag(Qt::FramelessWindowHint));
        QVERIFY(flags.testFlag(Qt::WindowStaysOnTopHint));
        QCOMPARE(box.windowType(), Qt::Tool);
        QVERIFY(!box.parentWidget());
        // The opacity is compared in steps of 1/255, so 190 stands for about 0.745, with rounding
        // removing float error.
        QCOMPARE(qRound(box.windowOpacity() * 255), 190);
        QVERIFY(box.acceptDrops());
        // The box is square, and its side lies between 32 and 48 pixels.
        QVERIFY(box.width() >= 32 && box.width() <= 48 && box.height() == box.width());
        // The program's icon is drawn: the middle is not the plain background.
        box.show();
        const QImage shot = box.grab().toImage();
        const QColor background = box.palette().window().color();
        int painted = 0;
        // Leaves an 8-pixel border out and counts the pixels that differ from the palette's window
        // colour; more than 100 means something was drawn in the middle.
        for (int y = 8; y < shot.height() - 8; ++y) {
            for (int x = 8; x < shot.width() - 8; ++x) {
                if (shot.pixelColor(x, y) != background) ++painted;
            }
        }
        QVERIFY(painted > 100);
    }

    void enterAndEscDoNothing() {
        CSessionFixture fixture;
        QWidget main;
        main.show();
        CDragDialog box(fixture.session, &main);
        box.show();
        box.activateWindow();
        // None of the three keys may close or hide the box.
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(&box, key);
            QVERIFY(box.isVisible());
        }
        // Runs any posted events before checking that the keys did not close the main window
        // either.
        QCoreApplication::processEvents();
        QVERIFY(main.isVisible());
    }

    void closingTheBoxClosesTheMainWindowUnlessACrawlRuns() {
        CSessionFixture fixture;
        QWidget main;
        main.show();
        CDragDialog box(fixture.session, &main);
        box.show();
        fixture.session.SetCrawlRunning(true);
        // With a crawl running, close() is refused and both windows stay shown.
        QVERIFY(!box.close());
        QCoreApplication::processEvents();
        QVERIFY(main.isVisible());
        QVERIFY(box.isVisible());
        fixture.session.SetCrawlRunning(false);
        // Without a crawl, close() still returns false, since the box only asks the main window to
        // close. The main window hides later, hence the QTRY_VERIFY.
        QVERIFY(!box.close());  // the main window closes it
        QTRY_VERIFY(!main.isVisible());
    }

    void theContextMenuSendsTheCrawlCommands() {
        CSessionFixture fixture;
        CDragDialog box(fixture.session, nullptr);
        CommandState state;
        state.crawlRunning = true;
        state.dropBoxShown = true;
        // The box reads the enabled and checked states of its menu items from this callable. A
        // running crawl must disable Start and Options and enable Pause, as the NoCrawl and
        // CrawlRuns rules require.
        box.commandState = [&state] { return state; };
        std::unique_ptr<QMenu> menu(box.NewContextMenu());
        QCOMPARE(Texts(*menu),
                 (QStringList{"&New Task", "Show D&rop Box", "&Start", "&Pause", "Abor&t",
                              "&Options", "&About Snapgarner...", "E&xit"}));
        QVERIFY(!Item(*menu, QStringLiteral("&Start"))->isEnabled());
        QVERIFY(Item(*menu, QStringLiteral("&Pause"))->isEnabled());
        QVERIFY(!Item(*menu, QStringLiteral("&Options"))->isEnabled());
        // The Show Drop Box item is checked because dropBoxShown is true in the state the callable
        // returns.
        QVERIFY(Item(*menu, QStringLiteral("Show D&rop Box"))->isChecked());

        QSignalSpy commands(&box, &CDragDialog::CommandRequested);
        // Triggering the item posts Abort, so QTRY_COMPARE waits for the event loop to deliver it.
        Item(*menu, QStringLiteral("Abor&t"))->trigger();
        QTRY_COMPARE(commands.size(), 1);
        QCOMPARE(commands.at(0).at(0).value<Command>(), Command::Abort);
    }

    void theMenuKeyOpensTheMenuNearTheCorner() {
        CSessionFixture fixture;
        CDragDialog box(fixture.session, nullptr);
        box.move(100, 120);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QPoint shownAt;
        // The menu runs its own loop when shown. The timer records where the popup opened and
        // closes it, so sendEvent can return.
        QTimer watch;
        watch.setInterval(5);
        connect(&watch, &QTimer::timeout, [&] {
            if (QWidget* popup = QApplication::activePopupWidget()) {
                shownAt = popup->pos();
                popup->close();
            }
        });
        watch.start();
        QContextMenuEvent byKey(QContextMenuEvent::Keyboard, QPoint(0, 0),
                                box.mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(&box, &byKey);
        // A context menu from the keyboard opens 5 pixels right of and below the box's top-left
        // corner, whatever position the event carries.
        QCOMPARE(shownAt, box.mapToGlobal(QPoint(5, 5)));
        QContextMenuEvent byMouse(QContextMenuEvent::Mouse, QPoint(20, 20),
                                  box.mapToGlobal(QPoint(20, 20)));
        QApplication::sendEvent(&box, &byMouse);
        // A context menu from the mouse opens at the mouse position.
        QCOMPARE(shownAt, box.mapToGlobal(QPoint(20, 20)));
    }

    void draggingMovesTheBox() {
        CSessionFixture fixture;
        CDragDialog box(fixture.session, nullptr);
        box.move(100, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QTest::mousePress(&box, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(&box, QPoint(30, 40));
        // Press at (10, 10) and move to (30, 40) shifts the box by (20, 30), from (100, 100) to
        // (120, 130).
        QCOMPARE(box.pos(), QPoint(120, 130));
        QTest::mouseRelease(&box, Qt::LeftButton, {}, QPoint(10, 10));
        QTest::mouseMove(&box, QPoint(25, 25));
        // After the button is released, moving the mouse no longer moves the box.
        QCOMPARE(box.pos(), QPoint(120, 130));
    }
};

static Registered<DragDialogTest> registered;

}  // namespace snap::test

#include "dragdialog_test.moc"
