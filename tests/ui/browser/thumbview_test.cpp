// The picture list, its header, the page bar and the thumbnail loader of the picture views,
// driven with Qt Test as a user drives them.

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QSignalSpy>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include "browserfixture.h"
#include "ui/browser/pagebar.h"
#include "ui/browser/pageitemmodel.h"
#include "ui/browser/searchview.h"
#include "ui/browser/thumbloader.h"
#include "ui/browser/thumbview.h"
#include "ui/browser/xheaderctrl.h"
#include "ui/browser/xlistctrl.h"

using snap::CPageItemModel;
using snap::CThumbView;
using snap::CXListCtrl;
using snap::test::CBrowserFixture;

// Lets Command be held in a QVariant, so spied signal arguments can be read back with
// value<snap::Command>().
Q_DECLARE_METATYPE(snap::Command)

namespace {

// A Pictures view over the fixture's project, shown, with every task selected.
struct Shown {
    // The view is sized and shown, and the test waits until it is exposed, because visualRect
    // positions and grabbed pixels need a laid-out, painted viewport. SelectTask(true, 0) comes
    // last.
    explicit Shown(CBrowserFixture& fixture, bool detail = false) : view(*fixture.session) {
        view.resize(900, 600);
        view.ProjectReplaced();
        view.SetDetailMode(detail);
        view.show();
        if (!QTest::qWaitForWindowExposed(&view)) qFatal("not shown");
        view.SelectTask(true, 0);
    }
    // Whichever of the tile or detail views is current; the other helpers go through it.
    QAbstractItemView* list() { return view.list()->currentView(); }
    QWidget* viewport() { return list()->viewport(); }
    // Cell rectangles are in viewport coordinates, which is what the mouse helpers take.
    QRect Cell(int row, int column) {
        return list()->visualRect(view.list()->currentView()->model()->index(row, column));
    }
    // Reads the pager's state for a row of the current page.
    bool Checked(int row) {
        return view.pager().items()[static_cast<size_t>(row)].row.state == snap::kPictureChecked;
    }
    CThumbView view;
};

// Whether the band of the image holds pixels much darker than its background: text.
bool HasDarkPixels(const QImage& image, const QRect& band) {
    // QRect's right and bottom are left + width - 1 and top + height - 1, so these inclusive loops
    // cover exactly the band, which must lie inside the image.
    for (int y = band.top(); y <= band.bottom(); ++y) {
        for (int x = band.left(); x <= band.right(); ++x) {
            // A gray value below 80 on the 0 to 255 scale counts as text, and the first such pixel
            // ends the scan.
            if (qGray(image.pixel(x, y)) < 80) return true;
        }
    }
    return false;
}

}  // namespace

// Drives real widgets with synthesized mouse and key events; each slot builds its own fixture and
// view.
class ThumbViewTest : public QObject {
    Q_OBJECT

private slots:
    // Registers Command at run time, which QSignalSpy needs in order to store CommandRequested
    // arguments.
    void initTestCase() { qRegisterMetaType<snap::Command>(); }

    // The paint check runs once in tile mode and once in detail mode.
    void emptyListPaintsTheEmptyViewText_data() {
        QTest::addColumn<bool>("detail");
        QTest::newRow("tiles") << false;
        QTest::newRow("details") << true;
    }
    void emptyListPaintsTheEmptyViewText() {
        QFETCH(bool, detail);
        CBrowserFixture fixture(0);
        Shown shown(fixture, detail);
        QCOMPARE(shown.list()->model()->rowCount(), 0);
        // Grabs the viewport's painted pixels instead of reading widget state.
        const QImage image = shown.viewport()->grab().toImage();
        const int middle = image.width() / 2;
        const QFontMetrics metrics(shown.list()->font());
        // The text band is 120 pixels wide around the middle and starts at y 10, one line height
        // plus 6 tall. With a 16-pixel font it covers rows 10 to 31.
        QVERIFY(HasDarkPixels(image, QRect(middle - 60, 10, 120, metrics.height() + 6)));
        // Nothing but the text: the rest of the list is blank.
        QVERIFY(!HasDarkPixels(image, QRect(0, 60, image.width(), image.height() - 61)));
    }

    void clickOnACheckBoxTogglesItsRowAndTheHeaderFollows() {
        CBrowserFixture fixture(2);
        Shown shown(fixture, true);
        QCOMPARE(shown.list()->model()->rowCount(), 2);
        snap::CXHeaderCtrl* header = shown.view.list()->header();
        for (int row : {0, 1}) {
            // In detail mode, the centre of column 0 hits the row's check box.
            QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, shown.Cell(row, 0).center());
            QVERIFY(shown.Checked(row));
            // The header's box turns checked only after the second row, once every row is checked.
            QCOMPARE(header->checked(), row == 1);  // checked once every row is
        }
        // The change is in the database at once.
        const auto stored = fixture.session->project().pictures.rows.FindById(
            shown.view.pager().items()[0].row.pictureId);
        // FindById reads the stored record, showing the check was written to the database and not
        // only to the page.
        QCOMPARE(int(stored->state), int(snap::kPictureChecked));
        // Unchecking one row clears the header box as well.
        QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, shown.Cell(0, 0).center());
        QVERIFY(!shown.Checked(0));
        QVERIFY(!header->checked());
    }

    void checkBoxClicksTellTheShiftKeyAndLeaveTheSelection_data() {
        QTest::addColumn<bool>("detail");
        QTest::newRow("tiles") << false;
        QTest::newRow("details") << true;
    }
    void checkBoxClicksTellTheShiftKeyAndLeaveTheSelection() {
        QFETCH(bool, detail);
        CBrowserFixture fixture(8);
        Shown shown(fixture, detail);
        // Row 6 is selected first so the test can see that check box clicks leave it there.
        shown.view.list()->SelectRow(6);
        // CheckClicked carries the row and whether Shift was held.
        QSignalSpy clicks(shown.view.list(), &CXListCtrl::CheckClicked);
        QPoint box = shown.Cell(2, 0).center();
        // In tile mode the box is only part of the tile, so its centre comes from TileGeometry's
        // CheckRect for the tile cell; in detail mode the cell centre is used.
        if (!detail) {
            const snap::TileGeometry geometry{QSize(100, 90)};
            box = geometry.CheckRect(shown.Cell(2, 0)).center();
        }
        // A Shift click, then a plain click, on the same box: the first signal reports row 2 with
        // Shift and the second reports it without.
        QTest::mouseClick(shown.viewport(), Qt::LeftButton, Qt::ShiftModifier, box);
        QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, box);
        QCOMPARE(clicks.size(), 2);
        QCOMPARE(clicks[0][0].toInt(), 2);
        QCOMPARE(clicks[0][1].toBool(), true);
        QCOMPARE(clicks[1][1].toBool(), false);
        // A click in a check box does not move the selection.
        QCOMPARE(shown.view.list()->selectedRow(), 6);
    }

    void headerCheckBoxSetsEveryRow() {
        CBrowserFixture fixture(3);
        Shown shown(fixture, true);
        QHeaderView* header = shown.view.list()->header();
        // The centre of header section 0 is where the header draws its check box.
        const QPoint box(header->sectionViewportPosition(0) + header->sectionSize(0) / 2,
                         header->height() / 2);
        // One click checks all three rows and the header box; a second click clears them.
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
        for (int row = 0; row < 3; ++row) QVERIFY(shown.Checked(row));
        QVERIFY(shown.view.list()->header()->checked());
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, box);
        for (int row = 0; row < 3; ++row) QVERIFY(!shown.Checked(row));
    }

    void headerClicksSortAscendingThenDescending() {
        CBrowserFixture fixture(3);
        Shown shown(fixture, true);
        snap::CXHeaderCtrl* header = shown.view.list()->header();
        // SortRequested carries ascending first, then the column.
        QSignalSpy sorts(header, &snap::CXHeaderCtrl::SortRequested);
        const auto click = [&](int section) {
            // Clicks 10 pixels inside a section's left edge, so the click lands within that
            // section.
            QTest::mouseClick(
                header->viewport(), Qt::LeftButton, {},
                QPoint(header->sectionViewportPosition(section) + 10, header->height() / 2));
        };
        // Three clicks on column 2 give ascending, descending and ascending. The first click on
        // column 4 starts ascending again.
        click(2);
        click(2);
        click(2);
        click(4);
        const QList<std::pair<bool, int>> expected = {{true, 2}, {false, 2}, {true, 2}, {true, 4}};
        QCOMPARE(sorts.size(), expected.size());
        for (int i = 0; i < expected.size(); ++i) {
            QCOMPARE(sorts[i][0].toBool(), expected[i].first);
            QCOMPARE(sorts[i][1].toInt(), expected[i].second);
        }
        // Column 4's click leaves sort key 4 on the pager and the arrow on column 4.
        QCOMPARE(shown.view.pager().sortKey(), 4);
        QCOMPARE(header->sortColumn(), 4);
        // A key without a column shows no arrow.
        shown.view.SortByCommand(8);
        QCOMPARE(header->sortColumn(), -1);
        QCOMPARE(shown.view.pager().sortKey(), 8);
    }

    void pageBarButtonsAndPageBox() {
        // 30 pictures at 24 per page make two pages, the second with 6 rows.
        CBrowserFixture fixture(30, 24);
        Shown shown(fixture);
        snap::CPageBar* bar = shown.view.pageBar();
        QCOMPARE(bar->pageBox()->text(), QStringLiteral("1"));
        QCOMPARE(bar->pageCountBox()->text(), QStringLiteral("2"));
        QCOMPARE(bar->totalBox()->text(), QStringLiteral("30"));
        // On page one, the first-page button is off and the next-page button is on.
        QVERIFY(!bar->button(CXListCtrl::kFirstPage)->isEnabled());
        QVERIFY(bar->button(CXListCtrl::kNextPage)->isEnabled());
        QCOMPARE(bar->button(CXListCtrl::kNextPage)->toolTip(),
                 QStringLiteral("Moves to next page"));
        QCOMPARE(bar->pageBox()->toolTip(), QStringLiteral("Moves to specified page"));

        // A row is selected and reported to the pager before paging, so the spy below can show
        // that refilling the page emits no RowSelected.
        shown.view.list()->SelectRow(3);
        shown.view.pager().ItemSelected(3);
        // Replacing the rows is not a selection of the user's.
        QSignalSpy userSelections(shown.view.list(), &CXListCtrl::RowSelected);
        QTest::mouseClick(bar->button(CXListCtrl::kNextPage), Qt::LeftButton);
        QCOMPARE(userSelections.size(), 0);
        QCOMPARE(bar->pageBox()->text(), QStringLiteral("2"));
        QCOMPARE(shown.list()->model()->rowCount(), 6);
        QVERIFY(!bar->button(CXListCtrl::kLastPage)->isEnabled());
        QVERIFY(bar->button(CXListCtrl::kPreviousPage)->isEnabled());

        // The page box takes digits only, at most seven.
        bar->pageBox()->clear();
        // Typed one key at a time: x and a are refused, 1 through 7 are kept, and 8 and 9 are
        // refused because the box is full at seven digits, leaving 1234567.
        QTest::keyClicks(bar->pageBox(), QStringLiteral("x1a23456789"));
        QCOMPARE(bar->pageBox()->text(), QStringLiteral("1234567"));
        bar->pageBox()->setText(QStringLiteral("1"));
        // Return jumps to the typed page, and page 1 shows the full 24 rows.
        QTest::keyClick(bar->pageBox(), Qt::Key_Return);
        QCOMPARE(bar->pageBox()->text(), QStringLiteral("1"));
        QCOMPARE(shown.list()->model()->rowCount(), 24);
    }

    void listKeysReachTheViewOnFirstPressOnly() {
        CBrowserFixture fixture(30, 24);
        Shown shown(fixture);
        QSignalSpy commands(&shown.view, &CThumbView::CommandRequested);
        // Selecting row 0 and reporting it to the pager gives the key commands a current picture.
        shown.view.list()->SelectRow(0);
        shown.view.pager().ItemSelected(0);
        QAbstractItemView* list = shown.list();
        list->setFocus();
        // Space checks the current row.
        QTest::keyClick(list, Qt::Key_Space);
        QVERIFY(shown.Checked(0));
        // A repeat of a held key is ignored.
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, QStringLiteral(" "),
                         true);
        QApplication::sendEvent(list, &repeat);
        QVERIFY(shown.Checked(0));
        // Delete and Return come out of the view as CommandRequested, with DeletePicture and then
        // ViewPicture.
        QTest::keyClick(list, Qt::Key_Delete);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(commands.size(), 2);
        QCOMPARE(commands[0][0].value<snap::Command>(), snap::Command::DeletePicture);
        QCOMPARE(commands[1][0].value<snap::Command>(), snap::Command::ViewPicture);
        // With Control held, PageDown, Home, End and PageUp move between the two pages: 2, 1, 2,
        // 1.
        QTest::keyClick(list, Qt::Key_PageDown, Qt::ControlModifier);
        QCOMPARE(shown.view.pager().pageBar().page, 2);
        QTest::keyClick(list, Qt::Key_Home, Qt::ControlModifier);
        QCOMPARE(shown.view.pager().pageBar().page, 1);
        QTest::keyClick(list, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(shown.view.pager().pageBar().page, 2);
        QTest::keyClick(list, Qt::Key_PageUp, Qt::ControlModifier);
        QCOMPARE(shown.view.pager().pageBar().page, 1);
    }

    void rightClickSelectsTheRowAndOpensTheContextMenu_data() {
        QTest::addColumn<bool>("search");
        QTest::addColumn<QStringList>("texts");
        // Expected entries for each view, with separators skipped. The Pictures menu shows key
        // names after a tab, and the search menu pads Delete with spaces.
        QTest::newRow("pictures") << false
                                  << QStringList{"&View\tEnter", "Chec&k\tSpace", "Delete\tDel",
                                                 "&Copy to",     "&Move to",      "Shell &open",
                                                 "Shell &edit",  "&Wallpaper",    "&Properties"};
        QTest::newRow("search")
            << true
            << QStringList{"&View",      "&Select",  "Delete          Del", "Show in &browser",
                           "&Copy to",   "&Move to", "Shell &open",         "Shell &edit",
                           "&Properties"};
    }
    void rightClickSelectsTheRowAndOpensTheContextMenu() {
        QFETCH(bool, search);
        QFETCH(QStringList, texts);
        CBrowserFixture fixture(3);
        std::unique_ptr<CThumbView> view =
            search ? std::make_unique<snap::CSearchView>(*fixture.session)
                   : std::make_unique<CThumbView>(*fixture.session);
        // Every entry follows the main window's availability rules.
        view->commandAvailable = [](snap::Command command) {
            // Every command except ShellEdit is reported available, so exactly one entry must come
            // out disabled.
            return command != snap::Command::ShellEdit;
        };
        view->resize(800, 500);
        view->ProjectReplaced();
        view->show();
        QVERIFY(QTest::qWaitForWindowExposed(view.get()));
        if (search) {
            // The search view lists the project's search results, so every stored row is appended
            // to them.
            for (const snap::PictureRecord& row :
                 fixture.session->project().pictures.rows.AllRows()) {
                fixture.session->project().pictures.searchResults.Append(row);
            }
        }
        view->SelectTask(true, 0);
        QSignalSpy commands(view.get(), &CThumbView::CommandRequested);
        QStringList shown;
        QStringList disabled;
        // The menu runs its own event loop inside the right click, so a timer reads it 100 ms
        // later. The callback lists non-separator texts, notes the disabled ones, triggers Copy to
        // and closes the menu. If no popup is active yet, it does nothing and the comparisons
        // below fail.
        QTimer::singleShot(100, [&] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            if (!menu) return;
            for (QAction* action : menu->actions()) {
                if (action->isSeparator()) continue;
                shown << action->text();
                if (!action->isEnabled()) disabled << action->text();
            }
            for (QAction* action : menu->actions()) {
                if (action->text() == QLatin1String("&Copy to")) action->trigger();
            }
            menu->close();
        });
        QAbstractItemView* list = view->list()->currentView();
        const QRect cell = list->visualRect(list->model()->index(2, 0));
        // The right click on row 2 both selects that row and opens the menu.
        QTest::mouseClick(list->viewport(), Qt::RightButton, {}, cell.center());
        QCOMPARE(view->list()->selectedRow(), 2);
        QCOMPARE(shown, texts);
        QCOMPARE(disabled, QStringList{QStringLiteral("Shell &edit")});
        // Triggering Copy to emits exactly one CommandRequested, carrying CopyPictureTo.
        QCOMPARE(commands.size(), 1);
        QCOMPARE(commands[0][0].value<snap::Command>(), snap::Command::CopyPictureTo);
    }

    void linkClickOpensOnlyWebAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("opened");
        // Only the http and https rows expect the link to open.
        QTest::newRow("http") << "http://example.org/cats.html" << true;
        QTest::newRow("https") << "https://example.org/dogs.html" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("script") << "javascript:alert(1)" << false;
        QTest::newRow("relative") << "cats.html" << false;
    }
    void linkClickOpensOnlyWebAddresses() {
        QFETCH(QString, url);
        QFETCH(bool, opened);
        CBrowserFixture fixture(0);
        // The single picture's referrer is the address shown in column 1 of detail mode.
        fixture.AddPicture(1, url.toStdString());
        Shown shown(fixture, true);
        QList<QUrl> openedUrls;
        // Replaces the list's link opener so that opened addresses are captured, not launched.
        shown.view.list()->openLink = [&](const QUrl& address) { openedUrls << address; };
        // Uses the delegate's own LinkRect with the list's font, so the point is where the link
        // text is painted.
        const QRect link = snap::CDetailDelegate::LinkRect(shown.Cell(0, 1), url,
                                                           QFontMetrics(shown.list()->font()));
        QTest::mouseMove(shown.viewport(), link.center());
        // The hand pointer shows over the link text even when the address will not be opened.
        QCOMPARE(shown.viewport()->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, link.center());
        QCOMPARE(openedUrls.size(), opened ? 1 : 0);
        if (opened) QCOMPARE(openedUrls[0].toString(), url);
        // Beside the link the pointer is the arrow and a click opens nothing.
        const QPoint beside(shown.Cell(0, 1).left() + 4, shown.Cell(0, 1).top() + 4);
        // Four pixels inside the cell's top-left corner is off the link text, so the arrow returns
        // and a click opens nothing.
        QTest::mouseMove(shown.viewport(), beside);
        QCOMPARE(shown.viewport()->cursor().shape(), Qt::ArrowCursor);
        QTest::mouseClick(shown.viewport(), Qt::LeftButton, {}, beside);
        QCOMPARE(openedUrls.size(), opened ? 1 : 0);
    }

    void toolTipShowsTheInfoTextAfterADelay() {
        CBrowserFixture fixture(2);
        Shown shown(fixture);
        // Hovering a tile shows no tip at once; QTRY then polls up to 3 seconds for it to appear.
        QTest::mouseMove(shown.viewport(), shown.Cell(1, 0).center());
        QVERIFY(!shown.view.list()->infoTip() || !shown.view.list()->infoTip()->isVisible());
        QTRY_VERIFY_WITH_TIMEOUT(
            shown.view.list()->infoTip() && shown.view.list()->infoTip()->isVisible(), 3000);
        QLabel* tip = shown.view.list()->infoTip();
        QString text = tip->text();
        // Strips zero-width spaces (U+200B) from the tip text before comparing.
        text.remove(QChar(0x200B));
        QVERIFY(text.startsWith(QStringLiteral("Filename:p001.jpg\nSave As:p001.jpg")));
        // The tip has the fixed width kTipWidth.
        QCOMPARE(tip->width(), CXListCtrl::kTipWidth);
        // Pressing Down in the list hides the tip.
        QTest::keyClick(shown.list(), Qt::Key_Down);
        QVERIFY(!tip->isVisible());
    }

    void loaderFillsEveryTileAndDropsTheOldPage() {
        CBrowserFixture fixture(30, 24);
        Shown shown(fixture);
        // The page shows at once with the type's stand-in pictures; the thumbnails follow.
        const auto allLoaded = [&] {
            // allLoaded is true once every item of the current page holds a thumbnail.
            for (const snap::PageItem& item : shown.view.pager().items()) {
                if (!item.thumbnail) return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(allLoaded(), 5000);
        // The fixture filled picture 3's thumbnail with 3 × 7 = 21.
        QCOMPARE(shown.view.pager().items()[3].thumbnail->bitmap.data()[0], uint8_t(3 * 7));
        // A page change while the loader works: the new page gets its own thumbnails.
        (void)shown.view.pager().LoadPage(snap::PageAction::Next);
        (void)shown.view.pager().LoadPage(snap::PageAction::Previous);
        (void)shown.view.pager().LoadPage(snap::PageAction::Next);
        // After Next, Previous and Next, page 2 is shown, and every one of its thumbnails must
        // load.
        QTRY_VERIFY_WITH_TIMEOUT(allLoaded(), 5000);
        // The loader's queue drains, so nothing from the dropped pages stays pending.
        QTRY_COMPARE(shown.view.loader().pending(), size_t(0));
        for (size_t i = 0; i < shown.view.pager().items().size(); ++i) {
            const snap::PageItem& item = shown.view.pager().items()[i];
            // Item i of page 2 is picture 24 + i, so its first byte is (24 + i) × 7: 168 for i 0
            // and 203 for i 5.
            QCOMPARE(item.thumbnail->bitmap.data()[0], uint8_t((24 + i) * 7));
        }
        const QImage tile =
            shown.list()->model()->index(0, 0).data(CPageItemModel::ThumbnailRole).value<QImage>();
        // The model returns the thumbnail at its stored size of 40 × 30.
        QCOMPARE(tile.size(), QSize(40, 30));
    }

    void loaderOrderIsNearestFirst_data() {
        // count is the number of rows; first and last are the visible rows, with -1 meaning none.
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("first");
        QTest::addColumn<int>("last");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("top") << 5 << 0 << 1 << QList<int>{0, 1, 2, 3, 4};
        // Trace of the middle row: the visible 3 and 4 come first, then rows alternate just after
        // and just before that range (5, 2, 6, 1). Once the rows after run out, the rows before
        // continue with 0.
        QTest::newRow("middle") << 7 << 3 << 4 << QList<int>{3, 4, 5, 2, 6, 1, 0};
        QTest::newRow("bottom") << 5 << 4 << 4 << QList<int>{4, 3, 2, 1, 0};
        // With nothing visible the order is plain top to bottom, and no rows gives an empty list.
        QTest::newRow("nothing visible") << 3 << -1 << -1 << QList<int>{0, 1, 2};
        QTest::newRow("empty") << 0 << -1 << -1 << QList<int>{};
    }
    void loaderOrderIsNearestFirst() {
        QFETCH(int, count);
        QFETCH(int, first);
        QFETCH(int, last);
        QFETCH(QList<int>, order);
        const std::vector<int> got = snap::CThumbLoader::NearestFirst(count, first, last);
        QCOMPARE(QList<int>(got.begin(), got.end()), order);
    }

    void modeSortAndColumnWidthsComeFromAndGoToTheirKeys() {
        CBrowserFixture fixture(1);
        snap::PictureViewSettings stored;
        stored.columns.name = 200;
        stored.detail = 1;
        stored.sortColumn = 2;
        stored.sortType = 0;
        // Settings saved under the Search kind before the view is built are what the search view
        // starts from.
        QVERIFY(SavePictureViewSettings(snap::PictureViewKind::Search, stored, fixture.store));
        snap::CSearchView search(*fixture.session);
        QVERIFY(search.detailMode());
        // The stored name width lands on detail column 1, and sortType 0 shows as descending on
        // column 2.
        QCOMPARE(search.list()->detailView()->columnWidth(1), 200);
        QCOMPARE(search.list()->header()->sortColumn(), 2);
        QVERIFY(!search.list()->header()->ascending());
        // The Pictures view's keys are its own.
        snap::CThumbView pictures(*fixture.session);
        // The Pictures view reads its own kind's keys, where nothing was saved, so it starts in
        // tile mode with a name width of 120.
        QVERIFY(!pictures.detailMode());
        QCOMPARE(pictures.list()->detailView()->columnWidth(1), 120);

        // Column 6 is saved as the notes width, and the values left unchanged are written back as
        // loaded.
        search.list()->detailView()->setColumnWidth(6, 90);
        search.SaveSettings();
        const auto saved = LoadPictureViewSettings(snap::PictureViewKind::Search, fixture.store);
        QCOMPARE(saved.columns.notes, 90);
        QCOMPARE(saved.columns.name, 200);
        QCOMPARE(saved.detail, 1);
        QCOMPARE(saved.sortColumn, 2);
        QCOMPARE(saved.sortType, 0);
        // A key without a column is stored ascending.
        search.SortByCommand(9);
        search.SaveSettings();
        QCOMPARE(LoadPictureViewSettings(snap::PictureViewKind::Search, fixture.store).sortType, 1);
    }
};

std::unique_ptr<QObject> MakeThumbViewTest() {
    return std::make_unique<ThumbViewTest>();
}
#include "thumbview_test.moc"
