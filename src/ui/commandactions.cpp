/*
 * Builds one QAction per command in kAllCommands and fills its text, tool tip, status tip,
 * shortcut, icon and checkability from the command tables and rules, keyed by command in actions_.
 * The two view modes share one exclusive QActionGroup and the sort commands another, so checking
 * one unchecks the rest of its group. Each trigger is relayed as Triggered with its command. The
 * actions do not follow the program's state on their own: Update must be called with a fresh
 * CommandState to re-apply CommandAvailable and CommandChecked.
 */
#include "ui/commandactions.h"

#include <QAction>
#include <QActionGroup>
#include <QIcon>
#include <QKeySequence>

#include "ui/commandtexts.h"
#include "ui/uiresources.h"

namespace snap {
namespace {

// The tool bar's pictures, by command.
const char* IconName(Command command) {
    // Commands not listed return nullptr, and the constructor then leaves the action without an
    // icon.
    switch (command) {
        case Command::NewTask:
            return "newtask";
        case Command::RemoveTask:
            return "removetask";
        case Command::Start:
            return "start";
        case Command::Pause:
            return "pause";
        case Command::Abort:
            return "abort";
        case Command::NewProject:
            return "newproject";
        case Command::OpenProject:
            return "openproject";
        case Command::SaveProject:
            return "saveproject";
        case Command::SearchPictures:
            return "search";
        case Command::Options:
            return "options";
        case Command::DeletePicture:
            return "delete";
        case Command::CopyPictureTo:
            return "copyto";
        case Command::MovePictureTo:
            return "moveto";
        case Command::PictureProperties:
            return "properties";
        case Command::ViewThumbnails:
            return "thumbnails";
        case Command::ViewDetail:
            return "detail";
        case Command::About:
            return "about";
        case Command::WhatsThis:
            return "whatsthis";
        default:
            return nullptr;
    }
}

bool Checkable(Command command) {
    switch (command) {
        case Command::CheckPicture:
        case Command::ToggleToolbar:
        case Command::ToggleStatusBar:
        case Command::ToggleProjectWindow:
        case Command::TogglePreviewWindow:
        case Command::ToggleDropBox:
        case Command::ViewThumbnails:
        case Command::ViewDetail:
            return true;
        default:
            // Every sort command is checkable, so that Update can mark the one whose key equals
            // the current sort key.
            return SortKeyOf(command) != 0;
    }
}

// The text a tool tip shows: the menu text without its mnemonic and key.
QString ToolTipOf(const QString& text) {
    // Worked example: "O&pen Project\tCtrl+O" keeps "O&pen Project" before the tab and becomes
    // "Open Project"; "&Copy to..." becomes "Copy to".
    QString tip = text.section(QLatin1Char('\t'), 0, 0).trimmed();
    tip.remove(QLatin1Char('&'));
    if (tip.endsWith(QLatin1String("..."))) tip.chop(3);
    return tip;
}

}  // namespace

QIcon SnapIcon(const char* name) {
    RegisterUiResources();
    // For example, "start" gives ":/icons/start.png"; the resources are registered before every
    // load.
    return QIcon(QStringLiteral(":/icons/%1.png").arg(QLatin1String(name)));
}

CCommandActions::CCommandActions(QObject* parent) : QObject(parent) {
    auto* views = new QActionGroup(this);
    auto* sorts = new QActionGroup(this);
    for (const Command command : kAllCommands) {
        auto* action = new QAction(QString::fromLatin1(CommandText(command)), this);
        // The command number rides on the action, so code holding only the QAction can recover its
        // command.
        action->setData(static_cast<int>(command));
        action->setToolTip(ToolTipOf(action->text()));
        if (const char* prompt = CommandPrompt(command)) {
            action->setStatusTip(QString::fromLatin1(prompt));
        }
        if (const char* key = CommandAccelerator(command)) {
            // The shortcut comes only from the accelerator table. A key named after the tab in the
            // menu text is just a label: DeletePicture shows "Del" but gets no shortcut here.
            action->setShortcut(QKeySequence(QString::fromLatin1(key)));
        }
        if (const char* icon = IconName(command)) action->setIcon(SnapIcon(icon));
        action->setCheckable(Checkable(command));
        if (command == Command::ViewThumbnails || command == Command::ViewDetail) {
            views->addAction(action);
        } else if (SortKeyOf(command) != 0) {
            sorts->addAction(action);
        }
        // The command is captured by value, so each lambda emits its own command.
        connect(action, &QAction::triggered, this, [this, command] { emit Triggered(command); });
        // The actions are children of this object, which owns them; the map only points at them.
        actions_.emplace(command, action);
    }
}

void CCommandActions::Update(const CommandState& state) {
    for (const auto& [command, action] : actions_) {
        action->setEnabled(CommandAvailable(command, state));
        // Only checkable actions take a check state, so plain commands never show a mark.
        if (action->isCheckable()) action->setChecked(CommandChecked(command, state));
    }
}

}  // namespace snap
