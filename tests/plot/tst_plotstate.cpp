/*
 * Checks that InitScale sets the plot's width and height to 10 and 1 and issues one Scale call
 * with the margins around them, whatever the state held. A second test draws a curve first and
 * checks that later InitScale calls leave its deviation and shift alone and add nothing but Scale
 * calls.
 */
#include "BitExact.h"
#include "RecordingSurface.h"
#include "TableNames.h"
#include "plot/DrawGraph.h"
#include "plot/PlotState.h"

#include <gtest/gtest.h>

namespace {

using Op = RecordingSurface::Op;

// Whatever ran before, the world comes out the same.
struct Before {
    const char* name;
    int intFW, intFH;
};
PRINTED_BY_NAME(Before)

const Before kBefore[] = {{"fresh", 0, 0}, {"already set", 10, 1}, {"disturbed", -7, 32767}};

class InitScaleSetsWorld : public testing::TestWithParam<Before> {};

TEST_P(InitScaleSetsWorld, whateverRanBefore)
{
    const auto& [name, intFW, intFH] = GetParam();
    PlotState state;
    // The table holds plain ints; its values all fit 16 bits, 32767 being the largest that does,
    // so the cast loses nothing.
    state.intFW = static_cast<std::int16_t>(intFW);
    state.intFH = static_cast<std::int16_t>(intFH);
    RecordingSurface surface;
    InitScale(state, surface);

    ASSERT_EQ(state.intFW, std::int16_t{10});
    ASSERT_EQ(state.intFH, std::int16_t{1});
    ASSERT_EQ(surface.calls.size(), std::size_t{1});
    const auto& scale = surface.calls[0];
    ASSERT_EQ(scale.op, Op::Scale);
    // Computed from 10 and 1 in double, so exactly the nearest doubles.
    ASSERT_BITS(scale.x1, -1.0);
    // The y pair runs downwards, from 1.4 above the axis to -0.1 below it.
    ASSERT_BITS(scale.y1, 1.4);
    ASSERT_BITS(scale.x2, 11.0);  // 10 * 1.1 in double rounds to 11 exactly
    ASSERT_BITS(scale.y2, -0.1);
}

INSTANTIATE_TEST_SUITE_P(PlotState, InitScaleSetsWorld, testing::ValuesIn(kBefore), ROW_NAMES);

TEST(PlotState, initScaleLeavesCurveAndDrawing)
{
    PlotState state;
    RecordingSurface surface;
    InitScale(state, surface);
    state.sngs = 0.6f;
    state.sngh = 2.5f;
    DrawGraph(state, surface);
    const auto drawn = surface.calls.size();

    InitScale(state, surface);
    InitScale(state, surface);

    ASSERT_BITS(state.sngs, 0.6f);
    ASSERT_BITS(state.sngh, 2.5f);
    // One more call for each InitScale: nothing recorded earlier is dropped and the curve is not
    // drawn again.
    ASSERT_EQ(surface.calls.size(), drawn + 2);
    for (std::size_t i = drawn; i < surface.calls.size(); ++i) {
        ASSERT_EQ(surface.calls[i].op, Op::Scale);
        ASSERT_BITS(surface.calls[i].x2, surface.calls[0].x2);
    }
}

}  // namespace
