#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace snap {

// The file dialogs' filter and default extension for project files.
inline constexpr const char* kProjectFileFilter = "Snapgarner Project File (*.SGP)";
inline constexpr const char* kProjectExtension = "SGP";

// What the project commands ask of the user and tell the user, answered by the front end (the
// desktop program's dialogs and message boxes, or a script in the tests). Called on the thread
// that runs the commands.
class ProjectDialogs {
public:
    enum class FileDialogKind {
        Open,  // the file-open dialog: the chosen file must exist
        Save,  // the file-save dialog: asks before overwriting an existing file
    };

    virtual ~ProjectDialogs() = default;

    // Shows the file dialog of the kind with kProjectFileFilter and kProjectExtension as its
    // default extension, starting at initialName. The chosen path, or nothing when cancelled.
    virtual std::optional<std::string> AskFileName(FileDialogKind kind,
                                                   const std::string& initialName) = 0;
    // The prompt "Snapgarner Project Password" with one masked box "Password:" taking at most
    // 32 characters. The typed text, or nothing when cancelled.
    virtual std::optional<std::string> AskPassword() = 0;
    virtual void ShowMessage(std::string_view text) = 0;
    // A Yes/No question; true for Yes.
    virtual bool AskQuestion(std::string_view text) = 0;
};

}  // namespace snap
