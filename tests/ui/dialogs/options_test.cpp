// The options dialog: what its pages show, the range checks of its number boxes, the proxy
// boxes following their check box, and what OK and Cancel leave in the settings and the store.

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QtTest>

#include "../project/sessionfixture.h"
#include "../project/testclasses.h"
#include "ui/dialogs/optionsdialog.h"
#include "ui/dialogs/updownbox.h"

namespace snap::test {
namespace {

// Drives COptionsDialog through its four pages with Qt Test. The Page values double as the page
// indexes given to ShowPage and page(). Unusual gives settings unlike the defaults, so each value
// a page shows proves that the page read it. SameSettings compares two AppSettings field by field
// through SettingFields' member pointers. PressOk accepts while a timer closes any message box
// that OK raises, and NumberBox finds a box by field name for the table of ranges. The later tests
// go through RunOptionsDialog with a session fixture and check both the session's settings and the
// store.
enum Page { General, Download, BrowserViewer, SlideShow };

// Settings unlike the defaults in every field the pages show.
AppSettings Unusual() {
    AppSettings s;
    // The numbers here lie inside the ranges in the table of aValueOutOfRangeKeepsTheDialogOpen,
    // so OK takes them without a message.
    s.threads = 7;
    s.delay = 12;
    s.retries = 4;
    s.timeout = 240;
    s.agent = "Anonymous";
    // useProxy and noCookie set to 1 turn their check boxes on, while autoSelect, fitPage and
    // saveThumbnails set to 0 turn theirs off.
    s.useProxy = 1;
    s.proxyAddress = "proxy.test";
    s.proxyPort = 8080;
    s.proxyUser = "ann";
    s.proxyPassword = "secret";
    s.freeSpace = 50;
    s.picturesPerPage = 36;
    s.autoSelect = 0;
    // fitPage 0 shows as the fitPicture choice, as pagesShowTheSettings expects; choosing fullSize
    // stores 1, as okCopiesBackAndSaves expects.
    s.fitPage = 0;
    s.saveThumbnails = 0;
    s.noCookie = 1;
    // slideShowType 1 checks the second order radio, order[1].
    s.slideShowType = 1;
    s.slideShowRepeat = 0;
    s.slideShowDelay = 9;
    s.maxPictures = 123456;
    s.minPause = 250;
    s.endWait = 1200;
    return s;
}

bool SameSettings(const AppSettings& a, const AppSettings& b) {
    for (const SettingField& field : SettingFields()) {
        // A field with a non-null text pointer compares as a string, and any other field compares
        // through its number pointer.
        if (field.text ? a.*field.text != b.*field.text : a.*field.number != b.*field.number) {
            // Names the first field that differs, so a failing QVERIFY on SameSettings shows which
            // setting changed.
            qWarning("%s differs", field.name);
            return false;
        }
    }
    return true;
}

template <typename PageType>
PageType* Open(COptionsDialog& dialog, Page page) {
    // Shows the page before fetching it. qobject_cast gives null when the page at that index is
    // not PageType, and the callers use the result without a check.
    dialog.ShowPage(page);
    return qobject_cast<PageType*>(dialog.page(page));
}

// Presses OK; returns the message it showed (and closed), empty when none.
QString PressOk(COptionsDialog& dialog) {
    QString shown;
    QTimer watch;  // stops with this function, so it cannot answer a later dialog
    watch.setInterval(5);
    // Polls every 5 ms for a modal widget other than the options dialog. When OK raises a message
    // box, that box runs its own event loop, which fires this timer; closing the box lets accept()
    // return.
    QObject::connect(&watch, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        // Skips the moments with no modal widget, with the options dialog itself, or with a modal
        // widget not yet visible.
        if (!modal || modal == &dialog || !modal->isVisible()) return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        // A modal widget that is not a message box is recorded with a marker text, so the caller's
        // comparison fails visibly rather than passing as empty.
        shown = box ? box->text() : QStringLiteral("(not a message box)");
        modal->close();
    });
    watch.start();
    // When accept() shows no other modal widget, no nested event loop runs, the timer never fires,
    // and shown stays empty.
    dialog.accept();
    return shown;
}

// The number boxes by name, for the table of ranges.
QLineEdit* NumberBox(CSettingsPage* page, const QString& name) {
    if (auto* p = qobject_cast<CPropConnection*>(page)) {
        if (name == QLatin1String("proxyPort")) return p->proxyPort;
    }
    if (auto* p = qobject_cast<CPropDownload*>(page)) {
        // Most boxes are CUpDownBox fields reached through their edit; maxPictures, like
        // proxyPort, is a plain QLineEdit.
        const std::pair<const char*, QLineEdit*> boxes[] = {
            {"threads", p->threads->edit},     {"timeout", p->timeout->edit},
            {"delay", p->delay->edit},         {"retries", p->retries->edit},
            {"minPause", p->minPause->edit},   {"endWait", p->endWait->edit},
            {"freeSpace", p->freeSpace->edit}, {"maxPictures", p->maxPictures}};
        for (const auto& [boxName, box] : boxes) {
            if (name == QLatin1String(boxName)) return box;
        }
    }
    if (auto* p = qobject_cast<CPropBrowser*>(page)) {
        if (name == QLatin1String("picturesPerPage")) return p->picturesPerPage->edit;
    }
    if (auto* p = qobject_cast<CPropSlideShow*>(page)) {
        if (name == QLatin1String("delay")) return p->delay->edit;
    }
    return nullptr;
}

}  // namespace

// Each private slot is one Qt Test case, and the slot ending in _data feeds rows to the test of
// the same name.
class OptionsDialogTest : public QObject {
    Q_OBJECT
private slots:
    void pagesShowTheSettings() {
        // The second member of OptionValues is the certificate flag; true here must show as
        // insecureTls checked.
        OptionValues values{Unusual(), true};
        COptionsDialog dialog(values);
        dialog.show();
        QCOMPARE(dialog.windowTitle(), QStringLiteral("System options"));
        auto* tree = dialog.findChild<QTreeWidget*>();
        QStringList titles;
        for (int i = 0; i < tree->topLevelItemCount(); ++i)
            titles << tree->topLevelItem(i)->text(0);
        QCOMPARE(titles, (QStringList{"General", "Download", "Browser&Viewer", "Slide Show"}));
        // A freshly opened dialog shows no band text.
        QCOMPARE(dialog.bandText(), QString());

        auto* general = Open<CPropConnection>(dialog, General);
        QVERIFY(general->useProxy->isChecked());
        QCOMPARE(general->proxyAddress->text(), QStringLiteral("proxy.test"));
        QCOMPARE(general->proxyPort->text(), QStringLiteral("8080"));
        QCOMPARE(general->proxyUser->text(), QStringLiteral("ann"));
        QCOMPARE(general->proxyPassword->text(), QStringLiteral("secret"));
        QCOMPARE(general->proxyPassword->echoMode(), QLineEdit::Password);
        QCOMPARE(general->agent->currentText(), QStringLiteral("Anonymous"));
        // The agent box is editable, so a typed agent is kept, as okCopiesBackAndSaves shows; the
        // six list entries are fixed choices.
        QVERIFY(general->agent->isEditable());
        QCOMPARE(general->agent->count(), 6);
        QCOMPARE(general->agent->itemText(4), QStringLiteral("Snapgarner 1.0"));
        QVERIFY(general->insecureTls->isChecked());

        auto* download = Open<CPropDownload>(dialog, Download);
        QCOMPARE(download->threads->edit->text(), QStringLiteral("7"));
        QCOMPARE(download->timeout->edit->text(), QStringLiteral("240"));
        QCOMPARE(download->delay->edit->text(), QStringLiteral("12"));
        QCOMPARE(download->retries->edit->text(), QStringLiteral("4"));
        QCOMPARE(download->minPause->edit->text(), QStringLiteral("250"));
        QCOMPARE(download->endWait->edit->text(), QStringLiteral("1200"));
        QCOMPARE(download->freeSpace->edit->text(), QStringLiteral("50"));
        QCOMPARE(download->maxPictures->text(), QStringLiteral("123456"));
        QVERIFY(download->noCookie->isChecked());

        auto* browser = Open<CPropBrowser>(dialog, BrowserViewer);
        QCOMPARE(browser->picturesPerPage->edit->text(), QStringLiteral("36"));
        QVERIFY(!browser->autoSelect->isChecked());
        QVERIFY(!browser->saveThumbnails->isChecked());
        QVERIFY(browser->fitPicture->isChecked());

        auto* slides = Open<CPropSlideShow>(dialog, SlideShow);
        QVERIFY(slides->order[1]->isChecked());
        // The third order, the Random one, has no visible radio;
        // theSlideShowPageKeepsTheRandomOrder checks that such a setting survives OK.
        QVERIFY(!slides->order[2]->isVisibleTo(slides));
        QVERIFY(!slides->repeat->isChecked());
        QCOMPARE(slides->delay->edit->text(), QStringLiteral("9"));
    }

    void numberBoxesTakeDigitsOnly() {
        OptionValues values{Unusual(), false};
        COptionsDialog dialog(values);
        dialog.show();
        auto* download = Open<CPropDownload>(dialog, Download);
        download->timeout->edit->clear();
        // keyClicks types each character one at a time, and the box drops every non-digit, so
        // "-1a2 3" becomes "123".
        QTest::keyClicks(download->timeout->edit, QStringLiteral("-1a2 3"));
        QCOMPARE(download->timeout->edit->text(), QStringLiteral("123"));
        auto* general = Open<CPropConnection>(dialog, General);
        general->proxyPort->clear();
        QTest::keyClicks(general->proxyPort, QStringLiteral("80x801"));
        // "80801" is taken although it is above the port range: typing filters only characters,
        // and the range is checked when OK is pressed.
        QCOMPARE(general->proxyPort->text(), QStringLiteral("80801"));
    }

    // Each row builds the message from its bounds. For example, timeout with low 1 and high 999
    // expects "Please enter an integer between 1 and 999." The rows test one value past each end,
    // and an empty maxPictures box counts as out of range.
    void aValueOutOfRangeKeepsTheDialogOpen_data() {
        QTest::addColumn<int>("page");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        const auto row = [](const char* name, Page page, const char* box, const char* typed,
                            int low, int high) {
            QTest::newRow(name)
                << int(page) << QString::fromLatin1(box) << QString::fromLatin1(typed)
                << QStringLiteral("Please enter an integer between %1 and %2.").arg(low).arg(high);
        };
        row("timeout 1000", Download, "timeout", "1000", 1, 999);
        row("timeout 0", Download, "timeout", "0", 1, 999);
        row("connections 51", Download, "threads", "51", 0, 50);
        row("pause 1000", Download, "delay", "1000", 0, 999);
        row("retries 100", Download, "retries", "100", 0, 99);
        row("minimum pause 1001", Download, "minPause", "1001", 0, 1000);
        row("end wait 10001", Download, "endWait", "10001", 0, 10000);
        row("free space 1000", Download, "freeSpace", "1000", 0, 999);
        row("max pictures 1000000", Download, "maxPictures", "1000000", 0, 999999);
        row("empty max pictures", Download, "maxPictures", "", 0, 999999);
        row("port 65536", General, "proxyPort", "65536", 0, 65535);
        row("per page 0", BrowserViewer, "picturesPerPage", "0", 1, 500);
        row("per page 501", BrowserViewer, "picturesPerPage", "501", 1, 500);
        row("slide delay 100", SlideShow, "delay", "100", 0, 99);
    }

    // Opens every page, puts a bad value in one box, moves to another page and presses OK. The
    // dialog must show the message, stay open, return to the page with the bad box, focus that box
    // and leave the settings untouched.
    void aValueOutOfRangeKeepsTheDialogOpen() {
        QFETCH(int, page);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        OptionValues values{Unusual(), false};
        const AppSettings before = values.settings;
        COptionsDialog dialog(values);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        for (int i = 0; i < 4; ++i) dialog.ShowPage(i);  // every page takes part in OK
        QLineEdit* edit = NumberBox(dialog.page(page), box);
        QVERIFY2(edit, qPrintable(box));
        // setText goes around the digit filter, so values such as "" can be placed directly.
        edit->setText(typed);
        // Leaves the page with the bad box, so the check of currentPage proves that OK brings it
        // back; for page 0 the dialog moves to page 1.
        dialog.ShowPage(page == 0 ? 1 : 0);
        QCOMPARE(PressOk(dialog), message);
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.currentPage(), page);
        QCOMPARE(dialog.focusWidget(), edit);
        // The failed OK must copy nothing back, not even from the pages whose values were valid.
        QVERIFY(SameSettings(values.settings, before));
    }

    // The arrows keep to their own range even where typing went outside it. threads takes a typed
    // 0, but its up arrow gives 1, and down stops at 1. Key_Up and Key_Down in the edit act like
    // the arrows and stop at 50. The delay arrows stop at 0 and 999.
    void arrowsStayInTheirRange() {
        OptionValues values;
        COptionsDialog dialog(values);
        dialog.show();
        auto* download = Open<CPropDownload>(dialog, Download);
        CUpDownBox* threads = download->threads;
        threads->edit->setText(QStringLiteral("0"));  // typed, below the arrows' range
        threads->up->click();
        QCOMPARE(threads->edit->text(), QStringLiteral("1"));
        threads->down->click();
        QCOMPARE(threads->edit->text(), QStringLiteral("1"));
        threads->edit->setText(QStringLiteral("50"));
        QTest::keyClick(threads->edit, Qt::Key_Up);
        QCOMPARE(threads->edit->text(), QStringLiteral("50"));
        QTest::keyClick(threads->edit, Qt::Key_Down);
        QCOMPARE(threads->edit->text(), QStringLiteral("49"));
        CUpDownBox* delay = download->delay;
        delay->edit->setText(QStringLiteral("0"));
        delay->down->click();
        QCOMPARE(delay->edit->text(), QStringLiteral("0"));
        delay->edit->setText(QStringLiteral("999"));
        delay->up->click();
        QCOMPARE(delay->edit->text(), QStringLiteral("999"));
    }

    void proxyBoxesFollowTheirCheckBoxAndKeepTheirTexts() {
        OptionValues values{Unusual(), false};
        COptionsDialog dialog(values);
        dialog.show();
        auto* general = Open<CPropConnection>(dialog, General);
        const QList<QLineEdit*> boxes = {general->proxyAddress, general->proxyPort,
                                         general->proxyUser, general->proxyPassword};
        for (QLineEdit* box : boxes) QVERIFY(box->isEnabled());
        // Turning the proxy off disables only the four proxy boxes; the agent box stays enabled.
        general->useProxy->click();
        for (QLineEdit* box : boxes) QVERIFY(!box->isEnabled());
        QVERIFY(general->agent->isEnabled());
        general->useProxy->click();
        for (QLineEdit* box : boxes) QVERIFY(box->isEnabled());
        // The third click leaves the proxy off. OK then stores useProxy 0 and still keeps the
        // address, port, user and password that were typed.
        general->useProxy->click();
        QCOMPARE(PressOk(dialog), QString());
        QCOMPARE(values.settings.useProxy, 0);
        QCOMPARE(values.settings.proxyAddress, std::string("proxy.test"));
        QCOMPARE(values.settings.proxyPort, 8080);
        QCOMPARE(values.settings.proxyUser, std::string("ann"));
        QCOMPARE(values.settings.proxyPassword, std::string("secret"));

        values.settings.useProxy = 0;
        COptionsDialog second(values);
        second.show();
        // A second dialog opened with the proxy already off must start with every line edit on the
        // page disabled.
        for (QLineEdit* box : Open<CPropConnection>(second, General)->findChildren<QLineEdit*>()) {
            // Skips the line edit inside the editable agent combo box, which stays enabled.
            if (box->parentWidget()->inherits("QComboBox")) continue;
            QVERIFY(!box->isEnabled());
        }
    }

    void pagesNeverOpenedStoreBackTheirValues() {
        // Values the pages after the first (which always opens) would not pass or keep once
        // opened: a Random order that no radio offers, numbers below their ranges.
        AppSettings odd = Unusual();
        // These three values are outside what the slide show, browser and download pages would
        // accept once opened.
        odd.slideShowType = 2;
        odd.picturesPerPage = 0;
        odd.timeout = 0;
        OptionValues values{odd, true};
        COptionsDialog dialog(values);
        dialog.show();
        // No range message appears, although timeout and picturesPerPage are 0, because the pages
        // holding them were never opened.
        QCOMPARE(PressOk(dialog), QString());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(SameSettings(values.settings, odd));
        // The certificate flag also survives OK unchanged when the General page is left as it was.
        QVERIFY(values.insecureTls);
    }

    void theSlideShowPageKeepsTheRandomOrder() {
        OptionValues values;
        values.settings.slideShowType = 2;
        COptionsDialog dialog(values);
        dialog.show();
        auto* slides = Open<CPropSlideShow>(dialog, SlideShow);
        // Neither of the two visible radios is checked for order 2, and OK must still write back 2
        // rather than an order a radio offers.
        QVERIFY(!slides->order[0]->isChecked() && !slides->order[1]->isChecked());
        QCOMPARE(PressOk(dialog), QString());
        QCOMPARE(values.settings.slideShowType, 2);
    }

    void okCopiesBackAndSaves() {
        CSessionFixture fixture;
        fixture.session.settings() = Unusual();
        // The callback works on the modal dialog that RunOptionsDialog shows, edits several pages
        // and accepts it, so RunOptionsDialog returns true.
        WhenModalShown([](QWidget* modal) {
            auto* dialog = qobject_cast<COptionsDialog*>(modal);
            auto* download = Open<CPropDownload>(*dialog, Download);
            // threads 0 and minPause 0 test the low ends of their ranges, and endWait 10000 tests
            // the high end; OK must accept all three.
            download->threads->edit->setText(QStringLiteral("0"));
            download->minPause->edit->setText(QStringLiteral("0"));
            download->endWait->edit->setText(QStringLiteral("10000"));
            auto* general = Open<CPropConnection>(*dialog, General);
            general->agent->setEditText(QStringLiteral("Typed agent"));
            general->insecureTls->setChecked(true);
            auto* browser = Open<CPropBrowser>(*dialog, BrowserViewer);
            browser->fullSize->setChecked(true);
            dialog->accept();
        });
        QVERIFY(RunOptionsDialog(fixture.session, nullptr));
        const AppSettings& s = fixture.session.settings();
        QCOMPARE(s.threads, 0);
        QCOMPARE(s.minPause, 0);
        QCOMPARE(s.endWait, 10000);
        QCOMPARE(s.agent, std::string("Typed agent"));
        QCOMPARE(s.fitPage, 1);
        // timeout was not touched in the dialog, so it keeps the 240 from Unusual.
        QCOMPARE(s.timeout, 240);
        QCOMPARE(fixture.store.GetText("DOWNLOAD", "THREAD"), std::string("0"));
        QCOMPARE(fixture.store.GetText("DOWNLOAD", "MINPAUSE"), std::string("0"));
        QCOMPARE(fixture.store.GetText("DOWNLOAD", "ENDWAIT"), std::string("10000"));
        QCOMPARE(fixture.store.GetText("CONNECTION", "AGENT"), std::string("Typed agent"));
        QCOMPARE(fixture.store.GetText("BROWSER", "FITPAGE"), std::string("1"));
        // The Slide Show page was never opened, yet its delay of 9 reaches the store; OK saves
        // every field, including those on unopened pages.
        QCOMPARE(fixture.store.GetText("SLIDESHOW", "DELAY"), std::string("9"));
        QCOMPARE(fixture.store.GetText("CONNECTION", "INSECURETLS"), std::string("1"));

        // The certificate check is read back from the store the next time.
        WhenModalShown([](QWidget* modal) {
            auto* dialog = qobject_cast<COptionsDialog*>(modal);
            auto* general = Open<CPropConnection>(*dialog, General);
            QVERIFY(general->insecureTls->isChecked());
            general->insecureTls->setChecked(false);
            dialog->accept();
        });
        // A second run must start with insecureTls checked, read from the store written by the
        // first; unchecking it then stores "0".
        QVERIFY(RunOptionsDialog(fixture.session, nullptr));
        QCOMPARE(fixture.store.GetText("CONNECTION", "INSECURETLS"), std::string("0"));
    }

    // Changes made in the dialog and then dropped by reject() must leave the session settings
    // equal to Unusual. No field, and not the certificate flag, may be written to the store.
    void cancelChangesNothing() {
        CSessionFixture fixture;
        fixture.session.settings() = Unusual();
        WhenModalShown([](QWidget* modal) {
            auto* dialog = qobject_cast<COptionsDialog*>(modal);
            Open<CPropDownload>(*dialog, Download)->threads->edit->setText(QStringLiteral("9"));
            Open<CPropConnection>(*dialog, General)->insecureTls->setChecked(true);
            dialog->reject();
        });
        // RunOptionsDialog returns false when the dialog is rejected.
        QVERIFY(!RunOptionsDialog(fixture.session, nullptr));
        QVERIFY(SameSettings(fixture.session.settings(), Unusual()));
        for (const SettingField& field : SettingFields()) {
            QVERIFY2(!fixture.store.Get(field.section, field.key), field.key);
        }
        QVERIFY(!fixture.store.Get("CONNECTION", "INSECURETLS"));
    }

    // Clicking Help must emit HelpRequested once, carrying the options page's help file name; the
    // dialog is then rejected so the run ends.
    void helpAsksForTheOptionsPage() {
        CSessionFixture fixture;
        QSignalSpy help(&fixture.session, &CAppSession::HelpRequested);
        WhenModalShown([](QWidget* modal) {
            for (QAbstractButton* button : modal->findChildren<QAbstractButton*>()) {
                if (button->text() == QStringLiteral("Help")) button->click();
            }
            qobject_cast<QDialog*>(modal)->reject();
        });
        (void)RunOptionsDialog(fixture.session, nullptr);
        QCOMPARE(help.size(), 1);
        QCOMPARE(help.at(0).at(0).toString(), QStringLiteral("optionsdialogbox.htm"));
    }
};

static Registered<OptionsDialogTest> registered;

}  // namespace snap::test

#include "options_test.moc"
