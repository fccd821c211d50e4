#pragma once

#include <cctype>
#include <ostream>
#include <string>
#include <string_view>

// A table row's name as GoogleTest takes it, letters, digits and
// underscores, after its index, which keeps names apart that differ only
// in other characters.
inline std::string rowName(std::size_t index, std::string_view name)
{
    std::string out = std::to_string(index) + "_";
    for (const char c : name)
        out += std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
    return out;
}

// For INSTANTIATE_TEST_SUITE_P over rows with a `name`.
#define ROW_NAMES [](const auto& info) { return rowName(info.index, info.param.name); }

// Prints a table row by its name, where GoogleTest would print its bytes,
// padding and all.
#define PRINTED_BY_NAME(Row)                                                                                 \
    [[maybe_unused]] void PrintTo(const Row& row, std::ostream* os)                                          \
    {                                                                                                        \
        *os << row.name;                                                                                     \
    }
