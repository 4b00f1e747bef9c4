#pragma once

#include "ui/commands.h"

namespace snap {

// The menu text of a command, with its & mnemonic and, after a tab, the key shown beside it
// ("&New Project\tCtrl+N"); the tool bar's tool tip for the one command that has no menu item.
[[nodiscard]] const char* CommandText(Command command);

// The status-bar prompt of a command, or nullptr when it has none.
[[nodiscard]] const char* CommandPrompt(Command command);

// The key that runs the command anywhere in the main window ("Ctrl+N"), or nullptr. Only the
// accelerator table's keys: Space, Delete, Enter and Esc belong to the picture lists, which
// handle them while they have the focus, so the menus only name them.
[[nodiscard]] const char* CommandAccelerator(Command command);

}  // namespace snap
