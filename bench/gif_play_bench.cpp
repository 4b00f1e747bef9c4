// The GIF player's timing: a generated 200-frame animated GIF (320 x 240, each frame a moving
// block over the whole screen, delays of 5 to 12 hundredths) is played by CPictureEx with an
// offscreen target window. Prints, as JSON lines, how long each frame stayed on the canvas
// against the time its delay asks for (the largest and the mean difference, in ms and in per
// cent), the time of one full cycle against the sum of the delays, and the same for the
// repaints of the target window.
//
// usage: gif_play_bench [CYCLES]   (default 1; run with QT_QPA_PLATFORM=offscreen or on an X
// server)

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QWidget>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "picture/gifanimation.h"
#include "picture/gifframes.h"
#include "ui/preview/pictureex.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kFrames = 200;
constexpr int kWidth = 320;
constexpr int kHeight = 240;

int DelayOf(int frame) {
    return 5 + frame % 8;
}

std::vector<uint8_t> MakeGif() {
    std::vector<snap::test::AnimFrame> frames;
    for (int i = 0; i < kFrames; ++i) {
        snap::test::AnimFrame f;
        f.width = kWidth;
        f.height = kHeight;
        f.delay = DelayOf(i);
        f.indices.assign(size_t(kWidth) * kHeight, uint8_t(i % 4));
        for (int y = 60; y < 180; ++y)
            for (int x = 0; x < 80; ++x) f.indices[size_t(y) * kWidth + (x + i) % kWidth] = 4;
        frames.push_back(std::move(f));
    }
    return snap::test::WriteAnimatedGif(kWidth, kHeight, frames);
}

class Target : public QWidget {
public:
    explicit Target(snap::CPictureEx& player) : player_(player) { resize(kWidth, kHeight); }
    std::vector<Clock::time_point> paints;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        player_.PaintCanvas(painter, rect());
        paints.push_back(Clock::now());
    }

private:
    snap::CPictureEx& player_;
};

// Compares the gaps between time stamps with the show times of the frames shown in them.
void Report(const char* what, const std::vector<Clock::time_point>& stamps, size_t frames) {
    std::vector<double> offPercent;
    double largestMs = 0, sumMs = 0, asked = 0;
    for (size_t i = 1; i < stamps.size() && i <= frames; ++i) {
        const double shown =
            std::chrono::duration<double, std::milli>(stamps[i] - stamps[i - 1]).count();
        const int ask = snap::GifFrameShowMs(DelayOf(int((i - 1) % kFrames)));
        const double off = std::abs(shown - ask);
        largestMs = std::max(largestMs, off);
        sumMs += off;
        asked += ask;
        offPercent.push_back(100.0 * off / ask);
    }
    if (offPercent.empty()) return;
    const size_t gaps = offPercent.size();
    std::sort(offPercent.begin(), offPercent.end());
    auto percentile = [&](double p) {
        return offPercent[std::min(gaps - 1, size_t(p / 100.0 * double(gaps)))];
    };
    const double total =
        std::chrono::duration<double, std::milli>(stamps[gaps] - stamps[0]).count();
    std::printf(
        "{\"what\":\"%s\",\"frames\":%zu,\"mean_off_ms\":%.2f,\"largest_off_ms\":%.2f,"
        "\"off_percent_p50\":%.1f,\"off_percent_p95\":%.1f,\"off_percent_max\":%.1f,"
        "\"frames_within_10_percent\":%zu,\"total_ms\":%.1f,\"asked_total_ms\":%.1f,"
        "\"total_off_percent\":%.2f}\n",
        what, gaps, sumMs / double(gaps), largestMs, percentile(50), percentile(95),
        offPercent.back(),
        size_t(std::count_if(offPercent.begin(), offPercent.end(),
                             [](double p) { return p <= 10.0; })),
        total, asked, 100.0 * (total - asked) / asked);
}

}  // namespace

int main(int argc, char** argv) {
    const int cycles = argc > 1 ? std::max(1, std::atoi(argv[1])) : 1;
    QApplication app(argc, argv);
    const std::vector<uint8_t> gif = MakeGif();
    std::printf("{\"gif_bytes\":%zu}\n", gif.size());

    snap::CPictureEx player;
    Target target(player);
    target.show();
    player.SetTarget(&target);
    QElapsedTimer loading;
    loading.start();
    if (!player.LoadData(gif) || !player.animated()) {
        std::fputs("the player did not take the GIF\n", stderr);
        return 1;
    }
    std::printf("{\"load_ms\":%lld}\n", static_cast<long long>(loading.elapsed()));

    std::mutex lock;
    std::vector<Clock::time_point> drawn;
    QObject::connect(
        &player, &snap::CPictureEx::FrameDrawn, &player,
        [&] {
            std::lock_guard guard(lock);
            drawn.push_back(Clock::now());
        },
        Qt::DirectConnection);
    const size_t frames = size_t(kFrames) * size_t(cycles);
    QObject::connect(
        &player, &snap::CPictureEx::FrameDrawn, &app,
        [&] {
            std::lock_guard guard(lock);
            if (drawn.size() > frames) QApplication::quit();
        },
        Qt::QueuedConnection);
    // The paints of showing the window are not the animation's: only repaints after the
    // first frame count, so each gap lines up with the frame shown in it.
    QApplication::processEvents();
    target.paints.clear();
    player.Draw();
    QApplication::exec();
    player.Stop();
    QApplication::processEvents();
    Report("frames drawn", drawn, frames);
    // Repaints can merge when the window thread falls behind; they are compared only while
    // there is one a frame.
    if (target.paints.size() >= frames)
        Report("target repaints", target.paints, frames);
    else
        std::printf("{\"target_repaints\":%zu}\n", target.paints.size());
    return 0;
}
