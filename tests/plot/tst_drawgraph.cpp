/*
 * Runs DrawGraph on a prepared plot state and checks the calls that reach a recording surface:
 * their number, order and coordinates. One helper prepares the state and draws; the two tables
 * feed it a deviation and a shift, then look at one call of the result. The lookups rest on a
 * fixed layout: axis at 0, origin at 1, curve points from 2 to 1002, marker last. The remaining
 * tests cover deviations that give no peak, and drawing twice from one state.
 */
#include "BitExact.h"
#include "RecordingSurface.h"
#include "TableNames.h"
#include "plot/DrawGraph.h"
#include "plot/PlotState.h"

#include <gtest/gtest.h>

#include <string>

#include <cmath>
#include <limits>

using Op = RecordingSurface::Op;

namespace {

constexpr float inf = std::numeric_limits<float>::infinity();

// The picture for a state as InitScale leaves it, with sngs and sngh set.
RecordingSurface draw(float sngs, float sngh)
{
    PlotState state;
    // InitScale issues a Scale call of its own. The scratch surface takes it, so that index 0 of
    // the returned surface is the axis.
    RecordingSurface scratch;
    InitScale(state, scratch);
    state.sngs = sngs;
    state.sngh = sngh;
    RecordingSurface surface;
    DrawGraph(state, surface);
    return surface;
}

// Axis, origin, n + 1 pen lines walking the curve, then the marker.
TEST(DrawGraph, sequenceOfCalls)
{
    const auto surface = draw(0.6f, 0);
    const auto& calls = surface.calls;
    // 1 axis + 1 origin + 1001 pen lines + 1 marker. A wrong size ends the test here, before the
    // indexes below could run past the end.
    ASSERT_EQ(calls.size(), std::size_t{1004});

    ASSERT_EQ(calls[0].op, Op::Line);
    ASSERT_BITS(calls[0].x1, 0.0);
    ASSERT_BITS(calls[0].y1, 0.0);
    ASSERT_BITS(calls[0].x2, 10.0);
    ASSERT_BITS(calls[0].y2, 0.0);

    ASSERT_EQ(calls[1].op, Op::PSet);
    ASSERT_BITS(calls[1].x1, 0.0);
    ASSERT_BITS(calls[1].y1, 0.0);

    for (std::size_t i = 2; i < 1003; ++i)
        ASSERT_TRUE(calls[i].op == Op::PenLine) << i;
    ASSERT_EQ(calls[1003].op, Op::Line);
}

// Expected coordinates from an independent double-precision evaluation in
// Python, narrowed to float with struct.pack('f').
struct CurvePoint {
    const char* name;
    // sngh is the shift from a centre of 5, not the mean itself: mean 7.5 is written as 2.5 and
    // mean 3 as -2.
    float sngs, sngh;
    // The step along the curve, 0 to 1000, each a hundredth of a unit: unshifted, step 499 stands
    // at x = 4.99.
    int i;
    float x, y;
};
PRINTED_BY_NAME(CurvePoint)

const float sd = 0x1.333334p-1f;  // "0.6" held as float
// The peak is 1 / (sngs * sqrt(2 * pi)), about 0.665 for 0.6. For 0x1.5c73p-130f, which is 1e-39,
// that is about 3.99e38, above the largest float (about 3.40e38), so infinity is expected there,
// while one step to the side the curve is already 0.
const CurvePoint kCurvePoints[] = {
    {"defaults first", sd, 0, 0, 0, 0x1.3f0d14p-51f},
    {"defaults second", sd, 0, 1, 0x1.47ae14p-7f, 0x1.6e89a4p-51f},
    {"defaults quarter", sd, 0, 250, 2.5f, 0x1.d9b2b6p-14f},
    {"defaults before peak", sd, 0, 499, 0x1.3f5c28p+2f, 0x1.54622ap-1f},
    {"defaults peak", sd, 0, 500, 5, 0x1.546e44p-1f},
    {"defaults after peak", sd, 0, 501, 0x1.40a3d8p+2f, 0x1.54622ap-1f},
    {"defaults last", sd, 0, 1000, 10, 0x1.3f0d14p-51f},
    {"mean 7.5 first", sd, 2.5f, 0, 2.5f, 0x1.3f0d14p-51f},
    {"mean 7.5 second", sd, 2.5f, 1, 0x1.4147aep+1f, 0x1.6e89a4p-51f},
    {"mean 7.5 peak", sd, 2.5f, 500, 7.5f, 0x1.546e44p-1f},
    {"mean 7.5 last", sd, 2.5f, 1000, 12.5f, 0x1.3f0d14p-51f},
    {"mean 3 first, behind the origin", sd, -2, 0, -2, 0x1.3f0d14p-51f},
    {"mean 3 second", sd, -2, 1, -0x1.fd70a4p+0f, 0x1.6e89a4p-51f},
    {"mean 3 peak", sd, -2, 500, 3, 0x1.546e44p-1f},
    {"sd 2 first", 2, 0, 0, 0, 0x1.1f2f06p-7f},
    {"sd 2 peak", 2, 0, 500, 5, 0x1.988454p-3f},
    {"negative sd mirrored first", -sd, 0, 0, 0, -0x1.3f0d14p-51f},
    {"negative sd mirrored peak", -sd, 0, 500, 5, -0x1.546e44p-1f},
    {"peak beyond float first", 0x1.5c73p-130f, 0, 0, 0, 0},
    {"peak beyond float before peak", 0x1.5c73p-130f, 0, 499, 0x1.3f5c28p+2f, 0},
    {"peak beyond float peak", 0x1.5c73p-130f, 0, 500, 5, inf},
};

class CurvePoints : public testing::TestWithParam<CurvePoint> {};

TEST_P(CurvePoints, exactAsFloats)
{
    const auto& [name, sngs, sngh, i, x, y] = GetParam();

    const auto surface = draw(sngs, sngh);
    // Step i is call 2 + i, so the peak at step 500 is call 502. at() throws on a short recording
    // instead of reading past its end.
    const auto& call = surface.calls.at(std::size_t(2 + i));
    ASSERT_EQ(call.op, Op::PenLine);
    // Recorded from floats, so exact as floats.
    ASSERT_BITS(float(call.x1), x);
    ASSERT_BITS(float(call.y1), y);
}

INSTANTIATE_TEST_SUITE_P(DrawGraph, CurvePoints, testing::ValuesIn(kCurvePoints), ROW_NAMES);

struct Marker {
    const char* name;
    // x is where the highest point stands, 5 + sngh when some point rises above 0. Near 3e38
    // neighbouring floats lie about 2e31 apart, so adding 5 leaves 3e38 unchanged.
    float sngs, sngh, x;
};
PRINTED_BY_NAME(Marker)

const Marker kMarkers[] = {
    {"defaults", 0.6f, 0.0f, 5.0f},
    {"mean 7.5", 0.6f, 2.5f, 7.5f},
    {"mean 3", 0.6f, -2.0f, 3.0f},
    {"tall curve, marker stays one unit", 0.1f, 0.0f, 5.0f},
    {"negative sd: no point above 0", -0.6f, 0.0f, 0.0f},
    {"peak beyond float", 1e-39f, 0.0f, 5.0f},
    {"mean far beyond float's range", 0.6f, 3e38f, 3e38f},
};

class Markers : public testing::TestWithParam<Marker> {};

TEST_P(Markers, atThePeak)
{
    const auto& [name, sngs, sngh, x] = GetParam();

    const auto surface = draw(sngs, sngh);
    const auto& call = surface.calls.back();
    ASSERT_EQ(call.op, Op::Line);
    ASSERT_BITS(call.x1, double{x});
    ASSERT_BITS(call.y1, 0.0);
    ASSERT_BITS(call.x2, double{x});
    // The marker ends at y = 1, not at the curve's top, which is about 0.665 for a deviation of
    // 0.6 and 3.99 for 0.1.
    ASSERT_BITS(call.y2, 1.0);
}

INSTANTIATE_TEST_SUITE_P(DrawGraph, Markers, testing::ValuesIn(kMarkers), ROW_NAMES);

// Never reached from the window, but must not crash: 0 gives NaN points, an
// infinite one flat zeros; no point is a peak, so the marker stands at 0.
TEST(DrawGraph, zeroStandardDeviationDrawsNoPoints)
{
    for (float sngs : {0.0f, -0.0f, inf, std::numeric_limits<float>::quiet_NaN()}) {
        const auto surface = draw(sngs, 0);
        ASSERT_EQ(surface.calls.size(), std::size_t{1004});
        const auto& peak = surface.calls[2 + 500];
        // -0.0f compares equal to 0, so both zeros are checked for NaN; infinity and NaN are held
        // only to the call count and the marker.
        if (sngs == 0) {
            ASSERT_TRUE(std::isnan(peak.y1));
        }
        ASSERT_BITS(surface.calls.back().x1, 0.0);
    }
}

TEST(DrawGraph, secondRunRepeatsTheFirst)
{
    PlotState state;
    RecordingSurface surface;
    InitScale(state, surface);
    state.sngs = 0.6f;
    DrawGraph(state, surface);
    const auto first = surface.calls.size();
    DrawGraph(state, surface);
    // The first picture ends at 1 + 1004 = 1005 calls, the second at 2009.
    ASSERT_EQ(surface.calls.size(), 2 * first - 1);  // one Scale, two pictures
    // Starts at 1 to skip the Scale call: call 1, the first axis, is paired with call 1005, the
    // second. A peak or pen position carried over from the first run would show up here.
    for (std::size_t i = 1; i < first; ++i) {
        ASSERT_BITS(surface.calls[first + i - 1].x1, surface.calls[i].x1);
        ASSERT_BITS(surface.calls[first + i - 1].y1, surface.calls[i].y1);
    }
}

}  // namespace
