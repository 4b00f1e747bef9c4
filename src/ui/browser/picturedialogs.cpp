/*
 * Implements the picture file dialogs with QFileDialog, returning std::nullopt whenever the user
 * cancels.
 */
#include "ui/browser/picturedialogs.h"

#include <QFileDialog>

namespace snap {

std::optional<std::string> CQtPictureFileDialogs::AskTargetFile(const std::string& initialPath,
                                                                const std::string& extension) {
    QFileDialog dialog(parent_);
    // Save mode with AnyFile allows a new name, and Qt's save dialog asks before replacing a file.
    // The default suffix is added when the typed name has none.
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    const QString ext = QString::fromStdString(extension);
    dialog.setNameFilter(QStringLiteral("Picture File (*.%1)").arg(ext));
    dialog.setDefaultSuffix(ext);
    dialog.selectFile(QString::fromStdString(initialPath));
    // Cancel, or an accepted dialog with no selection, gives nothing.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().first().toStdString();
}

std::optional<std::string> CQtPictureFileDialogs::AskTargetFolder(const std::string& startFolder) {
    const QString folder =
        QFileDialog::getExistingDirectory(parent_, QString(), QString::fromStdString(startFolder));
    // getExistingDirectory returns an empty string on cancel.
    if (folder.isEmpty()) return std::nullopt;
    return folder.toStdString();
}

}  // namespace snap
