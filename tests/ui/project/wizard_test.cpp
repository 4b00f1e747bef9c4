// The new-task wizard on its own: what its pages show of the record, and what OK and Cancel
// leave in it.

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QtTest>

#include "sessionfixture.h"
#include "testclasses.h"
#include "ui/project/taskwidgets.h"
#include "ui/project/taskwizard.h"
#include "ui/project/wizardpages.h"

namespace snap::test {

class WizardTest : public QObject {
    Q_OBJECT
private slots:
    // The record is filled by NewTaskRecord and then changed. Before is a copy, so the test can
    // check what the wizard leaves untouched.
    void pagesShowTheRecordAndUnopenedPagesKeepIt() {
        CSessionFixture fixture;
        const int big = fixture.AddProfile("Big");
        TaskRecord record = NewTaskRecord(fixture.session.project().records().front(), 0);
        record.options.profileId = big;
        record.options.levels = 0;
        record.options.siteRequiresPassword = 0;
        SetText(record.options.pageInclude, "gallery");
        const TaskRecord before = record;
        // The wizard writes into record only on accept. Its third argument becomes the task's
        // start address.
        CDlgTaskWizard wizard(record, fixture.session.profiles(), QStringLiteral("http://x.test/"));
        wizard.show();
        QCOMPARE(wizard.windowTitle(), QStringLiteral("New task dialog"));
        auto* general = qobject_cast<CWzd_1*>(wizard.page(0));
        // The root profile is not offered, so "Big" is the only entry, and it is selected because
        // the record names it.
        QCOMPARE(general->profile->count(), 1);
        QCOMPARE(general->profile->selectedId(), big);
        // The account box is off because siteRequiresPassword is 0.
        QVERIFY(!general->account->account->isEnabled());
        wizard.ShowPage(1);
        auto* links = qobject_cast<CWzd_2*>(wizard.page(1));
        QVERIFY(links->levels->thisPageOnly->isChecked());
        QVERIFY(!links->levels->count->isEnabled());
        links->levels->thisPageAnd->setChecked(true);  // with an empty count
        // Page 2 was never shown, so it was never made.
        QVERIFY(!wizard.page(2));
        wizard.accept();
        // "This page and" with an empty count stores 0. The start address comes from the wizard's
        // argument, and the filter of the unmade page keeps its value.
        QCOMPARE(record.options.levels, 0);
        QCOMPARE(GetText(record.startUrl), std::string_view("http://x.test/"));
        QCOMPARE(GetText(record.options.pageInclude), GetText(before.options.pageInclude));
    }

    // A new record names profile 2. With only the root profile, the list is empty and accept
    // stores 0.
    void withOnlyTheRootProfileTheTaskGetsProfileZero() {
        CSessionFixture fixture;
        TaskRecord record = NewTaskRecord(fixture.session.project().records().front(), 0);
        QCOMPARE(record.options.profileId, 2);
        CDlgTaskWizard wizard(record, fixture.session.profiles(), {});
        wizard.show();
        QCOMPARE(qobject_cast<CWzd_1*>(wizard.page(0))->profile->count(), 0);
        wizard.accept();
        QCOMPARE(record.options.profileId, 0);
    }

    // Cancel leaves the record untouched even after a page's name box was edited.
    void cancelLeavesTheRecord() {
        CSessionFixture fixture;
        TaskRecord record = NewTaskRecord(fixture.session.project().records().front(), 0);
        const TaskRecord before = record;
        CDlgTaskWizard wizard(record, fixture.session.profiles(), QStringLiteral("http://x.test/"));
        wizard.show();
        qobject_cast<CWzd_1*>(wizard.page(0))->name->setText(QStringLiteral("changed"));
        wizard.reject();
        QVERIFY(SameTask(record, before));
    }
};

static Registered<WizardTest> registered;

}  // namespace snap::test

#include "wizard_test.moc"
