#pragma once

#include <optional>
#include <string>

class QWidget;

namespace snap {

// The file dialogs of the picture commands, answered by the desktop program's dialogs or by a
// script in the tests. Called on the user-interface thread.
class PictureFileDialogs {
public:
    virtual ~PictureFileDialogs() = default;
    // The save dialog of Copy to and Move to: filter "Picture File (*.EXT)", EXT as the
    // default extension, asking before replacing a file; starts at initialPath. The chosen
    // path, or nothing when cancelled.
    virtual std::optional<std::string> AskTargetFile(const std::string& initialPath,
                                                     const std::string& extension) = 0;
    // The folder dialog of the bulk move and copy, starting at startFolder when not empty. The
    // chosen folder, or nothing when cancelled.
    virtual std::optional<std::string> AskTargetFolder(const std::string& startFolder) = 0;
};

// The platform's dialogs.
class CQtPictureFileDialogs : public PictureFileDialogs {
public:
    explicit CQtPictureFileDialogs(QWidget* parent) : parent_(parent) {}
    std::optional<std::string> AskTargetFile(const std::string& initialPath,
                                             const std::string& extension) override;
    std::optional<std::string> AskTargetFolder(const std::string& startFolder) override;

private:
    QWidget* parent_;
};

}  // namespace snap
