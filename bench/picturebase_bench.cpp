// The picture database at 200,000 pictures: opening, the eleven sorts, counting and paging,
// flushed additions, the duplicate lookup, and the memory a row costs.

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <stdlib.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "benchrandom.h"
#include "common/bytes.h"
#include "common/fixedtext.h"
#include "processstatus.h"
#include "store/picturebase.h"

namespace {

// The row count of the shared database, and the divisor that turns the memory growth of one open
// into bytes per row.
constexpr int kRows = 200000;
// Task ids are drawn from 1 to 20, so filtering on task 7 keeps roughly one row in twenty, about
// 10,000 of the 200,000.
constexpr int kTasks = 20;

// The data every run builds alike.
class Random : public snap::bench::CBenchRandom {
public:
    // A fixed seed means every new Random restarts the same sequence, so the shared database and
    // each database built for the duplicate lookup get the same rows in the same order.
    Random() : CBenchRandom(2463534242u) {}
};

// A database of n rows written straight to disk, as a long crawl would have left it.
std::string MakeDatabase(const std::string& folder, int n, Random& random) {
    const std::string path = folder + "/SnapInfo.dat";
    std::ofstream out(path, std::ios::binary);
    // The 19-byte header is a 7-byte tag followed by three little-endian 32-bit values at offsets
    // 7, 11 and 15, the first being the row count: 7 + 3 × 4 = 19.
    std::vector<uint8_t> bytes(19, 0);
    std::memcpy(bytes.data(), "SGD0110", 7);
    snap::StoreLE<int32_t>(bytes, 7, n);
    snap::StoreLE<int32_t>(bytes, 11, 436);
    snap::StoreLE<int32_t>(bytes, 15, 19);
    out.write(reinterpret_cast<const char*>(bytes.data()), 19);
    // Three of the eight entries are empty, so about 3 in 8 rows get no notes.
    static const char* kWords[] = {"",           "",      "",    "sunset", "cat on a sofa",
                                   "beach 2004", "Zebra", "misc"};
    for (int i = 0; i < n; ++i) {
        snap::PictureFileRecord r = snap::EmptyPictureFileRecord();
        r.taskId = static_cast<int32_t>(1 + random.Below(kTasks));
        r.pictureId = i + 1;
        snap::SetText(r.notes, kWords[random.Below(8)]);
        // Only the first 20 bytes of this key are copied into nameKey below, with no terminator,
        // while savedName gets the whole key plus ".jpg".
        const std::string key = random.Name(1) + "\\" + random.Name(20);
        snap::SetText(r.savedName, key + ".jpg");
        std::memcpy(r.nameKey, key.data(), 20);
        snap::SetText(r.fileName, random.Name(3 + random.Below(20)) + ".jpg");
        r.created = static_cast<int32_t>(900000000 + random.Below(400000000));
        // The download time rises by 7 with each row, so sorting by it keeps the order in which
        // the rows were written.
        r.downloaded = 1100000000 + i * 7;
        snap::SetText(r.url, "http://site" + std::to_string(random.Below(300)) +
                                 ".example.test/gallery/" + std::to_string(random.Below(5000)) +
                                 "/page" + std::to_string(random.Below(50)) + ".html");
        r.frames = 1;
        r.width = static_cast<int32_t>(50 + random.Below(3000));
        r.height = static_cast<int32_t>(50 + random.Below(3000));
        r.dpi = static_cast<int32_t>(std::vector<int>{72, 96, 150, 300}[random.Below(4)]);
        r.colorDepth = 24;
        r.size = static_cast<int32_t>(1000 + random.Below(5000000));
        r.type = static_cast<uint8_t>(1 + random.Below(10));
        // One row in 20 gets state 2; of the rest, one in 10 gets state 1. That gives about 5%
        // state 2, 9.5% state 1 and 85.5% state 0.
        r.state = random.Below(20) == 0 ? 2 : (random.Below(10) == 0 ? 1 : 0);
        // The record's bytes go to disk exactly as they are laid out in memory, so the file
        // follows PictureFileRecord's layout on this platform.
        out.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
    return path;
}

// One folder with a 200,000-row database for the whole run, removed at exit.
struct Fixture {
    std::string folder;
    std::string path;
    Fixture() {
        char pattern[] = "/tmp/picturebench.XXXXXX";
        // mkdtemp replaces the XXXXXX in pattern and creates the folder.
        folder = ::mkdtemp(pattern);
        Random random;
        path = MakeDatabase(folder, kRows, random);
    }
    // Fixture is a function-local static, so the folder and its database are removed once, at
    // program exit.
    ~Fixture() { std::filesystem::remove_all(folder); }
};

Fixture& Shared() {
    // Built on first use, so the 200,000-row file is written once and only if a benchmark asks for
    // it.
    static Fixture fixture;
    return fixture;
}

// One opened database shared by the list benchmarks.
snap::CPictureBase& OpenedBase() {
    // Open's result is ignored. Every list benchmark shares this one base and changes its sort and
    // filter, which is why each one sets task 0 again when it finishes.
    static std::unique_ptr<snap::CPictureBase> base = [] {
        auto b = std::make_unique<snap::CPictureBase>();
        (void)b->Open(Shared().path);
        return b;
    }();
    return *base;
}

// Memory per row: resident memory after the open, and the peak during it, over the rows.
void BM_MemoryPerRow(benchmark::State& state) {
    const std::string path = Shared().path;
    for (auto _ : state) {
        ::malloc_trim(0);
        { std::ofstream("/proc/self/clear_refs") << "5"; }  // resets the peak
        const long before = snap::bench::StatusKilobytes("VmRSS:");
        snap::CPictureBase base;
        if (!base.Open(path)) state.SkipWithError("open failed");
        const long after = snap::bench::StatusKilobytes("VmRSS:");
        const long peak = snap::bench::StatusKilobytes("VmHWM:");
        state.counters["rows"] = static_cast<double>(base.rows.size());
        // Kilobytes become bytes: a growth of 100,000 KB is 102,400,000 bytes, which over 200,000
        // rows is 512 bytes a row.
        state.counters["resident_bytes_per_row"] = double(after - before) * 1024.0 / kRows;
        state.counters["peak_bytes_per_row"] = double(peak - before) * 1024.0 / kRows;
    }
}
// A single iteration is enough, since this benchmark reports counters rather than a time.
BENCHMARK(BM_MemoryPerRow)->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_Open200k(benchmark::State& state) {
    const std::string path = Shared().path;
    for (auto _ : state) {
        snap::CPictureBase base;
        if (!base.Open(path)) state.SkipWithError("open failed");
        state.PauseTiming();  // closing and freeing are not part of the open
        base.Close();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Open200k)->Unit(benchmark::kMillisecond);

// Each sort starts from another key's order, so no sort runs on already sorted rows.
void BM_Sort200k(benchmark::State& state) {
    snap::CPictureList& rows = OpenedBase().rows;
    const int key = static_cast<int>(state.range(0));
    const int32_t task = static_cast<int32_t>(state.range(1));
    // Rows are scrambled by creation time, or by size when creation time is itself the key under
    // test.
    const int scramble = key == snap::kSortByCreated ? snap::kSortBySize : snap::kSortByCreated;
    // The filter is set outside the timed loop; task 0 means all tasks.
    rows.CountForTask(task);
    bool ascending = true;
    for (auto _ : state) {
        state.PauseTiming();
        rows.Sort(true, scramble);
        state.ResumeTiming();
        benchmark::DoNotOptimize(rows.Sort(ascending, key));
        // The direction alternates, so the timed sorts cover both ascending and descending order.
        ascending = !ascending;
    }
    rows.CountForTask(0);
}
// All eleven keys run unfiltered, and three of them also run with the filter on task 7.
BENCHMARK(BM_Sort200k)
    ->ArgNames({"key", "task"})
    ->ArgsProduct({benchmark::CreateDenseRange(1, 11, 1), {0}})
    ->Args({snap::kSortByName, 7})
    ->Args({snap::kSortByReferrer, 7})
    ->Args({snap::kSortBySize, 7})
    ->Unit(benchmark::kMillisecond);

// What a page load costs: the count, then the middle page.
void BM_CountAndFetchMiddlePage(benchmark::State& state) {
    snap::CPictureList& rows = OpenedBase().rows;
    const int32_t task = static_cast<int32_t>(state.range(0));
    rows.Sort(true, snap::kSortByDownloaded);
    for (auto _ : state) {
        const int32_t total = rows.CountForTask(task);
        // This is a ceiling division by 24 rows a page. For 200,000 rows, 199,999 / 24 + 1 = 8334
        // pages, and the fetched page is 8334 / 2 + 1 = 4168. With no rows it gives one page, and
        // page 1 is fetched.
        const int32_t pages = (total - 1) / 24 + 1;
        benchmark::DoNotOptimize(rows.FetchPage(task, 24, pages / 2 + 1));
    }
    rows.CountForTask(0);
}
BENCHMARK(BM_CountAndFetchMiddlePage)
    ->ArgName("task")
    ->Arg(0)
    ->Arg(7)
    ->Unit(benchmark::kMicrosecond);

// Changing the filter between all tasks and one task regroups or re-sorts the rows.
void BM_SwitchTaskFilter(benchmark::State& state) {
    snap::CPictureList& rows = OpenedBase().rows;
    rows.Sort(true, snap::kSortByName);
    int32_t task = 0;
    for (auto _ : state) {
        // The filter flips between 0 and 7 on every iteration, so each timed call is a real
        // switch.
        task = task == 0 ? 7 : 0;
        benchmark::DoNotOptimize(rows.CountForTask(task));
    }
    rows.CountForTask(0);
}
BENCHMARK(BM_SwitchTaskFilter)->Unit(benchmark::kMillisecond);

// 10,000 flushed additions to a database that already holds 200,000 rows (range 1: with a
// 90 x 80 thumbnail each).
void BM_AddPicture10k(benchmark::State& state) {
    const bool withThumbnails = state.range(0) != 0;
    snap::CBitmap32 thumbnail;
    if (!thumbnail.Allocate(90, 80)) state.SkipWithError("no bitmap");
    for (int y = 0; y < 80; ++y) {
        // A row of 90 pixels at 4 bytes each is 360 bytes, so every byte of the thumbnail is
        // filled.
        for (int x = 0; x < 360; ++x) thumbnail.row(y)[x] = static_cast<uint8_t>(x * 3 + y);
    }
    char pattern[] = "/tmp/picturebench-add.XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    const std::string path = folder + "/SnapInfo.dat";
    Random random;
    for (auto _ : state) {
        state.PauseTiming();
        // Each iteration starts again from the unchanged 200,000-row file with no thumbnail file,
        // so additions from earlier iterations don't pile up.
        std::filesystem::copy_file(Shared().path, path,
                                   std::filesystem::copy_options::overwrite_existing);
        std::filesystem::remove(folder + "/Thumbnail.dat");
        snap::CPictureBase base;
        if (!base.Open(path)) state.SkipWithError("open failed");
        snap::PictureFileRecord record = snap::EmptyPictureFileRecord();
        record.taskId = 3;
        snap::SetText(record.fileName, "added.jpg");
        snap::SetText(record.url, "http://example.test/added/");
        state.ResumeTiming();
        for (int i = 0; i < 10000; ++i) {
            // random keeps running across iterations, so every addition gets a new key; the rest
            // of the record is reused unchanged.
            const std::string key = "n\\" + random.Name(20);
            std::memcpy(record.nameKey, key.data(), 20);
            snap::SetText(record.savedName, key + ".jpg");
            if (!base.AddPicture(record, withThumbnails ? &thumbnail : nullptr)) {
                state.SkipWithError("add failed");
                break;
            }
        }
    }
    std::filesystem::remove_all(folder);
    // An inverted, iteration-invariant rate of 10,000 per iteration reports the time one addition
    // takes.
    state.counters["per_add_us"] = benchmark::Counter(
        10000, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
// Flushing dominates, so the rate is taken over the wall time.
BENCHMARK(BM_AddPicture10k)
    ->ArgName("thumbnails")
    ->Arg(0)
    ->Arg(1)
    ->UseRealTime()
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);

// 10,000 lookups, half of them hits, against databases of different sizes.
void BM_DuplicateLookup10k(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    char pattern[] = "/tmp/picturebench-dup.XXXXXX";
    const std::string folder = ::mkdtemp(pattern);
    Random random;
    // Each size gets its own freshly written database in its own folder, apart from the shared
    // one.
    const std::string path = MakeDatabase(folder, n, random);
    snap::CPictureBase base;
    if (!base.Open(path)) state.SkipWithError("open failed");
    std::vector<std::string> names;
    // The hit half is the first 5,000 stored 20-byte keys, each with a different tail appended. At
    // 5,000 rows, every row is used.
    for (const snap::PictureRecord& row : base.rows.AllRows()) {
        if (names.size() == 5000) break;
        names.push_back(std::string(row.nameKey, 20) + "tail.jpg");
    }
    while (names.size() < 10000) names.push_back("q\\" + random.Name(20) + ".jpg");
    for (auto _ : state) {
        int held = 0;
        // Counting the results into held, which is then passed to DoNotOptimize, keeps the lookups
        // from being optimized away.
        for (const std::string& name : names) held += base.HoldsPictureNamed(name) ? 1 : 0;
        benchmark::DoNotOptimize(held);
    }
    base.Close();
    std::filesystem::remove_all(folder);
}
BENCHMARK(BM_DuplicateLookup10k)
    ->ArgName("rows")
    ->Arg(5000)
    ->Arg(50000)
    ->Arg(200000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
