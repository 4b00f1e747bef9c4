// The preview on a 4000 x 3000 JPEG and the slide show over 1,000 pictures, as a timed GUI
// scenario. Prints, as JSON lines: the time until the stored thumbnail is drawn stretched
// (quick preview), the time until the fitted picture is swapped in and until the picture is
// decoded at its own size (which the full-screen window needs), the longest
// gap of a 10 ms timer on the window thread meanwhile, the time vipsthumbnail needs for the
// same size when it is installed (one process per picture, writing a JPEG), and the resident
// memory while the full-screen window steps through 1,000 pictures.
//
// usage: preview_bench [RUNS]   (default 5; run with QT_QPA_PLATFORM=offscreen or on an X
// server)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <string>
#include <vector>

#include "benchrandom.h"
#include "common/fixedtext.h"
#include "picture/jpegcodec.h"
#include "picture/thumbnail.h"
#include "processstatus.h"
#include "records/newrecords.h"
#include "records/settingsstore.h"
#include "store/projectdialogs.h"
#include "ui/appsession.h"
#include "ui/browser/thumbview.h"
#include "ui/preview/fullscreen.h"
#include "ui/preview/previewbar.h"

namespace {

constexpr int kAreaSide = 400;
constexpr int kSlides = 1000;
constexpr int kSlideFiles = 20;

class CQuietDialogs : public snap::ProjectDialogs {
public:
    std::optional<std::string> AskFileName(FileDialogKind, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> AskPassword() override { return std::nullopt; }
    void ShowMessage(std::string_view) override {}
    bool AskQuestion(std::string_view) override { return false; }
};

// The CPU time of the calling thread in nanoseconds.
qint64 ThreadCpuNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<qint64>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// The longest gap between ticks of a 10 ms timer on the window thread since the last Reset,
// and the most CPU time the window thread used between two ticks: on a busy machine the gap
// also holds the time the thread waited for a processor, the CPU time only its own work.
class CStallMeter : public QObject {
public:
    CStallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this, [this] {
            longest_ = std::max(longest_, clock_.restart());
            const qint64 cpu = ThreadCpuNanoseconds();
            longestCpu_ = std::max(longestCpu_, cpu - lastCpu_);
            lastCpu_ = cpu;
        });
        Reset();
        timer_.start();
    }
    void Reset() {
        clock_.restart();
        lastCpu_ = ThreadCpuNanoseconds();
        longest_ = 0;
        longestCpu_ = 0;
    }
    [[nodiscard]] qint64 longest() const { return longest_; }
    [[nodiscard]] double longestCpuMs() const { return static_cast<double>(longestCpu_) / 1e6; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
    qint64 lastCpu_ = 0;
    qint64 longestCpu_ = 0;
};

void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the event loop until the preview has its decoded picture (at most 10 s).
void WaitUntilSettled(const snap::CPreviewBar& preview) {
    QElapsedTimer clock;
    clock.start();
    while (preview.decoding() && clock.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
}

// A photo-like picture: smooth gradients with noise, so that the JPEG has a real size.
snap::CBitmap32 Photo(int width, int height, uint32_t seed) {
    snap::CBitmap32 bitmap;
    if (!bitmap.Allocate(width, height)) std::abort();
    snap::bench::CBenchRandom random(seed);
    for (int y = 0; y < height; ++y) {
        uint8_t* pixel = bitmap.row(y);
        for (int x = 0; x < width; ++x, pixel += 4) {
            const int noise = static_cast<int>(random.Below(24));
            pixel[0] = static_cast<uint8_t>((x * 255 / width + noise) & 0xFF);
            pixel[1] = static_cast<uint8_t>((y * 255 / height + noise) & 0xFF);
            pixel[2] = static_cast<uint8_t>(((x + y) / 16 + noise + seed * 40) & 0xFF);
            pixel[3] = 255;
        }
    }
    return bitmap;
}

std::string WriteJpeg(const std::string& path, const snap::CBitmap32& bitmap) {
    const auto jpeg = snap::EncodeJpeg(bitmap, size_t{256} << 20);
    if (!jpeg) std::abort();
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg->data()),
               static_cast<std::streamsize>(jpeg->size()));
    return path;
}

void AddPicture(snap::CAppSession& session, int taskId, const std::string& savedName, int width,
                int height, const snap::CBitmap32& thumbnail) {
    snap::PictureFileRecord record = snap::EmptyPictureFileRecord();
    record.taskId = taskId;
    snap::SetText(record.savedName, savedName);
    snap::SetText(record.fileName, savedName);
    snap::SetText(record.url, "http://example.org/" + savedName);
    record.width = width;
    record.height = height;
    record.type = 5;
    if (!session.project().pictures.AddPicture(record, &thumbnail)) std::abort();
}

qint64 Median(std::vector<qint64> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

double Milliseconds(qint64 nanoseconds) {
    return static_cast<double>(nanoseconds) / 1e6;
}

// vipsthumbnail making a picture of the same size, one process per run; -1 when absent.
double VipsMilliseconds(const QString& picture, const QString& folder, int runs) {
    const QString vips = QStandardPaths::findExecutable(QStringLiteral("vipsthumbnail"));
    if (vips.isEmpty()) return -1;
    std::vector<qint64> times;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer clock;
        clock.start();
        QProcess process;
        process.start(vips, {picture, QStringLiteral("-s"), QStringLiteral("%1x%1").arg(kAreaSide),
                             QStringLiteral("-o"), folder + QStringLiteral("/vips.jpg")});
        if (!process.waitForFinished(30000) || process.exitCode() != 0) return -1;
        times.push_back(clock.nsecsElapsed());
    }
    return Milliseconds(Median(times));
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    QTemporaryDir work;
    qputenv("SNAPGARNER_HOME", work.path().toUtf8());
    snap::CMemorySettingsStore store;
    CQuietDialogs dialogs;
    snap::CAppSession session(store, dialogs, work.filePath("Snapgarner.prf").toStdString(),
                              work.path().toStdString());
    snap::CProjectFile& project = session.project();
    if (!project.Create(work.filePath("Bench.SGP").toStdString())) std::abort();
    project.AddTask(snap::NewRootRecord());
    project.AddTask(snap::NewTaskRecord(*project.FindTask(0), project.idCounter));
    project.AddTask(snap::NewTaskRecord(*project.FindTask(0), project.idCounter));
    const std::string folder = project.folder();

    // Task 1: the 4000 x 3000 picture with its stored thumbnail.
    const std::string big = WriteJpeg(folder + "big.jpg", Photo(4000, 3000, 1));
    snap::CThumbnail builder;
    builder.maxWidth = 80;
    builder.maxHeight = 80;
    const snap::CThumbBmp* made = builder.MakeThumbnail(big, "big.jpg");
    if (!made) std::abort();
    auto holder = std::make_shared<snap::CThumbBmp>(*made);
    AddPicture(session, 1, "big.jpg", 4000, 3000, holder->bitmap);
    // Task 2: the slide show's pictures, 1600 x 1200, a few files shown over and over.
    for (int i = 0; i < kSlideFiles; ++i) {
        (void)WriteJpeg(folder + "s" + std::to_string(i) + ".jpg",
                        Photo(1600, 1200, static_cast<uint32_t>(i + 2)));
    }
    for (int i = 0; i < kSlides; ++i) {
        AddPicture(session, 2, "s" + std::to_string(i % kSlideFiles) + ".jpg", 1600, 1200,
                   holder->bitmap);
    }

    snap::CThumbView view(session);
    view.ProjectReplaced();
    view.SelectTask(true, 1);
    snap::CPreviewBar preview(session);
    preview.resize(kAreaSide, kAreaSide);
    preview.show();
    RunEventsFor(300);
    CStallMeter meter;

    std::vector<qint64> quick, fitted, full, stalls;
    double stallCpuMs = 0;
    QElapsedTimer clock;
    QObject::connect(&preview, &snap::CPreviewBar::FittedPictureShown, &preview,
                     [&] { fitted.push_back(clock.nsecsElapsed()); });
    for (int i = 0; i < runs; ++i) {
        preview.ShowPicture(nullptr, nullptr);
        RunEventsFor(50);
        meter.Reset();
        clock.start();
        preview.ShowPicture(&view, holder);
        quick.push_back(clock.nsecsElapsed());
        WaitUntilSettled(preview);
        full.push_back(clock.nsecsElapsed());
        RunEventsFor(20);
        stalls.push_back(meter.longest());
        stallCpuMs = std::max(stallCpuMs, meter.longestCpuMs());
        if (!preview.stillShown() || preview.displayImage().width() != kAreaSide) std::abort();
    }
    // The same with the full-screen window open at "Full Size": the picture is shrunk to the
    // 2000 x 2000 canvas as well.
    session.settings().fitPage = 1;
    preview.ToggleFullScreen(false);
    RunEventsFor(200);
    std::vector<qint64> fullScreenFull;
    double fullScreenCpuMs = 0;
    for (int i = 0; i < runs; ++i) {
        preview.ShowPicture(nullptr, nullptr);
        RunEventsFor(50);
        meter.Reset();
        clock.start();
        preview.ShowPicture(&view, holder);
        WaitUntilSettled(preview);
        fullScreenFull.push_back(clock.nsecsElapsed());
        RunEventsFor(20);
        fullScreenCpuMs = std::max(fullScreenCpuMs, meter.longestCpuMs());
        if (preview.fullScreen()->layout().shown.width != 2000) std::abort();
    }
    preview.ToggleFullScreen(false);
    std::printf(
        "{\"fullScreen\": \"Full Size\", \"fullPictureMs\": %.1f, "
        "\"longestWindowThreadCpuMs\": %.1f}\n",
        Milliseconds(Median(fullScreenFull)), fullScreenCpuMs);
    const double vips = VipsMilliseconds(QString::fromStdString(big), work.path(), runs);
    std::printf(
        "{\"picture\": \"4000x3000 JPEG\", \"area\": %d, \"runs\": %d, \"quickPreviewMs\": %.1f, "
        "\"fittedPictureMs\": %.1f, \"fullPictureMs\": %.1f, \"longestStallMs\": %lld, "
        "\"longestWindowThreadCpuMs\": %.1f, \"vipsthumbnailMs\": %.1f}\n",
        kAreaSide, runs, Milliseconds(Median(quick)),
        fitted.empty() ? -1.0 : Milliseconds(Median(fitted)), Milliseconds(Median(full)),
        static_cast<long long>(*std::max_element(stalls.begin(), stalls.end())), stallCpuMs, vips);
    std::fflush(stdout);

    // The slide show's steps, each waited for, with the full-screen window open.
    QObject::connect(&view, &snap::CThumbView::CurrentPictureChanged, &preview,
                     [&](const std::shared_ptr<const snap::CThumbBmp>& shown) {
                         preview.ShowPicture(&view, shown);
                     });
    view.SelectTask(true, 2);
    WaitUntilSettled(preview);
    preview.ToggleFullScreen(false);
    RunEventsFor(100);
    clock.start();
    meter.Reset();
    for (int step = 1; step <= kSlides; ++step) {
        (void)view.pager().SelectNext(true);
        WaitUntilSettled(preview);
        if (step == 1 || step % 250 == 0) {
            std::printf("{\"slide\": %d, \"rssKB\": %ld, \"elapsedS\": %.1f}\n", step,
                        snap::bench::ResidentKilobytes(),
                        static_cast<double>(clock.elapsed()) / 1000.0);
            std::fflush(stdout);
        }
    }
    std::printf("{\"slides\": %d, \"longestStallMs\": %lld, \"longestWindowThreadCpuMs\": %.1f}\n",
                kSlides, static_cast<long long>(meter.longest()), meter.longestCpuMs());
    preview.StopShowing();
    return 0;
}
