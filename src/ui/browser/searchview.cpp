#include "ui/browser/searchview.h"

namespace snap {

CSearchView::CSearchView(CAppSession& session, QWidget* parent)
    : CThumbView(session, PagerKind::Search, parent) {}

std::vector<CThumbView::MenuEntry> CSearchView::ContextMenuEntries() const {
    return {
        {"&View", Command::ViewPicture, false},
        {"&Select", Command::CheckPicture},
        {"Delete          Del", Command::DeletePicture},
        {"Show in &browser", Command::ShowInBrowser},
        {nullptr, Command::ShowInBrowser},
        {"&Copy to", Command::CopyPictureTo},
        {"&Move to", Command::MovePictureTo},
        {nullptr, Command::ShowInBrowser},
        {"Shell &open", Command::ShellOpen, false},
        {"Shell &edit", Command::ShellEdit, false},
        {nullptr, Command::ShowInBrowser},
        {"&Properties", Command::PictureProperties},
    };
}

}  // namespace snap
