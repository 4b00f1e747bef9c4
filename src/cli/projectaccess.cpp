#include "cli/projectaccess.h"

#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <iostream>

#include "cli/args.h"
#include "store/apppaths.h"

namespace snap::cli {
namespace {

// Reads one line from the terminal without echoing it.
std::optional<std::string> ReadHiddenLine(const char* prompt) {
    std::fprintf(stderr, "%s", prompt);
    termios saved {};
    const bool terminal = ::tcgetattr(STDIN_FILENO, &saved) == 0;
    if (terminal) {
        termios quiet = saved;
        quiet.c_lflag &= static_cast<tcflag_t>(~ECHO);
        ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &quiet);
    }
    std::string line;
    const bool read = static_cast<bool>(std::getline(std::cin, line));
    if (terminal) ::tcsetattr(STDIN_FILENO, TCSAFLUSH, &saved);
    std::fprintf(stderr, "\n");
    if (!read) return std::nullopt;
    return line;
}

}  // namespace

void OpenProject(CProjectFile& project, const std::string& path,
                 const std::optional<std::string>& password) {
    enum class Asked { no, withoutPassword, wrongPassword } asked = Asked::no;
    const PasswordPrompt prompt = [&](const Md5Digest& stored) {
        std::optional<std::string> typed = password;
        if (!typed && ::isatty(STDIN_FILENO)) typed = ReadHiddenLine("Password: ");
        if (!typed) {
            asked = Asked::withoutPassword;
            return false;
        }
        // The password box takes at most 32 characters.
        if (Md5(typed->substr(0, 32)) == stored) return true;
        asked = Asked::wrongPassword;
        return false;
    };
    if (project.Open(path, prompt)) return;
    if (asked == Asked::wrongPassword) throw Failure("Invalidate Password");
    if (asked == Asked::withoutPassword) {
        throw Failure(path + ": the project is protected by a password; give it with --password.");
    }
    if (project.pictureBaseFailed) {
        throw Failure(PictureBaseErrorText(project.lastError, project.pictures.path));
    }
    throw Failure(path + ": " + ProjectErrorText(project.lastError, project.lastSystemError));
}

void SaveProject(CProjectFile& project) {
    if (!project.Save()) throw Failure("Save project failed.");
}

void LoadProfiles(CProfileList& profiles) { profiles.LoadProfiles(ProfileFilePath()); }

void SaveProfiles(CProfileList& profiles) {
    if (!profiles.SaveProfiles(ProfileFilePath())) {
        throw Failure("The profile file " + ProfileFilePath() + " cannot be written.");
    }
}

}  // namespace snap::cli
