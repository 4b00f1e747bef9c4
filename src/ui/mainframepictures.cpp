// The main window's picture side: the two picture views and the preview, the routing of
// the picture and preview commands to them, the picture search and the properties dialog.
#include "ui/mainframe.h"

#include <QLabel>
#include <QTabWidget>

#include "ui/bridge/qtpicturesink.h"
#include "ui/browser/picturecommands.h"
#include "ui/browser/picturedialogs.h"
#include "ui/browser/picturesearchrun.h"
#include "ui/browser/searchview.h"
#include "ui/browser/snapproperty.h"
#include "ui/browser/thumbview.h"
#include "ui/monitor/monitorview.h"
#include "ui/preview/fullscreen.h"
#include "ui/preview/previewbar.h"
#include "ui/project/dockingwnd.h"
#include "ui/project/statetreectrl.h"

namespace snap {

// Builds the file dialogs and the picture commands, then wires both picture views, the project's
// task signals, the tab bar and the monitor's picture sink, and finally the preview. It needs the
// views, the tabs, the monitor, the status panes and the preview to exist already. Calling it
// after SetPictureFileDialogs would replace the dialogs set there.
void CMainFrame::ConnectPictureViews() {
    qtFileDialogs_ = std::make_unique<CQtPictureFileDialogs>(this);
    pictureCommands_ = std::make_unique<CPictureCommands>(session_, *qtFileDialogs_, this);
    // The cast gives the initializer list a single element type, so both views get the same
    // wiring.
    for (CThumbView* view : {picturesView_, static_cast<CThumbView*>(searchView_)}) {
        // Availability is checked against a fresh commandState each time a view asks, so it always
        // follows the current tab, picture and crawl state.
        view->commandAvailable = [this](Command command) {
            return CommandAvailable(command, commandState());
        };
        connect(view, &CThumbView::CurrentPictureChanged, this,
                [this, view](const std::shared_ptr<const CThumbBmp>& holder, const QString& text) {
                    PictureReported(view, holder, text);
                });
        connect(view, &CThumbView::CommandRequested, this, [this, view](Command command) {
            // Recorded before Execute so that currentPictureView falls back on the view that
            // asked, unless the preview is showing a picture of another view.
            reportingView_ = view;
            Execute(command);
        });
        connect(view, &CThumbView::SortChanged, this, &CMainFrame::UpdateCommands);
        connect(view, &CThumbView::CurrentThumbnailArrived, this, &CMainFrame::UpdateCommands);
    }
    // The project window's task selection: the view of the inactive tab first.
    connect(&session_, &CAppSession::TaskSelected, this, [this](int taskId) {
        // With the Search tab showing, the Pictures view selects the task first and the Search
        // view last; on any other tab the order is reversed.
        CThumbView* active = activePictureView();
        CThumbView* other = active == picturesView_ ? searchView_ : picturesView_;
        other->SelectTask(false, taskId);
        active->SelectTask(false, taskId);
    });
    connect(&session_, &CAppSession::TasksChanged, picturesView_, &CThumbView::Reselect);
    // Both views show every task of a new project afresh.
    connect(&session_, &CAppSession::ProjectReplaced, this, [this] {
        // The old project's view is dropped so that no single-picture command acts on it.
        reportingView_ = nullptr;
        for (CThumbView* view : {static_cast<CThumbView*>(searchView_), picturesView_}) {
            view->ProjectReplaced();
            // The Search view is reset first and the Pictures view last.
            view->SelectTask(true, 0);
        }
        UpdateCommands();
    });
    connect(tabs_, &QTabWidget::currentChanged, this, &CMainFrame::TabActivated);
    // Only the Pictures view hears of pictures arriving and being stored during the crawl; the
    // Search view learns of them only when it reselects.
    CQtPictureSink& sink = monitor_->pictureSink();
    connect(&sink, &CQtPictureSink::PictureArriving, picturesView_, &CThumbView::PictureArriving);
    connect(&sink, &CQtPictureSink::PictureStored, picturesView_, &CThumbView::PictureStored);
    ConnectPreview();
}

QWidget* CMainFrame::BuildPreview() {
    // Returned to the caller, which places it.
    preview_ = new CPreviewBar(session_);
    return preview_;
}

void CMainFrame::ConnectPreview() {
    // An undecodable picture has no status text.
    connect(preview_, &CPreviewBar::PictureUndecodable, statusPanes_[0], &QLabel::clear);
    CFullScreen* fullScreen = preview_->fullScreen();
    fullScreen->commandAvailable = [this](Command command) {
        return CommandAvailable(command, commandState());
    };
    // Commands from the full-screen window take the same route as menu and tool bar commands, so
    // availability is checked once in Execute.
    connect(fullScreen, &CFullScreen::CommandRequested, this, &CMainFrame::Execute);
    for (CThumbView* view : {picturesView_, static_cast<CThumbView*>(searchView_)}) {
        connect(view, &CThumbView::CurrentThumbnailArrived, preview_,
                [this, view](const std::shared_ptr<const CThumbBmp>& holder) {
                    // The view goes along with each thumbnail so the preview can tell which view
                    // it came from.
                    preview_->ThumbnailArrived(view, holder);
                });
    }
    // Page Up, Page Down and the slide show step the view whose picture is shown; it reports
    // the picture it selects, which the preview and the full-screen window then show.
    connect(fullScreen, &CFullScreen::PreviousRequested, this, [](CThumbView* view, bool wrap) {
        // When no view is given, nothing happens. Whether the step succeeded is ignored: success
        // shows up as a CurrentPictureChanged report.
        if (view) (void)view->pager().SelectPrevious(wrap);
    });
    connect(fullScreen, &CFullScreen::NextRequested, this, [](CThumbView* view, bool wrap) {
        if (view) (void)view->pager().SelectNext(wrap);
    });
}

void CMainFrame::SetPictureFileDialogs(PictureFileDialogs& dialogs) {
    // Only the picture commands are rebuilt; qtFileDialogs_ stays alive. The given dialogs are
    // held by reference and must outlive the picture commands.
    pictureCommands_ = std::make_unique<CPictureCommands>(session_, dialogs, this);
}

void CMainFrame::PictureReported(CThumbView* view, std::shared_ptr<const CThumbBmp> holder,
                                 const QString& statusText) {
    // The steps run in order so that UpdateCommands sees the new reporting view and the picture
    // the preview now shows.
    reportingView_ = view;
    statusPanes_[0]->setText(statusText);
    preview_->ShowPicture(view, std::move(holder));
    UpdateCommands();
}

void CMainFrame::TabActivated(int index) {
    // Only the two picture tabs reload their page; every tab change refreshes the commands.
    if (index == PicturesTab) picturesView_->Reselect();
    if (index == SearchTab) searchView_->Reselect();
    UpdateCommands();
}

CThumbView* CMainFrame::activePictureView() const {
    return tabs_->currentIndex() == SearchTab ? searchView_ : picturesView_;
}

CThumbView* CMainFrame::currentPictureView() const {
    // Precedence: the view whose picture the preview shows, then the view that reported last, then
    // the view on the current tab. The last step never yields null.
    if (CThumbView* shown = preview_->currentView()) return shown;
    return reportingView_ ? reportingView_ : activePictureView();
}

bool CMainFrame::ExecutePictureCommand(Command command) {
    CThumbView& current = *currentPictureView();
    // Bulk commands always act on the Pictures view, whichever tab shows.
    const auto bulk = [this](BulkCommand bulkCommand) {
        const bool ran = pictureCommands_->RunBulk(*picturesView_, bulkCommand);
        // The Search view shows the same rows: it picks up their new state when it shows.
        if (ran && bulkCommand != BulkCommand::CopyChecked && tabs_->currentIndex() == SearchTab) {
            searchView_->Reselect();
        }
    };
    // Sort commands are recognised by a nonzero key and go to the view on the current tab, not to
    // the current picture's view.
    if (const int key = SortKeyOf(command); key != 0) {
        activePictureView()->SortByCommand(key);
        return true;
    }
    switch (command) {
        case Command::CheckPicture:
            current.ToggleCurrentCheck();
            return true;
        case Command::DeletePicture:
            pictureCommands_->DeleteCurrent(current);
            return true;
        case Command::CopyPictureTo:
            pictureCommands_->CopyCurrent(current);
            return true;
        case Command::MovePictureTo:
            pictureCommands_->MoveCurrent(current);
            return true;
        case Command::InvertChecked:
            bulk(BulkCommand::InvertChecked);
            return true;
        case Command::CheckAll:
            bulk(BulkCommand::CheckAll);
            return true;
        case Command::CheckNone:
            bulk(BulkCommand::CheckNone);
            return true;
        case Command::MoveCheckedTo:
            bulk(BulkCommand::MoveChecked);
            return true;
        case Command::DeleteChecked:
            bulk(BulkCommand::DeleteChecked);
            return true;
        case Command::CopyCheckedTo:
            bulk(BulkCommand::CopyChecked);
            return true;
        case Command::ViewThumbnails:
        case Command::ViewDetail:
            activePictureView()->SetDetailMode(command == Command::ViewDetail);
            return true;
        case Command::ShowInBrowser:
            // A negative id means no picture is shown; the Pictures tab is brought forward even
            // then.
            if (preview_->currentPictureId() >= 0) {
                picturesView_->ShowPicture(preview_->currentPictureId());
            }
            tabs_->setCurrentIndex(PicturesTab);
            return true;
        case Command::PictureProperties:
            ShowProperties(current);
            return true;
        case Command::SearchPictures:
        case Command::SearchPicturesMenu:
            SearchPictures();
            return true;
        default:
            // False lets the caller try the other command routes.
            return false;
    }
}

void CMainFrame::ShowProperties(CThumbView& view) {
    // A negative id means there is no current picture, so no dialog opens.
    const int32_t pictureId = view.pager().currentPictureId();
    if (pictureId < 0) return;
    CSnapProperty dialog(session_, pictureId, this);
    // Changed notes set the database's reload request: the page is reloaded to show them.
    if (dialog.exec() == QDialog::Accepted) view.Reselect();
}

void CMainFrame::SearchPictures() {
    // When the search does not run, the tab and the selection stay as they were.
    if (!RunPictureSearch(session_, this)) return;
    // The results are shown over all tasks: the project window's root is selected (which sets
    // both views' filter), then the Search view loads the first page of the results.
    tabs_->setCurrentIndex(SearchTab);
    CStateTreeCtrl* tasks = projectWindow_->taskTree();
    tasks->setCurrentItem(tasks->root());
    // The tab is switched before the root is selected, so the root selection finds the Search tab
    // active.
    searchView_->SelectTask(true, 0);
}

bool CMainFrame::ExecutePreviewCommand(Command command) {
    switch (command) {
        case Command::ViewPicture:
        case Command::ClosePicture:
            // Viewing and closing both toggle the ordinary full-screen mode; only SlideShow passes
            // true.
            preview_->ToggleFullScreen(false);
            return true;
        case Command::SlideShow:
            preview_->ToggleFullScreen(true);
            return true;
        default:
            // Any other command goes to the preview, and its result tells the caller whether it
            // was handled.
            return preview_->Execute(command);
    }
}

}  // namespace snap
