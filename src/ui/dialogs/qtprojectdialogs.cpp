/*
 * Answers the ProjectDialogs questions with modal Qt dialogs over the window given to SetParent.
 * Each call runs its own event loop through exec(). A cancelled dialog becomes std::nullopt or
 * false, so callers only get a value when the user confirmed.
 */
#include "ui/dialogs/qtprojectdialogs.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

#include "ui/dialogs/passworddialog.h"

namespace snap {
namespace {

// Uses the view's explicit length, so text that is not null-terminated converts correctly.
QString FromText(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

}  // namespace

std::optional<std::string> CQtProjectDialogs::AskFileName(FileDialogKind kind,
                                                          const std::string& initialName) {
    QFileDialog dialog(parent_);
    dialog.setNameFilter(QString::fromLatin1(kProjectFileFilter));
    dialog.setDefaultSuffix(QString::fromLatin1(kProjectExtension));
    const QFileInfo initial(QString::fromStdString(initialName));
    // Only the folder of initialName opens the dialog. Its file name is preselected for Save and
    // ignored for Open.
    dialog.setDirectory(initial.path());
    if (kind == FileDialogKind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.selectFile(initial.fileName());
    }
    // Cancel, or an accepted dialog with no selection, yields nothing. In the single-file modes
    // set above, only the first selected file can matter.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) {
        return std::nullopt;
    }
    return dialog.selectedFiles().front().toStdString();
}

std::optional<std::string> CQtProjectDialogs::AskPassword() {
    CPasswordDialog dialog(parent_);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    return dialog.password().toStdString();
}

void CQtProjectDialogs::ShowMessage(std::string_view text) {
    QMessageBox::information(parent_, QStringLiteral("Snapgarner"), FromText(text));
}

bool CQtProjectDialogs::AskQuestion(std::string_view text) {
    return QMessageBox::question(parent_, QStringLiteral("Snapgarner"), FromText(text),
                                 QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

}  // namespace snap
