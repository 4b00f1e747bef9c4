// The picture browser on a large project, as a timed GUI scenario: a project of 200,000
// pictures (rows and stored thumbnails made in code) is shown in the Pictures view at 500
// pictures per page. Prints, as JSON lines, the time until a page of tiles is drawn with its
// stand-in pictures, until its visible thumbnails are in, the longest gap of a 10 ms timer
// while paging, during each of the eleven sorts and during a search, and the view's memory
// against one page's thumbnails.
//
// usage: browse_bench [PICTURES] [PERPAGE]   (defaults 200000 and 500; run with
// QT_QPA_PLATFORM=offscreen or on an X server)

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QListView>
#include <QTemporaryDir>
#include <QTimer>
#include <cstdio>
#include <random>
#include <string>

#include "common/fixedtext.h"
#include "processstatus.h"
#include "records/newrecords.h"
#include "records/settingsstore.h"
#include "store/picturesearch.h"
#include "store/projectdialogs.h"
#include "ui/appsession.h"
#include "ui/browser/searchview.h"
#include "ui/browser/thumbloader.h"
#include "ui/browser/thumbview.h"
#include "ui/browser/xlistctrl.h"
#include "ui/dialogs/rowprogressdialog.h"

namespace {

class CQuietDialogs : public snap::ProjectDialogs {
public:
    std::optional<std::string> AskFileName(FileDialogKind, const std::string&) override {
        return std::nullopt;
    }
    std::optional<std::string> AskPassword() override { return std::nullopt; }
    void ShowMessage(std::string_view) override {}
    bool AskQuestion(std::string_view) override { return false; }
};

// The longest gap between ticks of a 10 ms timer on the window thread since the last Reset.
class CStallMeter : public QObject {
public:
    CStallMeter() {
        timer_.setTimerType(Qt::PreciseTimer);
        timer_.setInterval(10);
        connect(&timer_, &QTimer::timeout, this,
                [this] { longest_ = std::max(longest_, clock_.restart()); });
        clock_.start();
        timer_.start();
    }
    void Reset() {
        clock_.restart();
        longest_ = 0;
    }
    [[nodiscard]] qint64 longest() const { return longest_; }

private:
    QTimer timer_;
    QElapsedTimer clock_;
    qint64 longest_ = 0;
};

void RunEventsFor(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Runs the operation from the event loop, as a click would, and returns the longest timer gap
// around it.
qint64 StallOf(CStallMeter& meter, const std::function<void()>& operation) {
    RunEventsFor(30);
    meter.Reset();
    QTimer::singleShot(0, operation);
    RunEventsFor(200);
    return meter.longest();
}

void MakeProject(snap::CAppSession& session, const std::string& folder, int pictures) {
    snap::CProjectFile& project = session.project();
    if (!project.Create(folder + "/Big.SGP")) std::abort();
    project.AddTask(snap::NewRootRecord());
    for (int task = 0; task < 4; ++task) {
        project.AddTask(snap::NewTaskRecord(*project.FindTask(0), project.idCounter));
    }
    std::mt19937 random(7);
    snap::CBitmap32 thumbnail;
    (void)thumbnail.Allocate(90, 68);
    for (int y = 0; y < 68; ++y) {
        for (int x = 0; x < 90; ++x) {
            uint8_t* pixel = thumbnail.row(y) + x * 4;
            pixel[0] = static_cast<uint8_t>(x * 2);
            pixel[1] = static_cast<uint8_t>(y * 3);
            pixel[2] = static_cast<uint8_t>(128 + x);
            pixel[3] = 255;
        }
    }
    for (int i = 0; i < pictures; ++i) {
        snap::PictureFileRecord record = snap::EmptyPictureFileRecord();
        record.taskId = 1 + static_cast<int32_t>(random() % 4);
        const std::string name = "picture" + std::to_string(random() % 100000) + ".jpg";
        snap::SetText(record.savedName, "P\\" + std::to_string(i) + ".jpg");
        snap::SetText(record.fileName, name);
        snap::SetText(record.url,
                      "http://example.org/gallery/" + std::to_string(i % 977) + ".html");
        if (i % 3 == 0) snap::SetText(record.notes, "note " + std::to_string(random() % 1000));
        record.created = 1000000000 + static_cast<int32_t>(random() % 300000000);
        record.size = static_cast<int32_t>(random() % 5000000);
        record.width = static_cast<int32_t>(random() % 4000);
        record.height = static_cast<int32_t>(random() % 3000);
        record.dpi = static_cast<int32_t>(random() % 300);
        record.type = static_cast<uint8_t>(1 + random() % 10);
        if (!session.project().pictures.AddPicture(record, &thumbnail)) std::abort();
    }
}

bool VisibleThumbnailsIn(snap::CThumbView& view) {
    const auto [first, last] = view.list()->visibleRows();
    if (first < 0) return false;
    for (int i = first; i <= last; ++i) {
        if (!view.pager().items()[static_cast<size_t>(i)].thumbnail) return false;
    }
    return true;
}

size_t PageThumbnailBytes(const snap::CThumbView& view) {
    size_t bytes = 0;
    for (const snap::PageItem& item : view.pager().items()) {
        if (item.thumbnail)
            bytes += item.thumbnail->bitmap.stride() * item.thumbnail->bitmap.height();
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    const int pictures = argc > 1 ? std::atoi(argv[1]) : 200000;
    const int perPage = argc > 2 ? std::atoi(argv[2]) : 500;
    QTemporaryDir work;
    qputenv("SNAPGARNER_HOME", work.path().toUtf8());
    snap::CMemorySettingsStore store;
    CQuietDialogs dialogs;
    snap::CAppSession session(store, dialogs, work.filePath("Snapgarner.prf").toStdString(),
                              work.path().toStdString());
    session.settings().picturesPerPage = perPage;
    QElapsedTimer clock;
    clock.start();
    MakeProject(session, work.path().toStdString(), pictures);
    std::printf("{\"pictures\": %d, \"perPage\": %d, \"projectMadeSeconds\": %.1f}\n", pictures,
                perPage, static_cast<double>(clock.elapsed()) / 1000.0);

    snap::CThumbView view(session);
    view.resize(1200, 800);
    view.ProjectReplaced();
    view.show();
    RunEventsFor(300);
    CStallMeter meter;
    const long rssBefore = snap::bench::ResidentKilobytes();

    // The first page: drawn with its stand-ins, then its visible thumbnails.
    clock.restart();
    view.SelectTask(true, 0);
    view.list()->currentView()->viewport()->repaint();
    const qint64 pageShownMs = clock.elapsed();
    while (!VisibleThumbnailsIn(view) && clock.elapsed() < 10000) {
        QApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    const qint64 visibleThumbsMs = clock.elapsed();
    std::printf("{\"pageShownMs\": %lld, \"visibleThumbnailsMs\": %lld}\n",
                static_cast<long long>(pageShownMs), static_cast<long long>(visibleThumbsMs));

    // Paging: the longest gap while going through pages.
    qint64 pagingStall = 0;
    for (const snap::PageAction action :
         {snap::PageAction::Next, snap::PageAction::Next, snap::PageAction::Last,
          snap::PageAction::Previous, snap::PageAction::First}) {
        pagingStall =
            std::max(pagingStall, StallOf(meter, [&] { (void)view.pager().LoadPage(action); }));
    }
    std::printf("{\"pagingLongestGapMs\": %lld}\n", static_cast<long long>(pagingStall));

    // The page's thumbnails all in; memory with one page against memory after many more.
    while (view.loader().pending() > 0 && clock.elapsed() < 60000) RunEventsFor(20);
    RunEventsFor(200);
    const size_t pageBytes = PageThumbnailBytes(view);
    const long rssOnePage = snap::bench::ResidentKilobytes();
    for (int page = 0; page < 10; ++page) {
        (void)view.pager().LoadPage(snap::PageAction::Next);
        while (view.loader().pending() > 0) RunEventsFor(10);
        RunEventsFor(50);
    }
    const long rssManyPages = snap::bench::ResidentKilobytes();
    std::printf(
        "{\"pageThumbnailKB\": %zu, \"rssBeforeKB\": %ld, \"rssOnePageKB\": %ld, "
        "\"rssAfter10MorePagesKB\": %ld, \"growthAfter10PagesKB\": %ld}\n",
        pageBytes / 1024, rssBefore, rssOnePage, rssManyPages, rssManyPages - rssOnePage);

    // Each sort, as its menu command does it.
    std::printf("{\"sortLongestGapMs\": {");
    for (int key = 1; key <= 11; ++key) {
        const qint64 stall = StallOf(meter, [&] { view.SortByCommand(key); });
        std::printf("%s\"%d\": %lld", key > 1 ? ", " : "", key, static_cast<long long>(stall));
        std::fflush(stdout);
    }
    std::printf("}}\n");

    // A search over every row, with its progress window, then the Search view's first page.
    snap::CSearchView search(session);
    search.resize(1200, 800);
    search.ProjectReplaced();
    search.show();
    RunEventsFor(100);
    snap::SearchCriteria criteria;
    criteria.urlText = "gallery/1";
    const snap::CPictureSearch run(criteria, nullptr);
    size_t found = 0;
    const qint64 searchStall = StallOf(meter, [&] {
        snap::CRowProgressDialog progress(QStringLiteral("Searching pictures..."), &view);
        (void)run.Run(session.project().pictures, progress);
        found = session.project().pictures.searchResults.size();
    });
    const qint64 resultStall = StallOf(meter, [&] { search.SelectTask(true, 0); });
    std::printf(
        "{\"searchLongestGapMs\": %lld, \"found\": %zu, \"searchPageLongestGapMs\": %lld}\n",
        static_cast<long long>(searchStall), found, static_cast<long long>(resultStall));
    return 0;
}
