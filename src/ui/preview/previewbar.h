#pragma once

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>

#include "picture/bitmap.h"
#include "picture/thumbnail.h"
#include "ui/commands.h"
#include "ui/preview/previewdecoder.h"
#include "ui/util/wallpaper.h"

namespace snap {

class CAppSession;
class CFullScreen;
class CPictureEx;
class CThumbView;

// The "Preview Window": the picture selected in a picture view, fitted into the window. The
// stored thumbnail is stretched to the final size at once; the file is decoded away from the
// window thread and swapped in when it is ready. ".gif" files play through the GIF player.
// Owns the full-screen window, which shows the decoded picture, and carries out the shell and
// wallpaper commands on the shown picture.
//
// Threads: the user-interface thread (decoding runs on the decoder's thread).
class CPreviewBar : public QWidget {
    Q_OBJECT
public:
    explicit CPreviewBar(CAppSession& session, QWidget* parent = nullptr);
    ~CPreviewBar() override;

    // Shows the current picture of view (its pager's current file), quick from thumbnail when
    // one is given.
    void ShowPicture(CThumbView* view, std::shared_ptr<const CThumbBmp> thumbnail);
    // The view's loader delivered the thumbnail of its current picture after the picture was
    // given: it is shown as the quick preview while the file is still being decoded.
    void ThumbnailArrived(CThumbView* view, const std::shared_ptr<const CThumbBmp>& thumbnail);
    // Unloads the GIF player and closes the full-screen window.
    void StopShowing();
    // Opens the full-screen view (with the slide show when slideShow), or closes it when it
    // is open; a playing GIF goes along.
    void ToggleFullScreen(bool slideShow);
    void SetWallpaper(WallpaperMode mode);
    // Shell open and edit on the current file and the wallpaper commands; false for any other
    // command.
    bool Execute(Command command);
    // The view has a selected picture and it is checked.
    [[nodiscard]] bool IsCurrentChecked() const;
    // The view has a selected picture (the single-picture commands act on it).
    [[nodiscard]] bool HasCurrentPicture() const;

    [[nodiscard]] const QString& currentPath() const { return currentPath_; }
    [[nodiscard]] int32_t currentPictureId() const { return currentPictureId_; }
    [[nodiscard]] CThumbView* currentView() const { return currentView_; }
    [[nodiscard]] bool stillShown() const { return stillShown_; }
    [[nodiscard]] bool gifShown() const { return gifShown_; }
    // The file of the current picture is being decoded.
    [[nodiscard]] bool decoding() const { return decoder_->busy(); }
    [[nodiscard]] const std::shared_ptr<const CBitmap32>& fullBitmap() const { return full_; }
    [[nodiscard]] const QImage& displayImage() const { return display_; }
    [[nodiscard]] CFullScreen* fullScreen() const { return fullScreen_; }
    [[nodiscard]] CPictureEx* player() const { return player_; }

signals:
    // The picture could not be decoded: its status text is to be emptied.
    void PictureUndecodable();
    // The fitted picture of a reduced decode replaced the quick preview; the picture at its
    // own size is still being decoded.
    void FittedPictureShown();
    // The decoded picture (or its failure) replaced the quick preview.
    void FullPictureSettled(bool ok);

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    void LeaveShownPicture(CThumbView* view);
    bool ShowAnimation();
    void ShowQuickPreview(const CThumbBmp& thumbnail);
    void FittedEarly(const CPreviewDecoder::Result& result);
    void Decoded(const CPreviewDecoder::Result& result);
    void SetDisplay(std::shared_ptr<const CBitmap32> bitmap);
    [[nodiscard]] QSize FittedSizeFor(const CBitmap32& picture) const;
    [[nodiscard]] QSize areaSize() const { return size(); }

    CAppSession& session_;
    QString currentPath_;
    int32_t currentPictureId_ = -1;
    QPointer<CThumbView> currentView_;
    std::shared_ptr<const CBitmap32> full_;
    std::shared_ptr<const CBitmap32> displayBitmap_;
    QImage display_;
    bool stillShown_ = false;
    bool gifShown_ = false;
    CPreviewDecoder* decoder_;
    CPictureEx* player_;
    CFullScreen* fullScreen_;
};

}  // namespace snap
