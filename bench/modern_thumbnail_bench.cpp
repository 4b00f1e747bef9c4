// Thumbnails of 12-megapixel WebP and AVIF pictures in the views' box (90 x 80), as the crawl
// makes one for every saved picture: a lossy WebP reduced while decoding and the same decoded
// at full size for comparison, a lossless WebP (decoded whole by the library), and an AVIF
// (decoded at full size: the library cannot reduce).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "picture/boxfilter.h"
#include "picture/decoding.h"
#include "picture/modernwriters.h"
#include "picture/thumbnail.h"

namespace {

using snap::test::Rgba;
using snap::test::TestPicture;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth light with fine grain, so that the coders spend about what a photo costs them.
TestPicture Photo() {
    TestPicture p{kWidth, kHeight, {}};
    p.pixels.reserve(size_t(kWidth) * size_t(kHeight));
    uint32_t state = 12345;
    for (int y = 0; y < kHeight; ++y) {
        for (int x = 0; x < kWidth; ++x) {
            state = state * 1103515245u + 12345u;
            const int grain = int(state >> 27) - 16;
            const int r = 120 + (x * 100) / kWidth - (y * 60) / kHeight + grain;
            const int g = 90 + ((x + y) % 400) / 4 + grain / 2;
            const int b = 200 - (y * 150) / kHeight + ((x / 40 + y / 40) % 2) * 20 + grain;
            p.pixels.push_back(Rgba{uint8_t(std::clamp(r, 0, 255)), uint8_t(std::clamp(g, 0, 255)),
                                    uint8_t(std::clamp(b, 0, 255))});
        }
    }
    return p;
}

const TestPicture& Source() {
    static const TestPicture picture = Photo();
    return picture;
}

void MakeThumbnails(benchmark::State& state, const std::vector<uint8_t>& bytes) {
    snap::CThumbnail builder;
    builder.maxWidth = 90;
    builder.maxHeight = 80;
    for (auto _ : state) {
        const snap::CThumbBmp* product = builder.MakeThumbnail(bytes, "p", "p");
        if (!product) state.SkipWithError("no thumbnail");
        benchmark::DoNotOptimize(product);
    }
    state.counters["fileMB"] = double(bytes.size()) / (1 << 20);
}

const std::vector<uint8_t>& LossyWebp() {
    static const std::vector<uint8_t> bytes = snap::test::WriteWebp(Source(), {.quality = 85});
    return bytes;
}

void BM_ThumbnailWebp12Mp(benchmark::State& state) {
    MakeThumbnails(state, LossyWebp());
}

void BM_FullDecodeAndBoxWebp12Mp(benchmark::State& state) {
    snap::CBitmap32 full, thumb;
    for (auto _ : state) {
        if (!snap::DecodePicture(LossyWebp(), full).ok()) state.SkipWithError("not decoded");
        if (!snap::ResampleBox(full, thumb, 90, 67)) state.SkipWithError("not resampled");
        benchmark::DoNotOptimize(thumb.data());
    }
}

void BM_ThumbnailLosslessWebp12Mp(benchmark::State& state) {
    static const std::vector<uint8_t> bytes = snap::test::WriteWebp(Source(), {.lossless = true});
    MakeThumbnails(state, bytes);
}

void BM_ThumbnailAvif12Mp(benchmark::State& state) {
    static const std::vector<uint8_t> bytes = snap::test::WriteAvif(Source(), {.quantizer = 24});
    MakeThumbnails(state, bytes);
}

BENCHMARK(BM_ThumbnailWebp12Mp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FullDecodeAndBoxWebp12Mp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailLosslessWebp12Mp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailAvif12Mp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
