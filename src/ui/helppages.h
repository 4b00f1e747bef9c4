#pragma once

#include <QString>

namespace snap {

// The help pages the program carries (resources/help), by file name.
inline constexpr const char* kHelpContentsPage = "contents.htm";
inline constexpr const char* kNewTaskHelpPage = "picturetab2.htm";
inline constexpr const char* kOptionsHelpPage = "optionsdialogbox.htm";

// Writes the help pages into the "help" folder of the per-user data folder, where a browser can
// read them, and returns the full path of the named page; empty when it cannot be written.
[[nodiscard]] QString WriteHelpPage(const QString& page);

// Opens the named help page in the default browser. False when it could not be opened.
bool OpenHelpPage(const QString& page);

}  // namespace snap
