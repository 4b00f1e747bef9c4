/*
 * The four pages of the new-task wizard, each bound to the same TaskRecord by reference. Each
 * constructor fills its widgets from the record, and TakeValues copies them back into it. No page
 * holds values of its own: TaskRecord fields are read only at construction and written only in
 * TakeValues. Every TakeValues here returns true, so none of these pages ever refuses the OK.
 */
#include "ui/project/wizardpages.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "ui/project/recordtext.h"
#include "ui/project/taskwidgets.h"

namespace snap {

CWzd_1::CWzd_1(TaskRecord& record, const CProfileList& profiles, const QString& startAddress,
               QWidget* parent)
    : CSettingsPage(parent), record_(record) {
    name = new QLineEdit(RecordText(record.name), this);
    name->setMaxLength(63);
    // The address box shows the address passed in, not the record's startUrl. TakeValues then
    // overwrites the record's startUrl with whatever the box holds.
    startUrl = new QLineEdit(startAddress, this);
    startUrl->setMaxLength(1023);
    profile = new CProfileCombo(this);
    // Lists the profiles and preselects the one whose id the record holds.
    profile->Fill(profiles, record.options.profileId);
    account = new CSiteAccountBox(this);
    account->ShowAccount(record.options);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Task name:"), this));
    layout->addWidget(name);
    layout->addWidget(new QLabel(QStringLiteral("Starting address(URL):"), this));
    layout->addWidget(startUrl);
    layout->addWidget(new QLabel(QStringLiteral("Picture filter profile:"), this));
    layout->addWidget(profile);
    layout->addSpacing(8);
    layout->addWidget(account);
    layout->addStretch(1);
}

bool CWzd_1::TakeValues() {
    SetRecordText(record_.startUrl, startUrl->text());
    SetRecordText(record_.name, name->text());
    account->ReadAccount(record_.options);
    // The profile id is written after the account box has read its fields into the options.
    record_.options.profileId = profile->selectedId();
    return true;
}

CWzd_2::CWzd_2(TaskRecord& record, QWidget* parent) : CSettingsPage(parent), record_(record) {
    levels = new CLevelsBox(QStringLiteral("Followed links"), this);
    levels->ShowLevels(record.options.levels);
    scripts = new QCheckBox(QStringLiteral("Support J/VB/JavaScript"), this);
    // The record keeps these flags as numbers: any nonzero value shows as checked, and TakeValues
    // writes back exactly 1 or 0.
    scripts->setChecked(record.options.scripts != 0);
    sequencePictures = new QCheckBox(QStringLiteral("Search sequence pictures"), this);
    sequencePictures->setChecked(record.options.sequencePictures != 0);
    pageScope = new CScopeBox(QStringLiteral("Followed page links - location"), this);
    pageScope->ShowScope(record.options.pageScope);
    pictureScope = new CScopeBox(QStringLiteral("Followed picture links - location"), this);
    pictureScope->ShowScope(record.options.pictureScope);

    // Row 0 holds the levels box with the two check boxes to its right, row 1 holds the two
    // location groups side by side, and the stretch on the empty row 2 keeps everything at the
    // top.
    auto* layout = new QGridLayout(this);
    layout->addWidget(levels, 0, 0);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(scripts);
    boxes->addWidget(sequencePictures);
    boxes->addStretch(1);
    layout->addLayout(boxes, 0, 1);
    layout->addWidget(pageScope, 1, 0);
    layout->addWidget(pictureScope, 1, 1);
    layout->setRowStretch(2, 1);
}

bool CWzd_2::TakeValues() {
    ProjectOptions& options = record_.options;
    // Each box gets the current value and its result replaces it in the options.
    options.levels = levels->ReadLevels(options.levels);
    options.pageScope = pageScope->ReadScope(options.pageScope);
    options.pictureScope = pictureScope->ReadScope(options.pictureScope);
    options.scripts = scripts->isChecked() ? 1 : 0;
    options.sequencePictures = sequencePictures->isChecked() ? 1 : 0;
    return true;
}

namespace {

// The two filter groups of a filter page, one above the other.
void LayOutFilters(QWidget* page, CFilterBox* include, CFilterBox* exclude) {
    // The layout is set on the page itself. The trailing stretch keeps both boxes at their natural
    // height at the top.
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(include);
    layout->addWidget(exclude);
    layout->addStretch(1);
}

}  // namespace

CWzd_3::CWzd_3(TaskRecord& record, QWidget* parent) : CSettingsPage(parent), record_(record) {
    // Each filter box is created with 511 as its length value and then given the record's current
    // text.
    include = new CFilterBox(QStringLiteral("Page URL Include Filters"), 511, this);
    include->edit->setText(RecordText(record.options.pageInclude));
    exclude = new CFilterBox(QStringLiteral("Page URL Exclude Filters"), 511, this);
    exclude->edit->setText(RecordText(record.options.pageExclude));
    LayOutFilters(this, include, exclude);
}

bool CWzd_3::TakeValues() {
    SetRecordText(record_.options.pageInclude, include->edit->text());
    SetRecordText(record_.options.pageExclude, exclude->edit->text());
    return true;
}

CWzd_4::CWzd_4(TaskRecord& record, QWidget* parent) : CSettingsPage(parent), record_(record) {
    include = new CFilterBox(QStringLiteral("Picture URL Include Filters"), 511, this);
    include->edit->setText(RecordText(record.options.pictureInclude));
    exclude = new CFilterBox(QStringLiteral("Picture URL Exclude Filters"), 511, this);
    exclude->edit->setText(RecordText(record.options.pictureExclude));
    LayOutFilters(this, include, exclude);
}

bool CWzd_4::TakeValues() {
    SetRecordText(record_.options.pictureInclude, include->edit->text());
    // The picture exclude field keeps one character less than the box takes.
    SetRecordText(record_.options.pictureExclude, exclude->edit->text());
    return true;
}

}  // namespace snap
