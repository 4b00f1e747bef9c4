#pragma once

#include <QMainWindow>
#include <memory>
#include <string>

#include "store/maintenance.h"
#include "ui/appsession.h"
#include "ui/commands.h"
#include "ui/commandstate.h"

class QDockWidget;
class QLabel;
class QMenu;
class QStackedWidget;
class QTabWidget;
class QToolBar;

namespace snap {

class CCommandActions;
class CDragDialog;
class CDockingWnd;
class CMonitorView;
class CPictureCommands;
class CPreviewBar;
class CProfileView;
class CReportView;
class CSearchView;
class CSiteOption;
class CThumbView;
class PictureFileDialogs;

// The program's main window: the menu bar, tool bar and status bar, the five tabs of the
// client area ("Pictures", "Search", "Report", "Option", "Monitor"), the "Project Window" and
// "Preview Window" docks, the command table and its availability, the project commands, the
// crawl's Start, Pause and Abort, and the saved layout.
//
// Threads: the user-interface thread.
class CMainFrame : public QMainWindow {
    Q_OBJECT
public:
    // The tabs of the client area, in order.
    enum Tab { PicturesTab, SearchTab, ReportTab, OptionTab, MonitorTab };

    explicit CMainFrame(CAppSession& session, QWidget* parent = nullptr);
    ~CMainFrame() override;

    // Opens the project named on the command line, else the one open at the last exit; an
    // untitled project when that fails. Sets the title.
    void OpenAtStart(const std::string& commandLinePath);
    // Restores the layout saved at the last exit. False when none was saved (the caller then
    // shows the window maximised).
    bool RestoreLayout();

    // Carries out a command as its menu item, tool bar button or key does, when it is
    // available.
    void Execute(Command command);
    [[nodiscard]] QAction* action(Command command) const;
    // What the availability rules see now.
    [[nodiscard]] CommandState commandState() const;

    [[nodiscard]] QTabWidget* tabs() const { return tabs_; }
    [[nodiscard]] QMenu* projectMenu() const { return projectMenu_; }
    [[nodiscard]] QLabel* statusPane(int index) const;
    // The client area's page: the tabs, or the profile form while the project window shows
    // its Profiles tab.
    [[nodiscard]] QWidget* clientPage() const;
    [[nodiscard]] CThumbView* picturesView() const { return picturesView_; }
    [[nodiscard]] CSearchView* searchView() const { return searchView_; }
    [[nodiscard]] CPreviewBar* preview() const { return preview_; }
    // Replaces the file and folder dialogs of the picture commands (the tests script them).
    void SetPictureFileDialogs(PictureFileDialogs& dialogs);
    // The drop box beside the window.
    [[nodiscard]] CDragDialog* dropBox() const { return dropBox_.get(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void BuildMenus();
    void BuildToolBar();
    void BuildStatusBar();
    void BuildClientArea();
    void BuildDocks();
    void Connect();

    void UpdateCommands();
    void UpdateTitle();
    void RebuildRecentList();
    void ShowClientFor(int projectTab);

    void NewProject();
    void OpenProject();
    void OpenRecent(const std::string& path);
    void SaveProject();
    void SetPassword();
    void ProjectReplaced();
    void Start();
    void CrawlEnded();
    void MovePaneFocus(int step);
    void ConnectPictureViews();
    void PictureReported(CThumbView* view, std::shared_ptr<const CThumbBmp> holder,
                         const QString& statusText);
    // The preview in its dock, its full-screen window's requests, and their commands.
    [[nodiscard]] QWidget* BuildPreview();
    void ConnectPreview();
    bool ExecutePreviewCommand(Command command);
    void TabActivated(int index);
    // The picture view whose tab shows (the Search view on its tab, else the Pictures view).
    [[nodiscard]] CThumbView* activePictureView() const;
    // The view whose picture the single-picture commands act on: the one that reported last.
    [[nodiscard]] CThumbView* currentPictureView() const;
    bool ExecutePictureCommand(Command command);
    // The properties dialog of the view's current picture (nothing when there is none).
    void ShowProperties(CThumbView& view);
    // The picture search; its results show in the Search tab over all tasks.
    void SearchPictures();
    void SaveLayout();
    // The drop box at its saved place, shown unless it was hidden at the last exit.
    void BuildDropBox();
    // Keeps the drop box's place and whether it shows, and hides it.
    void StoreDropBox();
    // The Options dialog; on OK the settings are copied back and saved.
    void ShowOptions();
    // A Database menu command: the picture views stop reading the databases, the command runs
    // with its progress dialog, and the project is opened again when its files were replaced.
    void MaintainDatabase(MaintenanceKind kind);

    CAppSession& session_;
    CCommandActions* actions_;
    QMenu* projectMenu_ = nullptr;
    QAction* recentAnchor_ = nullptr;
    QList<QAction*> recentEntries_;
    QToolBar* toolBar_ = nullptr;
    QLabel* statusPanes_[2] = {nullptr, nullptr};
    QStackedWidget* client_ = nullptr;
    QTabWidget* tabs_ = nullptr;
    CSiteOption* siteOption_ = nullptr;
    CMonitorView* monitor_ = nullptr;
    CProfileView* profileView_ = nullptr;
    CReportView* reportView_ = nullptr;
    QDockWidget* projectDock_ = nullptr;
    QDockWidget* previewDock_ = nullptr;
    CDockingWnd* projectWindow_ = nullptr;
    CThumbView* picturesView_ = nullptr;
    CSearchView* searchView_ = nullptr;
    CThumbView* reportingView_ = nullptr;
    CPreviewBar* preview_ = nullptr;
    std::unique_ptr<PictureFileDialogs> qtFileDialogs_;
    std::unique_ptr<CPictureCommands> pictureCommands_;
    // No parent: a window of its own, destroyed with the main window.
    std::unique_ptr<CDragDialog> dropBox_;
    bool closed_ = false;
};

}  // namespace snap
