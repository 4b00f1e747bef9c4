#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace snap::cli {

// A one-shot harvest: a project in a folder (made on the first run, reused after), one task
// per address with the rules below, a profile for the size and type wishes, and a crawl.
struct GrabRequest {
    std::vector<std::string> addresses;
    // The project's folder; empty: a folder named after the first address's host in the
    // current folder.
    std::string folder;
    int32_t levels = -1;  // -1 all levels, 0 the start page only, n that many levels below it
    uint8_t scope = 1;    // where pages and pictures may lie: a task scope code (ScopeCode)
    // The smallest picture wanted, in pixels; none: any.
    std::optional<int32_t> minWidth;
    std::optional<int32_t> minHeight;
    // Picture types wanted: jpg (also admitting WebP and AVIF), gif, png, bmp, tif, pcx, wmf,
    // mpg, rm, avi, asf ("jpeg" and "tiff" too); empty: those of the default profile.
    std::vector<std::string> types;
    // Overrides of the crawl settings for this run.
    std::optional<int32_t> threads;
    std::optional<int32_t> delay;
    std::optional<int32_t> maxPictures;
    std::optional<std::string> password;
    bool quiet = false;
    bool json = false;
    bool verbose = false;
};

// The task scope code of "dir", "site", "domain" or "anywhere" (0 to 3), as the scope fields
// of a task number them; nothing for another word.
[[nodiscard]] std::optional<uint8_t> ScopeCode(std::string_view name);

// Runs the harvest: throws UsageError for a refused address or an unknown type, Failure when
// the project cannot be made or opened. Returns the crawl's exit status (RunProjectCrawl) and
// prints where the project and its pictures are (with --json: the crawl's counters and the
// project's path).
int RunGrab(const GrabRequest& request);

}  // namespace snap::cli
