/*
 * Drives the terminal session through process-wide state that the signal handlers share: the saved
 * input modes, whether echo was silenced, and flags set on resize and continue. The constructor
 * saves the input modes, takes over hang-up, quit, abort and stop only where they still have their
 * default action, installs the resize handler unconditionally, and then silences echo; the
 * destructor undoes these steps in reverse. The handlers give echo back before the program stops
 * or dies, and the main thread polls Size and Continued to learn of resizes and continues.
 */
#include "cli/terminalsession.h"

#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iterator>

namespace snap::cli {
namespace {

// State the signal handlers read: written before the handlers are installed.
struct termios gSavedInput {};
// Set only when the input modes were saved, so RestoreEcho never writes modes that were never
// read.
volatile sig_atomic_t gEchoSilenced = 0;
std::atomic<bool> gResized{false};
std::atomic<bool> gContinued{false};

// Signals that end the program, whose handlers give the echo back first.
constexpr int kEndingSignals[] = {SIGHUP, SIGQUIT, SIGABRT};
// The actions found before taking over, put back by the handler before re-raising and by the
// destructor.
struct sigaction gOldEnding[sizeof kEndingSignals / sizeof kEndingSignals[0]]{};
bool gEndingTaken[sizeof kEndingSignals / sizeof kEndingSignals[0]] = {};
struct sigaction gOldWinch {};
struct sigaction gOldStop {};
// Our stop action as installed, read back so that OnStop can reinstall it after the program
// continues.
struct sigaction gOurStop {};
bool gStopTaken = false;

bool InForeground() {
    return ::tcgetpgrp(STDIN_FILENO) == ::getpgrp();
}

// Sets the input's modes; a background process may do so too while SIGTTOU is blocked.
// Async-signal-safe.
void SetInputModes(const struct termios& modes) {
    sigset_t ttou;
    sigset_t old;
    sigemptyset(&ttou);
    sigaddset(&ttou, SIGTTOU);
    ::pthread_sigmask(SIG_BLOCK, &ttou, &old);
    ::tcsetattr(STDIN_FILENO, TCSANOW, &modes);
    ::pthread_sigmask(SIG_SETMASK, &old, nullptr);
}

// Async-signal-safe.
void SilenceEcho() {
    struct termios silent = gSavedInput;
    silent.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
    SetInputModes(silent);
}

// Async-signal-safe.
void RestoreEcho() {
    if (gEchoSilenced) SetInputModes(gSavedInput);
}

void OnResize(int) {
    gResized = true;
}

void OnEndingSignal(int signal) {
    const int savedErrno = errno;
    RestoreEcho();
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
        // TakeOver installs only over the default action, so putting it back makes the raise below
        // end the program with this signal.
        if (kEndingSignals[i] == signal) ::sigaction(signal, &gOldEnding[i], nullptr);
    }
    // Delivered with its default action once this handler returns.
    ::raise(signal);
    errno = savedErrno;
}

void OnStop(int) {
    const int savedErrno = errno;
    RestoreEcho();
    ::sigaction(SIGTSTP, &gOldStop, nullptr);
    // SIGTSTP is blocked while its handler runs, so the raised stop stays pending until it is
    // unblocked below.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    ::raise(SIGTSTP);
    ::pthread_sigmask(SIG_UNBLOCK, &stop, nullptr);  // stops here until continued
    ::sigaction(SIGTSTP, &gOurStop, nullptr);
    // Echo is silenced again only when the program continued in the foreground; a continue in the
    // background leaves it on.
    if (gEchoSilenced && InForeground()) SilenceEcho();
    gContinued = true;
    errno = savedErrno;
}

// Installs handler for signal when the signal has its default action; true when installed.
bool TakeOver(int signal, void (*handler)(int), struct sigaction& old) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    // A signal that is already handled or ignored is left alone; false then, so the destructor
    // does not touch it.
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) return false;
    return ::sigaction(signal, &action, nullptr) == 0;
}

}  // namespace

bool CTerminalSession::LiveCapable() {
    const char* term = std::getenv("TERM");
    return ::isatty(STDOUT_FILENO) != 0 && term != nullptr && *term != '\0' &&
           std::strcmp(term, "dumb") != 0;
}

CTerminalSession::CTerminalSession() {
    gResized = false;
    gContinued = false;
    gEchoSilenced = 0;
    if (::isatty(STDIN_FILENO) != 0 && InForeground() &&
        ::tcgetattr(STDIN_FILENO, &gSavedInput) == 0) {
        gEchoSilenced = 1;
    }
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
        gEndingTaken[i] = TakeOver(kEndingSignals[i], OnEndingSignal, gOldEnding[i]);
    }
    gStopTaken = TakeOver(SIGTSTP, OnStop, gOldStop);
    if (gStopTaken) ::sigaction(SIGTSTP, nullptr, &gOurStop);
    struct sigaction resize {};
    resize.sa_handler = OnResize;
    sigemptyset(&resize.sa_mask);
    resize.sa_flags = SA_RESTART;
    ::sigaction(SIGWINCH, &resize, &gOldWinch);
    if (gEchoSilenced) SilenceEcho();
}

CTerminalSession::~CTerminalSession() {
    RestoreEcho();
    gEchoSilenced = 0;
    ::sigaction(SIGWINCH, &gOldWinch, nullptr);
    if (gStopTaken) ::sigaction(SIGTSTP, &gOldStop, nullptr);
    for (size_t i = 0; i < std::size(kEndingSignals); ++i) {
        if (gEndingTaken[i]) ::sigaction(kEndingSignals[i], &gOldEnding[i], nullptr);
    }
}

TerminalSize CTerminalSession::Size() {
    // The size is read once, and read again only after a SIGWINCH; exchange clears the flag so
    // that each resize causes one read.
    if (sizeKnown_ && !gResized.exchange(false)) return size_;
    struct winsize window {};
    // A failed ioctl or a zero field keeps the 80 x 24 default.
    size_ = {};
    if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &window) == 0) {
        if (window.ws_col > 0) size_.columns = window.ws_col;
        if (window.ws_row > 0) size_.rows = window.ws_row;
    }
    sizeKnown_ = true;
    return size_;
}

bool CTerminalSession::Continued() {
    return gContinued.exchange(false);
}

}  // namespace snap::cli
