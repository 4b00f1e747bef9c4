// The terminal session of the live status on a pseudo-terminal: the echo is off while it runs
// and back after it, also when a signal ends the program; the size follows the terminal.

#include <fcntl.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "cli/terminalsession.h"

namespace snap::test {
namespace {

using cli::CTerminalSession;

// A pseudo-terminal whose both ends the test keeps open, so that the modes of the terminal can
// be read after the program on it has ended.
struct Pty {
    int master = -1;
    int slave = -1;
    Pty(unsigned short columns, unsigned short rows) {
        winsize size{};
        size.ws_col = columns;
        size.ws_row = rows;
        EXPECT_EQ(::openpty(&master, &slave, nullptr, nullptr, &size), 0);
    }
    ~Pty() {
        ::close(master);
        ::close(slave);
    }
    [[nodiscard]] bool Echoes() const {
        termios modes{};
        return ::tcgetattr(slave, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
    }
};

// A one-byte message between the test and its child.
struct Pipe {
    int fds[2] = {-1, -1};
    Pipe() { EXPECT_EQ(::pipe(fds), 0); }
    ~Pipe() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    void Send(char c) const { EXPECT_EQ(::write(fds[1], &c, 1), 1); }
    [[nodiscard]] char Receive() const {
        char c = 0;
        return ::read(fds[0], &c, 1) == 1 ? c : '\0';
    }
};

// Runs body in a child whose controlling terminal, standard input and output are the pty's;
// the child's exit status is body's result.
template <typename Body>
pid_t OnTerminal(const Pty& pty, Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const rlimit noCore{0, 0};
        ::setrlimit(RLIMIT_CORE, &noCore);
        if (::setsid() < 0 || ::ioctl(pty.slave, TIOCSCTTY, 0) != 0) ::_exit(100);
        ::dup2(pty.slave, STDIN_FILENO);
        ::dup2(pty.slave, STDOUT_FILENO);
        ::_exit(body());
    }
    return pid;
}

bool EchoOn() {
    termios modes{};
    return ::tcgetattr(STDIN_FILENO, &modes) == 0 && (modes.c_lflag & ECHO) != 0;
}

TEST(TerminalSession, SilencesTheEchoWhileItRunsAndFollowsTheTerminalsSize) {
    Pty pty(40, 12);
    Pipe toChild;
    Pipe toTest;
    const pid_t child = OnTerminal(pty, [&] {
        {
            CTerminalSession session;
            if (EchoOn()) return 10;
            const cli::TerminalSize first = session.Size();
            if (first.columns != 40 || first.rows != 12) return 11;
            toTest.Send('r');
            if (toChild.Receive() != 'g') return 12;
            int columns = 0;
            for (int i = 0; i < 200 && columns != 200; ++i) {
                columns = session.Size().columns;
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            if (columns != 200 || session.Size().rows != 50) return 13;
        }
        return EchoOn() ? 0 : 14;
    });
    ASSERT_EQ(toTest.Receive(), 'r');
    EXPECT_FALSE(pty.Echoes());
    winsize wider{};
    wider.ws_col = 200;
    wider.ws_row = 50;
    ASSERT_EQ(::ioctl(pty.master, TIOCSWINSZ, &wider), 0);
    toChild.Send('g');
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(pty.Echoes());
}

TEST(TerminalSession, ASignalThatEndsTheProgramGivesTheEchoBack) {
    for (const int signal : {SIGHUP, SIGQUIT, SIGABRT}) {
        Pty pty(80, 24);
        Pipe toTest;
        const pid_t child = OnTerminal(pty, [&] {
            CTerminalSession session;
            toTest.Send('r');
            for (;;) ::pause();
            return 0;
        });
        ASSERT_EQ(toTest.Receive(), 'r') << signal;
        EXPECT_FALSE(pty.Echoes()) << signal;
        ::kill(child, signal);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << signal;
        EXPECT_EQ(WTERMSIG(status), signal);
        EXPECT_TRUE(pty.Echoes()) << signal;
    }
}

TEST(TerminalSession, LiveOnlyOnATerminalThatIsNotDumb) {
    // The test's own output is no terminal under CTest; the answer for TERM alone is checked
    // with the output on a pty.
    Pty pty(80, 24);
    const pid_t child = OnTerminal(pty, [] {
        ::setenv("TERM", "xterm", 1);
        if (!CTerminalSession::LiveCapable()) return 1;
        ::setenv("TERM", "dumb", 1);
        if (CTerminalSession::LiveCapable()) return 2;
        ::unsetenv("TERM");
        if (CTerminalSession::LiveCapable()) return 3;
        ::setenv("TERM", "xterm", 1);
        ::dup2(::open("/dev/null", O_WRONLY), STDOUT_FILENO);
        return CTerminalSession::LiveCapable() ? 4 : 0;
    });
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace snap::test
