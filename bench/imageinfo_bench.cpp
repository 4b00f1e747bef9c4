// Header inspection of the first 8 KB of a response, per picture type: the readers, the
// content digest and the storage name together, as every download pays them.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "picture/headerfixtures.h"
#include "picture/imageinfo.h"

namespace {

// Takes the vector by value and resizes it to exactly 8192 bytes: shorter inputs are padded with
// 0x5A and longer ones are cut, so every case inspects a buffer of the same size.
std::vector<uint8_t> To8K(std::vector<uint8_t> bytes) {
    bytes.resize(8192, 0x5A);
    return bytes;
}

// One CImageInfo is reused across iterations, with fileSize set once beforehand; the InspectHeader
// result and the storage name's buffer both go to DoNotOptimize, so neither step can be dropped.
void Inspect(benchmark::State& state, const std::vector<uint8_t>& bytes, const char* name) {
    snap::CImageInfo info;
    info.fileSize = 123456;
    for (auto _ : state) {
        benchmark::DoNotOptimize(info.InspectHeader(name, bytes));
        benchmark::DoNotOptimize(info.storageName.data());
    }
    // Throughput is iterations times the buffer length, which is 8192 bytes for every case here.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(bytes.size()));
}

void BM_InspectJpeg(benchmark::State& state) {
    Inspect(state, To8K(snap::test::MakeJpeg({})), "a.jpg");
}
void BM_InspectJpegFrameOutOfReach(benchmark::State& state) {
    // Many small segments before the frame header: the longest walk over markers.
    std::vector<uint8_t> jpeg = {0xFF, 0xD8};
    while (jpeg.size() + 6 <= 8192) jpeg.insert(jpeg.end(), {0xFF, 0xFE, 0x00, 0x04, 0x20, 0x20});
    // The loop starts at 2 bytes and adds 6 while the total stays within 8192, ending at 2 + 6 ×
    // 1365 = 8192, so To8K adds no padding.
    Inspect(state, To8K(jpeg), "a.jpg");
}
void BM_InspectGif(benchmark::State& state) {
    Inspect(state, To8K(snap::test::MakeGif({.frames = 2})), "a.gif");
}
void BM_InspectGifOneLongFrame(benchmark::State& state) {
    // One image whose data fills the buffer in one-byte sub-blocks.
    std::vector<uint8_t> gif = snap::test::MakeGif({.frames = 0, .trailer = false});
    gif.insert(gif.end(), {0x2C, 0, 0, 0, 0, 8, 0, 8, 0, 0, 2});
    while (gif.size() + 2 <= 8192) gif.insert(gif.end(), {0x01, 0x00});
    // The two-byte sub-blocks stop once fewer than two bytes are left, so To8K pads at most one
    // byte.
    Inspect(state, To8K(gif), "a.gif");
}
void BM_InspectBmp(benchmark::State& state) {
    Inspect(state, To8K(snap::test::MakeBmp(800, 600, 24, 3780)), "a.bmp");
}
void BM_InspectPng(benchmark::State& state) {
    Inspect(state, To8K(snap::test::MakePng(800, 600, 8, 6)), "a.png");
}
void BM_InspectPcx(benchmark::State& state) {
    Inspect(state, To8K(snap::test::MakePcx(0, 0, 799, 599, 8, 3, 72)), "a.pcx");
}
void BM_InspectTiff(benchmark::State& state) {
    Inspect(state, To8K(snap::test::MakeTiff({})), "a.tif");
}
void BM_InspectPage(benchmark::State& state) {
    std::vector<uint8_t> page(8192, 'x');
    const char html[] = "<html><head><title>t</title></head>";
    std::copy(html, html + sizeof html - 1, page.begin());
    // The markup is copied without its terminating null and the rest stays 'x'; To8K is not needed
    // because the page is already 8192 bytes, and the name has no picture extension.
    Inspect(state, page, "index.php");
}

BENCHMARK(BM_InspectJpeg);
BENCHMARK(BM_InspectJpegFrameOutOfReach);
BENCHMARK(BM_InspectGif);
BENCHMARK(BM_InspectGifOneLongFrame);
BENCHMARK(BM_InspectBmp);
BENCHMARK(BM_InspectPng);
BENCHMARK(BM_InspectPcx);
BENCHMARK(BM_InspectTiff);
BENCHMARK(BM_InspectPage);

}  // namespace

BENCHMARK_MAIN();
