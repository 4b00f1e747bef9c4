#include "crawl/fingerprintset.h"

#include <cstring>

namespace snap {
namespace {

// MD5 output is uniform, so its first eight bytes are a hash as good as any.
uint64_t HashOf(const Md5Digest& fingerprint) {
    uint64_t hash;
    std::memcpy(&hash, fingerprint.data(), sizeof hash);
    return hash;
}

}  // namespace

size_t CFingerprintSet::SlotOf(const Md5Digest& fingerprint) const {
    const size_t mask = slots_.size() - 1;
    size_t slot = static_cast<size_t>(HashOf(fingerprint)) & mask;
    while (slots_[slot] != 0 && order_[slots_[slot] - 1] != fingerprint) slot = (slot + 1) & mask;
    return slot;
}

void CFingerprintSet::Rehash(size_t slotCount) {
    slots_.assign(slotCount, 0);
    for (size_t i = 0; i < order_.size(); ++i) {
        slots_[SlotOf(order_[i])] = static_cast<uint32_t>(i + 1);
    }
}

void CFingerprintSet::Reserve(size_t count) {
    order_.reserve(count);
    size_t slotCount = 16;
    while (slotCount < count * 2) slotCount *= 2;
    if (slotCount > slots_.size()) Rehash(slotCount);
}

bool CFingerprintSet::Insert(const Md5Digest& fingerprint) {
    // Keep the table at most half full so that probe runs stay short.
    if ((order_.size() + 1) * 2 > slots_.size()) Rehash(slots_.empty() ? 16 : slots_.size() * 2);
    const size_t slot = SlotOf(fingerprint);
    if (slots_[slot] != 0) return false;
    order_.push_back(fingerprint);
    slots_[slot] = static_cast<uint32_t>(order_.size());
    return true;
}

bool CFingerprintSet::Contains(const Md5Digest& fingerprint) const {
    return !slots_.empty() && slots_[SlotOf(fingerprint)] != 0;
}

void CFingerprintSet::Clear() {
    order_.clear();
    order_.shrink_to_fit();
    slots_.clear();
    slots_.shrink_to_fit();
}

}  // namespace snap
