#pragma once

#include <signal.h>

#include <string>

#include "common/rowprogress.h"

namespace snap::cli {

// The progress of one of the tool's long runs over the picture rows (maintenance, bulk file
// commands). While it exists, Ctrl-C cancels the run at its next row (the run then ends with
// exit status 3), also when the tool was started with SIGINT blocked. With a title, and while
// stderr is a terminal, a line shows the title and the percentage done. One per process at a
// time, on the main thread.
class CInterruptibleProgress : public CRowProgress {
public:
    explicit CInterruptibleProgress(std::string title = {});
    ~CInterruptibleProgress() override;  // puts the previous SIGINT handling back
    CInterruptibleProgress(const CInterruptibleProgress&) = delete;
    CInterruptibleProgress& operator=(const CInterruptibleProgress&) = delete;

    void Poll() override;

protected:
    void Changed() override;

private:
    std::string title_;
    bool showLine_ = false;
    int shownPercent_ = -1;
    struct sigaction previousAction_ {};
    sigset_t previousMask_{};
};

}  // namespace snap::cli
