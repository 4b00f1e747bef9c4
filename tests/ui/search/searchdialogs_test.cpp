// The search command's dialogs: the criteria form with its keys and its OK rule, the progress
// dialog, and the whole command over a project's picture database.

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "../project/sessionfixture.h"
#include "../project/testclasses.h"
#include "records/uisettings.h"
#include "searchtestsupport.h"
#include "ui/browser/picturesearchrun.h"
#include "ui/browser/searchingdlg.h"
#include "ui/browser/searchoption.h"

namespace snap::test {
namespace {

// Clicks the OK button itself rather than calling accept(), so the form's check for a criterion
// runs as it would on a user click.
void ClickOk(CSearchOption& form) {
    form.buttons->button(QDialogButtonBox::Ok)->click();
}

// Clicks OK in the form of a running command; when OK is refused the form is cancelled, so the
// command ends and the test fails instead of waiting.
void OkOrCancel(QWidget* modal) {
    auto* form = qobject_cast<CSearchOption*>(modal);
    QVERIFY(form);
    ClickOk(*form);
    // Still visible means OK was refused; reject ends the form's modal loop so the command returns
    // and the checks that follow fail instead of the test waiting forever.
    if (form->isVisible()) form->reject();
}

// Clicks Cancel of the progress dialog as soon as one shows.
void CancelProgressWhenShown() {
    // The timer has no parent and a zero interval, so it fires on every pass of whichever event
    // loop is running, including while the search shows its progress dialog. Once it finds that
    // dialog it stops, schedules its own deletion and clicks Cancel.
    auto* timer = new QTimer;
    timer->setInterval(0);
    QObject::connect(timer, &QTimer::timeout, [timer] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<CSearchingDlg*>(window);
            if (!progress || !progress->isVisible()) continue;
            // Stopped before the click so it cancels only once.
            timer->stop();
            timer->deleteLater();
            progress->cancelButton->click();
            return;
        }
    });
    timer->start();
}

}  // namespace

class SearchDialogsTest : public QObject {
    Q_OBJECT
private slots:
    void formStartsFromDefaults() {
        CSessionFixture fixture;
        // With one profile added the combo holds only "Large", selected at index 0.
        fixture.AddProfile("Large");
        CSearchOption form(fixture.session);
        QCOMPARE(form.windowTitle(), QStringLiteral("Search pictures"));
        QCOMPARE(form.urlText->maxLength(), 256);
        QCOMPARE(form.notesText->maxLength(), 256);
        QCOMPARE(form.profile->count(), 1);  // the root profile is not offered
        QCOMPARE(form.profile->currentIndex(), 0);
        // Each date limit starts unchecked with a disabled picker set to today; its box alone
        // toggles whether the picker is enabled.
        for (const CSearchOption::DateLimit& limit :
             {form.createdAfter, form.createdBefore, form.downloadedAfter, form.downloadedBefore}) {
            QVERIFY(!limit.box->isChecked());
            QVERIFY(!limit.picker->isEnabled());
            QCOMPARE(limit.picker->date(), QDate::currentDate());
            limit.box->click();
            QVERIFY(limit.picker->isEnabled());
            limit.box->click();
            QVERIFY(!limit.picker->isEnabled());
        }
        QVERIFY(!form.onlyChecked->isChecked());
    }

    void okWithoutCriterionSaysSoAndStaysOpen() {
        CSessionFixture fixture;
        fixture.AddProfile("Large");
        CSearchOption form(fixture.session);
        form.show();
        // Index 0 is the first entry, which alone is no criterion, so OK shows the message, keeps
        // the form open with Rejected and writes no key; with the key missing
        // LoadSearchFormSettings gives profile 0.
        ClickOk(form);
        QCOMPARE(fixture.dialogs.messages,
                 std::vector<std::string>{"Please input some search options."});
        QVERIFY(form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Rejected));
        QCOMPARE(LoadSearchFormSettings(fixture.store).profile, 0);  // nothing written
        QVERIFY(!fixture.store.Get("SEARCH", "PROFILE"));

        // Checking a single date limit is enough for OK to accept, and no second message appears.
        form.downloadedBefore.box->click();
        ClickOk(form);
        QCOMPARE(fixture.dialogs.messages.size(), size_t{1});
        QVERIFY(!form.isVisible());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(form.criteria().downloadedBefore.has_value());
    }

    // With only the root profile the combo is empty with no selection, which itself counts as a
    // criterion, so OK accepts, gives no profile criterion and stores -1.
    void onlyTheRootProfileLeavesTheBoxEmptyAndOkGoes() {
        CSessionFixture fixture;
        CSearchOption form(fixture.session);
        form.show();
        QCOMPARE(form.profile->count(), 0);
        QCOMPARE(form.profile->currentIndex(), -1);
        ClickOk(form);
        QVERIFY(fixture.dialogs.messages.empty());
        QCOMPARE(form.result(), int(QDialog::Accepted));
        QVERIFY(!form.criteria().profileId);
        QCOMPARE(LoadSearchFormSettings(fixture.store).profile, -1);
    }

    // Index 1 selects "Small", so the criteria hold its id while the stored key holds the index 1.
    // Checked limits are stored as local midnight of the chosen day and unchecked ones as 0; a
    // second form built from the same store shows everything again.
    void keysWrittenAndReadBack() {
        CSessionFixture fixture;
        fixture.AddProfile("Large");
        const int small = fixture.AddProfile("Small");
        {
            CSearchOption form(fixture.session);
            form.show();
            form.urlText->setText(QStringLiteral("cat;dog"));
            form.notesText->setText(QStringLiteral("nice"));
            form.profile->setCurrentIndex(1);
            form.createdAfter.box->click();
            form.createdAfter.picker->setDate(QDate(2002, 10, 1));
            form.downloadedBefore.box->click();
            form.downloadedBefore.picker->setDate(QDate(2003, 1, 31));
            form.onlyChecked->click();
            ClickOk(form);
            QCOMPARE(form.result(), int(QDialog::Accepted));
            QCOMPARE(form.criteria().profileId, std::optional<int32_t>(small));
            QCOMPARE(form.criteria().urlText, std::string("cat;dog"));
        }
        const SearchFormSettings keys = LoadSearchFormSettings(fixture.store);
        QCOMPARE(keys.url, std::string("cat;dog"));
        QCOMPARE(keys.notes, std::string("nice"));
        QCOMPARE(keys.profile, 1);
        QCOMPARE(keys.createdAfter, LocalMidnight(2002, 10, 1).value());
        QCOMPARE(keys.createdBefore, 0);
        QCOMPARE(keys.downloadedAfter, 0);
        QCOMPARE(keys.downloadedBefore, LocalMidnight(2003, 1, 31).value());
        QCOMPARE(keys.onlyChecked, 1);

        CSearchOption again(fixture.session);
        QCOMPARE(again.urlText->text(), QStringLiteral("cat;dog"));
        QCOMPARE(again.notesText->text(), QStringLiteral("nice"));
        QCOMPARE(again.profile->currentIndex(), 1);
        QVERIFY(again.createdAfter.box->isChecked());
        QVERIFY(again.createdAfter.picker->isEnabled());
        QCOMPARE(again.createdAfter.picker->date(), QDate(2002, 10, 1));
        QVERIFY(!again.createdBefore.box->isChecked());
        QVERIFY(!again.createdBefore.picker->isEnabled());
        QCOMPARE(again.downloadedBefore.picker->date(), QDate(2003, 1, 31));
        QVERIFY(again.onlyChecked->isChecked());
    }

    // The stored index 3 lies past the one-entry list, so nothing is selected rather than the last
    // entry.
    void aStoredIndexPastTheListSelectsNothing() {
        CSessionFixture fixture;
        fixture.AddProfile("Large");
        SearchFormSettings keys;
        keys.profile = 3;
        QVERIFY(SaveSearchFormSettings(keys, fixture.store));
        CSearchOption form(fixture.session);
        QCOMPARE(form.profile->currentIndex(), -1);
    }

    // Two steps of four give 50 percent; the counts are checked after Poll, which shows them the
    // first time. The step that reaches the total updates bar and counts and hides the dialog
    // without a further Poll.
    void progressShowsTheCountsAndHidesWhenDone() {
        CSearchingDlg progress;
        QCOMPARE(progress.windowTitle(), QStringLiteral("Searching pictures..."));
        progress.show();
        progress.SetTotal(4);
        QCOMPARE(progress.totalCount->text(), QStringLiteral("4"));
        progress.Step(true);
        progress.Step(false);
        progress.Poll();  // the first poll shows the counts
        QCOMPARE(progress.bar->value(), 50);
        QCOMPARE(progress.acceptedCount->text(), QStringLiteral("1"));
        QCOMPARE(progress.rejectedCount->text(), QStringLiteral("1"));
        QVERIFY(progress.isVisible());
        progress.Step(false);
        progress.Step(true);
        QCOMPARE(progress.bar->value(), 100);
        QCOMPARE(progress.acceptedCount->text(), QStringLiteral("2"));
        QCOMPARE(progress.rejectedCount->text(), QStringLiteral("2"));
        QVERIFY(!progress.isVisible());
    }

    // The Cancel button and the Escape key each set cancelled().
    void progressCancelAndEscapeCancelTheRun() {
        CSearchingDlg clicked;
        clicked.show();
        clicked.cancelButton->click();
        QVERIFY(clicked.cancelled());
        CSearchingDlg escaped;
        escaped.show();
        QTest::keyClick(&escaped, Qt::Key_Escape);
        QVERIFY(escaped.cancelled());
    }

    // "CAT" matches cat.html and cat3.html regardless of case. CAT2.html is left out because it is
    // deleted, and dog.html does not match; the checked state does not matter without Only
    // checked.
    void aRunFillsTheResultSet() {
        CPictureFixture fixture;
        fixture.AddPicture("http://a.test/cat.html", kPictureNormal);
        fixture.AddPicture("http://a.test/dog.html", kPictureChecked);
        fixture.AddPicture("http://a.test/CAT2.html", kPictureDeleted);
        fixture.AddPicture("http://a.test/cat3.html", kPictureChecked);
        WhenModalShown([](QWidget* modal) {
            auto* form = qobject_cast<CSearchOption*>(modal);
            QVERIFY(form);
            form->urlText->setText(QStringLiteral("CAT"));
            OkOrCancel(form);
        });
        // The handler is set up before the run, which shows the form itself and returns true once
        // the search completes.
        QVERIFY(RunPictureSearch(fixture.session, nullptr));
        QCOMPARE(fixture.ResultUrls(),
                 (std::vector<std::string>{"http://a.test/cat.html", "http://a.test/cat3.html"}));
    }

    // OK with an untouched form is accepted because an empty profile list counts as a criterion;
    // every row not deleted is found, including one whose address is empty.
    void onlyTheRootProfileAndNothingElseFindsEveryLivePicture() {
        CPictureFixture fixture;
        fixture.AddPicture("http://a.test/1.html", kPictureNormal);
        fixture.AddPicture("", kPictureChecked);
        fixture.AddPicture("http://a.test/3.html", kPictureDeleted);
        WhenModalShown(OkOrCancel);
        QVERIFY(RunPictureSearch(fixture.session, nullptr));
        QCOMPARE(fixture.ResultUrls(), (std::vector<std::string>{"http://a.test/1.html", ""}));
    }

    // Cancel makes the run return false, keeps the earlier result row and writes no key, even
    // though text was typed.
    void cancelInTheFormChangesNothing() {
        CPictureFixture fixture;
        fixture.AddPicture("http://a.test/cat.html", kPictureNormal);
        fixture.FillOldResults();
        WhenModalShown([](QWidget* modal) {
            auto* form = qobject_cast<CSearchOption*>(modal);
            form->urlText->setText(QStringLiteral("cat"));
            form->buttons->button(QDialogButtonBox::Cancel)->click();
        });
        QVERIFY(!RunPictureSearch(fixture.session, nullptr));
        QCOMPARE(fixture.ResultUrls(), std::vector<std::string>{"old"});
        QVERIFY(!fixture.store.Get("SEARCH", "URL"));
    }

    void cancelInTheProgressLeavesAnEmptyResultSet() {
        CPictureFixture fixture;
        for (int i = 0; i < 50; ++i) fixture.AddPicture("http://a.test/cat.html", kPictureNormal);
        fixture.FillOldResults();
        WhenModalShown([](QWidget* modal) {
            auto* form = qobject_cast<CSearchOption*>(modal);
            form->urlText->setText(QStringLiteral("cat"));
            // The canceller is started before OK so it is already polling when the run shows the
            // progress dialog.
            CancelProgressWhenShown();
            OkOrCancel(form);
        });
        // Cancelling the progress makes the run return false and empties the result set instead of
        // keeping "old"; all 50 picture rows stay in the database.
        QVERIFY(!RunPictureSearch(fixture.session, nullptr));
        QVERIFY(fixture.ResultUrls().empty());
        QCOMPARE(fixture.pictures().rows.size(), size_t{50});
    }

    // With no pictures the run still completes and returns true, replacing the old row with an
    // empty result; Only checked is a criterion by itself.
    void anEmptyDatabaseCompletesWithNoResults() {
        CPictureFixture fixture;
        fixture.FillOldResults();
        WhenModalShown([](QWidget* modal) {
            auto* form = qobject_cast<CSearchOption*>(modal);
            form->onlyChecked->click();
            OkOrCancel(form);
        });
        QVERIFY(RunPictureSearch(fixture.session, nullptr));
        QVERIFY(fixture.ResultUrls().empty());
    }
};

namespace {
const Registered<SearchDialogsTest> registered;
}  // namespace

}  // namespace snap::test

#include "searchdialogs_test.moc"
