#pragma once

#include <bit>
#include <cstring>
#include <type_traits>
#include <version>

// std::bit_cast where the standard library has it; the memcpy it stands for
// where it does not (older libc++, as some emscripten releases ship).
template <typename To, typename From> To bitCast(const From& from)
{
    static_assert(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
                  std::is_trivially_copyable_v<From>);
#ifdef __cpp_lib_bit_cast
    return std::bit_cast<To>(from);
#else
    To to;
    std::memcpy(&to, &from, sizeof to);
    return to;
#endif
}
