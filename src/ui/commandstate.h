#pragma once

#include "ui/commands.h"

namespace snap {

// What decides whether a command can be chosen and whether its menu item carries a check
// mark, gathered by the main window from its windows. No window types: the rules below are
// plain functions of this record.
struct CommandState {
    enum class ProjectTab { Tasks, Profiles };

    bool crawlRunning = false;
    // The tab the project window shows.
    ProjectTab projectTab = ProjectTab::Tasks;
    // A task other than the project's root item is selected in the task tree.
    bool taskSelected = false;
    // A profile other than the root profile is selected in the profile tree.
    bool profileSelected = false;
    // The preview window shows a picture, and whether that picture is checked.
    bool previewHasPicture = false;
    bool previewPictureChecked = false;
    // "Auto select new picture": the Pictures view follows new pictures during a crawl.
    bool autoSelect = true;
    // What is shown.
    bool toolbarShown = true;
    bool statusBarShown = true;
    bool projectWindowShown = true;
    bool previewWindowShown = true;
    bool dropBoxShown = false;
    // The Pictures view's mode and sort key (1 to 11).
    bool detailMode = false;
    int sortKey = 5;
};

// Whether the command can be chosen in this state.
[[nodiscard]] bool CommandAvailable(Command command, const CommandState& state);
// Whether the command's menu item carries a check mark (or radio mark) in this state.
[[nodiscard]] bool CommandChecked(Command command, const CommandState& state);
// The sort key (1 to 11) a sort command chooses; 0 for any other command.
[[nodiscard]] int SortKeyOf(Command command);

}  // namespace snap
