/*
 * The "Option" tab form keeps a working copy of one task record, fills its controls from that
 * copy, and builds an edited record from the controls. StoreForm writes that record back into the
 * project only when it differs from the stored task. Session signals drive it: a task selection
 * first stores the current edits and then shows the new task, a replaced project shows the first
 * record, renames and enable marks are taken into the copy, and a new profile list refills the
 * combo. The session learns which profile the combo holds at construction, on each change and
 * after each reload, and the value is cleared on destruction.
 */
#include "ui/project/siteoption.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QScrollArea>
#include <QVBoxLayout>

#include "ui/appsession.h"
#include "ui/dialogs/entermovesfocus.h"
#include "ui/dialogs/prefsstatic.h"
#include "ui/project/recordtext.h"
#include "ui/project/taskwidgets.h"

namespace snap {

CSiteOption::CSiteOption(CAppSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    band = new CPrefsStatic(this);
    band->setFont(FormBandFont());
    band->SetText(QStringLiteral("New Project"));
    band->setFixedHeight(28);

    auto* scroll = new QScrollArea(this);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    scroll->setWidget(BuildControls());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(band);
    layout->addWidget(scroll, 1);
    MakeEnterMoveFocus(this);

    // No record is shown yet, so the combo is filled with id 0; unless an entry carries that id,
    // Fill leaves the first entry chosen, and the session is told its id.
    profile->Fill(session_.profiles(), 0);
    session_.SetOptionFormProfileId(profile->selectedId());
    connect(profile, &QComboBox::currentIndexChanged, this,
            [this] { session_.SetOptionFormProfileId(profile->selectedId()); });
    // activated is emitted only when the user picks an entry, unlike currentIndexChanged, which
    // also fires on programmatic changes, so profileChosen_ marks a real user choice.
    connect(profile, &QComboBox::activated, this, [this] { profileChosen_ = true; });
    ShowRoot();

    // StoreForm must run before ShowTask: once ShowTask replaces record_, the edits would be
    // written to, or compared against, the newly selected task instead of the one they were made
    // on.
    connect(&session_, &CAppSession::TaskSelected, this, [this](int id) {
        StoreForm();
        ShowTask(id);
    });
    connect(&session_, &CAppSession::ProjectReplaced, this, &CSiteOption::ShowRoot);
    connect(&session_, &CAppSession::TasksChanged, this, &CSiteOption::TakeRecordChanges);
    connect(&session_, &CAppSession::ProfilesChanged, this, &CSiteOption::ReloadProfiles);
    connect(&session_, &CAppSession::StoreFormsRequested, this, &CSiteOption::StoreForm);
}

CSiteOption::~CSiteOption() {
    // Withdraws the form's profile from the session so nothing keeps reporting a profile for a
    // form that no longer exists.
    session_.SetOptionFormProfileId(std::nullopt);
}

QWidget* CSiteOption::BuildControls() {
    auto* page = new QWidget;
    // White page and labels; edit boxes keep the system colours.
    QPalette white = page->palette();
    white.setColor(QPalette::Window, Qt::white);
    page->setPalette(white);
    page->setAutoFillBackground(true);

    startUrl = new QLineEdit(page);
    // The length counts characters; ReadForm later cuts the UTF-8 bytes to the field's limit, so a
    // URL with multibyte characters can still be shortened when stored.
    startUrl->setMaxLength(1023);
    profile = new CProfileCombo(page);
    account = new CSiteAccountBox(page);
    levels = new CLevelsBox(QStringLiteral("Followed links"), page);
    scripts = new QCheckBox(QStringLiteral("Support J/VB/JavaScript"), page);
    sequencePictures = new QCheckBox(QStringLiteral("Search sequence pictures"), page);
    todaysPages = new QCheckBox(QStringLiteral("Read today's pages"), page);
    todaysPages->setToolTip(QStringLiteral(
        "Also finds the pictures of today's galleries: responsive and lazy-loaded pictures, "
        "picture addresses in scripts and JSON lists, and galleries built by their scripts"));
    pageScope = new CScopeBox(QStringLiteral("Page location"), page);
    pictureScope = new CScopeBox(QStringLiteral("Picture location"), page);
    pageInclude = new CFilterBox(QStringLiteral("Page URL Include Filters"), 511, page);
    pageExclude = new CFilterBox(QStringLiteral("Page URL Exclude Filters"), 511, page);
    pictureInclude = new CFilterBox(QStringLiteral("Picture URL Include Filters"), 511, page);
    pictureExclude = new CFilterBox(QStringLiteral("Picture URL Exclude Filters"), 510, page);

    auto* address = new QGridLayout;
    address->addWidget(new QLabel(QStringLiteral("URL:"), page), 0, 0);
    address->addWidget(startUrl, 0, 1);
    address->addWidget(new QLabel(QStringLiteral("Picture filter profile:"), page), 1, 0);
    auto* profileRow = new QHBoxLayout;
    profileRow->addWidget(profile);
    profileRow->addStretch(1);
    address->addLayout(profileRow, 1, 1);
    address->setColumnStretch(1, 1);

    auto* accountRow = new QHBoxLayout;
    accountRow->addWidget(account);
    accountRow->addStretch(1);

    auto* boxes = new QVBoxLayout;
    boxes->addWidget(scripts);
    boxes->addWidget(sequencePictures);
    boxes->addWidget(todaysPages);
    boxes->addStretch(1);

    auto* rules = new QGridLayout;
    rules->addWidget(levels, 0, 0);
    rules->addLayout(boxes, 0, 1);
    rules->addWidget(pageScope, 1, 0);
    rules->addWidget(pictureScope, 1, 1);
    rules->addWidget(pageInclude, 2, 0);
    rules->addWidget(pageExclude, 2, 1);
    rules->addWidget(pictureInclude, 3, 0);
    rules->addWidget(pictureExclude, 3, 1);

    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(12, 10, 12, 10);
    layout->addLayout(address);
    layout->addLayout(accountRow);
    layout->addLayout(rules);
    layout->addStretch(1);
    return page;
}

void CSiteOption::ShowRecord(const TaskRecord& record) {
    record_ = record;
    shown_ = true;
    const ProjectOptions& options = record.options;
    startUrl->setText(RecordText(record.startUrl));
    // SelectId leaves the previous entry chosen when the id is not in the list, so profileOffered_
    // records whether it was found, and profileChosen_ starts over for each shown record.
    profile->SelectId(options.profileId);
    profileOffered_ = profile->findData(options.profileId) >= 0;
    profileChosen_ = false;
    account->ShowAccount(options);
    levels->ShowLevels(options.levels);
    scripts->setChecked(options.scripts != 0);
    sequencePictures->setChecked(options.sequencePictures != 0);
    todaysPages->setChecked(ReadsTodaysPages(record));
    pageScope->ShowScope(options.pageScope);
    pictureScope->ShowScope(options.pictureScope);
    pageInclude->edit->setText(RecordText(options.pageInclude));
    pageExclude->edit->setText(RecordText(options.pageExclude));
    pictureInclude->edit->setText(RecordText(options.pictureInclude));
    pictureExclude->edit->setText(RecordText(options.pictureExclude));
    // ReadForm takes the name back from the band, so the band's text is what gets stored as the
    // task name.
    band->SetText(RecordText(record.name));
}

TaskRecord CSiteOption::ReadForm() const {
    // Starting from the working copy passes through every field the form has no control for, such
    // as the id and the enable mark.
    TaskRecord record = record_;
    ProjectOptions& options = record.options;
    SetRecordText(record.startUrl, startUrl->text());
    SetRecordText(record.name, band->text());
    SetRecordText(options.pageInclude, pageInclude->edit->text());
    SetRecordText(options.pageExclude, pageExclude->edit->text());
    SetRecordText(options.pictureExclude, pictureExclude->edit->text());
    SetRecordText(options.pictureInclude, pictureInclude->edit->text());
    account->ReadAccount(options);
    // The old values are passed so that, with no radio checked in a group, the field keeps what it
    // had.
    options.levels = levels->ReadLevels(options.levels);
    options.pageScope = pageScope->ReadScope(options.pageScope);
    options.pictureScope = pictureScope->ReadScope(options.pictureScope);
    options.scripts = scripts->isChecked() ? 1 : 0;
    options.sequencePictures = sequencePictures->isChecked() ? 1 : 0;
    SetReadsTodaysPages(record, todaysPages->isChecked());
    // Example: a record with profile id 7 that the list lacks leaves the first entry shown; unless
    // the user activates an entry, options.profileId stays 7 rather than taking that first entry's
    // id.
    if (profileOffered_ || profileChosen_) options.profileId = profile->selectedId();
    return record;
}

QString CSiteOption::bandText() const {
    return band->text();
}

void CSiteOption::StoreForm() {
    // Nothing is stored while no record is shown or once the task has left the project.
    if (!shown_) return;
    const TaskRecord* stored = session_.project().FindTask(record_.id);
    if (!stored) return;
    const TaskRecord edited = ReadForm();
    // Comparing with the stored task skips UpdateTask and the change notification when nothing was
    // edited.
    if (SameTask(*stored, edited)) return;
    session_.project().UpdateTask(record_.id, edited);
    // Keeping record_ equal to what was stored makes the next comparison start from the new state.
    record_ = edited;
    session_.NotifyTasksChanged();
}

void CSiteOption::ShowTask(int taskId) {
    // An id with no task leaves the form showing the previous record.
    if (const TaskRecord* record = session_.project().FindTask(taskId)) ShowRecord(*record);
}

void CSiteOption::ShowRoot() {
    const auto& records = session_.project().records();
    if (records.empty()) {
        // With no records, StoreForm and TakeRecordChanges do nothing, and the controls keep their
        // previous contents.
        shown_ = false;
        band->SetText(QStringLiteral("New Project"));
        return;
    }
    ShowRecord(records.front());
}

// The project window renames tasks and switches their enable marks in the records; the form
// takes both over for the task it shows, so that storing it later does not undo them.
void CSiteOption::TakeRecordChanges() {
    if (!shown_) return;
    const TaskRecord* stored = session_.project().FindTask(record_.id);
    if (!stored) return;
    // Only the name and the disabled mark are copied; every other field of record_ keeps the
    // form's working values.
    SetText(record_.name, GetText(stored->name));
    record_.disabled = stored->disabled;
    band->SetText(RecordText(record_.name));
}

void CSiteOption::ReloadProfiles() {
    // Before any record, or when the record's profile is listed or the user chose one, the combo's
    // current choice survives the refill; otherwise the record's own id is tried again, so a
    // profile that was missing can now be found.
    const bool keepChoice = !shown_ || profileOffered_ || profileChosen_;
    profile->Fill(session_.profiles(),
                  keepChoice ? profile->selectedId() : record_.options.profileId);
    // Example: profile 7 missing and not replaced by a user choice; a new list containing 7
    // selects it here and profileOffered_ becomes true, so ReadForm writes it again.
    profileOffered_ = shown_ && profile->findData(record_.options.profileId) >= 0;
    session_.SetOptionFormProfileId(profile->selectedId());
}

}  // namespace snap
