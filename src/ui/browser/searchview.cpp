/*
 * Specializes the thumbnail view for the "Search" tab. The constructor binds it to
 * PagerKind::Search, and ContextMenuEntries lists the picture commands of its context menu in
 * order, with null-label entries placed between the groups of view, file and shell commands.
 */
#include "ui/browser/searchview.h"

namespace snap {

CSearchView::CSearchView(CAppSession& session, QWidget* parent)
    : CThumbView(session, PagerKind::Search, parent) {}

std::vector<CThumbView::MenuEntry> CSearchView::ContextMenuEntries() const {
    return {
        {"&View", Command::ViewPicture},
        {"&Select", Command::CheckPicture},
        {"Delete          Del", Command::DeletePicture},
        {"Show in &browser", Command::ShowInBrowser},
        {nullptr, Command::ShowInBrowser},
        {"&Copy to", Command::CopyPictureTo},
        {"&Move to", Command::MovePictureTo},
        {nullptr, Command::ShowInBrowser},
        {"Shell &open", Command::ShellOpen},
        {"Shell &edit", Command::ShellEdit},
        {nullptr, Command::ShowInBrowser},
        {"&Properties", Command::PictureProperties},
    };
}

}  // namespace snap
