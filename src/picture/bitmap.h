#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace snap {

// An allocator whose elements made without a value are left uninitialised, so that a vector can
// grow without writing memory that is overwritten next.
template <typename T>
struct DefaultInitAllocator : std::allocator<T> {
    template <typename U>
    struct rebind {
        using other = DefaultInitAllocator<U>;
    };
    using std::allocator<T>::allocator;
    template <typename U>
    void construct(U* at) noexcept(std::is_nothrow_default_constructible_v<U>) {
        ::new (static_cast<void*>(at)) U;
    }
    template <typename U, typename... Args>
    void construct(U* at, Args&&... args) {
        ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
    }
};

// A picture of 32 bits per pixel: rows from top to bottom, each pixel four bytes in the order
// blue, green, red, alpha, rows packed without gaps. The user interface wraps it without
// copying. A value type; any thread may own one.
class CBitmap32 {
public:
    // Largest width or height accepted, and largest pixel count: sizes read from hostile files
    // are checked against these before anything is allocated.
    static constexpr int kMaxSide = 65535;
    static constexpr int64_t kMaxPixels = int64_t{1} << 28;

    CBitmap32() = default;

    // Makes a picture of the given size, every byte zero. False (and empty) when a side is not
    // positive or the size is beyond the limits, or memory runs out.
    [[nodiscard]] bool Allocate(int width, int height);
    // The same for a caller that writes every byte of every row next (a decoder that fills
    // each row whole, the box filter): the bytes are left as the memory held them.
    [[nodiscard]] bool AllocateForOverwrite(int width, int height);
    void Clear();

    [[nodiscard]] bool empty() const { return pixels_.empty(); }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] size_t stride() const { return static_cast<size_t>(width_) * 4; }
    [[nodiscard]] uint8_t* row(int y) { return pixels_.data() + stride() * static_cast<size_t>(y); }
    [[nodiscard]] const uint8_t* row(int y) const {
        return pixels_.data() + stride() * static_cast<size_t>(y);
    }
    [[nodiscard]] uint8_t* data() { return pixels_.data(); }
    [[nodiscard]] const uint8_t* data() const { return pixels_.data(); }

private:
    [[nodiscard]] bool Reshape(int width, int height, bool zero);

    int width_ = 0;
    int height_ = 0;
    std::vector<uint8_t, DefaultInitAllocator<uint8_t>> pixels_;
};

}  // namespace snap
