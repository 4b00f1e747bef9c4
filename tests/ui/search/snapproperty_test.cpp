// The properties dialog: every fact of the row, the thumbnail made from the file (or an empty
// area), and the notes stored on OK only when changed.

#include <QDialogButtonBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

#include "../project/testclasses.h"
#include "common/timetext.h"
#include "searchtestsupport.h"
#include "ui/browser/snapproperty.h"

namespace snap::test {
namespace {

// A fixture with one PNG picture of 400 x 300 whose row carries every fact.
class CPropertyFixture : public CPictureFixture {
public:
    explicit CPropertyFixture(bool writeFile = true) {
        if (writeFile) {
            QImage image(400, 300, QImage::Format_RGB32);
            image.fill(QColor(200, 60, 40));
            if (!image.save(QString::fromStdString(folder() + "cat.png"), "PNG")) {
                qFatal("cannot write the test picture");
            }
        }
        // Every fact the dialog shows is set here. The tests expect size 1263000 to read as
        // "1,234KB" and type 9 to read as "PNG". Created is a fixed epoch second, so its text is
        // compared through LocalTimeText rather than as a literal.
        PictureFileRecord record = EmptyPictureFileRecord();
        record.taskId = 1;
        SetText(record.url, "http://cats.test/gallery.html");
        SetText(record.notes, "Nice cat");
        SetText(record.savedName, "cat.png");
        SetText(record.fileName, "tabby.png");
        record.created = 1033430400;
        record.width = 400;
        record.height = 300;
        record.colorDepth = 24;
        record.size = 1263000;
        record.type = 9;
        // The stored row is kept for its pictureId and its downloaded time, which AddPicture fills
        // in and the dialog must show.
        row = pictures().AddPicture(record, nullptr).value();
        // Adding the row may raise reloadRequest, so it is cleared here. Any later true value can
        // then only come from the dialog storing notes.
        pictures().reloadRequest = false;
    }

    // Reads the notes back from the stored rows by id, not from the dialog, so it shows what OK
    // actually wrote. value() presumes the row with that id exists.
    std::string StoredNotes() {
        return std::string(GetText(pictures().rows.FindById(row.pictureId).value().notes));
    }

    PictureRecord row;
};

// Presses the dialog's own standard button, so OK and Cancel go through the same accept and reject
// path as a user click.
void Click(CSnapProperty& dialog, QDialogButtonBox::StandardButton which) {
    dialog.buttons->button(which)->click();
}

}  // namespace

class SnapPropertyTest : public QObject {
    Q_OBJECT
private slots:
    // Opens the dialog on the fixture row with the picture file present, then checks each label
    // against the fixture's values.
    void showsEveryFactAndTheThumbnail() {
        CPropertyFixture fixture;
        CSnapProperty dialog(fixture.session, fixture.row.pictureId);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties for tabby.png"));
        QCOMPARE(dialog.url->toPlainText(), QStringLiteral("http://cats.test/gallery.html"));
        QVERIFY(dialog.url->isReadOnly());
        QCOMPARE(dialog.notes->toPlainText(), QStringLiteral("Nice cat"));
        QVERIFY(!dialog.notes->isReadOnly());
        QCOMPARE(dialog.savedName->text(), QStringLiteral("cat.png"));
        QCOMPARE(dialog.type->text(), QStringLiteral("PNG"));
        QCOMPARE(dialog.size->text(), QStringLiteral("1,234KB"));
        QCOMPARE(dialog.created->text(), QString::fromStdString(LocalTimeText(1033430400)));
        QCOMPARE(dialog.downloaded->text(),
                 QString::fromStdString(LocalTimeText(fixture.row.downloaded)));
        QCOMPARE(dialog.width->text(), QStringLiteral("400"));
        QCOMPARE(dialog.height->text(), QStringLiteral("300"));
        QCOMPARE(dialog.colors->text(), QStringLiteral("24"));
        // 400 x 300 fits 195 x 165 as 195 x 146.
        QCOMPARE(dialog.picture->pixmap().size(), QSize(195, 146));
        // Pixel (97, 73) lies near the centre of the 195 × 146 thumbnail, so it should carry the
        // fill colour of the source picture.
        QCOMPARE(dialog.picture->pixmap().toImage().pixelColor(97, 73), QColor(200, 60, 40));
        QCOMPARE(fixture.pictures().thumbnailsAvailable(), true);
        // The thumbnail is built from the file for display only; nothing is added to the thumbnail
        // store.
        QCOMPARE(fixture.pictures().LoadThumbnail(fixture.row), nullptr);  // not stored
    }

    // The fixture skips writing cat.png, yet the row exists. The facts still come from the row,
    // and only the picture area stays empty.
    void aMissingFileShowsTheFactsAndAnEmptyPicture() {
        CPropertyFixture fixture(false);
        CSnapProperty dialog(fixture.session, fixture.row.pictureId);
        QCOMPARE(dialog.savedName->text(), QStringLiteral("cat.png"));
        QCOMPARE(dialog.width->text(), QStringLiteral("400"));
        QCOMPARE(dialog.notes->toPlainText(), QStringLiteral("Nice cat"));
        QVERIFY(dialog.picture->pixmap().isNull());
    }

    // Typing 300 characters leaves 256 in the box. OK then stores only the first 63, and storing
    // raises reloadRequest.
    void okStoresTheFirst63OfChangedNotes() {
        CPropertyFixture fixture;
        CSnapProperty dialog(fixture.session, fixture.row.pictureId);
        dialog.show();
        dialog.notes->clear();
        QTest::keyClicks(dialog.notes, QString(300, QLatin1Char('n')));
        QCOMPARE(dialog.notes->toPlainText().size(), 256);  // the box takes 256
        Click(dialog, QDialogButtonBox::Ok);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(fixture.StoredNotes(), std::string(63, 'n'));
        QVERIFY(fixture.pictures().reloadRequest);
    }

    // The comparison with the old notes is case-sensitive, so "Nice cat" to "nice cat" counts as a
    // change and is written.
    void aChangeOfCaseIsStored() {
        CPropertyFixture fixture;
        CSnapProperty dialog(fixture.session, fixture.row.pictureId);
        dialog.notes->setPlainText(QStringLiteral("nice cat"));
        Click(dialog, QDialogButtonBox::Ok);
        QCOMPARE(fixture.StoredNotes(), std::string("nice cat"));
    }

    // OK with untouched notes must not store anything or request a reload. Cancel must drop an
    // edit. After both dialogs, the row still holds the original notes.
    void unchangedNotesOrCancelWriteNothing() {
        CPropertyFixture fixture;
        {
            CSnapProperty dialog(fixture.session, fixture.row.pictureId);
            Click(dialog, QDialogButtonBox::Ok);
            QVERIFY(!fixture.pictures().reloadRequest);
        }
        {
            CSnapProperty dialog(fixture.session, fixture.row.pictureId);
            dialog.notes->setPlainText(QStringLiteral("Ugly cat"));
            Click(dialog, QDialogButtonBox::Cancel);
            QCOMPARE(dialog.result(), int(QDialog::Rejected));
        }
        QVERIFY(!fixture.pictures().reloadRequest);
        QCOMPARE(fixture.StoredNotes(), std::string("Nice cat"));
    }

    void aMissingPictureOpensEmptyAndStoresNothing() {
        CPropertyFixture fixture;
        // pictureId + 1 matches no row. The dialog opens with every field empty, and OK finds no
        // row to write to, leaving the real row unchanged.
        CSnapProperty dialog(fixture.session, fixture.row.pictureId + 1);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Properties for "));
        QVERIFY(dialog.url->toPlainText().isEmpty());
        QVERIFY(dialog.savedName->text().isEmpty());
        QVERIFY(dialog.width->text().isEmpty());
        QVERIFY(dialog.picture->pixmap().isNull());
        dialog.notes->setPlainText(QStringLiteral("Ugly cat"));
        Click(dialog, QDialogButtonBox::Ok);
        QVERIFY(!fixture.pictures().reloadRequest);
        QCOMPARE(fixture.StoredNotes(), std::string("Nice cat"));
    }
};

namespace {
const Registered<SnapPropertyTest> registered;
}  // namespace

}  // namespace snap::test

#include "snapproperty_test.moc"
