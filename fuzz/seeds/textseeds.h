#pragma once
// Seeds of the readers of text from the web: addresses, links beside their page, response
// headers, pages and scripts. Written here as the small samples a crawl meets.

#include "seeds/seed.h"

namespace snap::seeds {

[[nodiscard]] Seeds UrlSeeds();
// A page address, a line break, then a link found on that page.
[[nodiscard]] Seeds LinkPairSeeds();
// Header blocks and single header values, with a link name and a storage name in halves.
[[nodiscard]] Seeds ResponseSeeds();
[[nodiscard]] Seeds PageSeeds();
// Pages of today's galleries: srcset, lazy-loading data attributes, picture lists in scripts.
[[nodiscard]] Seeds TodaysPageSeeds();
// Script text as collected from pages, for the rewriter and the hosted browser.
[[nodiscard]] Seeds ScriptSeeds();
// Scripts of today's pages: requests, selectors, events, timers and promises.
[[nodiscard]] Seeds ModernScriptSeeds();

}  // namespace snap::seeds
