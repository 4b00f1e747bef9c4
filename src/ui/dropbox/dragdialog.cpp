/*
 * Implements the drop box window and the rule for what counts as a dropped address. Every drag
 * passes through WeighDrag on enter, move and drop. An accepted drop stores its address in the
 * session's droppedUrl and posts New Task. Both drops and context-menu items reach the main window
 * only through PostCommand's zero-delay timer. Moving is left to the window system when
 * startSystemMove succeeds. Otherwise grip_ tracks it across press, move and release.
 */
#include "ui/dropbox/dragdialog.h"

#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QTimer>
#include <QUrl>
#include <QWindow>
#include <algorithm>
#include <vector>

#include "ui/appsession.h"
#include "ui/commandactions.h"

namespace snap {
namespace {

constexpr int kIconSize = 32;
constexpr int kMargin = 4;
// The context-menu key opens the menu this far right of and below the box's corner.
constexpr int kKeyMenuOffset = 5;

const QString kPlainText = QStringLiteral("text/plain");
const QString kUriList = QStringLiteral("text/uri-list");

// The addresses of a text/uri-list as they are written, comment lines left out.
QStringList ListedAddresses(const QMimeData& data) {
    QStringList addresses;
    const QString list = QString::fromUtf8(data.data(kUriList));
    // Splitting on newline and dropping a trailing carriage return handles both CRLF and LF lists.
    // Blank lines and lines starting with # are skipped.
    for (QString line : list.split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        if (!line.isEmpty() && !line.startsWith(QLatin1Char('#'))) addresses << line;
    }
    return addresses;
}

struct MenuEntry {
    Command command;
    const char* text;
};

// The box's context menu, in groups divided by separators.
const std::vector<std::vector<MenuEntry>> kMenuGroups = {
    {{Command::NewTask, "&New Task"}, {Command::ToggleDropBox, "Show D&rop Box"}},
    {{Command::Start, "&Start"}, {Command::Pause, "&Pause"}, {Command::Abort, "Abor&t"}},
    {{Command::Options, "&Options"}},
    {{Command::About, "&About Snapgarner..."}, {Command::Exit, "E&xit"}},
};

}  // namespace

std::optional<QString> DroppedAddress(const QMimeData& data) {
    const QStringList listed = ListedAddresses(data);
    // An empty list does not count as local files only, so plain text that arrives without a list
    // still passes.
    const bool localFilesOnly =
        !listed.isEmpty() && std::all_of(listed.begin(), listed.end(), [](const QString& line) {
            return QUrl(line).isLocalFile();
        });
    if (localFilesOnly) return std::nullopt;
    std::optional<QString> text;
    // Plain text wins whenever present. For a list holding a.html then b.html with no plain text,
    // a.html is taken.
    if (data.hasFormat(kPlainText)) {
        text = data.text();
    } else if (!listed.isEmpty()) {
        text = listed.front();
    }
    if (!text || text->isEmpty()) return std::nullopt;
    return text;
}

CDragDialog::CDragDialog(CAppSession& session, QWidget* mainWindow)
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint),
      session_(session),
      mainWindow_(mainWindow) {
    setWindowTitle(QStringLiteral("Drop Box"));
    setAcceptDrops(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_ShowWithoutActivating);
    // The window is the icon plus a 4-pixel margin on each side: 32 + 2 × 4 = 40 pixels square.
    const int side = kIconSize + 2 * kMargin;
    setFixedSize(side, side);
    icon_ = SnapIcon("snapgarner").pixmap(kIconSize, kIconSize);
    setWindowOpacity(kOpacity);
    setToolTip(QStringLiteral("Drop a link here to start a new task with it"));
}

void CDragDialog::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    painter.setPen(palette().color(QPalette::Mid));
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    // deviceIndependentSize divides by the pixmap's device pixel ratio, so the icon is centred by
    // its logical size on high-density screens.
    const QSize size = icon_.deviceIndependentSize().toSize();
    painter.drawPixmap((width() - size.width()) / 2, (height() - size.height()) / 2, icon_);
}

void CDragDialog::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        QWidget::mousePressEvent(event);
        return;
    }
    event->accept();
    // The window system moves the box where it can (and must, where a program cannot place
    // its own windows); elsewhere the box follows the mouse itself.
    if (QWindow* window = windowHandle(); window && window->startSystemMove()) return;
    // This is the cursor's offset from the box's top-left corner. Each move subtracts it, so the
    // grabbed point stays under the cursor.
    grip_ = event->globalPosition().toPoint() - pos();
}

void CDragDialog::mouseMoveEvent(QMouseEvent* event) {
    // Moves do nothing when the system took over the move (grip_ unset) or the left button is no
    // longer held.
    if (!grip_ || !(event->buttons() & Qt::LeftButton)) return;
    move(event->globalPosition().toPoint() - *grip_);
}

void CDragDialog::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) grip_.reset();
}

void CDragDialog::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            event->accept();  // the keyboard never closes the box
            return;
        default:
            QWidget::keyPressEvent(event);
    }
}

QMenu* CDragDialog::NewContextMenu() {
    const std::optional<CommandState> state =
        commandState ? std::optional<CommandState>(commandState()) : std::nullopt;
    auto* menu = new QMenu(this);
    for (const std::vector<MenuEntry>& group : kMenuGroups) {
        if (!menu->isEmpty()) menu->addSeparator();
        for (const MenuEntry& entry : group) {
            QAction* action = menu->addAction(QString::fromLatin1(entry.text));
            const Command command = entry.command;
            if (state) {
                action->setEnabled(CommandAvailable(command, *state));
                action->setCheckable(command == Command::ToggleDropBox);
                action->setChecked(CommandChecked(command, *state));
            }
            // The action posts through the timer instead of emitting here, so the command runs
            // from the event loop and not inside the action's trigger.
            connect(action, &QAction::triggered, this, [this, command] { PostCommand(command); });
        }
    }
    return menu;
}

void CDragDialog::contextMenuEvent(QContextMenuEvent* event) {
    // A menu opened from the keyboard has no mouse position, so it appears 5 pixels in from the
    // box's top-left corner.
    const QPoint at = event->reason() == QContextMenuEvent::Keyboard
                          ? mapToGlobal(QPoint(kKeyMenuOffset, kKeyMenuOffset))
                          : event->globalPos();
    QMenu* menu = NewContextMenu();
    menu->exec(at);
    // NewContextMenu parents the menu to the box. Without this delete, each menu opened would live
    // until the box is destroyed.
    delete menu;
}

void CDragDialog::closeEvent(QCloseEvent* event) {
    // The box never closes itself here. It only forwards the request to the main window, and
    // forwards nothing while a crawl runs or without a main window.
    event->ignore();
    if (session_.crawlRunning() || !mainWindow_) return;
    // Asked, not told: the main window closes when the event loop comes back to it, after
    // this handler has returned (closing it hides and later destroys the box).
    QMetaObject::invokeMethod(mainWindow_, &QWidget::close, Qt::QueuedConnection);
}

void CDragDialog::WeighDrag(QDropEvent* event) {
    if ((event->modifiers() & Qt::ControlModifier) || !DroppedAddress(*event->mimeData())) {
        event->ignore();
        return;
    }
    if (event->possibleActions() & Qt::MoveAction) event->setDropAction(Qt::MoveAction);
    event->accept();
}

void CDragDialog::dragEnterEvent(QDragEnterEvent* event) {
    WeighDrag(event);
}

void CDragDialog::dragMoveEvent(QDragMoveEvent* event) {
    WeighDrag(event);
}

void CDragDialog::dropEvent(QDropEvent* event) {
    // The drag is weighed again with the drop's own data and modifiers, so a Ctrl press after the
    // last move still refuses it.
    WeighDrag(event);
    if (!event->isAccepted()) return;
    // An earlier drop that the wizard has not taken yet keeps its place.
    if (!session_.droppedUrl.isEmpty()) {
        event->ignore();
        return;
    }
    // DroppedAddress has a value here, because WeighDrag just accepted this same data.
    session_.droppedUrl = *DroppedAddress(*event->mimeData());
    if (mainWindow_ && mainWindow_->isVisible()) {
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
    PostCommand(Command::NewTask);
}

void CDragDialog::PostCommand(Command command) {
    // The timer's context is this box, so a command posted just before the box is destroyed is
    // never emitted.
    QTimer::singleShot(0, this, [this, command] { emit CommandRequested(command); });
}

}  // namespace snap
