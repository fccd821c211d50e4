#include "BitExact.h"
#include "Fnv.h"
#include "RecordingSurface.h"
#include "TableNames.h"
#include "commands/Commands.h"
#include "compat/BitCast.h"
#include "plot/PlotState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>
#include <variant>

using Op = RecordingSurface::Op;

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

struct Point {
    float x, y;
};

// FNV-1a over the bits of the points, x then y.
std::uint64_t hashOf(const std::vector<RecordingSurface::Call>& penLines)
{
    Fnv fnv;
    for (const auto& call : penLines)
        for (const float v : {float(call.x1), float(call.y1)})
            fnv.add(bitCast<std::uint32_t>(v));
    return fnv.value();
}

// Worked out independently by tests/tools/graf_expected.py: the texts' values,
// the curve's first, middle and last points, the marker's x, and a hash over
// the bits of all 1001 curve points.
struct Expected {
    const char* name;
    std::u16string_view deviation, mean;
    float sngs, sngh, marker;
    Point first, middle, last;
    std::uint64_t hash;
    float meanValue;
};
PRINTED_BY_NAME(Expected)

const Expected kExpected[] = {
    {"0.6, 5",
     u"0.6",
     u"5",
     0x1.333334p-1f,
     0.0f,
     0x1.4p+2f,
     {0.0f, 0x1.3f0d14p-51f},
     {0x1.4p+2f, 0x1.546e44p-1f},
     {0x1.4p+3f, 0x1.3f0d14p-51f},
     0x7d71a193cf89d100u,
     5.0f},
    {"2, 7.5",
     u"2",
     u"7.5",
     0x1p+1f,
     0x1.4p+1f,
     0x1.ep+2f,
     {0x1.4p+1f, 0x1.1f2f06p-7f},
     {0x1.ep+2f, 0x1.988454p-3f},
     {0x1.9p+3f, 0x1.1f2f06p-7f},
     0x16d25dd1c26f89b8u,
     7.5f},
    {"0.3, -1",
     u"０．３",
     u"－１",
     0x1.333334p-2f,
     -0x1.8p+2f,
     -0x1p+0f,
     {-0x1.8p+2f, 0.0f},
     {-0x1p+0f, 0x1.546e44p+0f},
     {0x1p+2f, 0.0f},
     0x4da2e3bc91b2287du,
     -1.0f},
    {"1e-3, 5",
     u"1e-3",
     u"5",
     0x1.0624dep-10f,
     0.0f,
     0x1.4p+2f,
     {0.0f, 0.0f},
     {0x1.4p+2f, 0x1.8ef138p+8f},
     {0x1.4p+3f, 0.0f},
     0x33cac79e4fd710ceu,
     5.0f},
    {"1e-39, 5",
     u"1e-39",
     u"5",
     0x1.5c73p-130f,
     0.0f,
     0x1.4p+2f,
     {0.0f, 0.0f},
     {0x1.4p+2f, kInf},
     {0x1.4p+3f, 0.0f},
     0x22221b230aaea5d5u,
     5.0f},
    {"25, 1000",
     u"25",
     u"1000",
     0x1.9p+4f,
     0x1.f18p+9f,
     0x1.f4p+9f,
     {0x1.f18p+9f, 0x1.004614p-6f},
     {0x1.f4p+9f, 0x1.057368p-6f},
     {0x1.f68p+9f, 0x1.004614p-6f},
     0xbf743dd2f91fbcdbu,
     1000.0f},
};

// The GRAF command from its two texts to every drawing call, bit for bit.
class EveryCall : public testing::TestWithParam<Expected> {};

TEST_P(EveryCall, bitForBit)
{
    const auto& [name, deviation, mean, sngs, sngh, marker, first, middle, last, hash, meanValue] =
        GetParam();

    PlotState state;
    RecordingSurface surface;
    InitScale(state, surface);
    surface.calls.clear();
    const auto drawn = commands::Graf(deviation, mean, state, surface);
    ASSERT_TRUE(std::holds_alternative<commands::Curve>(drawn));
    ASSERT_BITS(state.sngs, sngs);
    ASSERT_BITS(state.sngh, sngh);

    const auto& calls = surface.calls;
    ASSERT_EQ(calls.size(), std::size_t{1004});
    // The axis, from the origin to the width, and the pen to the origin.
    ASSERT_EQ(calls[0].op, Op::Line);
    ASSERT_BITS(calls[0].x1, 0.0);
    ASSERT_BITS(calls[0].y1, 0.0);
    ASSERT_BITS(calls[0].x2, 10.0);
    ASSERT_BITS(calls[0].y2, 0.0);
    ASSERT_EQ(calls[1].op, Op::PSet);
    ASSERT_BITS(calls[1].x1, 0.0);
    ASSERT_BITS(calls[1].y1, 0.0);

    // The curve, from the pen on.
    const std::vector<RecordingSurface::Call> curve(calls.begin() + 2, calls.begin() + 1003);
    for (const auto& call : curve)
        ASSERT_EQ(call.op, Op::PenLine);
    ASSERT_BITS(float(curve[0].x1), first.x);
    ASSERT_BITS(float(curve[0].y1), first.y);
    ASSERT_BITS(float(curve[500].x1), middle.x);
    ASSERT_BITS(float(curve[500].y1), middle.y);
    ASSERT_BITS(float(curve[1000].x1), last.x);
    ASSERT_BITS(float(curve[1000].y1), last.y);
    ASSERT_EQ(hashOf(curve), hash);

    // What GRAF tells of the curve: the numbers read, and its highest point.
    const commands::Curve& told = std::get<commands::Curve>(drawn);
    ASSERT_BITS(told.deviation, sngs);
    ASSERT_BITS(told.mean, meanValue);
    const auto highest = std::max_element(
        curve.begin(), curve.end(), [](const auto& a, const auto& b) { return float(a.y1) < float(b.y1); });
    ASSERT_BITS(told.peak, float(highest->y1));

    // The marker, one unit tall at the peak.
    ASSERT_EQ(calls[1003].op, Op::Line);
    ASSERT_BITS(calls[1003].x1, double{marker});
    ASSERT_BITS(calls[1003].y1, 0.0);
    ASSERT_BITS(calls[1003].x2, double{marker});
    ASSERT_BITS(calls[1003].y2, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Graf, EveryCall, testing::ValuesIn(kExpected), ROW_NAMES);

}  // namespace
