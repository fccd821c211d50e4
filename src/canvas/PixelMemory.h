#pragma once

#include "canvas/Geometry.h"

#include <algorithm>
#include <cstddef>
#include <cstdlib>
#include <new>
#include <utility>

// A block of memory for an image's pixels, from malloc or calloc: large
// blocks are mapped by the system, which then makes each page only when it
// is first touched, zeroed. Owned by one holder at a time.
class PixelMemory {
public:
    enum class Fill { Nothing, Zeros };

    PixelMemory() = default;
    PixelMemory(std::size_t size, Fill fill)
        : bits_(fill == Fill::Zeros ? std::calloc(size, 1) : std::malloc(size)), size_(size)
    {
        if (!bits_)
            throw std::bad_alloc();
    }
    PixelMemory(PixelMemory&& other) noexcept
        : bits_(std::exchange(other.bits_, nullptr)), size_(std::exchange(other.size_, 0))
    {
    }
    PixelMemory& operator=(PixelMemory&& other) noexcept
    {
        if (this != &other) {
            std::free(bits_);
            bits_ = std::exchange(other.bits_, nullptr);
            size_ = std::exchange(other.size_, 0);
        }
        return *this;
    }
    ~PixelMemory() { std::free(bits_); }

    void* bits() const { return bits_; }
    std::size_t size() const { return size_; }

private:
    void* bits_ = nullptr;
    std::size_t size_ = 0;
};

// Rows of pixels in memory held elsewhere: `stride` pixels from the start of
// one row to the start of the next.
template <typename Pixel> struct PixelRows {
    Pixel* bits = nullptr;
    Size size;
    std::ptrdiff_t stride = 0;

    bool isNull() const { return bits == nullptr; }
    Pixel* row(int y) const { return bits + y * stride; }
    Pixel& at(int x, int y) const { return row(y)[x]; }
    operator PixelRows<const Pixel>() const { return {bits, size, stride}; }
};

// Sets every pixel of a rectangle of rows to one value.
template <typename Pixel> void fillRect(PixelRows<Pixel> rows, const Rect& r, Pixel value)
{
    for (int y = r.top; y < r.bottom; ++y)
        std::fill(rows.row(y) + r.left, rows.row(y) + r.right, value);
}
