#pragma once

// Bit-for-bit comparison of floating-point values, for checks that claim
// exactness: a test framework's float comparison is fuzzy, or lets -0 equal
// +0. Any NaN equals any NaN here; -0 and +0 differ.

#include "compat/BitCast.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

inline bool sameBits(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return bitCast<std::uint32_t>(a) == bitCast<std::uint32_t>(b);
}

inline bool sameBits(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return bitCast<std::uint64_t>(a) == bitCast<std::uint64_t>(b);
}

// Hexadecimal floating point, which shows every bit.
inline std::string hexFloat(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return text;
}

inline std::string bitsDiffer(const char* actual, double got, double expected)
{
    return std::string(actual) + " is " + hexFloat(got) + ", expected " + hexFloat(expected);
}

// For GoogleTest.
#define ASSERT_BITS(actual, expected)                                                                        \
    ASSERT_TRUE(sameBits((actual), (expected))) << bitsDiffer(#actual, double(actual), double(expected))

// For QtTest.
#define QCOMPARE_BITS(actual, expected)                                                                      \
    QVERIFY2(sameBits((actual), (expected)), bitsDiffer(#actual, double(actual), double(expected)).c_str())
