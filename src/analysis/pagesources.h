#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>

#include "analysis/pagebrowser.h"

namespace snap {

class CHtmlParser;

// What the page pass loads, with the scripts kept across pages: a script the markup pass
// fetched whole for this worker, or one this object fetched before, is not fetched again, so
// that a site's libraries cost one request per worker rather than one per page. Every other
// request goes to the fetcher. Used on the owning worker's thread.
class CPageSources : public CPageResources {
public:
    static constexpr size_t kKeptScripts = 16;

    CPageSources(CPageResources* fetcher, const CHtmlParser& htmlParser)
        : fetcher_(fetcher), htmlParser_(htmlParser) {}

    [[nodiscard]] std::optional<std::string> Fetch(const std::string& url,
                                                   const std::string& referrer,
                                                   const std::string& postData,
                                                   size_t maxBytes) override;

private:
    struct KeptScript {
        std::string url;
        std::string text;
    };

    CPageResources* fetcher_;
    const CHtmlParser& htmlParser_;
    std::array<KeptScript, kKeptScripts> kept_;
    size_t keptCount_ = 0;
    size_t nextSlot_ = 0;
};

}  // namespace snap
