/*
 * Builds the shared password prompt and turns a failed CProjectFile::Open into the text and the
 * message decision the front end needs.
 */
#include "store/projectopen.h"

#include <utility>

#include "common/md5.h"
#include "store/errors.h"

namespace snap {

PasswordPrompt MakePasswordPrompt(AskPasswordText ask, ShowMessageText show) {
    return [ask = std::move(ask), show = std::move(show)](const Md5Digest& stored) {
        while (const std::optional<std::string> typed = ask()) {
            // Only the first kMaxPasswordChars characters are hashed, so a 40-character entry
            // matches when its first 32 do.
            if (Md5(std::string_view(*typed).substr(0, kMaxPasswordChars)) == stored) return true;
            show(kWrongPasswordText);
        }
        return false;
    };
}

std::string OpenFailureText(const CProjectFile& project, const std::string& path) {
    // Here lastError holds the picture database's code, not a project code, so the database's own
    // text is used.
    if (project.pictureBaseFailed) {
        return PictureBaseErrorText(project.lastError, project.pictures.path);
    }
    return path + ": " + ProjectErrorText(project.lastError, project.lastSystemError);
}

bool OpenFailureNeedsMessage(const CProjectFile& project) {
    return project.pictureBaseFailed || project.lastError == kErrLocked;
}

}  // namespace snap
