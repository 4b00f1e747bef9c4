/*
 * Shows the current picture of a view in the preview. ShowPicture first leaves the old picture,
 * then either plays a ".gif" through the player or shows the thumbnail at once and starts the
 * decoder. FittedEarly and Decoded then replace that quick preview with the decoder's pictures,
 * and Decoded hands the full picture and its canvas to the full-screen window. The flags
 * stillShown_ and gifShown_ decide what paintEvent draws, and they gate which late thumbnails and
 * results are still taken.
 */
#include "ui/preview/previewbar.h"

#include <QMouseEvent>
#include <QPainter>

#include "picture/viewgeometry.h"
#include "ui/appsession.h"
#include "ui/browser/thumbview.h"
#include "ui/preview/fullscreen.h"
#include "ui/preview/pictureex.h"
#include "ui/util/bitmapimage.h"
#include "ui/util/shellverbs.h"

namespace snap {

// The decoder, the player and the full-screen window are children of this widget, so Qt deletes
// them; the destructor only has to stop their work.
CPreviewBar::CPreviewBar(CAppSession& session, QWidget* parent)
    : QWidget(parent),
      session_(session),
      decoder_(new CPreviewDecoder(this)),
      player_(new CPictureEx(this)),
      fullScreen_(new CFullScreen(session.settings(), this)) {
    setObjectName(QStringLiteral("PreviewBar"));
    // paintEvent fills the whole rectangle before drawing, so Qt need not erase the background
    // first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMinimumSize(1, 1);
    connect(decoder_, &CPreviewDecoder::FittedEarly, this, &CPreviewBar::FittedEarly);
    connect(decoder_, &CPreviewDecoder::Finished, this, &CPreviewBar::Decoded);
}

CPreviewBar::~CPreviewBar() {
    // Cancel moves the decoder's generation on, so a result still queued is ignored; Unload joins
    // the animation thread before the player goes.
    decoder_->Cancel();
    player_->Unload();
}

void CPreviewBar::ShowPicture(CThumbView* view, std::shared_ptr<const CThumbBmp> thumbnail) {
    // Read before LeaveShownPicture, which cancels the decoder and clears the shown picture.
    currentPictureId_ = view ? view->pager().currentPictureId() : -1;
    LeaveShownPicture(view);
    currentPath_ = view ? QString::fromStdString(view->pager().currentFile()) : QString();
    if (currentPath_.isEmpty()) {
        // The view has no picture (a new task, an empty page): the preview empties.
        update();
        fullScreen_->PrepareCanvas();
        return;
    }
    // The check is case-sensitive, so ".GIF" is decoded as a still. When the player cannot load
    // the file, it falls through to the still path.
    if (currentPath_.endsWith(QLatin1String(".gif"), Qt::CaseSensitive) && ShowAnimation()) {
        return;
    }
    if (thumbnail) ShowQuickPreview(*thumbnail);
    // While the full-screen window is open its canvas is made on the decoding thread as well.
    (void)decoder_->Start(currentPath_, areaSize(), fullScreen_->canvasSize());
}

void CPreviewBar::ThumbnailArrived(CThumbView* view,
                                   const std::shared_ptr<const CThumbBmp>& thumbnail) {
    // A late thumbnail is taken only for the current view, while decoding, and before anything
    // else is shown; otherwise it would cover a better picture.
    if (view != currentView_ || !thumbnail || !decoder_->busy() || stillShown_ || gifShown_) {
        return;
    }
    ShowQuickPreview(*thumbnail);
}

void CPreviewBar::LeaveShownPicture(CThumbView* view) {
    currentView_ = view;
    decoder_->Cancel();
    // A failed Load has already unloaded the player itself.
    if (gifShown_) player_->Unload();
    gifShown_ = false;
    stillShown_ = false;
    full_.reset();
    SetDisplay(nullptr);
    fullScreen_->ClearPicture(view);
}

bool CPreviewBar::ShowAnimation() {
    player_->SetTarget(this);
    if (!player_->Load(currentPath_)) return false;
    // The first picture is decoded as well: the wallpaper is written from it.
    (void)decoder_->Start(currentPath_, areaSize());
    gifShown_ = true;
    // The full-screen window gets the player before Draw starts the animation thread.
    fullScreen_->SetPlayer(player_);
    update();
    player_->Draw();
    return true;
}

void CPreviewBar::ShowQuickPreview(const CThumbBmp& thumbnail) {
    if (thumbnail.sourceWidth == 0 || thumbnail.sourceHeight == 0 || thumbnail.bitmap.empty()) {
        return;
    }
    // Kept as full_ so that a resize can fit it again before the decoded picture arrives.
    auto stored = std::make_shared<const CBitmap32>(thumbnail.bitmap);
    const QSize area = areaSize();
    const FittedSize size =
        FitIntoArea(thumbnail.sourceWidth, thumbnail.sourceHeight, area.width(), area.height());
    std::shared_ptr<const CBitmap32> display = stored;
    // The thumbnail is resampled only when the fitted size differs from the source size; otherwise
    // it is shown at its own size.
    if (size.width != thumbnail.sourceWidth || size.height != thumbnail.sourceHeight) {
        // The thumbnail stretched to the size the decoded picture will have.
        auto stretched = std::make_shared<CBitmap32>();
        if (size.width <= 0 || size.height <= 0 ||
            !ResampleBox(thumbnail.bitmap, *stretched, size.width, size.height)) {
            return;
        }
        display = std::move(stretched);
    }
    full_ = std::move(stored);
    SetDisplay(std::move(display));
    stillShown_ = true;
    // repaint draws at once, unlike update, which waits for the event loop.
    repaint();  // at once, before the event loop gets to the decoded picture
}

void CPreviewBar::FittedEarly(const CPreviewDecoder::Result& result) {
    if (gifShown_) return;
    SetDisplay(result.fitted);
    stillShown_ = !display_.isNull();
    update();
    emit FittedPictureShown();
}

void CPreviewBar::Decoded(const CPreviewDecoder::Result& result) {
    if (gifShown_) {
        // For a GIF the decoded first frame only serves the wallpaper; the display stays
        // untouched.
        if (result.ok) full_ = result.full;
        return;
    }
    stillShown_ = false;
    if (result.ok && result.full) {
        full_ = result.full;
        // The final result has no fitted picture when an early one brought it, and display_ then
        // keeps the early picture.
        if (result.fitted) SetDisplay(result.fitted);
        // The area may have changed while the picture was decoded.
        if (display_.size() != FittedSizeFor(*full_)) {
            SetDisplay(CPreviewDecoder::Fit(full_, areaSize()));
        }
        stillShown_ = !display_.isNull();
    }
    if (stillShown_) {
        fullScreen_->SetPicture(full_, result.canvas);
    } else {
        // On failure everything is cleared and the full-screen window gets an empty canvas.
        full_.reset();
        SetDisplay(nullptr);
        fullScreen_->PrepareCanvas();
        emit PictureUndecodable();
    }
    update();
    emit FullPictureSettled(stillShown_);
}

QSize CPreviewBar::FittedSizeFor(const CBitmap32& picture) const {
    const QSize area = areaSize();
    const FittedSize size =
        FitIntoArea(picture.width(), picture.height(), area.width(), area.height(), true);
    return {size.width, size.height};
}

void CPreviewBar::SetDisplay(std::shared_ptr<const CBitmap32> bitmap) {
    display_ = ImageOf(std::move(bitmap));
}

void CPreviewBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Dark));
    const ViewRect area{0, 0, width(), height()};
    if (area.width <= 0 || area.height <= 0) return;
    if (stillShown_ && !display_.isNull()) {
        const ViewPoint at = CentredOrigin(display_.width(), display_.height(), area);
        painter.drawImage(QPoint(at.x, at.y), display_);
    } else if (gifShown_) {
        const QSize size = player_->GetSize();
        const ViewRect target = AnimationPaintRect(size.width(), size.height(), area);
        player_->PaintCanvas(painter, QRect(target.x, target.y, target.width, target.height));
        // A full-screen GIF follows the animation.
        if (fullScreen_->isFull()) fullScreen_->update();
    }
}

void CPreviewBar::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    // Only a still picture with a full bitmap is fitted again; a GIF is scaled while it is
    // painted.
    if (!stillShown_ || !full_ || width() <= 0 || height() <= 0) return;
    SetDisplay(CPreviewDecoder::Fit(full_, areaSize()));
    stillShown_ = !display_.isNull();
}

void CPreviewBar::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return;
    ToggleFullScreen(false);
}

void CPreviewBar::ToggleFullScreen(bool slideShow) {
    const bool animation = gifShown_ && player_->loaded();
    // The player must be stopped before its target changes, so no frame is drawn while it
    // switches.
    if (animation) player_->Stop();
    const bool opening = !fullScreen_->isFull();
    fullScreen_->Toggle(slideShow);
    if (opening && animation) {
        player_->SetTarget(fullScreen_);
        player_->Draw();
    } else if (animation) {
        player_->Draw();  // closing gave the player back to the preview
    }
}

void CPreviewBar::StopShowing() {
    decoder_->Cancel();
    if (gifShown_) {
        player_->Unload();
        gifShown_ = false;
    }
    fullScreen_->Close();
}

void CPreviewBar::SetWallpaper(WallpaperMode mode) {
    QString message;
    if (mode == WallpaperMode::Restore) {
        message = ApplyWallpaper(mode, nullptr);
    } else {
        // The centred and tiled modes need a picture; Restore does not.
        if (!(stillShown_ || gifShown_) || !full_) return;
        message = ApplyWallpaper(mode, full_.get());
    }
    if (!message.isEmpty()) session_.dialogs().ShowMessage(message.toStdString());
}

bool CPreviewBar::Execute(Command command) {
    switch (command) {
        case Command::ShellOpen:
        case Command::ShellEdit:
            if (!currentPath_.isEmpty()) {
                RunShellVerb(command == Command::ShellOpen ? ShellVerb::Open : ShellVerb::Edit,
                             currentPath_);
            }
            // True even with no path, because the command counts as handled.
            return true;
        case Command::WallpaperCentered:
            SetWallpaper(WallpaperMode::Centered);
            return true;
        case Command::WallpaperTiled:
            SetWallpaper(WallpaperMode::Tiled);
            return true;
        case Command::WallpaperRestore:
            SetWallpaper(WallpaperMode::Restore);
            return true;
        default:
            return false;
    }
}

bool CPreviewBar::HasCurrentPicture() const {
    // currentView_ becomes null once the view is destroyed.
    return currentView_ && currentView_->hasCurrentPicture();
}

bool CPreviewBar::IsCurrentChecked() const {
    return HasCurrentPicture() && currentView_->currentPictureChecked();
}

}  // namespace snap
