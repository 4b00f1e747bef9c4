#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace snap {

// A program to start with its arguments, never through a shell.
struct ProgramCall {
    QString program;
    QStringList arguments;
    bool operator==(const ProgramCall&) const = default;
};

// The call that edits path with the external viewer named in the settings ("BROWSER" /
// "EXTVIEWER"), a command line such as `gimp` or `"/opt/My Editor/edit" --new %1`: it is
// split into words at blanks, double quotes keeping blanks inside a word (no shell feature
// applies), each word "%1" becomes the path, and without such a word the path is added as the
// last argument.
// Nothing when the setting names no program.
[[nodiscard]] std::optional<ProgramCall> EditCommand(const QString& viewer, const QString& path);

}  // namespace snap
