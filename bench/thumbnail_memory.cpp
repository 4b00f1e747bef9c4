// The memory a thumbnail costs: the peak resident memory, over what the process held before,
// while a 5640 x 3172 photo-like PNG (read from memory) is made into a thumbnail of the views'
// box, by the thumbnail builder and, for comparison, by decoding the whole picture and then
// box-filtering it. The picture's own bytes are held before the measurement starts.
//
// usage: thumbnail_memory [WIDTH HEIGHT]

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

#include "picture/boxfilter.h"
#include "picture/decoding.h"
#include "picture/testpictures.h"
#include "picture/thumbnail.h"
#include "processstatus.h"

namespace {

// Smooth light and colour with a fine grain, as in a photo; written as RGB.
std::vector<uint8_t> PhotoPng(int width, int height) {
    snap::test::TestPicture picture{width, height, {}};
    picture.pixels.reserve(size_t(width) * size_t(height));
    uint32_t state = 12345;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state = state * 1103515245u + 12345u;
            const int grain = int(state >> 28) - 8;
            picture.pixels.push_back(snap::test::Rgba{uint8_t((x * 200) / width + grain + 20),
                                                      uint8_t((y * 180) / height + 30 - grain),
                                                      uint8_t(((x + y) / 64) % 2 * 90 + 60)});
        }
    }
    return snap::test::WritePng(picture, {.colourType = 2});
}

// Starts a new high-water mark of the resident memory at the present level.
bool ResetPeak() {
    const int fd = ::open("/proc/self/clear_refs", O_WRONLY);
    if (fd < 0) return false;
    const bool done = ::write(fd, "5", 1) == 1;
    ::close(fd);
    return done;
}

}  // namespace

int main(int argc, char** argv) {
    const int width = argc >= 3 ? std::atoi(argv[1]) : 5640;
    const int height = argc >= 3 ? std::atoi(argv[2]) : 3172;
    const std::vector<uint8_t> png = PhotoPng(width, height);
    std::printf("PNG %d x %d, %.1f MB\n", width, height, double(png.size()) / 1e6);

    snap::CThumbnail builder;
    if (!ResetPeak()) return 1;
    const long before = snap::bench::ResidentKilobytes();
    if (!builder.MakeThumbnail(png, "p.png", "p.png")) return 1;
    std::printf("thumbnail builder: peak %ld KB over the %ld KB held before\n",
                snap::bench::StatusKilobytes("VmHWM:") - before, before);

    snap::CBitmap32 full, thumb;
    if (!ResetPeak()) return 1;
    const long again = snap::bench::ResidentKilobytes();
    if (!snap::DecodePicture(png, full).ok()) return 1;
    const snap::FittedSize size = snap::FitInBox(full.width(), full.height(), 90, 90);
    if (!snap::ResampleBox(full, thumb, size.width, size.height)) return 1;
    std::printf("whole decode and box filter: peak %ld KB over the %ld KB held before\n",
                snap::bench::StatusKilobytes("VmHWM:") - again, again);
    return 0;
}
