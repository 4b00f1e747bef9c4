// Writes the starting corpus of every fuzz target: make_fuzz_corpus DIR fills DIR/<target>/
// with that target's seeds, replacing whatever the folder held.

#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "seeds/animationseeds.h"
#include "seeds/fileseeds.h"
#include "seeds/pictureseeds.h"
#include "seeds/textseeds.h"
#include "support/tempdir.h"

using namespace snap::seeds;

namespace {

Seeds Joined(Seeds first, const Seeds& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

std::vector<std::pair<std::string, Seeds>> Corpus() {
    DatabaseSeeds databases = MakeDatabaseSeeds();
    return {
        {"project_file_fuzzer", ProjectSeeds()},
        {"profile_file_fuzzer", ProfileSeeds()},
        {"pause_file_fuzzer", PauseSeeds()},
        {"picture_base_fuzzer", std::move(databases.pictures)},
        {"thumbnail_fuzzer", std::move(databases.thumbnails)},
        {"error_log_fuzzer", ErrorLogSeeds()},
        {"imageinfo_fuzzer", HeaderSeeds()},
        {"picture_bmp_fuzzer", PicturesOf("bmp")},
        {"picture_pcx_fuzzer", PicturesOf("pcx")},
        {"picture_png_fuzzer", PicturesOf("png")},
        {"picture_gif_fuzzer", PicturesOf("gif")},
        {"gif_frames_fuzzer", Joined(AnimatedGifSeeds(), PicturesOf("gif"))},
        {"picture_tiff_fuzzer", PicturesOf("tiff")},
        {"picture_jpeg_fuzzer", PicturesOf("jpeg")},
        {"picture_webp_fuzzer", PicturesOf("webp")},
        {"picture_avif_fuzzer", PicturesOf("avif")},
        {"picture_any_fuzzer", PictureSeeds()},
        {"thumbnail_maker_fuzzer", PictureSeeds()},
        {"urlparse_fuzzer", UrlSeeds()},
        {"resolvelink_fuzzer", LinkPairSeeds()},
        {"response_headers_fuzzer", ResponseSeeds()},
        {"analyse_fuzzer", PageSeeds()},
        {"rewrite_fuzzer", ScriptSeeds()},
        {"page_links_fuzzer", Joined(TodaysPageSeeds(), PageSeeds())},
        {"script_dom_fuzzer", Joined(ScriptSeeds(), PageSeeds())},
        {"page_browser_fuzzer", Joined(ModernScriptSeeds(), Joined(ScriptSeeds(), PageSeeds()))},
    };
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: make_fuzz_corpus DIR\n");
        return 2;
    }
    const std::filesystem::path dir = argv[1];
    try {
        size_t total = 0;
        for (const auto& [target, seeds] : Corpus()) {
            std::filesystem::remove_all(dir / target);
            std::filesystem::create_directories(dir / target);
            for (const Seed& seed : seeds) {
                snap::test::WriteBytes((dir / target / seed.name).string(), seed.bytes);
            }
            total += seeds.size();
        }
        std::fprintf(stderr, "wrote %zu seeds to %s\n", total, dir.c_str());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_fuzz_corpus: %s\n", e.what());
        return 1;
    }
    return 0;
}
