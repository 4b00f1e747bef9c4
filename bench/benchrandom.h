#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace snap::bench {

// A small xorshift generator, so that every run of a benchmark builds the same data.
class CBenchRandom {
public:
    explicit CBenchRandom(uint32_t seed) : state_(seed) {}

    uint32_t Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return state_;
    }
    uint32_t Below(uint32_t n) { return Next() % n; }
    // length characters from a 64-letter alphabet that is safe in file names.
    std::string Name(size_t length) {
        static const char kChars[] =
            "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+-";
        std::string s;
        for (size_t i = 0; i < length; ++i) s += kChars[Below(64)];
        return s;
    }

private:
    uint32_t state_;
};

}  // namespace snap::bench
