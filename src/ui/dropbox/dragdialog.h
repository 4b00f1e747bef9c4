#pragma once

#include <QPoint>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "ui/commands.h"
#include "ui/commandstate.h"

class QMenu;
class QMimeData;

namespace snap {

class CAppSession;

// The text a drop offers as a new task's starting address, taken as it is: the plain text
// when there is some, else the first address of a list of addresses. Nothing for data without
// either, for empty text, and for a drag of local files only (a file manager's drag, which may
// add the files' paths as plain text).
[[nodiscard]] std::optional<QString> DroppedAddress(const QMimeData& data);

// The drop box: a small frameless window that stays on top, showing the program's icon. A
// dropped address waits in the session's droppedUrl and the box posts "New Task" to the
// window it serves, whose wizard takes it; a drop while one waits is refused, as is a drag
// with Ctrl held. It moves when dragged anywhere, ignores Enter and Esc, offers the main
// crawl commands in its context menu and, asked to close, asks the window it serves to close
// unless a crawl runs.
//
// Threads: the user-interface thread.
class CDragDialog : public QWidget {
    Q_OBJECT
public:
    // The window opacity of the box (190 of 255).
    static constexpr double kOpacity = 190.0 / 255.0;

    // session and mainWindow outlive the box.
    CDragDialog(CAppSession& session, QWidget* mainWindow);

    // The state the context menu's items are enabled and checked by; without it every item is
    // enabled and none checked.
    std::function<CommandState()> commandState;

    // The context menu as it opens now (for its owner to show; the caller deletes it).
    [[nodiscard]] QMenu* NewContextMenu();

signals:
    // A command for the window the box serves; always emitted from the event loop, never from
    // inside a drop or a menu.
    void CommandRequested(Command command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    // Accepts a drag that offers an address (as a move when the source allows it); refuses it
    // with Ctrl held or without an address.
    void WeighDrag(QDropEvent* event);
    void PostCommand(Command command);

    CAppSession& session_;
    QWidget* mainWindow_;
    QPixmap icon_;
    // Where the mouse took hold of the box, while it is moved without the system's help.
    std::optional<QPoint> grip_;
};

}  // namespace snap
