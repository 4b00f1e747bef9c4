// The page frame: pages made when first shown, the caption band, OK taking every made page's
// values with the range check, and Escape not closing the frame.

#include <QLineEdit>
#include <QMessageBox>
#include <QVBoxLayout>
#include <QtTest>

#include "sessionfixture.h"
#include "testclasses.h"
#include "ui/dialogs/pageframe.h"

namespace snap::test {
namespace {

// A page with one number box that takes 1 to 50.
class CNumberPage : public CSettingsPage {
public:
    // The page keeps a reference to the caller's value and shows it in box. The second, empty box
    // gives Enter a next control to move to.
    explicit CNumberPage(int64_t& value) : value_(value) {
        box = new QLineEdit(QString::number(value), this);
        second = new QLineEdit(this);
        auto* layout = new QVBoxLayout(this);
        layout->addWidget(box);
        layout->addWidget(second);
    }
    // The value is written only when the box holds an integer from 1 to 50. As the test shows with
    // 99, an out-of-range box leaves the caller's variable at 10.
    bool TakeValues() override { return TakeInteger(box, 1, 50, value_); }

    QLineEdit* box;
    QLineEdit* second;

private:
    // This refers to the caller's variable, which must outlive the page.
    int64_t& value_;
};

}  // namespace

class PageFrameTest : public QObject {
    Q_OBJECT
private slots:
    void rangeMessage() {
        QCOMPARE(RangeMessage(1, 50), QStringLiteral("Please enter an integer between 1 and 50."));
        QCOMPARE(RangeMessage(-1, 100000),
                 QStringLiteral("Please enter an integer between -1 and 100000."));
    }

    void okChecksTheRangeAndStaysOpen() {
        int64_t first = 10;
        int64_t second = 20;
        CSettingsDialog frame;
        frame.AddPage(QStringLiteral("First"), QStringLiteral("First caption"),
                      [&] { return new CNumberPage(first); });
        frame.AddPage(QStringLiteral("Second"), QStringLiteral("Second caption"),
                      [&] { return new CNumberPage(second); });
        frame.show();
        QVERIFY(QTest::qWaitForWindowActive(&frame));
        QCOMPARE(frame.bandText(), QStringLiteral("First caption"));
        // Only the page shown first is built. The page for index 1 stays null until ShowPage makes
        // it.
        QVERIFY(!frame.page(1));  // made only when shown

        auto* page = static_cast<CNumberPage*>(frame.page(0));
        QCOMPARE(QApplication::focusWidget(), page->box);
        QTest::keyClick(page->box, Qt::Key_Return);  // Enter moves on, it does not press OK
        QCOMPARE(QApplication::focusWidget(), page->second);
        QVERIFY(frame.isVisible());

        page->box->setText(QStringLiteral("99"));
        QString shown;
        // accept() shows the range message as a modal box and waits for it. The timer callback
        // records the box's text and closes it so that accept can return.
        WhenModalShown([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            shown = box ? box->text() : QString();
            modal->close();
        });
        // Showing page 1 makes it, so accept checks both pages. The failing page 0 is brought back
        // with its bad box focused, and its value is not written.
        frame.ShowPage(1);
        frame.accept();
        QCOMPARE(shown, QStringLiteral("Please enter an integer between 1 and 50."));
        QVERIFY(frame.isVisible());
        QCOMPARE(frame.currentPage(), 0);
        QCOMPARE(frame.focusWidget(), page->box);
        QCOMPARE(first, int64_t{10});

        // Escape does not close the frame.
        QTest::keyClick(&frame, Qt::Key_Escape);
        QVERIFY(frame.isVisible());

        page->box->setText(QStringLiteral("50"));
        frame.accept();
        QCOMPARE(frame.result(), int(QDialog::Accepted));
        QCOMPARE(first, int64_t{50});
        // The second page was made and holds 20, which is within range, so the value stays 20.
        QCOMPARE(second, int64_t{20});
    }

    void aPageNeverShownKeepsItsValues() {
        int64_t first = 10;
        // Pages that were never made are skipped on accept. The out-of-range 99 neither blocks OK
        // nor changes.
        int64_t second = 99;  // out of range, but its page is never made
        CSettingsDialog frame;
        frame.AddPage(QStringLiteral("First"), {}, [&] { return new CNumberPage(first); });
        frame.AddPage(QStringLiteral("Second"), {}, [&] { return new CNumberPage(second); });
        frame.show();
        frame.accept();
        QCOMPARE(frame.result(), int(QDialog::Accepted));
        QCOMPARE(second, int64_t{99});
    }
};

static Registered<PageFrameTest> registered;

}  // namespace snap::test

#include "pageframe_test.moc"
