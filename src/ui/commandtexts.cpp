/*
 * Three lookup tables from Command to string literals, which stay valid for the whole run and are
 * not owned by the caller. CommandText gives the menu text, with an & mnemonic and an optional key
 * label after a tab. CommandPrompt gives an optional status-bar prompt, and CommandAccelerator an
 * optional shortcut. CCommandActions turns these into the action text, the tool tip made by
 * stripping the text, the status tip and the shortcut. The label after the tab is only shown, so
 * it and the accelerator table are kept in step by hand: "Ctrl+N" appears in both for NewProject.
 */
#include "ui/commandtexts.h"

namespace snap {

const char* CommandText(Command command) {
    switch (command) {
        case Command::NewProject:
            return "&New Project\tCtrl+N";
        case Command::OpenProject:
            return "O&pen Project\tCtrl+O";
        case Command::SaveProject:
            return "Sa&ve Project\tCtrl+S";
        case Command::RebuildThumbnails:
            return "&Rebuild thumbnails";
        case Command::OptimizeThumbnails:
            return "&Optimize thumbnails";
        case Command::OptimizeProjectData:
            return "Optimize &project data";
        case Command::SetPassword:
            return "&Set Password";
        case Command::RecentProjects:
            // No mnemonic and no key label; the tool tip becomes "Projects".
            return "Projects...";
        case Command::Exit:
            return "E&xit";
        case Command::NewTask:
            return "&New Task\tCtrl+T";
        case Command::RemoveTask:
            return "&Remove Task";
        case Command::RenameTask:
            return "R&ename Task";
        case Command::EnableAllTasks:
            return "Enable &All Tasks";
        case Command::DisableAllTasks:
            return "&Disable All Tasks";
        case Command::Start:
            return "&Start";
        case Command::Pause:
            return "&Pause";
        case Command::Abort:
            return "Ab&ort";
        case Command::NewProfile:
            return "&New Profile";
        case Command::RemoveProfile:
            return "&Remove Profile";
        case Command::RenameProfile:
            return "R&ename Profile";
        case Command::SearchPictures:
            // SearchPictures and SearchPicturesMenu are separate commands with separate texts.
            // Only the menu one has a mnemonic, and CommandAvailable gates both with the same
            // rule.
            return "Search pictures";
        case Command::SearchPicturesMenu:
            return "&Search Pictures";
        case Command::DeletePicture:
            // No mnemonic. The "Del" label has no entry in CommandAccelerator, and the tool tip is
            // "Delete".
            return "Delete\tDel";
        case Command::CopyPictureTo:
            return "&Copy to...";
        case Command::MovePictureTo:
            return "&Move to...";
        case Command::CheckPicture:
            // The space before the tab is removed by the tool tip's trim, which gives "Check".
            return "Chec&k \tSpace";
        case Command::CheckNone:
            return "Check &None";
        case Command::CheckAll:
            return "Check &All";
        case Command::InvertChecked:
            return "In&vert checked";
        case Command::DeleteChecked:
            return "Delete checked\tCtrl+Del";
        case Command::CopyCheckedTo:
            return "Copy checked to...";
        case Command::MoveCheckedTo:
            return "Move checked to...";
        case Command::WallpaperCentered:
            return "&Centered\tCtrl+W";
        case Command::WallpaperTiled:
            return "Titled\tCtrl+Shift+W";
        case Command::WallpaperRestore:
            return "&Restore\tAlt+W";
        case Command::PictureProperties:
            return "&Properties";
        case Command::SlideShow:
            return "S&lide Show\tCtrl+L";
        case Command::ViewPicture:
            return "&View\tEnter";
        case Command::ClosePicture:
            // The label is only shown; Esc has no entry in CommandAccelerator.
            return "&Close\tESC";
        case Command::ShellOpen:
            return "Shell &open";
        case Command::ShellEdit:
            return "Shell &edit";
        case Command::ShowInBrowser:
            return "Show in &browser";
        case Command::ToggleToolbar:
            return "&Toolbar";
        case Command::ToggleStatusBar:
            return "&Status Bar";
        case Command::ToggleProjectWindow:
            return "&Project Window";
        case Command::TogglePreviewWindow:
            return "Pre&view Window";
        case Command::ToggleDropBox:
            return "D&rop Box";
        case Command::ViewThumbnails:
            return "Th&umbnails";
        case Command::ViewDetail:
            return "&Detail";
        case Command::SortByName:
            return "By &Name";
        case Command::SortByType:
            return "By &Type";
        case Command::SortBySize:
            return "By Si&ze";
        case Command::SortByCreateTime:
            return "By &Create time";
        case Command::SortByDownloadTime:
            return "By &Download time";
        case Command::SortByNotes:
            return "By N&otes";
        case Command::SortByReferrer:
            return "By &Referrer";
        case Command::SortByWidth:
            return "By &Width";
        case Command::SortByHeight:
            return "By &Height";
        case Command::SortByArea:
            // No mnemonic. The "*" is shown as it stands, because only "&" has a meaning in menu
            // text.
            return "By Width*Height";
        case Command::SortByDefinition:
            return "By Definition";
        case Command::Options:
            return "&Options";
        case Command::HelpContents:
            // The F1 shown here is not HelpContents' shortcut: CommandAccelerator gives F1 to
            // ContextHelp.
            return "&Contents\tF1";
        case Command::HelpSearch:
            return "&Search...";
        case Command::HelpIndex:
            return "&Index...";
        case Command::WhatsThis:
            return "&What's This\tShift+F1";
        case Command::ContextHelp:
            return "Help";
        case Command::TutorOnline:
            // No mnemonic and no key label, so the tool tip is the same text.
            return "Tutor On-Line";
        case Command::HomePage:
            return "Snapgarner &Homepage";
        case Command::About:
            return "&About Snapgarner...";
        case Command::NextPane:
            // These have no key label in the menu text, yet CommandAccelerator gives them F6 and
            // Shift+F6.
            return "Next Pane";
        case Command::PreviousPane:
            return "Previous Pane";
    }
    return "";
}

const char* CommandPrompt(Command command) {
    // Only Start, Pause and Abort have prompts, which become their actions' status tips; the
    // others get none.
    switch (command) {
        case Command::Start:
            return "Start download enabled sites.";
        case Command::Pause:
            return "Pause current download.";
        case Command::Abort:
            return "Abort current download.";
        default:
            return nullptr;
    }
}

const char* CommandAccelerator(Command command) {
    // Each string is parsed by QKeySequence from its text form. For example, "Ctrl+Shift+W"
    // becomes one chord for WallpaperTiled.
    switch (command) {
        case Command::SlideShow:
            return "Ctrl+L";
        case Command::NewProject:
            return "Ctrl+N";
        case Command::OpenProject:
            return "Ctrl+O";
        case Command::SaveProject:
            return "Ctrl+S";
        case Command::NewTask:
            return "Ctrl+T";
        case Command::DeleteChecked:
            return "Ctrl+Del";
        case Command::ContextHelp:
            return "F1";
        case Command::WhatsThis:
            return "Shift+F1";
        case Command::NextPane:
            return "F6";
        case Command::PreviousPane:
            return "Shift+F6";
        case Command::WallpaperCentered:
            return "Ctrl+W";
        case Command::WallpaperRestore:
            return "Alt+W";
        case Command::WallpaperTiled:
            return "Ctrl+Shift+W";
        default:
            return nullptr;
    }
}

}  // namespace snap
