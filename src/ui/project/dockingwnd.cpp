/*
 * Builds the project window's two tree tabs from the session's project and profile list, then
 * keeps the trees and the records in step. Label and enable-mark edits made in a tree come back
 * through signals, are written into the matching record, and are followed by a session
 * notification. The commands change a record first and touch the tree only after that succeeds.
 * Selection changes are passed to the session and re-emitted as SelectionChanged. Tree item ids
 * are record ids, and 0 stands for the root item, which is named after the first record.
 */
#include "ui/project/dockingwnd.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include "records/newrecords.h"
#include "ui/appsession.h"
#include "ui/dialogs/rowprogressdialog.h"
#include "ui/project/editrules.h"
#include "ui/project/profiletree.h"
#include "ui/project/recordtext.h"
#include "ui/project/statetreectrl.h"
#include "ui/project/taskwizard.h"

namespace snap {
namespace {

// Shown when the project's AddTask returns a negative id.
constexpr const char* kAddTaskFailed = "Sorry,can't add new start url,perhaps memory low.";
constexpr const char* kAddProfileFailed = "Sorry,can't new profile,perhaps memory low.";

// The clipboard's text, or nothing when it holds none.
std::optional<std::string> ClipboardText() {
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!clipboard) return std::nullopt;
    const QString text = clipboard->text();
    // An empty clipboard counts as no text, so NewTaskStartAddress falls back to the record's own
    // address.
    if (text.isEmpty()) return std::nullopt;
    return text.toStdString();
}

}  // namespace

// Both trees are filled before any signal is wired, so the selections made while filling them
// reach nobody.
CDockingWnd::CDockingWnd(CAppSession& session, QWidget* parent)
    : QWidget(parent), session_(session) {
    tabs_ = new QTabWidget(this);
    tabs_->setTabPosition(QTabWidget::South);
    tasks_ = new CStateTreeCtrl(tabs_);
    profiles_ = new CProfileTree(tabs_);
    tabs_->addTab(tasks_, QStringLiteral("Tasks"));
    tabs_->addTab(profiles_, QStringLiteral("Profiles"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(tabs_);

    ReloadTasks();
    ReloadProfiles();

    // The tab index is forwarded unchanged as this window's own TabChanged signal.
    connect(tabs_, &QTabWidget::currentChanged, this, &CDockingWnd::TabChanged);
    // A null item, as when the tree is cleared, selects nothing in the session but still announces
    // the change.
    connect(tasks_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) session_.SelectTask(CStateTreeCtrl::TaskIdOf(item));
        emit SelectionChanged();
    });
    connect(profiles_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (item) session_.SelectProfile(CProfileTree::ProfileIdOf(item));
        emit SelectionChanged();
    });
    // State and label changes made inside the trees come back here so they can be written into the
    // records.
    connect(tasks_, &CStateTreeCtrl::StateChanged, this, &CDockingWnd::StoreTaskState);
    connect(tasks_, &CStateTreeCtrl::LabelEdited, this, &CDockingWnd::StoreTaskName);
    connect(profiles_, &CProfileTree::LabelEdited, this, &CDockingWnd::StoreProfileName);

    // With custom menus, each right-click reaches ShowTaskMenu or ShowProfileMenu with the click
    // point.
    tasks_->setContextMenuPolicy(Qt::CustomContextMenu);
    profiles_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tasks_, &QWidget::customContextMenuRequested, this, &CDockingWnd::ShowTaskMenu);
    connect(profiles_, &QWidget::customContextMenuRequested, this, &CDockingWnd::ShowProfileMenu);

    // Only the task tree follows a replaced project; the profile tree is filled once and then
    // changed item by item.
    connect(&session_, &CAppSession::ProjectReplaced, this, &CDockingWnd::ReloadTasks);
    connect(&session_, &CAppSession::CrawlRunningChanged, this, &CDockingWnd::MarkRunning);
}

int CDockingWnd::currentTab() const {
    return tabs_->currentIndex();
}

// Having no current item counts as the root, so the commands that need a real task stay off when
// nothing is selected.
bool CDockingWnd::rootTaskSelected() const {
    const QTreeWidgetItem* item = tasks_->currentItem();
    return !item || item == tasks_->root();
}

bool CDockingWnd::rootProfileSelected() const {
    const QTreeWidgetItem* item = profiles_->currentItem();
    return !item || item == profiles_->root();
}

// The tree is rebuilt without telling the forms: they show the new project's root themselves.
void CDockingWnd::ReloadTasks() {
    {
        // The blocker keeps each selection made during the rebuild from reaching the session; its
        // scope ends before the single SelectionChanged below.
        const QSignalBlocker blocker(tasks_);
        const auto& records = session_.project().records();
        // Records[0] becomes the root and every later record becomes a task item, so three records
        // give the root and two tasks.
        tasks_->Reset(records.empty() ? QStringLiteral("New Project")
                                      : RecordText(records.front().name));
        for (size_t i = 1; i < records.size(); ++i) {
            const TaskRecord& task = records[i];
            tasks_->AddTask(
                RecordText(task.name), task.id,
                task.disabled == 1 ? CStateTreeCtrl::kDisabled : CStateTreeCtrl::kEnabled);
        }
        tasks_->setCurrentItem(tasks_->root());
    }
    emit SelectionChanged();
}

void CDockingWnd::ReloadProfiles() {
    const QSignalBlocker blocker(profiles_);
    const auto& records = session_.profiles().records();
    // With no records the root gets an empty label; unlike ReloadTasks, no SelectionChanged
    // follows the rebuild.
    profiles_->Reset(records.empty() ? QString() : RecordText(records.front().name));
    for (size_t i = 1; i < records.size(); ++i) {
        profiles_->AddProfile(RecordText(records[i].name), records[i].id);
    }
    profiles_->root()->setExpanded(true);
    profiles_->setCurrentItem(profiles_->root());
}

// Only a task's switch between enabled and disabled reaches its record; the running marks
// stay in the tree.
void CDockingWnd::StoreTaskState(int taskId, int oldState, int newState) {
    const bool toggled =
        (oldState == CStateTreeCtrl::kEnabled && newState == CStateTreeCtrl::kDisabled) ||
        (oldState == CStateTreeCtrl::kDisabled && newState == CStateTreeCtrl::kEnabled);
    // Id 0 is the root and negative ids name no record, so their states are never stored.
    if (taskId <= 0 || !toggled) return;
    const TaskRecord* stored = session_.project().FindTask(taskId);
    if (!stored) return;
    // The record is changed on a copy, which is then handed to UpdateTask.
    TaskRecord record = *stored;
    record.disabled = static_cast<uint8_t>(newState);
    session_.project().UpdateTask(taskId, record);
    session_.NotifyTasksChanged();
}

void CDockingWnd::StoreTaskName(int taskId, const QString& text) {
    const TaskRecord* stored = session_.project().FindTask(taskId);
    if (!stored) return;
    TaskRecord record = *stored;
    SetRecordText(record.name, text);
    session_.project().UpdateTask(taskId, record);
    // The label is rewritten from the record so that it shows the name as stored, not as typed.
    if (QTreeWidgetItem* item = taskId == 0 ? tasks_->root() : tasks_->FindTask(taskId)) {
        item->setText(0, RecordText(record.name));
    }
    session_.NotifyTasksChanged();
}

void CDockingWnd::StoreProfileName(int profileId, const QString& text) {
    const ProfileRecord* stored = session_.profiles().FindProfile(profileId);
    if (!stored) return;
    ProfileRecord profile = *stored;
    SetRecordText(profile.name, text);
    session_.profiles().UpdateProfile(profileId, profile);
    if (QTreeWidgetItem* item = profiles_->FindProfile(profileId)) {
        item->setText(0, RecordText(profile.name));
    }
    session_.NotifyProfilesChanged();
}

// Only enabled tasks turn running and only running ones return to enabled; disabled tasks keep
// their mark throughout.
void CDockingWnd::MarkRunning(bool running) {
    if (running) {
        tasks_->ChangeStates(CStateTreeCtrl::kEnabled, CStateTreeCtrl::kRunning);
    } else {
        tasks_->ChangeStates(CStateTreeCtrl::kRunning, CStateTreeCtrl::kEnabled);
    }
}

void CDockingWnd::NewTask() {
    CProjectFile& project = session_.project();
    // Without a first record there are no defaults to copy, so nothing is added.
    if (project.records().empty()) return;
    // The new task copies the project's defaults as the form shows them.
    if (rootTaskSelected()) session_.RequestStoreForms();
    // The new record is built from the first record and the project's id counter.
    TaskRecord record = NewTaskRecord(project.records().front(), project.idCounter);
    const std::optional<std::string> clipboard = ClipboardText();
    const std::string address =
        NewTaskStartAddress(GetText(record.startUrl), session_.droppedUrl.toStdString(),
                            clipboard ? std::optional<std::string_view>(*clipboard) : std::nullopt);
    SetRecordText(record.startUrl, QString::fromStdString(address));

    CDlgTaskWizard wizard(record, session_.profiles(), RecordText(record.startUrl), this);
    connect(&wizard, &CSettingsDialog::HelpRequested, &session_, &CAppSession::RequestHelp);
    const int result = wizard.exec();
    // The dropped address is cleared whether or not the wizard was accepted, so only one new task
    // is offered it.
    session_.droppedUrl.clear();
    if (result != QDialog::Accepted) return;

    // A new task always starts enabled, which matches the state its tree item is given below.
    record.disabled = 0;
    const int32_t id = project.AddTask(record);
    if (id < 0) {
        session_.dialogs().ShowMessage(kAddTaskFailed);
        return;
    }
    QTreeWidgetItem* item = tasks_->AddTask(RecordText(record.name), id, CStateTreeCtrl::kEnabled);
    session_.NotifyTasksChanged();
    // Selecting the item last runs the tree's selection handler, so the session selects the new
    // task after hearing about the change.
    tasks_->setCurrentItem(item);
}

void CDockingWnd::RemoveTask() {
    // The root is never removed, and nothing is removed while a crawl runs.
    if (session_.crawlRunning() || rootTaskSelected()) return;
    QTreeWidgetItem* item = tasks_->currentItem();
    CRowProgressDialog progress(QStringLiteral("Deleting the task's pictures..."), this);
    // On failure the command returns false and the tree item stays.
    if (!session_.commands().RemoveTask(CStateTreeCtrl::TaskIdOf(item), progress)) return;
    delete item;  // the tree selects another item, which the forms then show
    session_.NotifyTasksChanged();
}

void CDockingWnd::RenameTask() {
    if (QTreeWidgetItem* item = tasks_->currentItem()) tasks_->editItem(item);
}

void CDockingWnd::EnableAllTasks() {
    tasks_->SetAllIdle(CStateTreeCtrl::kEnabled);
}

void CDockingWnd::DisableAllTasks() {
    tasks_->SetAllIdle(CStateTreeCtrl::kDisabled);
}

void CDockingWnd::NewProfile() {
    CProfileList& list = session_.profiles();
    if (list.records().empty()) return;
    // The new profile is built from the first record and the list's count.
    const ProfileRecord profile = NewProfileRecord(list.records().front(), list.count);
    const int32_t id = list.AddProfile(profile);
    if (id < 0) {
        session_.dialogs().ShowMessage(kAddProfileFailed);
        return;
    }
    QTreeWidgetItem* item = profiles_->AddProfile(RecordText(profile.name), id);
    session_.NotifyProfilesChanged();
    profiles_->setCurrentItem(item);
    // Editing starts at once; a committed label reaches StoreProfileName through the tree's
    // LabelEdited signal.
    profiles_->editItem(item);
}

void CDockingWnd::RemoveProfile() {
    if (session_.crawlRunning() || rootProfileSelected()) return;
    QTreeWidgetItem* item = profiles_->currentItem();
    const int32_t id = CProfileTree::ProfileIdOf(item);
    // A returned message means the profile is kept: the message is shown and nothing changes.
    if (const auto refusal =
            ProfileRemovalRefusal(id, &session_.project(), session_.optionFormProfileId())) {
        session_.dialogs().ShowMessage(*refusal);
        return;
    }
    // A negative result leaves the tree as it was.
    if (session_.profiles().RemoveProfile(id) < 0) return;
    delete item;
    session_.NotifyProfilesChanged();
}

void CDockingWnd::RenameProfile() {
    if (QTreeWidgetItem* item = profiles_->currentItem()) profiles_->editItem(item);
}

void CDockingWnd::ShowTaskMenu(const QPoint& position) {
    // Right-clicking an item makes it current so the commands act on it; a click on empty space
    // keeps the current item.
    if (QTreeWidgetItem* item = tasks_->itemAt(position)) tasks_->setCurrentItem(item);
    QMenu menu(QStringLiteral("Task"), this);
    menu.addAction(QStringLiteral("&New Task\tCtrl+T"), this, &CDockingWnd::NewTask);
    QAction* remove =
        menu.addAction(QStringLiteral("&Remove Task"), this, &CDockingWnd::RemoveTask);
    // Enabled under the same conditions that RemoveTask checks.
    remove->setEnabled(!rootTaskSelected() && !session_.crawlRunning());
    menu.addAction(QStringLiteral("&Rename Task"), this, &CDockingWnd::RenameTask);
    // The point arrives in viewport coordinates, so it is mapped from the viewport; exec blocks
    // until the menu closes.
    menu.exec(tasks_->viewport()->mapToGlobal(position));
}

void CDockingWnd::ShowProfileMenu(const QPoint& position) {
    if (QTreeWidgetItem* item = profiles_->itemAt(position)) profiles_->setCurrentItem(item);
    QMenu menu(QStringLiteral("Profile"), this);
    menu.addAction(QStringLiteral("&New Profile"), this, &CDockingWnd::NewProfile);
    QAction* remove =
        menu.addAction(QStringLiteral("&Remove Profile"), this, &CDockingWnd::RemoveProfile);
    remove->setEnabled(!rootProfileSelected() && !session_.crawlRunning());
    menu.addAction(QStringLiteral("Re&name Profile"), this, &CDockingWnd::RenameProfile);
    menu.exec(profiles_->viewport()->mapToGlobal(position));
}

}  // namespace snap
