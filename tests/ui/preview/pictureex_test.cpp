// The GIF player on the offscreen platform: frames drawn in order by its thread, a stop in the
// middle of a long delay, still pictures for one-frame GIFs and for other data.

#include "ui/preview/pictureex.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QWidget>
#include <QtTest>
#include <mutex>

#include "picture/gifanimation.h"
#include "picture/gifframes.h"
#include "picture/jpegcodec.h"

namespace snap {
namespace {

using test::AnimFrame;

AnimFrame Full(int width, int height, uint8_t colour, int delay) {
    AnimFrame f;
    f.width = width;
    f.height = height;
    f.fill = colour;
    f.delay = delay;
    return f;
}

std::span<const uint8_t> Bytes(const std::vector<uint8_t>& v) {
    return {v.data(), v.size()};
}

// The colour of the canvas's top-left pixel, as 0xRRGGBB.
uint32_t Corner(const QImage& canvas) {
    return canvas.pixel(0, 0) & 0xFFFFFF;
}

// Records the canvas each time a frame was drawn, on the thread that drew it, so the record
// does not depend on how soon the window thread gets to it.
class FrameRecorder {
public:
    explicit FrameRecorder(CPictureEx& player) : player_(player) {
        QObject::connect(
            &player, &CPictureEx::FrameDrawn, &player,
            [this] {
                const QImage canvas = player_.CanvasCopy();
                std::lock_guard lock(lock_);
                corners_.push_back(Corner(canvas));
            },
            Qt::DirectConnection);
    }
    std::vector<uint32_t> corners() const {
        std::lock_guard lock(lock_);
        return corners_;
    }
    size_t count() const { return corners().size(); }

private:
    CPictureEx& player_;
    mutable std::mutex lock_;
    std::vector<uint32_t> corners_;
};

// A window that paints the player's canvas and counts its paints.
class Probe : public QWidget {
public:
    explicit Probe(CPictureEx& player) : player_(player) { resize(40, 20); }
    int paints = 0;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        player_.PaintCanvas(painter, rect());
        ++paints;
    }

private:
    CPictureEx& player_;
};

constexpr uint32_t kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF;

}  // namespace

class PictureExTest : public QObject {
    Q_OBJECT
private slots:
    void PlaysFramesInOrderAndRepaintsTheTarget() {
        CPictureEx player;
        Probe probe(player);
        probe.show();
        QVERIFY(QTest::qWaitForWindowExposed(&probe));
        player.SetTarget(&probe);
        FrameRecorder recorder(player);
        QVERIFY(player.LoadData(Bytes(
            test::WriteAnimatedGif(4, 2, {Full(4, 2, 1, 5), Full(4, 2, 2, 5), Full(4, 2, 3, 5)}))));
        QVERIFY(player.animated());
        QCOMPARE(player.GetSize(), QSize(4, 2));
        const int paintsBefore = probe.paints;
        player.Draw();
        QTRY_VERIFY_WITH_TIMEOUT(recorder.count() >= 7, 20000);
        player.Stop();
        const std::vector<uint32_t> seen = recorder.corners();
        const std::vector<uint32_t> cycle = {kRed, kGreen, kBlue};
        for (size_t i = 0; i < seen.size(); ++i) QCOMPARE(seen[i], cycle[i % 3]);
        QTRY_VERIFY(probe.paints > paintsBefore);
    }

    void StopDuringALongDelayAndDrawAgain() {
        CPictureEx player;
        FrameRecorder recorder(player);
        QVERIFY(player.LoadData(
            Bytes(test::WriteAnimatedGif(2, 2, {Full(2, 2, 1, 500), Full(2, 2, 2, 500)}))));
        player.Draw();
        QTRY_COMPARE(recorder.count(), size_t{1});
        QElapsedTimer stopping;
        stopping.start();
        player.Stop();
        // Well under the frame's 5 seconds: the wait ended on the exit event.
        QVERIFY(stopping.elapsed() < 2500);
        QCOMPARE(Corner(player.CanvasCopy()), kRed);
        player.Draw();  // goes on with the same frame
        QTRY_COMPARE(recorder.count(), size_t{2});
        player.Stop();
        QCOMPARE(recorder.corners(), (std::vector<uint32_t>{kRed, kRed}));
    }

    void OneFrameGifIsAStillPicture() {
        CPictureEx player;
        FrameRecorder recorder(player);
        AnimFrame corner = Full(1, 1, 3, 10);
        corner.left = 2;
        QVERIFY(player.LoadData(Bytes(test::WriteAnimatedGif(3, 2, {corner}))));
        QVERIFY(player.loaded());
        QVERIFY(!player.animated());
        QCOMPARE(player.GetSize(), QSize(3, 2));
        player.Draw();
        QCOMPARE(recorder.count(), size_t{1});  // drawn at once, on this thread
        QCOMPARE(player.CanvasCopy().pixel(2, 0) & 0xFFFFFF, kBlue);
        QTest::qWait(300);  // no thread goes on drawing
        QCOMPARE(recorder.count(), size_t{1});
    }

    // Two frames of which only the first decodes: that one is drawn once, like a still picture.
    void OneDecodableFrameIsDrawnOnce() {
        std::vector<uint8_t> gif =
            test::WriteAnimatedGif(2, 1, {Full(2, 1, 1, 5), Full(2, 1, 2, 5)});
        const GifFrameSpan second = ReadGifLayout(gif, 10)->frames.at(1);
        gif[second.begin + 8 + 10] = 12;  // an LZW code size beyond what GIF allows
        CPictureEx player;
        FrameRecorder recorder(player);
        QVERIFY(player.LoadData(Bytes(gif)));
        QVERIFY(!player.animated());
        player.Draw();
        QCOMPARE(recorder.corners(), (std::vector<uint32_t>{kRed}));
        QTest::qWait(300);
        QCOMPARE(recorder.count(), size_t{1});
    }

    void JpegNamedGifIsAStillPicture() {
        CBitmap32 photo;
        QVERIFY(photo.Allocate(8, 6));
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x) {
                uint8_t* p = photo.row(y) + 4 * x;
                p[0] = 20, p[1] = 200, p[2] = 60, p[3] = 255;
            }
        const std::vector<uint8_t> jpeg = *EncodeJpeg(photo, 1 << 20);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("photo.gif")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(reinterpret_cast<const char*>(jpeg.data()), qint64(jpeg.size()));
        file.close();

        CPictureEx player;
        QVERIFY(player.Load(file.fileName()));
        QVERIFY(!player.animated());
        QCOMPARE(player.GetSize(), QSize(8, 6));
        player.Draw();
        const QColor centre = player.CanvasCopy().pixelColor(4, 3);
        QVERIFY(qAbs(centre.red() - 60) < 8 && qAbs(centre.green() - 200) < 8 &&
                qAbs(centre.blue() - 20) < 8);
    }

    void FailuresLeaveThePlayerEmpty() {
        CPictureEx player;
        QVERIFY(player.LoadData(
            Bytes(test::WriteAnimatedGif(2, 2, {Full(2, 2, 1, 5), Full(2, 2, 2, 5)}))));
        const std::vector<uint8_t> junk = {'G', 'I', 'F', '8', '9', 'a', 1};
        QVERIFY(!player.LoadData(Bytes(junk)));
        QVERIFY(!player.loaded());
        QCOMPARE(player.GetSize(), QSize(0, 0));
        QVERIFY(player.CanvasCopy().isNull());
        QVERIFY(!player.Load(QStringLiteral("/nonexistent/picture.gif")));
        // A file far beyond any GIF the player would take is not read at all (sparse here).
        QTemporaryDir folder;
        QFile huge(folder.filePath(QStringLiteral("huge.gif")));
        QVERIFY(huge.open(QIODevice::WriteOnly));
        const std::vector<uint8_t> gif =
            test::WriteAnimatedGif(2, 2, {Full(2, 2, 1, 5), Full(2, 2, 2, 5)});
        huge.write(reinterpret_cast<const char*>(gif.data()), qint64(gif.size()));
        QVERIFY(huge.resize(qint64{300} << 20));
        huge.close();
        QVERIFY(!player.Load(huge.fileName()));
        player.Draw();  // nothing loaded: nothing drawn, no thread
        QVERIFY(player.CanvasCopy().isNull());
    }
};

}  // namespace snap

int main(int argc, char** argv) {
    QTemporaryDir home;
    qputenv("SNAPGARNER_HOME", home.path().toUtf8());
    QApplication app(argc, argv);
    snap::PictureExTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "pictureex_test.moc"
