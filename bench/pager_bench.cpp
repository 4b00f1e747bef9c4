// The picture views' page model over a 200,000-picture project held in memory: the first page
// of 500, paging, the eleven sorts with the reload of the page, task changes and a page of the
// search results. Every step runs on the window thread, so each one is what the event loop
// waits for.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "benchrandom.h"
#include "common/fixedtext.h"
#include "records/appsettings.h"
#include "store/picturebase.h"
#include "store/picturepager.h"

namespace {

constexpr int kRows = 200000;
constexpr int kTasks = 20;
constexpr int kPerPage = 500;

// The data every run builds alike.
class Random : public snap::bench::CBenchRandom {
public:
    Random() : CBenchRandom(88172645u) {}
};

// Rows as a long crawl leaves them: tasks interleaved, 1 in 20 deleted, 1 in 10 checked.
std::vector<snap::PictureRecord> MakeRows() {
    static const char* kNotes[] = {"", "", "", "sunset", "cat on a sofa", "beach 2004", "Zebra"};
    Random random;
    std::vector<snap::PictureRecord> rows(kRows);
    for (int i = 0; i < kRows; ++i) {
        snap::PictureRecord& r = rows[i];
        r.filePos = 19 + 436 * i;
        r.pictureId = i + 1;
        r.taskId = static_cast<int32_t>(1 + random.Below(kTasks));
        snap::SetText(r.savedName, random.Name(1) + "\\" + random.Name(20) + ".jpg");
        snap::SetText(r.fileName, random.Name(3 + random.Below(20)) + ".jpg");
        snap::SetText(r.notes, kNotes[random.Below(7)]);
        r.url = "http://site" + std::to_string(random.Below(300)) + ".example.test/gallery/" +
                std::to_string(random.Below(5000)) + "/page" + std::to_string(random.Below(50)) +
                ".html";
        r.created = static_cast<int32_t>(900000000 + random.Below(400000000));
        r.downloaded = 1100000000 + i * 7;
        r.size = static_cast<int32_t>(1000 + random.Below(5000000));
        r.width = static_cast<int32_t>(50 + random.Below(3000));
        r.height = static_cast<int32_t>(50 + random.Below(3000));
        r.dpi = std::vector<int32_t>{72, 96, 150, 300}[random.Below(4)];
        r.colorDepth = 24;
        r.type = static_cast<uint8_t>(1 + random.Below(10));
        r.state = random.Below(20) == 0 ? 2 : (random.Below(10) == 0 ? 1 : 0);
    }
    return rows;
}

// A database that is not open on disk: its rows, and for the search view a result set of the
// rows whose notes are not empty (about half).
struct Project {
    snap::CPictureBase base;
    snap::AppSettings settings;
    snap::PagerObserver observer;  // the view's drawing is not measured here
    Project() {
        settings.picturesPerPage = kPerPage;
        std::vector<snap::PictureRecord> rows = MakeRows();
        std::vector<snap::PictureRecord> found;
        for (const snap::PictureRecord& row : rows) {
            if (row.notes[0] != 0) found.push_back(row);
        }
        base.rows.Assign(std::move(rows));
        base.searchResults.Assign(std::move(found));
    }
    std::unique_ptr<snap::CPicturePager> Pager(snap::PagerKind kind) {
        auto pager = std::make_unique<snap::CPicturePager>(base, kind, settings, observer);
        pager->Reset("/tmp/none.files/");
        return pager;
    }
};

Project& Shared() {
    static Project project;
    return project;
}

// Showing the first page of the project (task 0) or of one task: the count, the page of 500
// and its items with their tool tips.
void BM_FirstPageLoad(benchmark::State& state) {
    auto pager = Shared().Pager(snap::PagerKind::Pictures);
    const auto task = static_cast<int32_t>(state.range(0));
    for (auto _ : state) pager->SelectTask(true, task);
    state.counters["items"] = static_cast<double>(pager->items().size());
}
BENCHMARK(BM_FirstPageLoad)->ArgName("task")->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);

// Next page from the first to the last, then back to the first.
void BM_PageNext(benchmark::State& state) {
    auto pager = Shared().Pager(snap::PagerKind::Pictures);
    pager->SelectTask(true, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        if (!pager->LoadPage(snap::PageAction::Next)) pager->LoadPage(snap::PageAction::First);
    }
}
BENCHMARK(BM_PageNext)->ArgName("task")->Arg(0)->Arg(7)->Unit(benchmark::kMillisecond);

// The last page, which walks the whole list, alternating with the first.
void BM_PageLastAndFirst(benchmark::State& state) {
    auto pager = Shared().Pager(snap::PagerKind::Pictures);
    pager->SelectTask(true, 0);
    bool last = true;
    for (auto _ : state) {
        pager->LoadPage(last ? snap::PageAction::Last : snap::PageAction::First);
        last = !last;
    }
}
BENCHMARK(BM_PageLastAndFirst)->Unit(benchmark::kMillisecond);

// The page box: a page in the middle.
void BM_TypedMiddlePage(benchmark::State& state) {
    auto pager = Shared().Pager(snap::PagerKind::Pictures);
    pager->SelectTask(true, 0);
    const int32_t middle = pager->pageBar().pageCount / 2;
    int64_t page = middle;
    for (auto _ : state) {
        pager->GoToTypedPage(page);
        page = page == middle ? middle + 1 : middle;
    }
}
BENCHMARK(BM_TypedMiddlePage)->Unit(benchmark::kMillisecond);

// The rows in the order of another key, as after an earlier sort, so that no sort starts from
// rows already (or reversely) in its order.
void Scramble(benchmark::State& state, snap::CPictureList& rows, int key) {
    state.PauseTiming();
    rows.Sort(true, key == snap::kSortByCreated ? snap::kSortBySize : snap::kSortByCreated);
    state.ResumeTiming();
}

// A sort from the menu or the header with the reload of the page holding the selected picture.
void BM_SortAndReload(benchmark::State& state) {
    auto pager = Shared().Pager(snap::PagerKind::Pictures);
    const int key = static_cast<int>(state.range(0));
    pager->SelectTask(true, static_cast<int32_t>(state.range(1)));
    pager->LoadPage(snap::PageAction::GoTo, 3);
    pager->ItemSelected(250);
    bool ascending = false;
    for (auto _ : state) {
        Scramble(state, Shared().base.rows, key);
        pager->Sort(ascending, key);
        ascending = !ascending;
    }
    pager->Sort(true, snap::kSortByDownloaded);
}
BENCHMARK(BM_SortAndReload)
    ->ArgNames({"key", "task"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 11, 1), {0}})
    ->Args({snap::kSortByName, 7})
    ->Args({snap::kSortByReferrer, 7})
    ->Unit(benchmark::kMillisecond);

// Task selections in the project window: all tasks and a task (regrouping or restoring the
// key order), and one task to another.
void BM_SelectTaskSwitch(benchmark::State& state) {
    auto pager = Shared().Pager(snap::PagerKind::Pictures);
    const auto from = static_cast<int32_t>(state.range(0));
    const auto to = static_cast<int32_t>(state.range(1));
    pager->Sort(true, snap::kSortByName);
    bool flip = false;
    for (auto _ : state) {
        pager->SelectTask(false, flip ? from : to);
        flip = !flip;
    }
    pager->Sort(true, snap::kSortByDownloaded);
    pager->SelectTask(false, 0);
}
BENCHMARK(BM_SelectTaskSwitch)
    ->ArgNames({"from", "to"})
    ->Args({0, 7})
    ->Args({7, 8})
    ->Unit(benchmark::kMillisecond);

// The search view over about 100,000 results: page 1 after a search, and a sort of the results.
void BM_SearchPageLoad(benchmark::State& state) {
    auto pager = Shared().Pager(snap::PagerKind::Search);
    for (auto _ : state) pager->SelectTask(true, 0);
    state.counters["results"] = static_cast<double>(pager->pageBar().total);
}
BENCHMARK(BM_SearchPageLoad)->Unit(benchmark::kMillisecond);

void BM_SearchSortAndReload(benchmark::State& state) {
    auto pager = Shared().Pager(snap::PagerKind::Search);
    pager->SelectTask(true, 0);
    bool ascending = false;
    for (auto _ : state) {
        Scramble(state, Shared().base.searchResults, static_cast<int>(state.range(0)));
        pager->Sort(ascending, static_cast<int>(state.range(0)));
        ascending = !ascending;
    }
}
BENCHMARK(BM_SearchSortAndReload)
    ->ArgName("key")
    ->Arg(snap::kSortByName)
    ->Arg(snap::kSortByReferrer)
    ->Arg(snap::kSortBySize)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
