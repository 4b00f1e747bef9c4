#pragma once

#include <QObject>
#include <map>

#include "ui/commands.h"
#include "ui/commandstate.h"

class QAction;

namespace snap {

// One QAction per command of the main window, made from the command's menu text, prompt,
// accelerator and icon. The menus, the tool bar and the context menus share these actions, so
// a command looks and behaves the same wherever it is offered. Triggering an action emits
// Triggered with its command number.
//
// Threads: the user-interface thread.
class CCommandActions : public QObject {
    Q_OBJECT
public:
    explicit CCommandActions(QObject* parent);

    [[nodiscard]] QAction* operator[](Command command) const { return actions_.at(command); }

    // Enables and checks every action by the availability rules.
    void Update(const CommandState& state);

signals:
    void Triggered(Command command);

private:
    std::map<Command, QAction*> actions_;
};

// The program's own icon picture of the given name (resources/icons/NAME.png).
[[nodiscard]] QIcon SnapIcon(const char* name);

}  // namespace snap
