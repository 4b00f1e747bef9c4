// Thumbnails of large pictures in the views' box (90 x 80), as the crawl makes one for every
// saved picture: a 12-megapixel photo-like JPEG (reduced while decoding), the same decoded at
// full size for comparison, PNG and GIF of the same size, a 24-megapixel progressive JPEG and
// the refusal of one too costly to decode, and the box filter alone.
//
// thumbnail_bench --write-pictures DIR [COUNT] writes COUNT (default 10) different 4000 x 3000
// JPEGs into DIR, and a PNG and a GIF of that size into DIR/others, instead, for the comparison
// with other tools (thumbnail_vs_vips.sh).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "picture/boxfilter.h"
#include "picture/decoding.h"
#include "picture/testpictures.h"
#include "picture/thumbnail.h"
#include "store/thumbnailbase.h"
#include "support/tempdir.h"

namespace {

using snap::test::Rgba;
using snap::test::TestPicture;

constexpr int kWidth = 4000;
constexpr int kHeight = 3000;

// Smooth light and colour with fine texture: compresses about as a camera picture does
// (some 3 to 4 MB as a JPEG of quality 90).
TestPicture PhotoLike(int width, int height, uint32_t seed) {
    TestPicture p{width, height, {}};
    p.pixels.reserve(size_t(width) * size_t(height));
    uint32_t state = seed * 2654435761u + 1;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            const int grain = int(state >> 27) - 16;
            const int r = 128 + (x * 100) / width - (y * 60) / height + grain;
            const int g = 90 + ((x + y + int(seed) * 97) % 400) / 4 + grain / 2;
            const int b = 200 - (y * 150) / height + ((x / 40 + y / 40) % 2) * 20 + grain;
            p.pixels.push_back(Rgba{uint8_t(std::clamp(r, 0, 255)), uint8_t(std::clamp(g, 0, 255)),
                                    uint8_t(std::clamp(b, 0, 255))});
        }
    }
    return p;
}

// A picture of few colours, as GIFs are: bands and blocks of a 64-colour palette.
snap::test::IndexedPicture Drawing(int width, int height) {
    snap::test::IndexedPicture p = snap::test::IndexPattern(1, 1, 64);
    p.width = width;
    p.height = height;
    p.indices.clear();
    p.indices.reserve(size_t(width) * size_t(height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            p.indices.push_back(uint8_t((x / 50 + y / 30 + (x * y) / 5000) % 64));
    return p;
}

const std::vector<uint8_t>& Jpeg() {
    static const std::vector<uint8_t> bytes =
        snap::test::WriteJpeg(PhotoLike(kWidth, kHeight, 1), {.quality = 90});
    return bytes;
}

// Thumbnails of bytes in the views' box; withEntry also encodes each one's database entry, as
// a crawl worker does for a project that stores thumbnails.
void MakeThumbnails(benchmark::State& state, const std::vector<uint8_t>& bytes,
                    bool withEntry = false) {
    snap::CThumbnail builder;
    builder.maxWidth = 90;
    builder.maxHeight = 80;
    for (auto _ : state) {
        const snap::CThumbBmp* product = builder.MakeThumbnail(bytes, "p", "p");
        if (!product) {
            state.SkipWithError("no thumbnail");
            break;
        }
        if (withEntry) {
            const auto entry = snap::EncodeThumbnailEntry(product->bitmap);
            if (!entry) state.SkipWithError("no entry");
            benchmark::DoNotOptimize(entry);
        }
        benchmark::DoNotOptimize(product);
    }
    state.counters["fileMB"] = double(bytes.size()) / 1e6;
}

void BM_ThumbnailJpeg12Mp(benchmark::State& state) {
    MakeThumbnails(state, Jpeg());
}

void BM_FullDecodeAndBoxJpeg12Mp(benchmark::State& state) {
    snap::CBitmap32 full, thumb;
    for (auto _ : state) {
        if (!snap::DecodePicture(Jpeg(), full).ok()) state.SkipWithError("no picture");
        if (!snap::ResampleBox(full, thumb, 90, 67)) state.SkipWithError("no thumbnail");
    }
}

void BM_ThumbnailPng12Mp(benchmark::State& state) {
    static const std::vector<uint8_t> png =
        snap::test::WritePng(PhotoLike(kWidth, kHeight, 2), {.colourType = 2});
    MakeThumbnails(state, png);
}

void BM_ThumbnailGif12Mp(benchmark::State& state) {
    static const std::vector<uint8_t> gif = [] {
        const auto drawing = Drawing(kWidth, kHeight);
        return snap::test::WriteGif(kWidth, kHeight, drawing.palette, {{.picture = drawing}});
    }();
    MakeThumbnails(state, gif);
}

// A 24-megapixel progressive photo: the decoder holds all its coefficients (69 MB at 4:2:0),
// under the decoders' memory cap.
void BM_ThumbnailProgressiveJpeg24Mp(benchmark::State& state) {
    static const std::vector<uint8_t> jpeg =
        snap::test::WriteJpeg(PhotoLike(6000, 4000, 3), {.progressive = true, .quality = 90});
    MakeThumbnails(state, jpeg);
}

// A progressive JPEG whose frame header says 20000 x 5000: it would hold 286 MB of
// coefficients, so it is refused before its data are read.
void BM_RefuseProgressiveJpeg100Mp(benchmark::State& state) {
    static const std::vector<uint8_t> jpeg = [] {
        auto bytes = snap::test::WriteJpeg(PhotoLike(64, 64, 4), {.progressive = true});
        for (size_t at = 2; at + 9 < bytes.size(); ++at) {
            if (bytes[at] != 0xFF || bytes[at + 1] != 0xC2) continue;
            const uint8_t size[4] = {5000 >> 8, 5000 & 255, 20000 >> 8, 20000 & 255};
            std::memcpy(&bytes[at + 5], size, 4);
            break;
        }
        return bytes;
    }();
    snap::CThumbnail builder;
    for (auto _ : state) {
        if (builder.MakeThumbnail(jpeg, "p", "p")) state.SkipWithError("not refused");
    }
}

void BM_BoxFilter12MpTo90x67(benchmark::State& state) {
    snap::CBitmap32 source, target;
    if (!source.Allocate(kWidth, kHeight)) state.SkipWithError("no memory");
    std::memset(source.data(), 0x5A, source.stride() * size_t(kHeight));
    for (auto _ : state) {
        if (!snap::ResampleBox(source, target, 90, 67)) state.SkipWithError("failed");
    }
}

// A gallery's small pictures, as most of a crawl's are (96 x 72 JPEG, 48 x 36 PNG and GIF):
// the thumbnail and the database entry a crawl worker encodes for each.
void BM_SmallPictureThumbnailAndEntry(benchmark::State& state) {
    static const std::vector<std::vector<uint8_t>> pictures = [] {
        const auto drawing = Drawing(48, 36);
        return std::vector<std::vector<uint8_t>>{
            snap::test::WriteJpeg(PhotoLike(96, 72, 5), {.quality = 90}),
            snap::test::WritePng(PhotoLike(48, 36, 6), {.colourType = 2}),
            snap::test::WriteGif(48, 36, drawing.palette, {{.picture = drawing}})};
    }();
    MakeThumbnails(state, pictures[size_t(state.range(0))], true);
}

BENCHMARK(BM_ThumbnailJpeg12Mp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SmallPictureThumbnailAndEntry)
    ->ArgName("jpg0_png1_gif2")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FullDecodeAndBoxJpeg12Mp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailPng12Mp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailGif12Mp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThumbnailProgressiveJpeg24Mp)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RefuseProgressiveJpeg100Mp)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BoxFilter12MpTo90x67)->Unit(benchmark::kMillisecond);

// COUNT JPEGs, and one PNG and one GIF of the same size in DIR/others.
int WritePictures(const std::string& dir, int count) {
    for (int i = 0; i < count; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "/photo%02d.jpg", i);
        snap::test::WriteBytes(
            dir + name,
            snap::test::WriteJpeg(PhotoLike(kWidth, kHeight, uint32_t(i + 1)), {.quality = 90}));
    }
    const std::string others = dir + "/others";
    std::filesystem::create_directories(others);
    snap::test::WriteBytes(others + "/photo.png",
                           snap::test::WritePng(PhotoLike(kWidth, kHeight, 2), {.colourType = 2}));
    const auto drawing = Drawing(kWidth, kHeight);
    snap::test::WriteBytes(
        others + "/drawing.gif",
        snap::test::WriteGif(kWidth, kHeight, drawing.palette, {{.picture = drawing}}));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--write-pictures") == 0)
        return WritePictures(argv[2], argc >= 4 ? std::atoi(argv[3]) : 10);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
