#pragma once

#include <QImage>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <memory>

#include "picture/bitmap.h"
#include "picture/viewgeometry.h"
#include "ui/commands.h"

namespace snap {

struct AppSettings;
class CPictureEx;
class CThumbView;

// The full-screen window: shows the preview's decoded picture (or its GIF player) over the
// whole screen of the main window, "Fit Picture" or "Full Size", lets the user pan a picture
// larger than the screen with the arrow keys or by dragging, steps through the view's
// pictures with Page Up and Page Down, and runs the timed slide show. It never reads a file.
//
// The "Full Size" canvas is the picture itself when it fits 2000 x 2000 (no copy), else the
// picture shrunk to fit it; no 2000 x 2000 bitmap is allocated for smaller pictures.
//
// Threads: the user-interface thread.
class CFullScreen : public QWidget {
    Q_OBJECT
public:
    // A hidden window of the preview's; settings are read at every use.
    CFullScreen(const AppSettings& settings, QWidget* preview);
    ~CFullScreen() override;

    // Opens the full-screen view (with the slide show when slideShow) on the screen of the
    // main window; closes it when it is open.
    void Toggle(bool slideShow);
    void Close();
    [[nodiscard]] bool isFull() const { return isFull_; }
    [[nodiscard]] bool slideShowRunning() const { return slideTimer_->isActive(); }

    // The preview shows a new picture of view: nothing is shown until one of the two below.
    void ClearPicture(CThumbView* view);
    // The preview's decoded picture, shown still; canvas, when given, is that picture already
    // fitted into the canvas (made away from the window thread).
    void SetPicture(std::shared_ptr<const CBitmap32> picture,
                    std::shared_ptr<const CBitmap32> canvas = nullptr);
    // The canvas size of the mode while the window is open; empty while it is hidden.
    [[nodiscard]] QSize canvasSize() const;
    // The preview's GIF player holds the picture.
    void SetPlayer(CPictureEx* player);
    // Lays the picture out for the screen again and repaints.
    void PrepareCanvas();

    [[nodiscard]] bool pictureShown() const { return pictureShown_; }
    [[nodiscard]] CThumbView* view() const { return view_; }
    [[nodiscard]] const CanvasLayout& layout() const { return layout_; }

    // Whether a command of the context menu can be chosen now; set by the main window.
    std::function<bool(Command)> commandAvailable;

signals:
    // Select the previous or next picture of the view; wrap asks for wrapping around.
    void PreviousRequested(snap::CThumbView* view, bool wrap);
    void NextRequested(snap::CThumbView* view, bool wrap);
    // A command for the main window: Space, Delete and the context menu.
    void CommandRequested(snap::Command command);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void Open();
    [[nodiscard]] CanvasMode Mode() const;
    // Makes shown_ from the picture at the layout's shown size; false when that fails.
    bool MakeShownPicture();
    void SlideShowTick();
    void Pan(ArrowKey key, int repeat);
    void SetPan(const PanState& pan);
    void UpdateCursor();
    void ShowContextMenu(const QPoint& globalPos);

    const AppSettings& settings_;
    QWidget* preview_;
    bool isFull_ = false;
    bool pictureShown_ = false;
    std::shared_ptr<const CBitmap32> picture_;
    QPointer<CPictureEx> player_;
    QPointer<CThumbView> view_;
    // The picture as drawn (the canvas) and its layout on the screen.
    QImage shown_;
    std::shared_ptr<const CBitmap32> shownSource_;
    CanvasLayout layout_;
    QTimer* slideTimer_;
    bool dragging_ = false;
    QPoint lastMouse_;
};

}  // namespace snap
