/*
 * Availability and check-mark rules written as plain functions of a CommandState record, with no
 * state of their own. CommandAvailable sorts the commands into groups by the flags that gate them:
 * the crawl, the project tab, the selection in the trees and the preview's picture. CommandChecked
 * maps toggles to their shown-flags and marks the sort command whose number equals sortKey.
 * SortKeyOf gives those numbers. CCommandActions::Update calls the first two for each action.
 */
#include "ui/commandstate.h"

namespace snap {
namespace {

using Tab = CommandState::ProjectTab;

// New and Open Project and the picture search: they replace or read the whole project.
bool IdleOnTasksTab(const CommandState& state) {
    return !state.crawlRunning && state.projectTab == Tab::Tasks;
}

// Delete, Copy to and Move to act on the preview's picture, but not while a crawl moves the
// selection to each new picture under the user's hands.
bool SinglePictureFileOperation(const CommandState& state) {
    // Example: with a picture previewed and a crawl running, the result is false when autoSelect
    // is on and true when it is off.
    return state.previewHasPicture && !(state.crawlRunning && state.autoSelect);
}

}  // namespace

bool CommandAvailable(Command command, const CommandState& state) {
    switch (command) {
        case Command::NewProject:
        case Command::OpenProject:
        case Command::SearchPictures:
        case Command::SearchPicturesMenu:
            return IdleOnTasksTab(state);
        case Command::RebuildThumbnails:
        case Command::OptimizeThumbnails:
        case Command::OptimizeProjectData:
        case Command::SetPassword:
        case Command::Start:
        case Command::CheckNone:
        case Command::CheckAll:
        case Command::InvertChecked:
        case Command::DeleteChecked:
        case Command::CopyCheckedTo:
        case Command::MoveCheckedTo:
        case Command::SlideShow:
        case Command::Options:
            // These change the project or the pictures in bulk, so they are held back while a
            // crawl runs.
            return !state.crawlRunning;
        case Command::Pause:
        case Command::Abort:
            // The only commands that need a running crawl.
            return state.crawlRunning;
        case Command::NewTask:
        case Command::RenameTask:
        case Command::EnableAllTasks:
        case Command::DisableAllTasks:
            return state.projectTab == Tab::Tasks;
        case Command::RemoveTask:
            // Example: on the Tasks tab with a task selected, the result is true while idle and
            // false during a crawl. The same task on the Profiles tab gives false.
            return state.projectTab == Tab::Tasks && state.taskSelected && !state.crawlRunning;
        case Command::NewProfile:
        case Command::RenameProfile:
            return state.projectTab == Tab::Profiles;
        case Command::RemoveProfile:
            return state.projectTab == Tab::Profiles && state.profileSelected &&
                   !state.crawlRunning;
        case Command::DeletePicture:
        case Command::CopyPictureTo:
        case Command::MovePictureTo:
            return SinglePictureFileOperation(state);
        case Command::CheckPicture:
        case Command::WallpaperCentered:
        case Command::WallpaperTiled:
        case Command::PictureProperties:
        case Command::ViewPicture:
        case Command::ShellOpen:
        case Command::ShellEdit:
            // Unlike the file operations, these need only a previewed picture, whatever the crawl
            // is doing.
            return state.previewHasPicture;
        case Command::SaveProject:
        case Command::RecentProjects:
        case Command::Exit:
        case Command::WallpaperRestore:
        case Command::ClosePicture:
        case Command::ShowInBrowser:
        case Command::ToggleToolbar:
        case Command::ToggleStatusBar:
        case Command::ToggleProjectWindow:
        case Command::TogglePreviewWindow:
        case Command::ToggleDropBox:
        case Command::ViewThumbnails:
        case Command::ViewDetail:
        case Command::SortByName:
        case Command::SortByType:
        case Command::SortBySize:
        case Command::SortByCreateTime:
        case Command::SortByDownloadTime:
        case Command::SortByNotes:
        case Command::SortByReferrer:
        case Command::SortByWidth:
        case Command::SortByHeight:
        case Command::SortByArea:
        case Command::SortByDefinition:
        case Command::HelpContents:
        case Command::HelpSearch:
        case Command::HelpIndex:
        case Command::WhatsThis:
        case Command::ContextHelp:
        case Command::TutorOnline:
        case Command::HomePage:
        case Command::About:
        case Command::NextPane:
        case Command::PreviousPane:
            // Always available, whatever the state.
            return true;
    }
    // A command with no case above is never available.
    return false;
}

bool CommandChecked(Command command, const CommandState& state) {
    switch (command) {
        case Command::CheckPicture:
            // The picture must also be present, so a leftover previewPictureChecked shows no mark
            // when the preview is empty.
            return state.previewHasPicture && state.previewPictureChecked;
        case Command::ToggleToolbar:
            return state.toolbarShown;
        case Command::ToggleStatusBar:
            return state.statusBarShown;
        case Command::ToggleProjectWindow:
            return state.projectWindowShown;
        case Command::TogglePreviewWindow:
            return state.previewWindowShown;
        case Command::ToggleDropBox:
            return state.dropBoxShown;
        case Command::ViewThumbnails:
            // Both view commands read one flag, so exactly one of the pair is marked.
            return !state.detailMode;
        case Command::ViewDetail:
            return state.detailMode;
        default:
            // The nonzero test keeps non-sort commands, whose key is 0, from being marked if
            // sortKey were ever 0. Example: with sortKey 5, only SortByDownloadTime is marked.
            return SortKeyOf(command) != 0 && SortKeyOf(command) == state.sortKey;
    }
}

int SortKeyOf(Command command) {
    // The numbers do not follow menu order: Size is 2 and Type is 3. They must match the sortKey
    // values the Pictures view uses, from 1 to 11.
    switch (command) {
        case Command::SortByName:
            return 1;
        case Command::SortBySize:
            return 2;
        case Command::SortByType:
            return 3;
        case Command::SortByCreateTime:
            return 4;
        case Command::SortByDownloadTime:
            return 5;
        case Command::SortByNotes:
            return 6;
        case Command::SortByReferrer:
            return 7;
        case Command::SortByWidth:
            return 8;
        case Command::SortByHeight:
            return 9;
        case Command::SortByArea:
            return 10;
        case Command::SortByDefinition:
            return 11;
        default:
            return 0;
    }
}

}  // namespace snap
