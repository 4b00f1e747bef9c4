// The picture search over 200,000 rows with URL and notes terms (goal: under 100 ms a run),
// and Optimize project data over 50,000 rows with thumbnails (rows per second).

#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "benchrandom.h"
#include "common/bytes.h"
#include "common/fixedtext.h"
#include "picture/jpegcodec.h"
#include "store/maintenance.h"
#include "store/picturesearch.h"

namespace {

namespace fs = std::filesystem;

// The data every run builds alike.
class Random : public snap::bench::CBenchRandom {
public:
    // A fixed seed, so every run and every call of MakeProject builds the same rows.
    Random() : CBenchRandom(2463534242u) {}
};

// With pictures the header is 19 bytes, otherwise 11: 7 bytes of magic, then a little-endian count
// at offset 7; picture headers also hold 436 at offset 11 and 19, their own length, at offset 15.
std::vector<uint8_t> Header(const char* magic, int32_t count, bool pictures) {
    std::vector<uint8_t> bytes(pictures ? 19 : 11, 0);
    std::memcpy(bytes.data(), magic, 7);
    snap::StoreLE<int32_t>(bytes, 7, count);
    if (pictures) {
        snap::StoreLE<int32_t>(bytes, 11, 436);
        snap::StoreLE<int32_t>(bytes, 15, 19);
    }
    return bytes;
}

// "SnapInfo.dat" of n rows (one in twenty deleted) and, when thumbnail is not empty,
// "Thumbnail.dat" with an entry for every row, in folder.
void MakeProject(const std::string& folder, int n, const std::vector<uint8_t>& thumbnail) {
    static const char* kNotes[] = {"", "", "", "sunset", "cat on a sofa", "beach 2004", "Zebra"};
    std::ofstream pictures(folder + "/SnapInfo.dat", std::ios::binary);
    // Thumbnail.dat is written even when thumbnail is empty, and then holds only its 11-byte
    // header.
    std::ofstream thumbs(folder + "/Thumbnail.dat", std::ios::binary);
    const std::vector<uint8_t> header = Header("SGD0110", n, true);
    pictures.write(reinterpret_cast<const char*>(header.data()), std::streamsize(header.size()));
    const std::vector<uint8_t> thumbHeader = Header("TND0110", 0, false);
    thumbs.write(reinterpret_cast<const char*>(thumbHeader.data()), 11);
    // Entry offsets start after that header, and every entry is the same 4-byte length followed by
    // the thumbnail; with a 10,000-byte thumbnail the entries begin at 11, 10015, 20019 and so on.
    int64_t offset = 11;
    std::vector<uint8_t> entry(4 + thumbnail.size());
    snap::StoreLE<uint32_t>(entry, 0, static_cast<uint32_t>(thumbnail.size()));
    if (!thumbnail.empty()) std::memcpy(entry.data() + 4, thumbnail.data(), thumbnail.size());
    Random random;
    for (int i = 0; i < n; ++i) {
        snap::PictureFileRecord r = snap::EmptyPictureFileRecord();
        r.taskId = static_cast<int32_t>(1 + random.Below(20));
        r.pictureId = i + 1;
        // Three of the seven notes are empty; two contain the words the search's notes terms look
        // for.
        snap::SetText(r.notes, kNotes[random.Below(7)]);
        const std::string name = "P\\" + std::to_string(i) + ".jpg";
        snap::SetText(r.savedName, name);
        std::memcpy(r.nameKey, "KEY", 3);
        snap::SetText(r.url, "http://site" + std::to_string(random.Below(300)) +
                                 ".example.test/gallery/" + std::to_string(random.Below(5000)) +
                                 "/page" + std::to_string(random.Below(50)) + ".html");
        r.size = static_cast<int32_t>(1000 + random.Below(5000000));
        r.type = 5;
        // Deleted rows are written like the rest and, when there are thumbnails, get an entry too.
        r.state = random.Below(20) == 0 ? 2 : 0;
        if (!thumbnail.empty()) {
            // The offset points at the entry's length field, not at the picture bytes.
            r.thumbOffset = static_cast<int32_t>(offset);
            thumbs.write(reinterpret_cast<const char*>(entry.data()),
                         std::streamsize(entry.size()));
            offset += static_cast<int64_t>(entry.size());
        }
        // The record's memory is written as it is, so sizeof(PictureFileRecord) is the row size on
        // disk.
        pictures.write(reinterpret_cast<const char*>(&r), sizeof r);
    }
}

// Owns a fresh temporary folder and removes it with all its contents on destruction, also when a
// benchmark is skipped.
struct Folder {
    std::string path;
    Folder() {
        char pattern[] = "/tmp/maintenancebench.XXXXXX";
        path = ::mkdtemp(pattern);
    }
    ~Folder() { fs::remove_all(path); }
};

void BM_Search200k(benchmark::State& state) {
    Folder folder;
    MakeProject(folder.path, 200000, {});
    snap::CPictureBase base;
    // After SkipWithError the benchmark loop below does not run.
    if (!base.Open(folder.path + "/SnapInfo.dat")) state.SkipWithError("open failed");
    snap::SearchCriteria criteria;
    criteria.urlText = "site12.;gallery/49;PAGE7.";
    criteria.notesText = "cat;beach";
    int64_t matches = 0;
    for (auto _ : state) {
        snap::CRowProgress progress;
        // The search object is built inside the loop, so its set-up is timed with the run; the
        // match count reported is the last run's.
        const snap::CPictureSearch search(criteria, nullptr);
        benchmark::DoNotOptimize(search.Run(base, progress));
        matches = progress.accepted();
    }
    state.counters["rows"] = 200000;
    state.counters["matches"] = static_cast<double>(matches);
}
BENCHMARK(BM_Search200k)->Unit(benchmark::kMillisecond);

void BM_OptimizeProjectData50k(benchmark::State& state) {
    // A typical thumbnail: a 90 x 68 JPEG.
    snap::CBitmap32 bitmap;
    (void)bitmap.Allocate(90, 68);
    for (int y = 0; y < 68; ++y) {
        for (int x = 0; x < 90; ++x) {
            // Four bytes per pixel; the gradients and the XOR pattern give the coder some detail,
            // and the fourth byte is 255 in every pixel.
            uint8_t* p = bitmap.row(y) + 4 * x;
            p[0] = static_cast<uint8_t>(x * 3);
            p[1] = static_cast<uint8_t>(y * 3);
            p[2] = static_cast<uint8_t>((x ^ y) * 5);
            p[3] = 255;
        }
    }
    // Encoded once, so every row of every iteration carries the same bytes.
    const std::vector<uint8_t> thumbnail = *snap::EncodeJpeg(bitmap, 10240);
    constexpr int kRows = 50000;
    Folder folder;
    for (auto _ : state) {
        state.PauseTiming();
        // The project is rebuilt before each run with the timer paused; the ofstreams in
        // MakeProject truncate both files, so every run starts from the same data.
        MakeProject(folder.path, kRows, thumbnail);
        snap::CPictureBase base;
        if (!base.Open(folder.path + "/SnapInfo.dat")) state.SkipWithError("open failed");
        state.ResumeTiming();
        snap::CRowProgress progress;
        // Only the optimization itself, with its progress object, is timed.
        const snap::MaintenanceResult result = snap::OptimizeProjectData(base, progress);
        if (result.code != snap::kMaintenanceDone) state.SkipWithError("run failed");
        state.PauseTiming();
        state.counters["saved"] = static_cast<double>(result.count);
        state.counters["thumbnail_bytes"] = static_cast<double>(thumbnail.size());
        state.ResumeTiming();
    }
    // kIsRate divides by the measured time, so three iterations of 50,000 rows, 150,000 in all,
    // over the unpaused real time give rows per second.
    state.counters["rows_per_second"] =
        benchmark::Counter(static_cast<double>(kRows) * static_cast<double>(state.iterations()),
                           benchmark::Counter::kIsRate);
}
BENCHMARK(BM_OptimizeProjectData50k)->Iterations(3)->UseRealTime()->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
