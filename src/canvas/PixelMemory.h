#pragma once

#include <cstdlib>
#include <new>

// A block of memory for an image's pixels, from malloc or calloc: large
// blocks are mapped by the system, which then makes each page only when it
// is first touched, zeroed.
class PixelMemory {
public:
    enum class Fill { Nothing, Zeros };

    PixelMemory(std::size_t size, Fill fill)
        : bits_(fill == Fill::Zeros ? std::calloc(size, 1) : std::malloc(size)), size_(size)
    {
        if (!bits_)
            throw std::bad_alloc();
    }
    PixelMemory(const PixelMemory&) = delete;
    PixelMemory& operator=(const PixelMemory&) = delete;
    ~PixelMemory() { std::free(bits_); }

    void* bits() const { return bits_; }
    std::size_t size() const { return size_; }

private:
    void* bits_;
    std::size_t size_;
};
