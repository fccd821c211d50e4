#pragma once

// Bit-for-bit comparison of floating-point values, for checks that claim
// exactness: QCOMPARE on floats is fuzzy (it takes 0 for anything under 1e-5,
// and lets differences of many ULPs pass). Any NaN equals any NaN here; -0
// and +0 differ.

#include <QString>
#include <QtTest>

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>

inline bool sameBits(float a, float b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

inline bool sameBits(double a, double b)
{
    if (std::isnan(a) || std::isnan(b))
        return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

// Hexadecimal floating point, which shows every bit (Qt's own formatting
// has no %a).
inline QString hexFloat(double v)
{
    char text[64];
    std::snprintf(text, sizeof text, "%a", v);
    return QString::fromLatin1(text);
}

#define QCOMPARE_BITS(actual, expected)                                                                      \
    QVERIFY2(                                                                                                \
        sameBits((actual), (expected)),                                                                      \
        qPrintable(QStringLiteral("%1 is %2, expected %3")                                                   \
                       .arg(QStringLiteral(#actual), hexFloat(double(actual)), hexFloat(double(expected)))))
