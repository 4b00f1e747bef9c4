// The memory a thumbnail costs: the peak resident memory, over what the process held before,
// while a 5640 x 3172 photo-like picture (read from memory) is made into a thumbnail of the
// views' box, by the thumbnail builder and, for comparison, by decoding the whole picture and
// then box-filtering it. One picture a format whose decoder can fit the rows in the box as they
// arrive: PNG, GIF (interlaced as well), TIFF (in strips of 16 rows and in one strip), BMP and
// PCX. The picture's own bytes are held before the measurement starts.
//
// usage: thumbnail_memory [WIDTH HEIGHT]

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "picture/boxfilter.h"
#include "picture/decoding.h"
#include "picture/testpictures.h"
#include "picture/thumbnail.h"
#include "processstatus.h"

namespace {

using snap::test::IndexedPicture;
using snap::test::Rgba;
using snap::test::TestPicture;

// Smooth light and colour with a fine grain, as in a photo.
TestPicture Photo(int width, int height) {
    TestPicture picture{width, height, {}};
    picture.pixels.reserve(size_t(width) * size_t(height));
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            const int grain = int(state >> 28) - 8;
            picture.pixels.push_back(Rgba{uint8_t((x * 200) / width + grain + 20),
                                          uint8_t((y * 180) / height + 30 - grain),
                                          uint8_t(((x + y) / 64) % 2 * 90 + 60)});
        }
    }
    return picture;
}

// The photo in a palette of 6 x 6 x 6 colours, as a GIF holds it.
IndexedPicture Quantised(const TestPicture& photo) {
    IndexedPicture picture{photo.width, photo.height, {}, {}};
    for (int i = 0; i < 216; ++i)
        picture.palette.push_back(
            Rgba{uint8_t(i / 36 * 51), uint8_t(i / 6 % 6 * 51), uint8_t(i % 6 * 51)});
    picture.indices.reserve(photo.pixels.size());
    for (const Rgba& c : photo.pixels)
        picture.indices.push_back(
            uint8_t((c.r + 25) / 51 * 36 + (c.g + 25) / 51 * 6 + (c.b + 25) / 51));
    return picture;
}

struct Sample {
    std::string name;
    std::vector<uint8_t> bytes;
};

std::vector<Sample> Samples(int width, int height) {
    const TestPicture photo = Photo(width, height);
    std::vector<Sample> samples;
    samples.push_back({"PNG", snap::test::WritePng(photo, {.colourType = 2})});
    {
        const IndexedPicture indexed = Quantised(photo);
        samples.push_back(
            {"GIF", snap::test::WriteGif(width, height, indexed.palette, {{.picture = indexed}})});
        samples.push_back(
            {"GIF interlaced", snap::test::WriteGif(width, height, indexed.palette,
                                                    {{.picture = indexed, .interlaced = true}})});
    }
    samples.push_back(
        {"TIFF strips", snap::test::WriteTiff(photo, {.rowsPerStrip = 16, .deflate = true})});
    samples.push_back({"TIFF one strip", snap::test::WriteTiff(photo, {.rowsPerStrip = height})});
    samples.push_back({"BMP", snap::test::WriteColourBmp(photo, 24)});
    samples.push_back({"PCX", snap::test::WriteColourPcx(photo, 3)});
    return samples;
}

// Starts a new high-water mark of the resident memory at the present level, after giving the
// memory freed so far back to the system: a decode that reused it would not show.
bool ResetPeak() {
    malloc_trim(0);
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0) return false;
    const bool done = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return done;
}

// The peak over the level before, in KB, while work runs; -1 when it fails.
template <typename Work>
long PeakOf(Work&& work) {
    if (!ResetPeak()) return -1;
    const long before = snap::bench::ResidentKilobytes();
    if (!std::forward<Work>(work)()) return -1;
    return snap::bench::StatusKilobytes("VmHWM:") - before;
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc >= 3 ? std::atoi(argv[1]) : 5640;
    const int height = argc >= 3 ? std::atoi(argv[2]) : 3172;
    // Large blocks always come from their own mappings and go back when freed, so that one
    // measurement does not live on memory an earlier one left behind.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    std::printf("%d x %d pictures; peak resident memory over the level before, KB\n", width,
                height);
    std::printf("%-16s %10s %18s %28s\n", "format", "file KB", "thumbnail builder",
                "whole decode and box filter");
    int failures = 0;
    for (const Sample& sample : Samples(width, height)) {
        const long builder = PeakOf([&] {
            snap::CThumbnail maker;
            return maker.MakeThumbnail(sample.bytes, "p", "p") != nullptr;
        });
        const long whole = PeakOf([&] {
            snap::CBitmap32 full, thumb;
            if (!snap::DecodePicture(sample.bytes, full).ok()) return false;
            const snap::FittedSize size = snap::FitInBox(full.width(), full.height(), 90, 90);
            return snap::ResampleBox(full, thumb, size.width, size.height);
        });
        if (builder < 0 || whole < 0) ++failures;
        std::printf("%-16s %10zu %18ld %28ld\n", sample.name.c_str(), sample.bytes.size() / 1024,
                    builder, whole);
    }
    return failures == 0 ? 0 : 1;
}
