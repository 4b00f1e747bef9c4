#pragma once

#include <QPointer>
#include <QWidget>

#include "store/projectdialogs.h"

namespace snap {

// The project commands' questions as the desktop program asks them: Qt's file dialogs, the
// project password prompt and message boxes over the main window.
//
// Threads: the user-interface thread.
class CQtProjectDialogs final : public ProjectDialogs {
public:
    // The window the dialogs are shown over; none before the main window exists.
    void SetParent(QWidget* parent) { parent_ = parent; }

    std::optional<std::string> AskFileName(FileDialogKind kind,
                                           const std::string& initialName) override;
    std::optional<std::string> AskPassword() override;
    void ShowMessage(std::string_view text) override;
    bool AskQuestion(std::string_view text) override;

private:
    QPointer<QWidget> parent_;
};

}  // namespace snap
