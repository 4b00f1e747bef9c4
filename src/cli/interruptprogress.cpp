/*
 * Lets Ctrl-C stop a long run over the picture rows. The constructor installs a handler that only
 * sets a flag, and Poll turns that flag into Cancel at the next row. Changed redraws the
 * percentage line only when the percentage changes. The destructor puts back the earlier signal
 * mask and handler.
 */
#include "cli/interruptprogress.h"

#include <unistd.h>

#include <csignal>
#include <cstdio>

namespace snap::cli {
namespace {

// A signal handler may only write to a volatile sig_atomic_t flag, so it does that and nothing
// else.
volatile std::sig_atomic_t gInterrupted = 0;

void OnInterrupt(int) {
    gInterrupted = 1;
}

}  // namespace

CInterruptibleProgress::CInterruptibleProgress(std::string title)
    : title_(std::move(title)), showLine_(!title_.empty() && ::isatty(STDERR_FILENO) != 0) {
    // The flag is cleared so that an interrupt from an earlier progress object does not cancel
    // this run.
    gInterrupted = 0;
    struct sigaction action {};
    action.sa_handler = OnInterrupt;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGINT, &action, &previousAction_);
    // An interrupt already pending is delivered here and cancels the run before its first row.
    sigset_t interrupt;
    sigemptyset(&interrupt);
    sigaddset(&interrupt, SIGINT);
    ::sigprocmask(SIG_UNBLOCK, &interrupt, &previousMask_);
}

CInterruptibleProgress::~CInterruptibleProgress() {
    ::sigprocmask(SIG_SETMASK, &previousMask_, nullptr);
    ::sigaction(SIGINT, &previousAction_, nullptr);
    // A percentage line was drawn, so the line is ended before other output follows.
    if (shownPercent_ >= 0) std::fputc('\n', stderr);
}

void CInterruptibleProgress::Poll() {
    if (gInterrupted) Cancel();
}

void CInterruptibleProgress::Changed() {
    // The leading '\r' redraws over the same line, for example "Checking  42%".
    if (!showLine_ || percent() == shownPercent_) return;
    shownPercent_ = percent();
    std::fprintf(stderr, "\r%s %3d%%", title_.c_str(), shownPercent_);
    std::fflush(stderr);
}

}  // namespace snap::cli
