#pragma once

#include <QImage>
#include <QObject>
#include <QPointer>
#include <QSize>
#include <cstdint>
#include <span>

class QPainter;
class QRect;
class QWidget;

namespace snap {

// Plays an animated GIF for a window: the frames are drawn one after another, with their
// delays and disposal methods, onto an off-screen canvas of the GIF's logical screen by a
// thread of the player's own, and the target window is asked to repaint after each frame. A
// one-frame GIF, and data that are not a GIF at all, are held as one still picture and drawn
// once.
//
// Threads: every public operation is called on the user-interface thread. The animation
// thread is the only writer of the canvas while it runs; PaintCanvas reads it under the
// canvas lock, so a paint never sees half a frame.
class CPictureEx : public QObject {
    Q_OBJECT
public:
    explicit CPictureEx(QObject* parent = nullptr);
    ~CPictureEx() override;  // unloads

    // The window repainted after each frame. Changed only while the player is stopped.
    void SetTarget(QWidget* target);
    [[nodiscard]] QWidget* target() const;

    // Reads the whole file and loads it. True when the player holds a picture afterwards.
    bool Load(const QString& path);
    // Unloads, then builds the frames (or the still picture) and the canvas.
    bool LoadData(std::span<const uint8_t> bytes);
    // Starts the animation of a GIF of two or more frames; draws a still picture once.
    // Nothing before a successful load.
    void Draw();
    // Ends the animation within one frame; frames, canvas and the current frame stay, so a
    // later Draw goes on where it stopped.
    void Stop();
    // Stops and releases everything.
    void Unload();

    // The logical screen size of a GIF, or the still picture's size; empty when unloaded.
    [[nodiscard]] QSize GetSize() const;
    [[nodiscard]] bool loaded() const;
    // More than one frame is played.
    [[nodiscard]] bool animated() const;
    // Draws the canvas scaled into target (smooth scaling when it shrinks).
    void PaintCanvas(QPainter& painter, const QRect& target) const;
    // A copy of the canvas as it is now (tests, the wallpaper).
    [[nodiscard]] QImage CanvasCopy() const;

signals:
    // A frame was drawn onto the canvas (emitted from the animation thread; connect queued).
    void FrameDrawn();

private:
    // The animation thread: draws, waits on the exit event, disposes and steps, until Stop.
    void Animate();

    struct State;
    State* state_;
};

}  // namespace snap
