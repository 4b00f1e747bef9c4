// The preview window and its full-screen window, alone over a picture view and wired into the
// main window, on pictures whose files the tests write.

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListView>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>
#include <fstream>

#include "../browser/browserfixture.h"
#include "common/fixedtext.h"
#include "picture/gifanimation.h"
#include "picture/jpegcodec.h"
#include "records/newrecords.h"
#include "ui/browser/thumbview.h"
#include "ui/browser/xlistctrl.h"
#include "ui/mainframe.h"
#include "ui/preview/fullscreen.h"
#include "ui/preview/previewbar.h"

using snap::CBitmap32;
using snap::CFullScreen;
using snap::CMainFrame;
using snap::Command;
using snap::CPreviewBar;
using snap::CThumbBmp;
using snap::CThumbView;
using snap::test::CBrowserFixture;

namespace {

// The two picture colours differ strongly in red and blue, so Near never confuses them.
constexpr QRgb kRed = qRgb(220, 20, 20);
constexpr QRgb kBlue = qRgb(20, 20, 220);
// The stored thumbnails are grey, unlike either picture colour, so a test can tell a thumbnail on
// screen from the decoded picture.
constexpr uint8_t kThumbGrey = 128;

// Writes bytes in blue, green, red, alpha order with full alpha; if allocation fails, qFatal ends
// the whole test run.
CBitmap32 Filled(int width, int height, QRgb colour) {
    CBitmap32 bitmap;
    if (!bitmap.Allocate(width, height)) qFatal("cannot allocate");
    for (int y = 0; y < height; ++y) {
        uint8_t* pixel = bitmap.row(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            pixel[0] = static_cast<uint8_t>(qBlue(colour));
            pixel[1] = static_cast<uint8_t>(qGreen(colour));
            pixel[2] = static_cast<uint8_t>(qRed(colour));
            pixel[3] = 255;
        }
    }
    return bitmap;
}

// Adds a picture of task 1 whose file holds bytes, with a grey stored thumbnail.
void AddPictureBytes(CBrowserFixture& fixture, const std::string& name, int width, int height,
                     const std::vector<uint8_t>& bytes) {
    // The name is appended to folder() with no separator added, and the bytes are written as they
    // are, with no check that the write succeeded.
    std::ofstream(fixture.session->project().folder() + name, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
    snap::PictureFileRecord record = snap::EmptyPictureFileRecord();
    record.taskId = 1;
    snap::SetText(record.savedName, name);
    snap::SetText(record.fileName, name);
    snap::SetText(record.url, "http://example.org/" + name);
    record.width = width;
    record.height = height;
    record.size = static_cast<int32_t>(bytes.size());
    record.type = 5;
    // The stored thumbnail is always 40 x 30 grey, whatever the picture's own size; only the
    // record's width and height carry the real size.
    CBitmap32 thumbnail = Filled(40, 30, qRgb(kThumbGrey, kThumbGrey, kThumbGrey));
    // If AddPicture fails, qFatal stops the run, so no test works on a project that lacks the
    // picture.
    if (!fixture.session->project().pictures.AddPicture(record, &thumbnail)) qFatal("cannot add");
}

// Adds a picture whose file is a width x height JPEG of one colour (or, with damaged, bytes
// that are no picture).
void AddPictureFile(CBrowserFixture& fixture, const std::string& name, int width, int height,
                    QRgb colour, bool damaged = false) {
    // The placeholder bytes stay only when damaged is set; otherwise they are replaced by the
    // JPEG, which is encoded with a limit of size_t{64} << 20, that is 67108864 bytes.
    std::vector<uint8_t> bytes(100, 0x5A);
    if (!damaged) {
        const auto jpeg = snap::EncodeJpeg(Filled(width, height, colour), size_t{64} << 20);
        if (!jpeg) qFatal("cannot encode");
        bytes = *jpeg;
    }
    AddPictureBytes(fixture, name, width, height, bytes);
}

// The holder a view hands over once its loader has the stored thumbnail.
std::shared_ptr<const CThumbBmp> StoredThumbnail(int width, int height) {
    // The source size is what lets the preview fit the small grey bitmap to the picture's shape: a
    // 1600 x 1200 source in a 400 x 400 area shows at 400 x 300.
    auto holder = std::make_shared<CThumbBmp>();
    holder->bitmap = Filled(40, 30, qRgb(kThumbGrey, kThumbGrey, kThumbGrey));
    holder->sourceWidth = width;
    holder->sourceHeight = height;
    return holder;
}

// Each channel may differ by at most 15, which absorbs JPEG loss and the blending that scaling
// introduces.
bool Near(QRgb a, QRgb b) {
    return std::abs(qRed(a) - qRed(b)) < 16 && std::abs(qGreen(a) - qGreen(b)) < 16 &&
           std::abs(qBlue(a) - qBlue(b)) < 16;
}

// A picture view over the fixture's pictures (the first one selected) and a preview.
struct Alone {
    // ProjectReplaced and then SelectTask load the first task's pictures into the view. The
    // preview is shown at 400 x 400, so fitted sizes and grabbed pixels have a known area.
    explicit Alone(CBrowserFixture& fixture) : view(*fixture.session), preview(*fixture.session) {
        view.ProjectReplaced();
        view.SelectTask(true, 0);
        preview.resize(400, 400);
        preview.show();
    }
    // Only the tile view's current index moves; a test that needs the preview to follow connects
    // CurrentPictureChanged itself.
    void Select(int row) {
        QListView* tiles = view.list()->tileView();
        tiles->setCurrentIndex(tiles->model()->index(row, 0));
    }
    CThumbView view;
    CPreviewBar preview;
};

// The main window over the fixture's project.
struct Window {
    // The session is notified only after the frame exists, so the frame's views load the project.
    // The preview and full-screen pointers belong to the frame.
    explicit Window(CBrowserFixture& fixture) : frame(*fixture.session) {
        fixture.session->NotifyProjectReplaced();
        preview = frame.preview();
        fullScreen = preview->fullScreen();
    }
    void Select(int row) {
        QListView* tiles = frame.picturesView()->list()->tileView();
        tiles->setCurrentIndex(tiles->model()->index(row, 0));
    }
    [[nodiscard]] int selected() const { return frame.picturesView()->pager().selectedIndex(); }
    // Waits until the preview settled on the decoded picture of the selection.
    [[nodiscard]] bool Decoded() const {
        // When nothing is being decoded, the answer is whatever is shown now. Otherwise it waits
        // for FullPictureSettled, up to QSignalSpy's default of five seconds, and returns that
        // signal's first argument.
        if (!preview->decoding()) return preview->stillShown();
        QSignalSpy settled(preview, &CPreviewBar::FullPictureSettled);
        return settled.wait() && settled.takeFirst().at(0).toBool();
    }
    void Mouse(QEvent::Type type, QPoint at, Qt::MouseButton button) {
        const QPointF point(at);
        // A move carries no button of its own. Left is reported as held unless the call passes
        // NoButton, which is how a release is sent. The event goes synchronously to the
        // full-screen window, with its global position mapped from that window.
        QMouseEvent event(type, point, fullScreen->mapToGlobal(point),
                          type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton,
                          button == Qt::NoButton ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(fullScreen, &event);
    }
    void Key(int key) {
        // Sends only a key press; the handlers under test react to presses.
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(fullScreen, &press);
    }
    CMainFrame frame;
    CPreviewBar* preview = nullptr;
    CFullScreen* fullScreen = nullptr;
};

}  // namespace

class PreviewTest : public QObject {
    Q_OBJECT

private slots:
    // The 400 x 400 area fits 1600 x 1200 at a scale of min(400/1600, 400/1200) = 0.25. That gives
    // 400 x 300, centred with (400 - 300) / 2 = 50 rows above, so rows 50 to 349 show the picture
    // and rows 49 and 350 show the Dark background.
    void showsTheStoredThumbnailAtOnceThenTheDecodedPicture() {
        CBrowserFixture fixture;
        AddPictureFile(fixture, "big.jpg", 1600, 1200, kRed);
        Alone alone(fixture);
        QSignalSpy early(&alone.preview, &CPreviewBar::FittedPictureShown);
        QSignalSpy settled(&alone.preview, &CPreviewBar::FullPictureSettled);
        alone.preview.ShowPicture(&alone.view, StoredThumbnail(1600, 1200));
        // Before the event loop runs: the thumbnail stretched to the final size, 50 pixels
        // from the top of the 400 x 400 area.
        QVERIFY(alone.preview.stillShown());
        // These checks run before any event is processed, so the grey thumbnail must already be in
        // place synchronously.
        QCOMPARE(alone.preview.displayImage().size(), QSize(400, 300));
        QVERIFY(Near(alone.preview.displayImage().pixel(200, 150), qRgb(128, 128, 128)));
        // A JPEG is fitted from a reduced decode first, then decoded at its own size.
        QVERIFY(early.wait());
        QCOMPARE(alone.preview.displayImage().size(), QSize(400, 300));
        QVERIFY(Near(alone.preview.displayImage().pixel(200, 150), kRed));
        // The fitted early image has arrived, but the full decode has not settled yet; the two
        // signals come in that order.
        QCOMPARE(settled.count(), 0);
        QVERIFY(settled.wait());
        QCOMPARE(settled.takeFirst().at(0).toBool(), true);
        QCOMPARE(alone.preview.fullBitmap()->width(), 1600);
        QCOMPARE(alone.preview.displayImage().size(), QSize(400, 300));
        const QImage shown = alone.preview.grab().toImage();
        const QRgb background = alone.preview.palette().color(QPalette::Dark).rgb();
        QVERIFY(Near(shown.pixel(200, 49), background));
        QVERIFY(Near(shown.pixel(200, 50), kRed));
        QVERIFY(Near(shown.pixel(200, 349), kRed));
        QVERIFY(Near(shown.pixel(200, 350), background));
        // A narrower area refits the decoded picture.
        alone.preview.resize(200, 400);
        // Resizing refits without a new decode: a width of 200 gives a scale of 200/1600 = 0.125,
        // which is 200 x 150.
        QCOMPARE(alone.preview.displayImage().size(), QSize(200, 150));
    }

    void aThumbnailArrivingWhileDecodingIsShownAsTheQuickPreview() {
        CBrowserFixture fixture;
        AddPictureFile(fixture, "big.jpg", 1600, 1200, kRed);
        Alone alone(fixture);
        QSignalSpy settled(&alone.preview, &CPreviewBar::FullPictureSettled);
        // Called with no holder, nothing is shown until a thumbnail arrives for this same view.
        alone.preview.ShowPicture(&alone.view, nullptr);
        QVERIFY(!alone.preview.stillShown());
        // Another view's thumbnail is not this picture's.
        CThumbView other(*fixture.session);
        // ThumbnailArrived compares the sending view with the one the preview shows, so this call
        // is ignored.
        alone.preview.ThumbnailArrived(&other, StoredThumbnail(1600, 1200));
        QVERIFY(!alone.preview.stillShown());
        alone.preview.ThumbnailArrived(&alone.view, StoredThumbnail(1600, 1200));
        QVERIFY(alone.preview.stillShown());
        QVERIFY(Near(alone.preview.displayImage().pixel(200, 150), qRgb(128, 128, 128)));
        QVERIFY(settled.wait());
        // Once decoded, a late thumbnail changes nothing.
        alone.preview.ThumbnailArrived(&alone.view, StoredThumbnail(1600, 1200));
        QVERIFY(Near(alone.preview.displayImage().pixel(200, 150), kRed));
    }

    void anUndecodablePictureEmptiesThePreviewButKeepsItsPath() {
        CBrowserFixture fixture;
        // A file that cannot be decoded settles with false and emits PictureUndecodable exactly
        // once. The path and the current picture are kept, so commands on it can still work.
        AddPictureFile(fixture, "movie.jpg", 320, 240, kRed, true);
        Alone alone(fixture);
        QSignalSpy undecodable(&alone.preview, &CPreviewBar::PictureUndecodable);
        QSignalSpy settled(&alone.preview, &CPreviewBar::FullPictureSettled);
        alone.preview.ShowPicture(&alone.view, StoredThumbnail(320, 240));
        QVERIFY(settled.wait());
        QCOMPARE(settled.takeFirst().at(0).toBool(), false);
        QCOMPARE(undecodable.count(), 1);
        QVERIFY(!alone.preview.stillShown());
        QVERIFY(!alone.preview.fullBitmap());
        QVERIFY(alone.preview.currentPath().endsWith(QStringLiteral("movie.jpg")));
        QVERIFY(alone.preview.HasCurrentPicture());
    }

    void aNewerSelectionReplacesAnOlderDecode() {
        CBrowserFixture fixture;
        AddPictureFile(fixture, "red.jpg", 3000, 2000, kRed);
        AddPictureFile(fixture, "blue.jpg", 300, 200, kBlue);
        Alone alone(fixture);
        QObject::connect(&alone.view, &CThumbView::CurrentPictureChanged, &alone.preview,
                         [&alone](const std::shared_ptr<const CThumbBmp>& holder) {
                             alone.preview.ShowPicture(&alone.view, holder);
                         });
        QSignalSpy settled(&alone.preview, &CPreviewBar::FullPictureSettled);
        // The large red picture is still being decoded when the small blue one is chosen.
        const int red = alone.view.pager().items()[0].row.fileName[0] == 'r' ? 0 : 1;
        // The 3000 x 2000 red file takes longer to decode than the blue one chosen right after it.
        // Only one settle is seen, and it is for the 300-pixel-wide blue picture.
        alone.Select(red);
        alone.Select(1 - red);
        QVERIFY(settled.wait());
        QCOMPARE(settled.count(), 1);
        QCOMPARE(alone.preview.fullBitmap()->width(), 300);
        QVERIFY(Near(alone.preview.displayImage().pixel(10, 10), kBlue));
        QVERIFY(alone.preview.currentPath().endsWith(QStringLiteral("blue.jpg")));
    }

    void anAnimatedGifPlaysInThePreviewAndACapitalisedOneIsAStillPicture() {
        // Two 40 x 30 frames, red then blue, 400 ms each: long enough for every poll below
        // to see each of them, also on a slow machine.
        snap::test::AnimFrame red;
        red.width = 40;
        red.height = 30;
        red.fill = 1;
        red.delay = 40;
        snap::test::AnimFrame blue = red;
        blue.fill = 3;
        const std::vector<uint8_t> gif = snap::test::WriteAnimatedGif(40, 30, {red, blue});
        CBrowserFixture fixture;
        AddPictureBytes(fixture, "anim.gif", 40, 30, gif);
        Alone alone(fixture);
        alone.preview.ShowPicture(&alone.view, StoredThumbnail(40, 30));
        // A lower-case .gif goes to the animation player, not to the still decoder, so stillShown
        // stays false.
        QVERIFY(alone.preview.gifShown());
        QVERIFY(!alone.preview.stillShown());
        // The animation repaints the preview with each frame: both colours show in turn at
        // the centre of the area, where the 40 x 30 canvas is drawn unscaled.
        const auto centre = [&alone] { return alone.preview.grab().toImage().pixel(200, 200); };
        QTRY_VERIFY_WITH_TIMEOUT(Near(centre(), qRgb(255, 0, 0)), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(Near(centre(), qRgb(0, 0, 255)), 5000);
        QTRY_VERIFY_WITH_TIMEOUT(Near(centre(), qRgb(255, 0, 0)), 5000);

        // Only names ending in lower-case ".gif" go to the player.
        CBrowserFixture capital;
        // The same bytes under an upper-case name are decoded as a still picture, whose first
        // frame is red at the canvas centre (20, 15).
        AddPictureBytes(capital, "ANIM.GIF", 40, 30, gif);
        Alone still(capital);
        QSignalSpy settled(&still.preview, &CPreviewBar::FullPictureSettled);
        still.preview.ShowPicture(&still.view, StoredThumbnail(40, 30));
        QVERIFY(!still.preview.gifShown());
        QVERIFY(settled.wait());
        QVERIFY(still.preview.stillShown());
        QVERIFY(Near(still.preview.displayImage().pixel(20, 15), qRgb(255, 0, 0)));
    }

    void singlePictureCommandsGoToTheViewThePreviewShows() {
        // The fixture's two pictures have no files, so the decode settles with false, as checked
        // below.
        CBrowserFixture fixture(2);
        Window window(fixture);
        QSignalSpy settled(window.preview, &CPreviewBar::FullPictureSettled);
        window.Select(1);
        CThumbView* pictures = window.frame.picturesView();
        QCOMPARE(window.preview->currentView(), pictures);
        QCOMPARE(window.preview->currentPictureId(), pictures->pager().currentPictureId());
        QVERIFY(!window.frame.statusPane(0)->text().isEmpty());
        // One CheckPicture command has to reach the view, the preview's own state and the
        // checkable action alike.
        window.frame.Execute(Command::CheckPicture);
        QVERIFY(pictures->currentPictureChecked());
        QVERIFY(window.preview->IsCurrentChecked());
        QVERIFY(window.frame.action(Command::CheckPicture)->isChecked());
        // The fixture's pictures have no files: the status text empties, the preview stays
        // empty, and the commands on the selected picture stay available (Shell open hands
        // such a file to its program).
        QVERIFY(settled.wait());
        QCOMPARE(settled.takeFirst().at(0).toBool(), false);
        QVERIFY(window.frame.statusPane(0)->text().isEmpty());
        QVERIFY(window.frame.action(Command::ViewPicture)->isEnabled());
        QVERIFY(window.frame.action(Command::ShellOpen)->isEnabled());
        QVERIFY(window.frame.action(Command::DeletePicture)->isEnabled());
    }

    void fullScreenKeysStepCloseAndCheck() {
        CBrowserFixture fixture;
        for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
            AddPictureFile(fixture, name, 1600, 1200, kRed);
        }
        // With fitPage set to 1, the full-screen window shows the picture at full size, which is
        // what makes the 1600 x 1200 picture pannable below.
        fixture.session->settings().fitPage = 1;
        Window window(fixture);
        window.Select(0);
        // The preview has to settle before ViewPicture, so the full-screen window opens over a
        // decoded picture.
        QVERIFY(window.Decoded());
        window.frame.Execute(Command::ViewPicture);
        QVERIFY(window.fullScreen->isFull());
        QVERIFY(window.fullScreen->isVisible());

        window.Key(Qt::Key_PageDown);
        // PageDown moves the pictures view's selection, and the preview follows the new current
        // picture.
        QCOMPARE(window.selected(), 1);
        QCOMPARE(window.preview->currentPictureId(),
                 window.frame.picturesView()->pager().currentPictureId());
        QVERIFY(window.Decoded());
        QVERIFY(window.fullScreen->pictureShown());
        // "Full Size": a 1600 x 1200 picture on a smaller screen pans; one Right press moves
        // it by four steps of 8 pixels.
        QVERIFY(window.fullScreen->layout().pan.pannableX);
        window.Key(Qt::Key_Right);
        // One Right press makes four steps of 8 pixels: 0 - 32 = -32.
        QCOMPARE(window.fullScreen->layout().pan.originX, -32);
        // Dragging pans as far as the picture goes, with the hand cursors.
        QCOMPARE(window.fullScreen->cursor().shape(), Qt::OpenHandCursor);
        window.Mouse(QEvent::MouseButtonPress, {500, 300}, Qt::LeftButton);
        QCOMPARE(window.fullScreen->cursor().shape(), Qt::ClosedHandCursor);
        window.Mouse(QEvent::MouseMove, {450, 290}, Qt::LeftButton);
        // Dragging from (500, 300) to (450, 290) moves the picture by (-50, -10): -32 - 50 = -82
        // across and 0 - 10 = -10 down.
        QCOMPARE(window.fullScreen->layout().pan.originX, -82);
        QCOMPARE(window.fullScreen->layout().pan.originY, -10);
        // A y of 5000 lies outside the window and ends the drag. The next move changes nothing,
        // and the open-hand cursor returns.
        window.Mouse(QEvent::MouseMove, {460, 5000}, Qt::LeftButton);  // outside: ends the drag
        window.Mouse(QEvent::MouseMove, {300, 290}, Qt::LeftButton);
        QCOMPARE(window.fullScreen->layout().pan.originX, -82);  // no longer dragging
        QCOMPARE(window.fullScreen->cursor().shape(), Qt::OpenHandCursor);
        window.Mouse(QEvent::MouseButtonRelease, {300, 290}, Qt::NoButton);
        window.Key(Qt::Key_PageUp);
        QCOMPARE(window.selected(), 0);
        QVERIFY(window.Decoded());

        // Space checks the current picture. Escape, and later Return, leave full screen and hide
        // the window.
        window.Key(Qt::Key_Space);
        QVERIFY(window.frame.picturesView()->currentPictureChecked());
        window.Key(Qt::Key_Escape);
        QVERIFY(!window.fullScreen->isFull());
        QVERIFY(window.fullScreen->isHidden());

        window.frame.Execute(Command::ViewPicture);
        QVERIFY(window.fullScreen->isFull());
        window.Key(Qt::Key_Return);
        QVERIFY(!window.fullScreen->isFull());
    }

    void fitPictureShrinksToTheScreenAndDoesNotPan() {
        CBrowserFixture fixture;
        // A 6000 x 1000 picture fitted to the screen fills the width but not the height, so
        // nothing is pannable and Right leaves the origin at 0.
        AddPictureFile(fixture, "wide.jpg", 6000, 1000, kRed);
        AddPictureFile(fixture, "wide2.jpg", 6000, 1000, kRed);
        fixture.session->settings().fitPage = 0;
        Window window(fixture);
        // No Select is called here; this waits on whatever the preview decodes as the window
        // opens.
        QVERIFY(window.Decoded());
        window.frame.Execute(Command::ViewPicture);
        // The next picture is decoded while the window is open: its canvas comes with it.
        window.Key(Qt::Key_PageDown);
        QVERIFY(window.Decoded());
        const QSize screen = window.fullScreen->size();
        const snap::CanvasLayout& layout = window.fullScreen->layout();
        QCOMPARE(layout.shown.width, screen.width());
        QVERIFY(layout.shown.height < screen.height());
        QVERIFY(!snap::Pannable(layout.pan));
        window.Key(Qt::Key_Right);
        QCOMPARE(layout.pan.originX, 0);
        // The centre shows the red picture, while the top row lies outside the shorter fitted
        // picture and shows the Dark background.
        const QImage shown = window.fullScreen->grab().toImage();
        QVERIFY(Near(shown.pixel(screen.width() / 2, screen.height() / 2), kRed));
        QVERIFY(Near(shown.pixel(screen.width() / 2, 0),
                     window.fullScreen->palette().color(QPalette::Dark).rgb()));
        window.frame.Execute(Command::ClosePicture);
        QVERIFY(!window.fullScreen->isFull());
    }

    void aDoubleClickInTheListOpensTheFullScreen() {
        CBrowserFixture fixture(2);
        Window window(fixture);
        // The frame is shown so that the tile's visualRect and the double-click position are real.
        window.frame.show();
        window.Select(1);
        QListView* tiles = window.frame.picturesView()->list()->tileView();
        const QRect item = tiles->visualRect(tiles->model()->index(1, 0));
        QTest::mouseDClick(tiles->viewport(), Qt::LeftButton, {}, item.center());
        QCOMPARE(window.selected(), 1);
        QVERIFY(window.fullScreen->isFull());
        window.frame.Execute(Command::ClosePicture);
        QVERIFY(!window.fullScreen->isFull());
    }

    void aDoubleClickOnThePreviewOpensAndOnTheFullScreenCloses() {
        CBrowserFixture fixture;
        AddPictureFile(fixture, "a.jpg", 300, 200, kBlue);
        Window window(fixture);
        QVERIFY(window.Decoded());
        // A double-click on the preview opens full screen without starting a slide show; a
        // double-click on the full-screen window closes it.
        QTest::mouseDClick(window.preview, Qt::LeftButton);
        QVERIFY(window.fullScreen->isFull());
        QVERIFY(!window.fullScreen->slideShowRunning());
        QTest::mouseDClick(window.fullScreen, Qt::LeftButton);
        QVERIFY(!window.fullScreen->isFull());
    }

    void aSlideShowWithoutRepeatStopsAtTheLastPicture() {
        CBrowserFixture fixture(3);
        snap::AppSettings& settings = fixture.session->settings();
        settings.slideShowDelay = 1;
        settings.slideShowRepeat = 0;
        settings.slideShowType = 0;
        Window window(fixture);
        window.Select(1);
        QSignalSpy next(window.fullScreen, &CFullScreen::NextRequested);
        window.frame.Execute(Command::SlideShow);
        QVERIFY(window.fullScreen->slideShowRunning());
        // Starting at row 1 of 3 with repeat off, the first request moves to row 2. Later requests
        // leave the selection on the last picture while the slide show keeps running.
        QTRY_VERIFY_WITH_TIMEOUT(next.count() >= 3, 20000);
        QCOMPARE(window.selected(), 2);
        QVERIFY(window.fullScreen->slideShowRunning());
        // Only the first request is taken from the spy, and its second argument must be true.
        QCOMPARE(next.takeFirst().at(1).toBool(), true);  // the wrap flag
        window.frame.Execute(Command::ClosePicture);
        QVERIFY(!window.fullScreen->slideShowRunning());
    }

    void aReverseSlideShowWithRepeatWrapsToTheLastPicture() {
        CBrowserFixture fixture(3);
        snap::AppSettings& settings = fixture.session->settings();
        settings.slideShowDelay = 1;
        settings.slideShowRepeat = 1;
        settings.slideShowType = 1;
        Window window(fixture);
        window.Select(0);
        QSignalSpy previous(window.fullScreen, &CFullScreen::PreviousRequested);
        window.frame.Execute(Command::SlideShow);
        // Type 1 goes backwards; starting at row 0 with repeat on, the first previous request
        // wraps to row 2, the last picture.
        QVERIFY(previous.wait(20000));
        QCOMPARE(window.selected(), 2);
        window.frame.Execute(Command::ClosePicture);
    }
};

int main(int argc, char** argv) {
    // Each run gets a fresh temporary folder as SNAPGARNER_HOME, set before the QApplication
    // exists. QTemporaryDir removes the folder when main returns.
    QTemporaryDir home;
    qputenv("SNAPGARNER_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Snapgarner"));
    PreviewTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "preview_test.moc"
