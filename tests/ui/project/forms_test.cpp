// The task options form and the profile form: every control bound to its field, the unit and
// digit rules, the GIF rule, the hidden movie boxes, and storing when the selection moves.

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "sessionfixture.h"
#include "testclasses.h"
#include "ui/project/profileview.h"
#include "ui/project/siteoption.h"
#include "ui/project/taskwidgets.h"

namespace snap::test {

// Each slot builds its own CSessionFixture, so no test sees another's profiles, tasks or modified
// flags.
class FormsTest : public QObject {
    Q_OBJECT
private slots:
    // Each row gives the bytes stored in the profile, the text the kilobyte box shows, and the
    // bytes read back from the form. 5000 bytes is 4.88 kB and shows as 4, which stores again as
    // 4*1024=4096. 1000 bytes shows 0 and stores 0.
    void profileSizesAreKilobytes_data() {
        QTest::addColumn<uint32_t>("bytes");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<uint32_t>("storedAgain");
        QTest::newRow("largest box") << 1023998976u << "999999" << 1023998976u;
        QTest::newRow("under a kilobyte") << 1000u << "0" << 0u;
        QTest::newRow("rounded down") << 5000u << "4" << 4096u;
    }
    void profileSizesAreKilobytes() {
        QFETCH(uint32_t, bytes);
        QFETCH(QString, shown);
        QFETCH(uint32_t, storedAgain);
        CSessionFixture fixture;
        CProfileView view(fixture.session);
        ProfileRecord profile = DefaultProfile();
        // Both limits get the same value, so one row checks the conversion in both boxes.
        profile.minFileSize = bytes;
        profile.maxFileSize = bytes;
        view.ShowProfile(profile);
        QCOMPARE(view.minFileSize->text(), shown);
        QCOMPARE(view.ReadForm().minFileSize, storedAgain);
        QCOMPARE(view.ReadForm().maxFileSize, storedAgain);
    }

    void profileRoundTrip() {
        CSessionFixture fixture;
        CProfileView view(fixture.session);
        // The window is shown so that the isVisible check below means something, since a widget in
        // an unshown window is never visible.
        view.show();
        ProfileRecord profile = DefaultProfile();
        SetText(profile.name, "Large");
        profile.minColorDepth = 8;
        profile.maxColorDepth = 32;
        profile.minWidth = 640;
        profile.maxWidth = 99999;
        profile.minHeight = 480;
        profile.maxHeight = 1200;
        profile.minDpi = 72;
        profile.maxDpi = 9999;
        profile.getGif = 0;
        profile.animatedGifOnly = 1;
        profile.getMpg = 1;
        profile.getAsf = 1;
        profile.getJpg = 0;
        view.ShowProfile(profile);
        QVERIFY(SameProfile(view.ReadForm(), profile));
        QCOMPARE(view.bandText(), QStringLiteral("Large"));
        // The movie boxes stay hidden even though getMpg and getAsf are set.
        QVERIFY(!view.movies->isVisible());

        // "Only Animation GIF" follows "Get GIF Files" and keeps its value while it is off.
        QVERIFY(!view.animatedGifOnly->isEnabled());
        // The disabled box still reads back the 1 it was shown with.
        QCOMPARE(view.ReadForm().animatedGifOnly, uint8_t{1});
        view.getGif->setChecked(true);
        QVERIFY(view.animatedGifOnly->isEnabled());

        // Number boxes take digits only, up to their width.
        view.minWidth->clear();
        // Each character is typed one by one. Letters, the dash and the blank are refused, and the
        // box stops after five digits, so "12345" is left and 6 to 9 are dropped.
        QTest::keyClicks(view.minWidth, QStringLiteral("1a2-3 456789"));
        QCOMPARE(view.minWidth->text(), QStringLiteral("12345"));
        // An emptied number box reads back as 0.
        view.maxHeight->clear();
        const ProfileRecord read = view.ReadForm();
        QCOMPARE(read.minWidth, 12345);
        QCOMPARE(read.maxHeight, 0);
        QCOMPARE(read.getGif, uint8_t{1});
    }

    void profileFormFollowsTheSelection() {
        CSessionFixture fixture;
        const int a = fixture.AddProfile("A");
        const int b = fixture.AddProfile("B");
        // The flag is cleared after the profiles are added, so only storing the form can set it
        // again.
        fixture.session.profiles().modified = false;
        CProfileView view(fixture.session);
        // No profile is shown until one is selected, so the id is 0.
        QCOMPARE(view.shownProfileId(), 0);
        fixture.session.SelectProfile(a);
        view.minWidth->setText(QStringLiteral("800"));
        // Moving the selection stores the form into profile a before the view shows b.
        fixture.session.SelectProfile(b);
        QCOMPARE(fixture.session.profiles().FindProfile(a)->minWidth, 800);
        QVERIFY(fixture.session.profiles().modified);
        QCOMPARE(view.shownProfileId(), b);
        QCOMPARE(view.bandText(), QStringLiteral("B"));
    }

    // Every field is set to a value unlike the defaults, so the round trip through ShowRecord and
    // ReadForm can catch a control bound to the wrong field.
    void taskFormShowsAndReadsEveryField() {
        CSessionFixture fixture;
        const int profile = fixture.AddProfile("Big");
        fixture.AddProfile("Small");
        CSiteOption form(fixture.session);
        TaskRecord task = fixture.session.project().records().front();
        task.id = 7;
        SetText(task.name, "Cats");
        SetText(task.startUrl, "http://cats.test/");
        task.options.profileId = profile;
        task.options.siteRequiresPassword = 1;
        SetText(task.options.siteUser, "me");
        SetText(task.options.sitePassword, "secret");
        task.options.levels = 3;
        task.options.scripts = 0;
        task.options.sequencePictures = 1;
        SetReadsTodaysPages(task, false);
        task.options.pageScope = 1;
        task.options.pictureScope = 2;
        SetText(task.options.pageInclude, "gallery");
        SetText(task.options.pageExclude, "login");
        SetText(task.options.pictureInclude, "big");
        SetText(task.options.pictureExclude, "thumb");
        task.disabled = 1;
        form.ShowRecord(task);
        QVERIFY(SameTask(form.ReadForm(), task));
        QVERIFY(!form.todaysPages->isChecked());
        // Ticking the box writes 0 into the task's first reserved word, which older builds
        // wrote for every task.
        form.todaysPages->setChecked(true);
        QCOMPARE(form.ReadForm().reservedWords[0], 0u);
        QCOMPARE(form.bandText(), QStringLiteral("Cats"));
        // The account box is on because siteRequiresPassword is 1. The count box is on because 3
        // levels select "This page and".
        QVERIFY(form.account->account->isEnabled());
        QVERIFY(form.levels->count->isEnabled());

        // A negative level other than -1 leaves the radios; "This page and" with no count is 0.
        task.options.levels = -5;
        // A level of -5 matches no radio, yet the form shows it with "This page and" checked.
        // After the count is cleared, it reads back as 0.
        form.ShowRecord(task);
        QVERIFY(form.levels->thisPageAnd->isChecked());
        form.levels->count->clear();
        QCOMPARE(form.ReadForm().options.levels, 0);
        form.levels->thisPageOnly->setChecked(true);
        QVERIFY(!form.levels->count->isEnabled());

        form.account->requiresPassword->setChecked(false);
        QVERIFY(!form.account->password->isEnabled());
        // 600 characters are typed but only 510 are stored, the most the field keeps.
        form.pictureExclude->edit->setText(QString(600, QLatin1Char('x')));
        QCOMPARE(GetText(form.ReadForm().options.pictureExclude).size(), size_t{510});
    }

    void taskFormStoresWhenTheSelectionMoves() {
        CSessionFixture fixture;
        const int a = fixture.AddTask("A");
        const int b = fixture.AddTask("B");
        // The flag is cleared after adding so that only a real change can set it.
        fixture.session.project().modified = false;
        CSiteOption form(fixture.session);
        QCOMPARE(form.shownTaskId(), 0);
        fixture.session.SelectTask(a);
        fixture.session.SelectTask(a);  // storing an unchanged form changes nothing
        QVERIFY(!fixture.session.project().modified);
        form.startUrl->setText(QStringLiteral("http://a.test/"));
        // Moving to b stores the edited start address into a, marks the project modified, and
        // clears the box for b.
        fixture.session.SelectTask(b);
        QCOMPARE(GetText(fixture.Task(a).startUrl), std::string_view("http://a.test/"));
        QVERIFY(fixture.session.project().modified);
        QCOMPARE(form.shownTaskId(), b);
        QVERIFY(form.startUrl->text().isEmpty());
    }

    void aProfileTheListLacksIsKeptUntilTheUserChooses() {
        CSessionFixture fixture;
        CSiteOption form(fixture.session);
        // The form is shown so that the combo box gets its items and the key press later can
        // change the selection.
        form.show();
        QCOMPARE(form.profile->count(), 0);  // the root profile is never offered
        QCOMPARE(fixture.session.optionFormProfileId(), std::optional<int32_t>(0));
        // A new project's defaults name profile 2, which this list does not hold yet.
        QCOMPARE(form.ReadForm().options.profileId, 2);
        const int first = fixture.AddProfile("First");
        fixture.session.NotifyProfilesChanged();
        QCOMPARE(form.profile->selectedId(), first);
        // The list now picks "First" on screen, but the record keeps profile 2 until the list can
        // offer that id or the user makes a choice.
        QCOMPARE(form.ReadForm().options.profileId, 2);
        const int second = fixture.AddProfile("Second");
        fixture.session.NotifyProfilesChanged();  // now offered: the form selects it
        QCOMPARE(form.profile->selectedId(), second);
        QCOMPARE(form.ReadForm().options.profileId, second);
        // Key_Up moves to the entry above, "First". Then both the read record and the session's
        // remembered id follow the user's choice.
        QTest::keyClick(form.profile, Qt::Key_Up);  // the user chooses another
        QCOMPARE(form.ReadForm().options.profileId, first);
        QCOMPARE(fixture.session.optionFormProfileId(), std::optional<int32_t>(first));
    }

    void enterMovesToTheNextControl() {
        CSessionFixture fixture;
        CSiteOption form(fixture.session);
        form.show();
        // Focus checks only work in the active window, so the test waits for the form to become
        // active first.
        QVERIFY(QTest::qWaitForWindowActive(&form));
        form.startUrl->setFocus();
        QTest::keyClick(form.startUrl, Qt::Key_Return);
        QVERIFY(!form.startUrl->hasFocus());
        QCOMPARE(QApplication::focusWidget(), form.profile);
    }
};

// Built during static initialization, this pushes a factory for FormsTest into TestClasses, which
// main runs.
static Registered<FormsTest> registered;

}  // namespace snap::test

#include "forms_test.moc"
