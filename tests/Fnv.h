#pragma once

#include <cstddef>
#include <cstdint>

// FNV-1a, 64 bits, over bytes: the hash every picture and curve table of the
// tests is kept by, in C++ as in the page's tests and the Python that works
// out the curves.
class Fnv {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3u;
        }
    }
    // A 32-bit value, least significant byte first, whatever the machine's order.
    void add(std::uint32_t value)
    {
        const unsigned char bytes[] = {
            static_cast<unsigned char>(value), static_cast<unsigned char>(value >> 8),
            static_cast<unsigned char>(value >> 16), static_cast<unsigned char>(value >> 24)};
        add(bytes, sizeof bytes);
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};
