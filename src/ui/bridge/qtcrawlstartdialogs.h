#pragma once

#include <memory>
#include <string_view>

#include "crawl/crawlstart.h"
#include "ui/bridge/pauseloaddialog.h"

class QWidget;

namespace snap {

class CAppSession;

// The questions and messages of the Start command in the desktop program: the save goes
// through the session's project commands (asking for a file name when the project has none),
// the question and the messages through the session's dialogs, and the loading of paused
// links through CPauseLoadDialog.
//
// Threads: the user-interface thread.
class CQtCrawlStartDialogs final : public CrawlStartDialogs {
public:
    // parent is the window the loading progress belongs to.
    CQtCrawlStartDialogs(CAppSession& session, QWidget* parent);
    ~CQtCrawlStartDialogs() override;

    SaveResult SaveProject() override;
    bool ResumePausedCrawl() override;
    CPauseLoad& PauseLoading() override;
    void ShowMessage(std::string_view text) override;

    // Closes the loading progress, once the Start command is over.
    void Finish();

private:
    CAppSession& session_;
    QWidget* parent_;
    std::unique_ptr<CPauseLoadDialog> loading_;
};

}  // namespace snap
