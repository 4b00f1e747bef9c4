#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

namespace snap {

// The numbered stems (SequenceStem, in lower case) of the links each page of a crawl gave,
// by page address. Series guessing asks it so that it does not guess a number its page already
// links, under another extension or in another case: such a guess is nearly always a missing
// file. Only links found on pages are noted; guesses and redirect targets are not.
//
// Threads: any; one lock guards the table. Shared by the workers of one crawl.
class CPageStems {
public:
    // Notes that page links address; nothing for an address without a numbered stem.
    void Note(const std::string& page, std::string_view address);
    // True when page links an address of the same numbered stem as address.
    [[nodiscard]] bool Links(const std::string& page, std::string_view address) const;

private:
    mutable std::mutex lock_;
    std::unordered_map<std::string, std::unordered_set<std::string>> stems_;
};

}  // namespace snap
