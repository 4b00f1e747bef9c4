/*
 * Keeps, for each page address, the lower-cased numbered stems of the links found on it, and
 * answers whether a page already links a given stem. Both methods work out and lower the stem
 * before taking the lock. Both skip addresses that have no numbered stem.
 */
#include "crawl/pagestems.h"

#include "common/asciitext.h"
#include "crawl/pictureentry.h"

namespace snap {

void CPageStems::Note(const std::string& page, std::string_view address) {
    const std::string_view stem = SequenceStem(address);
    if (stem.empty()) return;
    std::string key = AsciiLower(stem);
    std::lock_guard hold(lock_);
    stems_[page].insert(std::move(key));
}

bool CPageStems::Links(const std::string& page, std::string_view address) const {
    const std::string_view stem = SequenceStem(address);
    if (stem.empty()) return false;
    const std::string key = AsciiLower(stem);
    std::lock_guard hold(lock_);
    const auto found = stems_.find(page);
    return found != stems_.end() && found->second.count(key) > 0;
}

}  // namespace snap
