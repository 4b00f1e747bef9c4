#include "ui/preview/pictureex.h"

#include <QApplication>
#include <QFile>
#include <QPainter>
#include <QPalette>
#include <QWidget>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "picture/decoding.h"
#include "picture/gifcompositor.h"
#include "picture/gifframes.h"
#include "ui/util/bitmapimage.h"

namespace snap {
namespace {

// Files beyond this size are not read: the frames they could hold are capped far below it.
constexpr qint64 kMaxFileBytes = qint64{256} << 20;

uint32_t RgbOf(const QColor& colour) {
    return uint32_t(colour.red()) << 16 | uint32_t(colour.green()) << 8 | uint32_t(colour.blue());
}

}  // namespace

struct CPictureEx::State {
    QPointer<QWidget> target;

    // What was loaded; changed only while no animation thread runs.
    int width = 0;
    int height = 0;
    bool prepared = false;
    CBitmap32 stillPicture;  // empty for an animation

    // The frames, the current frame and the canvas. The animation thread is their only
    // writer while it runs; the window thread reads the canvas under the lock.
    mutable std::mutex canvasLock;
    CGifCompositor compositor;

    // The exit event of the animation thread.
    std::mutex exitLock;
    std::condition_variable exitEvent;
    bool exitRequested = false;  // guarded by exitLock
    std::thread animationThread;

    [[nodiscard]] bool animated() const { return compositor.animation().frames.size() > 1; }
};

CPictureEx::CPictureEx(QObject* parent) : QObject(parent), state_(new State) {
    // The animation thread only emits; the repaint is asked for on this object's thread.
    connect(
        this, &CPictureEx::FrameDrawn, this,
        [this] {
            if (state_->target) state_->target->update();
        },
        Qt::QueuedConnection);
}

CPictureEx::~CPictureEx() {
    Unload();
    delete state_;
}

void CPictureEx::SetTarget(QWidget* target) {
    state_->target = target;
}

QWidget* CPictureEx::target() const {
    return state_->target;
}

bool CPictureEx::Load(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxFileBytes) {
        Unload();
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        Unload();
        return false;
    }
    return LoadData(std::span(reinterpret_cast<const uint8_t*>(bytes.constData()),
                              static_cast<size_t>(bytes.size())));
}

bool CPictureEx::LoadData(std::span<const uint8_t> bytes) {
    Unload();
    State& s = *state_;
    GifAnimation animation;
    const GifLoadStatus status = LoadGifAnimation(bytes, animation);
    switch (status) {
        case GifLoadStatus::Animated:
            s.width = animation.width;
            s.height = animation.height;
            break;
        case GifLoadStatus::OneFrame:
        case GifLoadStatus::NotGif:
            // A still picture. Its size is its pixel size: the size at 96 pixels per inch of
            // a picture whose own resolution is unknown.
            if (!DecodePicture(bytes, s.stillPicture).ok()) return false;
            s.width = animation.width = s.stillPicture.width();
            s.height = animation.height = s.stillPicture.height();
            break;
        default:
            return false;
    }
    // The canvas: the button face for disposal 2 and each new cycle, first the menu colour.
    const QPalette palette = QApplication::palette();
    const QPalette menu = QApplication::palette("QMenu");
    std::lock_guard lock(s.canvasLock);
    s.compositor = CGifCompositor(std::move(animation));
    s.prepared = s.compositor.Prepare(RgbOf(palette.color(QPalette::Button)),
                                      RgbOf(menu.color(QPalette::Window)));
    if (!s.prepared) {
        s.compositor = CGifCompositor();
        s.stillPicture.Clear();
        s.width = s.height = 0;
    }
    return s.prepared;
}

void CPictureEx::Draw() {
    State& s = *state_;
    if (!s.prepared) return;
    if (s.animated()) {
        if (s.animationThread.joinable()) return;  // already playing
        s.animationThread = std::thread([this] { Animate(); });
        return;
    }
    {
        // A still picture, or the one frame of an animation whose other frames were dropped.
        std::lock_guard lock(s.canvasLock);
        if (s.stillPicture.empty()) {
            s.compositor.DrawCurrent();
        } else {
            s.compositor.DrawPicture(s.stillPicture);
        }
    }
    emit FrameDrawn();
}

void CPictureEx::Animate() {
    State& s = *state_;
    using Clock = std::chrono::steady_clock;
    {
        // Going on after a stop: the shown frame is disposed of and drawn again.
        std::lock_guard lock(s.canvasLock);
        s.compositor.DisposeCurrent();
    }
    for (;;) {
        const Clock::time_point drawn = Clock::now();
        int showMs = 0;
        {
            std::lock_guard lock(s.canvasLock);
            s.compositor.DrawCurrent();
            showMs = s.compositor.currentShowMs();
        }
        emit FrameDrawn();
        {
            // The frame's time counts from when its drawing began, so drawing does not
            // lengthen the animation.
            std::unique_lock lock(s.exitLock);
            if (s.exitEvent.wait_until(lock, drawn + std::chrono::milliseconds(showMs),
                                       [&s] { return s.exitRequested; }))
                return;
        }
        std::lock_guard lock(s.canvasLock);
        s.compositor.DisposeCurrent();
        s.compositor.Advance();
    }
}

void CPictureEx::Stop() {
    State& s = *state_;
    {
        std::lock_guard lock(s.exitLock);
        s.exitRequested = true;
    }
    s.exitEvent.notify_all();
    // The thread ends within one frame's drawing; the canvas it draws on stays until then.
    if (s.animationThread.joinable()) s.animationThread.join();
    std::lock_guard lock(s.exitLock);
    s.exitRequested = false;
}

void CPictureEx::Unload() {
    Stop();
    State& s = *state_;
    std::lock_guard lock(s.canvasLock);
    s.compositor = CGifCompositor();
    s.stillPicture.Clear();
    s.width = s.height = 0;
    s.prepared = false;
}

QSize CPictureEx::GetSize() const {
    return {state_->width, state_->height};
}

bool CPictureEx::loaded() const {
    return state_->prepared;
}

bool CPictureEx::animated() const {
    return state_->prepared && state_->animated();
}

void CPictureEx::PaintCanvas(QPainter& painter, const QRect& target) const {
    const QImage canvas = CanvasCopy();
    if (canvas.isNull()) return;
    const bool shrinks = target.width() < canvas.width() || target.height() < canvas.height();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, shrinks);
    painter.drawImage(target, canvas);
    painter.restore();
}

QImage CPictureEx::CanvasCopy() const {
    std::lock_guard lock(state_->canvasLock);
    return ImageCopyOf(state_->compositor.canvas());
}

}  // namespace snap
