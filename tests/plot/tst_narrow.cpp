/*
 * Feeds doubles to narrowToFloat and compares each result with the expected float, by value and by
 * sign. The rows crowd around the top of float's range, where one step decides between the largest
 * float and infinity.
 */
#include "TableNames.h"
#include "plot/Narrow.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

// IEEE round-to-nearest-even from double to float, with the values at the top
// of float's range worked out by hand: FLT_MAX = (2 - 2^-23) * 2^127, the next
// step above it would be 2^128, so the halfway point is (2 - 2^-24) * 2^127.
namespace {

constexpr float inf = std::numeric_limits<float>::infinity();
constexpr float max = std::numeric_limits<float>::max();

struct Rounding {
    const char* name;
    double value;
    float expected;
};
PRINTED_BY_NAME(Rounding)

const Rounding kRoundings[] = {
    {"0.6", 0.6, 0x1.333334p-1f},
    {"0.1 rounds down", 0.1, 0x1.99999ap-4f},
    {"tie to even", 0x1.0000018p0, 0x1.000002p0f},
    {"FLT_MAX", double{max}, max},
    {"just above FLT_MAX", 0x1.fffffe8p127, max},
    {"just below halfway", 0x1.fffffefffffffp127, max},
    {"halfway goes to infinity", 0x1.ffffffp127, inf},
    {"2^128", 0x1p128, inf},
    {"1e300", 1e300, inf},
    {"-1e300", -1e300, -inf},
    {"negative halfway", -0x1.ffffffp127, -inf},
    {"negative just above FLT_MAX", -0x1.fffffe8p127, -max},
    {"infinity", std::numeric_limits<double>::infinity(), inf},
    {"underflow to zero", 1e-50, 0.0f},
    {"subnormal", 1e-39, 0x1.5c73p-130f},
    {"negative zero", -0.0, -0.0f},
};

class Rounds : public testing::TestWithParam<Rounding> {};

TEST_P(Rounds, toNearestEven)
{
    const auto& [name, value, expected] = GetParam();
    const float got = narrowToFloat(value);
    // Written as hexadecimal floats, which show every bit, so that two neighbouring floats never
    // print alike.
    char message[128];
    std::snprintf(message, sizeof message, "%a gave %a, expected %a", value, double(got), double(expected));
    // == takes 0.0 and -0.0 for equal, so the sign bit is compared as well: 1e-50 must become +0,
    // and -0.0 must keep its sign.
    ASSERT_TRUE(got == expected && std::signbit(got) == std::signbit(expected)) << message;
}

INSTANTIATE_TEST_SUITE_P(Narrow, Rounds, testing::ValuesIn(kRoundings), ROW_NAMES);

// NaN has no row in the table because it is unequal even to itself, and the comparison there would
// fail on a correct result.
TEST(Narrow, keepsNaN)
{
    ASSERT_TRUE(std::isnan(narrowToFloat(std::numeric_limits<double>::quiet_NaN())));
}

}  // namespace
