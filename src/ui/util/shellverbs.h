#pragma once

#include <QString>

namespace snap {

enum class ShellVerb { Open, Edit };

// Opens the file with the program the desktop associates with its type ("open"), or with the
// desktop's editor for its type when one is known, else as "open" ("edit"). Failures are not
// reported: the user sees that nothing opened.
void RunShellVerb(ShellVerb verb, const QString& path);

}  // namespace snap
