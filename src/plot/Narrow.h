#pragma once

#include <cmath>
#include <limits>

// Narrows a double to float with IEEE round-to-nearest, giving +-infinity
// where the value lies beyond float's range. A plain cast of such a value is
// undefined behaviour in C++.
constexpr float narrowToFloat(double v)
{
    constexpr double max = std::numeric_limits<float>::max();
    // Halfway between FLT_MAX and the next power of two: from here on the
    // nearest float is infinity (ties go to the even mantissa, which is 2^128).
    constexpr double overflow = 0x1.ffffffp127;
    if (v >= -max && v <= max)  // nearly always: a plain conversion
        return static_cast<float>(v);
    if (v >= overflow)
        return std::numeric_limits<float>::infinity();
    if (v <= -overflow)
        return -std::numeric_limits<float>::infinity();
    if (v > max)
        return std::numeric_limits<float>::max();
    if (v < -max)
        return -std::numeric_limits<float>::max();
    return static_cast<float>(v);  // NaN: float holds it too
}
