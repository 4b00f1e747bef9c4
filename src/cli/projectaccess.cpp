/*
 * Opens projects and reads and writes the profile list, turning failures into Failure exceptions
 * with the text the user sees. OpenProject gives the project's password prompt a single answer. It
 * then works out, from how that answer went, which of three messages to throw.
 */
#include "cli/projectaccess.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "cli/commands.h"
#include "store/apppaths.h"
#include "store/projectopen.h"

namespace snap::cli {
namespace {

// Reads one line from the terminal without echoing it.
std::optional<std::string> ReadHiddenLine(const char* prompt) {
    std::fprintf(stderr, "%s", prompt);
    termios saved{};
    // If stdin is not a terminal, tcgetattr fails and the line is read with echo left as it was.
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    // Terminal settings are restored whether or not a line was read. The newline stands in for the
    // Enter key that was not echoed. End of input gives no line.
    if (terminal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
    if (!read) return std::nullopt;
    return line;
}

}  // namespace

void OpenProject(CProjectFile& project, const std::string& path,
                 const std::optional<std::string>& password) {
    // One try: the password given, or one typed at a prompt when stdin is a terminal.
    enum class Asked { no, withoutPassword, once, wrongPassword } asked = Asked::no;
    // Only the first request gets an answer, and any later request gets nothing, so a wrong
    // password is never asked for again. With no password given and stdin not a terminal, the open
    // goes on without one.
    const auto ask = [&]() -> std::optional<std::string> {
        if (asked != Asked::no) return std::nullopt;
        std::optional<std::string> typed = password;
        if (!typed && ::isatty(STDIN_FILENO)) typed = ReadHiddenLine("Password: ");
        asked = typed ? Asked::once : Asked::withoutPassword;
        return typed;
    };
    const auto wrong = [&](std::string_view) { asked = Asked::wrongPassword; };
    if (project.Open(path, MakePasswordPrompt(ask, wrong))) return;
    // A rejected password is reported before a missing one; any other failure gets the project's
    // own open-error text.
    if (asked == Asked::wrongPassword) throw Failure(kWrongPasswordText);
    if (asked == Asked::withoutPassword) {
        throw Failure(path + ": the project is protected by a password; give it with --password.");
    }
    throw Failure(OpenFailureText(project, path));
}

void SaveProject(CProjectFile& project) {
    if (!project.Save()) throw Failure("Save project failed.");
}

void LoadProfiles(CProfileList& profiles) {
    // Whether the load succeeded is not checked here.
    profiles.LoadProfiles(ProfileFilePath());
}

void SaveProfiles(CProfileList& profiles) {
    if (!profiles.SaveProfiles(ProfileFilePath())) {
        throw Failure("The profile file " + ProfileFilePath() + " cannot be written.");
    }
}

}  // namespace snap::cli
