/*
 * Answers the Start command's questions for the desktop program, using the session's commands and
 * dialogs, and owns the paused-link progress dialog.
 */
#include "ui/bridge/qtcrawlstartdialogs.h"

#include "ui/appsession.h"

namespace snap {

CQtCrawlStartDialogs::CQtCrawlStartDialogs(CAppSession& session, QWidget* parent)
    : session_(session), parent_(parent) {}

CQtCrawlStartDialogs::~CQtCrawlStartDialogs() = default;

CrawlStartDialogs::SaveResult CQtCrawlStartDialogs::SaveProject() {
    switch (session_.commands().SaveProject()) {
        case CProjectCommands::SaveOutcome::Saved:
            return SaveResult::Saved;
        case CProjectCommands::SaveOutcome::Cancelled:
            return SaveResult::Cancelled;
        case CProjectCommands::SaveOutcome::Failed:
            break;
    }
    // Failed, and any value the switch does not list, both end as Failed.
    return SaveResult::Failed;
}

bool CQtCrawlStartDialogs::ResumePausedCrawl() {
    return session_.dialogs().AskQuestion(
        "This project had been paused last run.\r\npress 'Yes' to resume it,or press 'No' to "
        "restart it.");
}

CPauseLoad& CQtCrawlStartDialogs::PauseLoading() {
    // Each call makes a new dialog and destroys the previous one; a dialog lives until Finish or
    // the next call.
    loading_ = std::make_unique<CPauseLoadDialog>(parent_);
    return *loading_;
}

void CQtCrawlStartDialogs::ShowMessage(std::string_view text) {
    session_.dialogs().ShowMessage(text);
}

void CQtCrawlStartDialogs::Finish() {
    loading_.reset();
}

}  // namespace snap
