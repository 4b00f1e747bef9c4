#pragma once

#include <cstdint>
#include <vector>

#include "common/md5.h"

namespace snap {

// The fingerprints of every link accepted during a crawl, in the order they were accepted,
// with an open-addressing index beside them so that the duplicate test does not scan. A
// fingerprint costs its 16 bytes plus 8 to 16 bytes of index. Not thread-safe: the link store
// guards it with its queue lock.
class CFingerprintSet {
public:
    // Appends the fingerprint unless it is already held. True when it was appended.
    bool Insert(const Md5Digest& fingerprint);
    [[nodiscard]] bool Contains(const Md5Digest& fingerprint) const;
    void Clear();
    void Reserve(size_t count);

    [[nodiscard]] const std::vector<Md5Digest>& inOrder() const { return order_; }
    [[nodiscard]] size_t size() const { return order_.size(); }
    // Bytes held by the fingerprints and their index, spare capacity included.
    [[nodiscard]] size_t memoryBytes() const {
        return order_.capacity() * sizeof(Md5Digest) + slots_.capacity() * sizeof(uint32_t);
    }

private:
    [[nodiscard]] size_t SlotOf(const Md5Digest& fingerprint) const;
    void Rehash(size_t slotCount);

    std::vector<Md5Digest> order_;
    std::vector<uint32_t> slots_;  // 0 empty, else index into order_ plus one
};

}  // namespace snap
