/*
 * Builds the main window and dispatches its commands. The constructor creates the client area,
 * docks, menus, toolbar, status bar, connections and drop box in order, since Connect and the drop
 * box use widgets made before them. Actions and the drop box send commands to Execute, which
 * checks them against commandState. UpdateCommands recomputes that state after each command and on
 * the session's and widgets' signals. Project changes go through ProjectReplaced, which notifies
 * the session and refreshes the title and recent list. closeEvent stores views, project, drop box
 * and layout once.
 */
#include "ui/mainframe.h"

#include <QAction>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDockWidget>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QToolBar>
#include <QUrl>
#include <QWhatsThis>

#include "records/uisettings.h"
#include "ui/bridge/qtpicturesink.h"
#include "ui/browser/picturecommands.h"
#include "ui/browser/picturedialogs.h"
#include "ui/browser/searchview.h"
#include "ui/browser/thumbloader.h"
#include "ui/browser/thumbview.h"
#include "ui/commandactions.h"
#include "ui/dialogs/aboutbox.h"
#include "ui/dialogs/maintancedlg.h"
#include "ui/dialogs/optionsdialog.h"
#include "ui/dialogs/setpassworddialog.h"
#include "ui/dropbox/dragdialog.h"
#include "ui/helppages.h"
#include "ui/monitor/monitorview.h"
#include "ui/preview/fullscreen.h"
#include "ui/preview/previewbar.h"
#include "ui/project/dockingwnd.h"
#include "ui/project/profileview.h"
#include "ui/project/siteoption.h"
#include "ui/report/reportview.h"
#include "ui/weblinks.h"

namespace snap {
namespace {

constexpr const char* kStillDownloadingText =
    "Project still downloading,please Abort or Pause the project first.";
constexpr const char* kSaveFailedText = "Save project failed.";
// Width in pixels of the right status pane, which shows the monitor's status text.
constexpr int kSecondPaneWidth = 434;
// Index of the project window tab that shows profiles. Any other tab shows the tabbed views.
constexpr int kProfilesTab = 1;

}  // namespace

CMainFrame::CMainFrame(CAppSession& session, QWidget* parent)
    : QMainWindow(parent), session_(session), actions_(new CCommandActions(this)) {
    setWindowIcon(SnapIcon("snapgarner"));
    BuildClientArea();
    BuildDocks();
    BuildMenus();
    BuildToolBar();
    BuildStatusBar();
    Connect();
    BuildDropBox();
    // The session's commands call this hook to have the forms write their edits back. The profile
    // view is optional because it is created only when the Profiles tab is first shown.
    session_.commands().storeForms = [this] {
        siteOption_->StoreForm();
        if (profileView_) profileView_->StoreForm();
    };
    // Title and command state are set here once, because the signals that refresh them fire only
    // on later changes.
    UpdateTitle();
    UpdateCommands();
}

CMainFrame::~CMainFrame() {
    // The hook is cleared first, so the session cannot call into forms of a window being
    // destroyed.
    session_.commands().storeForms = nullptr;
    // The base class hides the docks and bars while it destroys them; nothing of this class
    // may hear of that any more.
    for (QObject* sender : std::initializer_list<QObject*>{
             &session_, actions_, projectWindow_, monitor_, projectDock_, previewDock_, toolBar_,
             tabs_, picturesView_, searchView_, &monitor_->pictureSink(), preview_,
             preview_->fullScreen()}) {
        // disconnect(this) removes only the sender's connections to this window; its other
        // receivers keep theirs.
        sender->disconnect(this);
    }
}

void CMainFrame::BuildClientArea() {
    tabs_ = new QTabWidget;
    tabs_->setObjectName(QStringLiteral("ViewTabs"));
    tabs_->setDocumentMode(true);
    // Unselected tabs use a plain 14-pixel face. The selected tab is drawn larger, bold and italic
    // in a serif face.
    tabs_->tabBar()->setStyleSheet(
        QStringLiteral("QTabBar::tab { font-family: Arial; font-size: 14px; padding: 4px 12px; }"
                       "QTabBar::tab:selected { font-family: 'Times Roman'; font-size: 16px;"
                       " font-weight: bold; font-style: italic; }"));
    siteOption_ = new CSiteOption(session_);
    monitor_ = new CMonitorView(session_);
    picturesView_ = new CThumbView(session_);
    searchView_ = new CSearchView(session_);
    tabs_->addTab(picturesView_, SnapIcon("tabpictures"), QStringLiteral("Pictures"));
    tabs_->addTab(searchView_, SnapIcon("tabsearch"), QStringLiteral("Search"));
    reportView_ = new CReportView(session_);
    tabs_->addTab(reportView_, SnapIcon("tabreport"), QStringLiteral("Report"));
    tabs_->addTab(siteOption_, SnapIcon("taboption"), QStringLiteral("Option"));
    tabs_->addTab(monitor_, SnapIcon("tabmonitor"), QStringLiteral("Monitor"));
    // The stack holds the tabbed views and, once created, the profile view. ShowClientFor switches
    // between them.
    client_ = new QStackedWidget;
    client_->addWidget(tabs_);
    setCentralWidget(client_);
}

void CMainFrame::BuildDocks() {
    projectWindow_ = new CDockingWnd(session_);
    projectDock_ = new QDockWidget(QStringLiteral("Project Window"), this);
    projectDock_->setObjectName(QStringLiteral("ProjectWindow"));
    projectDock_->setWidget(projectWindow_);
    previewDock_ = new QDockWidget(QStringLiteral("Preview Window"), this);
    previewDock_->setObjectName(QStringLiteral("PreviewWindow"));
    previewDock_->setWidget(BuildPreview());
    addDockWidget(Qt::LeftDockWidgetArea, projectDock_);
    addDockWidget(Qt::LeftDockWidgetArea, previewDock_);
    // The two docks share the left area, stacked vertically. The project window is 260 pixels
    // wide, and the heights split 420 to 220.
    splitDockWidget(projectDock_, previewDock_, Qt::Vertical);
    resizeDocks({projectDock_}, {260}, Qt::Horizontal);
    resizeDocks({projectDock_, previewDock_}, {420, 220}, Qt::Vertical);
}

void CMainFrame::BuildMenus() {
    const CCommandActions& a = *actions_;
    projectMenu_ = menuBar()->addMenu(QStringLiteral("&Project"));
    projectMenu_->addActions(
        {a[Command::NewProject], a[Command::OpenProject], a[Command::SaveProject]});
    projectMenu_->addSeparator();
    QMenu* database = projectMenu_->addMenu(QStringLiteral("&Database"));
    database->addActions({a[Command::RebuildThumbnails], a[Command::OptimizeThumbnails],
                          a[Command::OptimizeProjectData]});
    projectMenu_->addAction(a[Command::SetPassword]);
    projectMenu_->addSeparator();
    // This disabled placeholder is shown only while the recent list is empty. RebuildRecentList
    // inserts the entries above it.
    recentAnchor_ = projectMenu_->addAction(a[Command::RecentProjects]->text());
    recentAnchor_->setEnabled(false);
    projectMenu_->addSeparator();
    projectMenu_->addAction(a[Command::Exit]);

    QMenu* task = menuBar()->addMenu(QStringLiteral("&Task"));
    task->addActions({a[Command::NewTask], a[Command::RemoveTask], a[Command::RenameTask]});
    task->addSeparator();
    task->addActions({a[Command::EnableAllTasks], a[Command::DisableAllTasks]});
    task->addSeparator();
    task->addActions({a[Command::Start], a[Command::Pause], a[Command::Abort]});

    QMenu* profile = menuBar()->addMenu(QStringLiteral("P&rofile"));
    profile->addActions(
        {a[Command::NewProfile], a[Command::RemoveProfile], a[Command::RenameProfile]});

    QMenu* picture = menuBar()->addMenu(QStringLiteral("P&icture"));
    picture->addAction(a[Command::SearchPicturesMenu]);
    picture->addSeparator();
    picture->addActions({a[Command::CheckPicture], a[Command::DeletePicture],
                         a[Command::CopyPictureTo], a[Command::MovePictureTo]});
    picture->addSeparator();
    picture->addActions({a[Command::CheckAll], a[Command::CheckNone], a[Command::InvertChecked],
                         a[Command::DeleteChecked], a[Command::CopyCheckedTo],
                         a[Command::MoveCheckedTo]});
    picture->addSeparator();
    QMenu* wallpaper = picture->addMenu(QStringLiteral("&Wallpaper"));
    wallpaper->addActions(
        {a[Command::WallpaperCentered], a[Command::WallpaperTiled], a[Command::WallpaperRestore]});
    picture->addActions({a[Command::PictureProperties], a[Command::SlideShow]});

    QMenu* view = menuBar()->addMenu(QStringLiteral("&View"));
    view->addActions({a[Command::ToggleToolbar], a[Command::ToggleStatusBar],
                      a[Command::ToggleProjectWindow], a[Command::TogglePreviewWindow],
                      a[Command::ToggleDropBox]});
    view->addSeparator();
    view->addActions({a[Command::ViewThumbnails], a[Command::ViewDetail]});
    QMenu* sort = view->addMenu(QStringLiteral("&Sort"));
    for (const Command command : kAllCommands) {
        // Sort holds every command with a nonzero sort key, in kAllCommands order.
        if (SortKeyOf(command) != 0) sort->addAction(a[command]);
    }
    view->addSeparator();
    view->addAction(a[Command::Options]);

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    help->addActions({a[Command::HelpContents], a[Command::HelpIndex], a[Command::HelpSearch]});
    help->addSeparator();
    help->addAction(a[Command::WhatsThis]);
    help->addSeparator();
    help->addActions({a[Command::TutorOnline], a[Command::HomePage]});
    help->addSeparator();
    help->addAction(a[Command::About]);

    // Keys of commands that have no menu item here.
    addActions({a[Command::ContextHelp], a[Command::NextPane], a[Command::PreviousPane]});
    // findChildren also returns submenus, so every menu refreshes the enabled and checked states
    // just before it shows.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>()) {
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateCommands);
    }
    // The Project menu also rebuilds its recent-file entries each time it opens.
    connect(projectMenu_, &QMenu::aboutToShow, this, &CMainFrame::RebuildRecentList);
}

void CMainFrame::BuildToolBar() {
    const CCommandActions& a = *actions_;
    toolBar_ = addToolBar(QStringLiteral("Toolbar"));
    toolBar_->setObjectName(QStringLiteral("Toolbar"));
    toolBar_->setIconSize(QSize(24, 24));
    const std::initializer_list<std::initializer_list<Command>> groups = {
        {Command::NewTask, Command::RemoveTask},
        {Command::Start, Command::Pause, Command::Abort},
        {Command::NewProject, Command::OpenProject, Command::SaveProject},
        {Command::SearchPictures, Command::Options},
        {Command::DeletePicture, Command::CopyPictureTo, Command::MovePictureTo,
         Command::PictureProperties},
        {Command::ViewThumbnails, Command::ViewDetail},
        {Command::About, Command::WhatsThis},
    };
    for (const auto& group : groups) {
        // A separator precedes each group except the first, which starts while the toolbar is
        // still empty.
        if (!toolBar_->actions().isEmpty()) toolBar_->addSeparator();
        for (const Command command : group) toolBar_->addAction(a[command]);
    }
}

void CMainFrame::BuildStatusBar() {
    statusPanes_[0] = new QLabel(QStringLiteral("Ready"));
    statusPanes_[1] = new QLabel;
    statusPanes_[1]->setFixedWidth(kSecondPaneWidth);
    // Stretch 1 gives the first pane the spare width. The second pane is permanent, so temporary
    // status messages do not cover it.
    statusBar()->addWidget(statusPanes_[0], 1);
    statusBar()->addPermanentWidget(statusPanes_[1]);
}

void CMainFrame::Connect() {
    connect(actions_, &CCommandActions::Triggered, this, &CMainFrame::Execute);
    connect(&session_, &CAppSession::CrawlRunningChanged, this, &CMainFrame::UpdateCommands);
    connect(&session_, &CAppSession::ProjectReplaced, this, &CMainFrame::UpdateTitle);
    connect(projectWindow_, &CDockingWnd::TabChanged, this, [this](int tab) {
        ShowClientFor(tab);
        UpdateCommands();
    });
    connect(projectWindow_, &CDockingWnd::SelectionChanged, this, &CMainFrame::UpdateCommands);
    for (QDockWidget* dock : {projectDock_, previewDock_}) {
        connect(dock, &QDockWidget::visibilityChanged, this, &CMainFrame::UpdateCommands);
    }
    connect(toolBar_, &QToolBar::visibilityChanged, this, &CMainFrame::UpdateCommands);
    // The monitor's status text goes straight into the second pane without passing through this
    // class.
    connect(monitor_, &CMonitorView::StatusText, statusPanes_[1], &QLabel::setText);
    connect(monitor_, &CMonitorView::CrawlEnded, this, &CMainFrame::CrawlEnded);
    // The Help buttons of the dialogs the project window opens ask for their topic's page.
    connect(&session_, &CAppSession::HelpRequested, this,
            [](const QString& topic) { (void)OpenHelpPage(topic); });
    ConnectPictureViews();
}

QAction* CMainFrame::action(Command command) const {
    return (*actions_)[command];
}

QLabel* CMainFrame::statusPane(int index) const {
    return statusPanes_[index];
}

QWidget* CMainFrame::clientPage() const {
    return client_->currentWidget();
}

CommandState CMainFrame::commandState() const {
    CommandState state;
    state.crawlRunning = session_.crawlRunning();
    // Any tab but the profiles tab counts as Tasks.
    state.projectTab = projectWindow_->currentTab() == kProfilesTab
                           ? CommandState::ProjectTab::Profiles
                           : CommandState::ProjectTab::Tasks;
    // A task counts as selected unless the root of the task list is; the same holds for profiles.
    state.taskSelected = !projectWindow_->rootTaskSelected();
    state.profileSelected = !projectWindow_->rootProfileSelected();
    // The current picture is the one the preview shows: the selected picture of the view
    // that reported last.
    state.previewHasPicture = preview_->HasCurrentPicture();
    state.previewPictureChecked = preview_->IsCurrentChecked();
    state.autoSelect = session_.settings().autoSelect != 0;
    state.toolbarShown = !toolBar_->isHidden();
    state.statusBarShown = !statusBar()->isHidden();
    state.projectWindowShown = !projectDock_->isHidden();
    state.previewWindowShown = !previewDock_->isHidden();
    state.dropBoxShown = dropBox_ && dropBox_->isVisible();
    state.detailMode = activePictureView()->detailMode();
    state.sortKey = activePictureView()->sortKey();
    return state;
}

void CMainFrame::UpdateCommands() {
    const CommandState state = commandState();
    actions_->Update(state);
    // Recent-file entries follow Open Project's availability, since choosing one opens a project.
    const bool recentAvailable = CommandAvailable(Command::OpenProject, state);
    for (QAction* entry : recentEntries_) entry->setEnabled(recentAvailable);
}

void CMainFrame::UpdateTitle() {
    setWindowTitle(QString::fromStdString(session_.commands().WindowTitle()));
}

void CMainFrame::RebuildRecentList() {
    // Old entries are deleted later, not at once. This rebuild can run from inside one of their
    // own triggered handlers, through OpenRecent and ProjectReplaced.
    for (QAction* entry : std::as_const(recentEntries_)) {
        projectMenu_->removeAction(entry);
        entry->deleteLater();
    }
    recentEntries_.clear();
    const std::vector<std::string>& files = session_.commands().recentFiles().files;
    // The placeholder is shown only when there are no recent files.
    recentAnchor_->setVisible(files.empty());
    QAction* before = recentAnchor_;
    // Entries are inserted from last to first, each above the one before, so file 1 ends on top.
    // With three files, 3 goes above the anchor, then 2 above 3, then 1 above 2; prepend keeps
    // recentEntries_ in the same order.
    for (size_t i = files.size(); i-- > 0;) {
        QString path = QString::fromStdString(files[i]);
        // An ampersand in a path is doubled so the menu shows it rather than taking it as a
        // mnemonic. The leading &N makes the number the entry's key.
        path.replace(QLatin1Char('&'), QLatin1String("&&"));
        auto* entry = new QAction(QStringLiteral("&%1 %2").arg(i + 1).arg(path), projectMenu_);
        // The lambda gets its own copy of the path, so it does not depend on the recent list,
        // which later rebuilds replace.
        const std::string file = files[i];
        connect(entry, &QAction::triggered, this, [this, file] { OpenRecent(file); });
        projectMenu_->insertAction(before, entry);
        before = entry;
        recentEntries_.prepend(entry);
    }
    UpdateCommands();
}

void CMainFrame::ShowClientFor(int projectTab) {
    if (projectTab != kProfilesTab) {
        client_->setCurrentWidget(tabs_);
        return;
    }
    // The profile view is created on first use and stays in the stack afterwards.
    if (!profileView_) {
        profileView_ = new CProfileView(session_);
        client_->addWidget(profileView_);
    }
    client_->setCurrentWidget(profileView_);
}

void CMainFrame::OpenAtStart(const std::string& commandLinePath) {
    (void)session_.commands().ReopenAtStart(commandLinePath);
    // This runs whether or not the reopen succeeded, so views and title follow whatever project
    // the commands now hold.
    ProjectReplaced();
}

void CMainFrame::ProjectReplaced() {
    // Session listeners hear of the new project before the title and recent list are refreshed.
    session_.NotifyProjectReplaced();
    UpdateTitle();
    RebuildRecentList();
}

void CMainFrame::NewProject() {
    session_.commands().NewProject();
    // A new project opens on the Pictures tab.
    tabs_->setCurrentIndex(PicturesTab);
    ProjectReplaced();
}

void CMainFrame::OpenProject() {
    (void)session_.commands().OpenProject();
    ProjectReplaced();
}

void CMainFrame::OpenRecent(const std::string& path) {
    // Recent entries do not go through Execute, so the availability check Execute would make is
    // repeated here.
    if (!CommandAvailable(Command::OpenProject, commandState())) return;
    (void)session_.commands().OpenPath(path);
    ProjectReplaced();
}

void CMainFrame::SaveProject() {
    // Only a failed save is reported; every other outcome passes silently.
    if (session_.commands().SaveProject() == CProjectCommands::SaveOutcome::Failed) {
        session_.dialogs().ShowMessage(kSaveFailedText);
    }
    // A first save gives an untitled project its file.
    UpdateTitle();
    RebuildRecentList();
}

void CMainFrame::SetPassword() {
    CSetPasswordDialog dialog(
        [this](const QString& text) { session_.dialogs().ShowMessage(text.toStdString()); }, this);
    // Mismatched texts never get this far, because the dialog stays open until the texts match or
    // it is cancelled.
    if (dialog.exec() != QDialog::Accepted) return;
    (void)session_.commands().SetPassword(dialog.password().toStdString());
}

void CMainFrame::Start() {
    (void)monitor_->Start();
    // Starting saves the project first, which gives an untitled project its file.
    UpdateTitle();
    RebuildRecentList();
    UpdateCommands();
}

void CMainFrame::CrawlEnded() {
    // A finished crawl changes what the report shows, so the report reloads before the commands
    // update.
    reportView_->Refresh();
    UpdateCommands();
}

void CMainFrame::MovePaneFocus(int step) {
    QList<QWidget*> panes;
    if (!projectDock_->isHidden()) panes << projectDock_;
    panes << client_->currentWidget();
    if (!previewDock_->isHidden()) panes << previewDock_;
    int current = 0;
    for (int i = 0; i < panes.size(); ++i) {
        // current stays 0 when focus is in none of the panes, so the step counts from the first
        // pane.
        if (panes[i]->isAncestorOf(focusWidget())) current = i;
    }
    // Adding panes.size() before the modulo keeps the index non-negative when stepping back from
    // 0. With 3 panes, (0 − 1 + 3) % 3 = 2.
    QWidget* next = panes[(current + step + panes.size()) % panes.size()];
    // Focus goes to the first visible, enabled child that takes Tab focus, in findChildren order.
    // Without one, the pane itself gets focus.
    for (QWidget* child : next->findChildren<QWidget*>()) {
        if (child->isVisible() && child->isEnabled() && (child->focusPolicy() & Qt::TabFocus)) {
            child->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    next->setFocus(Qt::OtherFocusReason);
}

void CMainFrame::MaintainDatabase(MaintenanceKind kind) {
    // The loaders would store thumbnails into the files being replaced.
    const auto views = {picturesView_, static_cast<CThumbView*>(searchView_)};
    for (CThumbView* view : views) view->loader().Pause();
    const std::string path = session_.project().path();  // a copy: reopening clears it
    const MaintenanceResult result = RunMaintenanceDialog(session_, kind, this);
    // The project is reopened from the copied path only when the maintenance run asks for it.
    if (result.reopen) {
        (void)session_.commands().OpenPath(path);
        ProjectReplaced();
    }
    // The loaders resume whether or not the project was reopened.
    for (CThumbView* view : views) view->loader().Resume();
}

void CMainFrame::Execute(Command command) {
    // Every command is checked against the current state first, so an action left enabled by stale
    // state, or a drop-box request, does nothing when unavailable.
    if (!CommandAvailable(command, commandState())) return;
    // The picture and preview handlers get the command first; either one returning true ends the
    // dispatch.
    if (ExecutePictureCommand(command) || ExecutePreviewCommand(command)) {
        UpdateCommands();
        return;
    }
    switch (command) {
        case Command::NewProject:
            NewProject();
            break;
        case Command::OpenProject:
            OpenProject();
            break;
        case Command::SaveProject:
            SaveProject();
            break;
        case Command::SetPassword:
            SetPassword();
            break;
        case Command::RebuildThumbnails:
            MaintainDatabase(MaintenanceKind::kRebuildThumbnails);
            break;
        case Command::OptimizeThumbnails:
            MaintainDatabase(MaintenanceKind::kOptimizeThumbnails);
            break;
        case Command::OptimizeProjectData:
            MaintainDatabase(MaintenanceKind::kOptimizeProjectData);
            break;
        case Command::Exit:
            // close() goes through closeEvent, so Exit is refused the same way while a crawl runs.
            close();
            break;
        case Command::NewTask:
            projectWindow_->NewTask();
            break;
        case Command::RemoveTask:
            projectWindow_->RemoveTask();
            break;
        case Command::RenameTask:
            projectWindow_->RenameTask();
            break;
        case Command::EnableAllTasks:
            projectWindow_->EnableAllTasks();
            break;
        case Command::DisableAllTasks:
            projectWindow_->DisableAllTasks();
            break;
        case Command::NewProfile:
            projectWindow_->NewProfile();
            break;
        case Command::RemoveProfile:
            projectWindow_->RemoveProfile();
            break;
        case Command::RenameProfile:
            projectWindow_->RenameProfile();
            break;
        case Command::Start:
            Start();
            break;
        case Command::Pause:
            monitor_->Pause();
            break;
        case Command::Abort:
            monitor_->Abort();
            break;
        case Command::ToggleToolbar:
            // Each toggle shows a hidden bar or window and hides a shown one.
            toolBar_->setVisible(toolBar_->isHidden());
            break;
        case Command::ToggleStatusBar:
            statusBar()->setVisible(statusBar()->isHidden());
            break;
        case Command::ToggleProjectWindow:
            projectDock_->setVisible(projectDock_->isHidden());
            break;
        case Command::TogglePreviewWindow:
            previewDock_->setVisible(previewDock_->isHidden());
            break;
        case Command::ToggleDropBox:
            dropBox_->setVisible(dropBox_->isHidden());
            break;
        case Command::Options:
            ShowOptions();
            break;
        case Command::HelpContents:
        case Command::HelpIndex:
        case Command::HelpSearch:
        // All four help commands open the contents page, and a page that fails to open is not
        // reported.
        case Command::ContextHelp:
            (void)OpenHelpPage(QString::fromLatin1(kHelpContentsPage));
            break;
        case Command::WhatsThis:
            QWhatsThis::enterWhatsThisMode();
            break;
        case Command::TutorOnline:
            QDesktopServices::openUrl(QUrl(QString::fromLatin1(kTutorOnlineUrl)));
            break;
        case Command::HomePage:
            QDesktopServices::openUrl(QUrl(QString::fromLatin1(kHomePageUrl)));
            break;
        case Command::About:
            CAboutBox(this).exec();
            break;
        case Command::NextPane:
            MovePaneFocus(1);
            break;
        case Command::PreviousPane:
            MovePaneFocus(-1);
            break;
        default:
            // The picture and preview commands were handled above; the recent-project entries
            // open through their own actions.
            break;
    }
    // The commands handled here can change what is enabled, so the state is recomputed after each.
    UpdateCommands();
}

bool CMainFrame::RestoreLayout() {
    const WindowsInfo info = LoadWindowsInfo(session_.store());
    // With neither part stored, nothing is restored and the result is false. Otherwise the result
    // is true if either part was restored.
    if (info.geometry.empty() && info.state.empty()) return false;
    const bool geometry =
        restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(info.geometry)));
    const bool state = restoreState(QByteArray::fromBase64(QByteArray::fromStdString(info.state)));
    return geometry || state;
}

void CMainFrame::SaveLayout() {
    WindowsInfo info;
    // Geometry and state are stored as base64 text, the same form RestoreLayout decodes.
    info.geometry = saveGeometry().toBase64().toStdString();
    info.state = saveState().toBase64().toStdString();
    (void)SaveWindowsInfo(info, session_.store());
    (void)session_.store().Sync();
}

void CMainFrame::BuildDropBox() {
    dropBox_ = std::make_unique<CDragDialog>(session_, this);
    // The box asks this window for the state each time its menu opens.
    dropBox_->commandState = [this] { return commandState(); };
    connect(dropBox_.get(), &CDragDialog::CommandRequested, this, [this](Command command) {
        Execute(command);
        // A drop that New Task could not take (the command unavailable) must not keep every
        // later drop out.
        if (command == Command::NewTask) session_.droppedUrl.clear();
    });
    const DropBoxSettings placement = LoadDropBoxSettings(session_.store());
    dropBox_->move(placement.left, placement.top);
    if (placement.visible != 0) dropBox_->show();
}

void CMainFrame::StoreDropBox() {
    // Written out with the layout, right after.
    DropBoxSettings placement;
    // Visibility is recorded before the box is hidden below, so a box shown at close is shown
    // again at the next start.
    placement.visible = dropBox_->isVisible() ? 1 : 0;
    placement.left = dropBox_->x();
    placement.top = dropBox_->y();
    (void)SaveDropBoxSettings(placement, session_.store());
    dropBox_->hide();
}

void CMainFrame::ShowOptions() {
    (void)RunOptionsDialog(session_, this);
}

void CMainFrame::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // The drop box was shown before this window: it is raised above it, also where no window
    // manager keeps it on top.
    if (dropBox_ && dropBox_->isVisible()) dropBox_->raise();
}

void CMainFrame::closeEvent(QCloseEvent* event) {
    // While a crawl runs, closing is refused with a message and the window stays open.
    if (session_.crawlRunning()) {
        session_.dialogs().ShowMessage(kStillDownloadingText);
        event->ignore();
        return;
    }
    // closed_ makes this saving run only once, even if the window receives more than one accepted
    // close.
    if (!closed_) {
        // The preview stops and both picture views store their settings before the project is
        // closed.
        preview_->StopShowing();
        picturesView_->SaveSettings();
        searchView_->SaveSettings();
        session_.commands().CloseProject();
        // Stored before SaveLayout, whose Sync writes out the drop-box settings together with the
        // layout.
        StoreDropBox();
        SaveLayout();
        closed_ = true;
    }
    event->accept();
}

}  // namespace snap
