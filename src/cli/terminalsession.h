#pragma once

#include "cli/statuslines.h"

namespace snap::cli {

// The terminal a live status is drawn on, for as long as it is drawn. Follows the size of
// standard output (SIGWINCH marks it changed, the next Size reads it again) and switches off
// the echo of standard input when that is the foreground's terminal, so that keys typed
// meanwhile do not move the rows drawn in place. The echo comes back when the session ends,
// and before the program stops (Ctrl-Z; switched off again when it continues in the
// foreground) or dies of a hang-up, quit or abort signal. One session at a time, on the main
// thread; signals it does not take over (SIGINT, SIGTERM) end the program through its normal
// exit path.
class CTerminalSession {
public:
    CTerminalSession();
    ~CTerminalSession();
    CTerminalSession(const CTerminalSession&) = delete;
    CTerminalSession& operator=(const CTerminalSession&) = delete;

    // Whether standard output is a terminal that takes the cursor commands of a live status:
    // a terminal, and TERM set to anything but "dumb".
    [[nodiscard]] static bool LiveCapable();

    // The size of standard output's terminal (80 x 24 when it tells none).
    [[nodiscard]] TerminalSize Size();
    // True once after the program was stopped and continued: what it drew may be gone.
    [[nodiscard]] bool Continued();

private:
    TerminalSize size_;
    bool sizeKnown_ = false;
};

}  // namespace snap::cli
