/*
 * Turns the external viewer setting into a program and its argument list. The setting is split
 * with Qt's own command splitting, and the path is substituted or appended.
 */
#include "ui/util/editcommand.h"

#include <QProcess>

namespace snap {

std::optional<ProgramCall> EditCommand(const QString& viewer, const QString& path) {
    QStringList words = QProcess::splitCommand(viewer);
    // A blank setting, or one whose first word is empty (such as `""`), names no program.
    if (words.isEmpty() || words.front().isEmpty()) return std::nullopt;
    ProgramCall call;
    call.program = words.takeFirst();
    bool placed = false;
    for (const QString& word : words) {
        // Only a word that is exactly "%1" is replaced, and every such word is. For example,
        // `"/opt/My Editor/edit" --new %1` with /p/a.jpg gives the program "/opt/My Editor/edit"
        // with the arguments "--new" and "/p/a.jpg".
        if (word == QLatin1String("%1")) {
            call.arguments << path;
            placed = true;
        } else {
            call.arguments << word;
        }
    }
    // `gimp` alone gives gimp with the path as its only argument.
    if (!placed) call.arguments << path;
    return call;
}

}  // namespace snap
