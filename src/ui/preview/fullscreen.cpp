/*
 * Shows the preview's picture, or its GIF player's canvas, in a top-level window over a whole
 * screen, and turns keys, mouse and a timer into pan changes or into signals for the main window.
 * Toggle opens or closes the window; Open sizes it to the preview window's screen and calls
 * PrepareCanvas. PrepareCanvas recomputes layout_ and, through MakeShownPicture, caches in shown_
 * the QImage that paintEvent draws. ClearPicture and SetPicture replace the picture state.
 * shownSource_ records which picture shown_ was made from, so a picture whose shown size has not
 * changed is not resampled again.
 */
#include "ui/preview/fullscreen.h"

#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <algorithm>

#include "records/appsettings.h"
#include "ui/browser/thumbview.h"
#include "ui/preview/pictureex.h"
#include "ui/util/bitmapimage.h"

namespace snap {
namespace {

// One entry of the context-menu table; the command of a separator entry is never used.
struct MenuEntry {
    const char* text;  // null: a separator
    Command command;
    bool wallpaper = false;  // in the "&Wallpaper" submenu
};

// The menu follows this order; entries flagged for wallpaper go into one submenu, created at the
// first of them.
constexpr MenuEntry kContextMenu[] = {
    {"&Close\tESC", Command::ClosePicture},    {nullptr, Command::ClosePicture},
    {"Chec&k\tSPACE", Command::CheckPicture},  {"&Delete\tDel", Command::DeletePicture},
    {"&Copy to...", Command::CopyPictureTo},   {"&Move to...", Command::MovePictureTo},
    {nullptr, Command::ClosePicture},          {"Shell &open", Command::ShellOpen},
    {"Shell &edit", Command::ShellEdit},       {"&Centered", Command::WallpaperCentered, true},
    {"&Tiled", Command::WallpaperTiled, true}, {"&Restore", Command::WallpaperRestore, true},
    {nullptr, Command::ClosePicture},          {"&Properties", Command::PictureProperties},
};

// Called only for the four arrow keys in keyPressEvent, so the default stands for Down.
ArrowKey ArrowOf(int key) {
    switch (key) {
        case Qt::Key_Left:
            return ArrowKey::Left;
        case Qt::Key_Right:
            return ArrowKey::Right;
        case Qt::Key_Up:
            return ArrowKey::Up;
        default:
            return ArrowKey::Down;
    }
}

}  // namespace

// With the Qt::Window flag the widget is a separate top-level window, yet the preview, as its
// parent, still deletes it.
CFullScreen::CFullScreen(const AppSettings& settings, QWidget* preview)
    : QWidget(preview, Qt::Window),
      settings_(settings),
      preview_(preview),
      slideTimer_(new QTimer(this)) {
    setObjectName(QStringLiteral("FullScreen"));
    setWindowTitle(QStringLiteral("Full Screen"));
    // paintEvent fills the whole rectangle first, so Qt need not clear the background before each
    // paint.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    connect(slideTimer_, &QTimer::timeout, this, &CFullScreen::SlideShowTick);
}

CFullScreen::~CFullScreen() = default;

void CFullScreen::Toggle(bool slideShow) {
    // The timer starts only when the window is about to open; closing, or opening without
    // slideShow, stops it. Example: a delay setting of 0 or -3 gives 1000 ms, and 4 gives 4000 ms.
    if (slideShow && !isFull_) {
        // A delay below one second would step before any picture could be shown.
        slideTimer_->start(std::max(settings_.slideShowDelay, 1) * 1000);
    } else {
        slideTimer_->stop();
    }
    if (isFull_) {
        Close();
    } else {
        Open();
    }
}

void CFullScreen::Open() {
    QScreen* screen = preview_->window()->screen();
    // Without a known screen the window keeps its current geometry, and showFullScreen still runs.
    if (screen) {
        setScreen(screen);
        setGeometry(screen->geometry());
    }
    // isFull_ is set before PrepareCanvas, which lays the picture out only while the window is
    // open.
    isFull_ = true;
    showFullScreen();
    activateWindow();
    PrepareCanvas();
}

void CFullScreen::Close() {
    // The timer is stopped even when the window is already closed, so no tick can step the view
    // afterwards.
    slideTimer_->stop();
    if (!isFull_) return;
    isFull_ = false;
    dragging_ = false;
    hide();
    if (player_) {
        // The animation goes on in the preview.
        player_->Stop();
        player_->SetTarget(preview_);
        player_->Draw();
    }
    // Focus goes back to the preview's window once the full-screen window hides.
    preview_->window()->activateWindow();
}

// The player is dropped too, so until SetPicture or SetPlayer runs, paintEvent draws only the
// background.
void CFullScreen::ClearPicture(CThumbView* view) {
    view_ = view;
    pictureShown_ = false;
    picture_.reset();
    player_ = nullptr;
    shown_ = QImage();
    shownSource_.reset();
    layout_ = {};
    UpdateCursor();
    update();
}

void CFullScreen::SetPicture(std::shared_ptr<const CBitmap32> picture,
                             std::shared_ptr<const CBitmap32> canvas) {
    picture_ = std::move(picture);
    // A null or empty picture leaves pictureShown_ false; painting then falls back to the player
    // or the background.
    pictureShown_ = picture_ && !picture_->empty();
    // A canvas made elsewhere becomes the cache for this picture. MakeShownPicture keeps it only
    // if its size equals the layout's shown size.
    if (canvas) {
        shown_ = ImageOf(std::move(canvas));
        shownSource_ = picture_;
    }
    PrepareCanvas();
}

QSize CFullScreen::canvasSize() const {
    // While hidden there is no canvas, so the size is an empty QSize.
    if (!isFull_) return {};
    const FittedSize size = CanvasSize(Mode(), width(), height());
    return {size.width, size.height};
}

CanvasMode CFullScreen::Mode() const {
    // A fitPage of 0 selects "Fit Picture"; any other value selects "Full Size".
    return settings_.fitPage == 0 ? CanvasMode::FitPicture : CanvasMode::FullSize;
}

void CFullScreen::SetPlayer(CPictureEx* player) {
    player_ = player;
    update();
}

void CFullScreen::PrepareCanvas() {
    // Resetting first means any failure below leaves an empty layout, with no pan and no drag.
    layout_ = {};
    dragging_ = false;
    if (isFull_) {
        // The window needs keyboard focus for its keys to reach keyPressEvent.
        setFocus(Qt::OtherFocusReason);
        if (pictureShown_ && picture_) {
            // If no layout can be made, nothing is laid out. If a layout is made but the shown
            // image cannot be, the still picture is hidden and painting falls back to the player
            // or the background.
            if (!LayOutCanvas(picture_->width(), picture_->height(), width(), height(), Mode(),
                              layout_)) {
                layout_ = {};
            } else if (!MakeShownPicture()) {
                pictureShown_ = false;
                layout_ = {};
            }
        }
    }
    UpdateCursor();
    update();
}

bool CFullScreen::MakeShownPicture() {
    const QSize size(layout_.shown.width, layout_.shown.height);
    // The cache is reused when it came from the same picture at the same size, e.g. after a resize
    // that keeps the shown size.
    if (shownSource_ == picture_ && shown_.size() == size) return true;
    shownSource_ = picture_;
    // At the picture's own size the image is made from the picture itself, with no resampling.
    if (size == QSize(picture_->width(), picture_->height())) {
        shown_ = ImageOf(picture_);
        return true;
    }
    auto fitted = std::make_shared<CBitmap32>();
    // On a failed resample both the image and its source are cleared, so the next call tries
    // again.
    if (!ResampleBox(*picture_, *fitted, size.width(), size.height())) {
        shown_ = QImage();
        shownSource_.reset();
        return false;
    }
    shown_ = ImageOf(std::shared_ptr<const CBitmap32>(std::move(fitted)));
    return true;
}

void CFullScreen::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor background = palette().color(QPalette::Dark);
    painter.fillRect(rect(), background);
    if (!isFull_) return;
    // A still picture takes precedence over the player when both are present.
    if (pictureShown_ && !shown_.isNull()) {
        // The picture is drawn at the origin the layout gives for the current window size.
        const ViewPoint at = ShownPictureOrigin(layout_, width(), height());
        painter.drawImage(QPoint(at.x, at.y), shown_);
    } else if (player_ && player_->loaded()) {
        const QSize size = player_->GetSize();
        // The player's frame size is fitted into the whole window, and the player paints into that
        // rectangle.
        const ViewRect target =
            AnimationPaintRect(size.width(), size.height(), {0, 0, width(), height()});
        player_->PaintCanvas(painter, QRect(target.x, target.y, target.width, target.height));
    }
}

void CFullScreen::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // A new window size invalidates the layout, so it is recomputed and the shown image may be
    // resampled.
    PrepareCanvas();
}

void CFullScreen::keyPressEvent(QKeyEvent* event) {
    // Page Up and Page Down work even with no still picture shown, and step without wrapping.
    switch (event->key()) {
        case Qt::Key_PageDown:
            emit NextRequested(view_, false);
            return;
        case Qt::Key_PageUp:
            emit PreviousRequested(view_, false);
            return;
        default:
            break;
    }
    // Every other key acts only while a still picture is shown.
    if (!pictureShown_) return;
    switch (event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
            Close();
            break;
        case Qt::Key_Space:
            emit CommandRequested(Command::CheckPicture);
            break;
        case Qt::Key_Delete:
            emit CommandRequested(Command::DeletePicture);
            break;
        case Qt::Key_Left:
        case Qt::Key_Right:
        case Qt::Key_Up:
        case Qt::Key_Down:
            // event->count() folds auto-repeated presses into one pan of several steps.
            Pan(ArrowOf(event->key()), event->count());
            break;
        default:
            QWidget::keyPressEvent(event);
            break;
    }
}

void CFullScreen::Pan(ArrowKey key, int repeat) {
    for (const PanState& step : ArrowKeySteps(layout_.pan, key, repeat)) {
        layout_.pan = step;
        repaint();  // each step is drawn, so one press glides rather than jumps
    }
}

void CFullScreen::SetPan(const PanState& pan) {
    // An unchanged pan skips the repaint.
    if (pan == layout_.pan) return;
    layout_.pan = pan;
    update();
}

void CFullScreen::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::RightButton) {
        ShowContextMenu(event->globalPosition().toPoint());
        return;
    }
    // Dragging starts only when the layout can be panned; otherwise a left press does nothing.
    if (event->button() == Qt::LeftButton && Pannable(layout_.pan)) {
        dragging_ = true;
        lastMouse_ = event->position().toPoint();
        UpdateCursor();
    }
}

void CFullScreen::mouseMoveEvent(QMouseEvent* event) {
    if (!dragging_) return;
    const QPoint point = event->position().toPoint();
    // Moving outside the window ends the drag instead of panning further.
    if (!rect().contains(point)) {
        dragging_ = false;
        UpdateCursor();
        return;
    }
    // Example: with the last point (100,100) and the new point (90,104), DragStep gets -10 and +4.
    SetPan(DragStep(layout_.pan, point.x() - lastMouse_.x(), point.y() - lastMouse_.y()));
    lastMouse_ = point;
}

void CFullScreen::mouseReleaseEvent(QMouseEvent* event) {
    // Only releasing the left button ends a drag; other releases are ignored.
    if (event->button() != Qt::LeftButton) return;
    dragging_ = false;
    UpdateCursor();
}

void CFullScreen::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) Close();
}

void CFullScreen::UpdateCursor() {
    if (!Pannable(layout_.pan)) {
        setCursor(Qt::ArrowCursor);
    } else {
        setCursor(dragging_ ? Qt::ClosedHandCursor : Qt::OpenHandCursor);
    }
}

void CFullScreen::SlideShowTick() {
    // A slideShowType of 1 steps backward, wrapping around; any other value steps forward.
    if (settings_.slideShowType == 1) {
        emit PreviousRequested(view_, true);
    } else {
        // "Random" steps forward as "Forward" does.
        emit NextRequested(view_, true);
    }
}

void CFullScreen::ShowContextMenu(const QPoint& globalPos) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("FullScreenMenu"));
    QMenu* wallpaper = nullptr;
    for (const MenuEntry& entry : kContextMenu) {
        if (!entry.text) {
            menu.addSeparator();
            continue;
        }
        QMenu* into = &menu;
        if (entry.wallpaper) {
            if (!wallpaper) wallpaper = menu.addMenu(QStringLiteral("&Wallpaper"));
            into = wallpaper;
        }
        QAction* action = into->addAction(QString::fromLatin1(entry.text));
        // When the main window has set no commandAvailable callback, every entry is enabled.
        action->setEnabled(!commandAvailable || commandAvailable(entry.command));
        // The command is captured by value, so the lambda does not depend on the loop variable.
        const Command command = entry.command;
        connect(action, &QAction::triggered, this,
                [this, command] { emit CommandRequested(command); });
    }
    // exec blocks until the menu closes. A chosen action emits CommandRequested before exec
    // returns, and the menu is then destroyed with this stack frame.
    menu.exec(globalPos);
}

}  // namespace snap
