// The curve's ink against a supersampled reference of the same polyline: the
// world points as recorded, mapped to device pixels, under a round pen.
#include "Pixels.h"
#include "SupersampledStroke.h"
#include "TableNames.h"
#include "canvas/Picture.h"
#include "canvas/WorldMapping.h"
#include "plot/DrawGraph.h"
#include "plot/PlotState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <vector>

namespace {

struct Errors {
    double mean = 0;  // over the pixels either inks, on 0..255
    int max = 0;
    int pixels = 0;
};

// Pixels that `mask` inks are left out.
Errors compare(const InkImage& ours, const InkImage& reference, const InkImage& mask)
{
    Errors e;
    double sum = 0;
    for (std::size_t i = 0; i < ours.pixels.size(); ++i) {
        const int a = ours.pixels[i], b = reference.pixels[i];
        if ((a == 0 && b == 0) || mask.pixels[i] != 0)
            continue;
        const int d = std::abs(a - b);
        sum += d;
        e.max = std::max(e.max, d);
        ++e.pixels;
    }
    e.mean = e.pixels > 0 ? sum / e.pixels : 0;
    return e;
}

struct Case {
    const char* name;
    Size area;
    double ratio;
    float sd, mean;
};
PRINTED_BY_NAME(Case)

std::vector<Case> cases()
{
    const Size window{507, 329};
    std::vector<Case> rows;
    for (const double ratio : {1.0, 1.25, 1.5, 2.0})
        rows.push_back({"default", window, ratio, 0.6f, 5.0f});
    for (const double ratio : {1.0, 2.0}) {
        rows.push_back({"sd 2", window, ratio, 2.0f, 5.0f});
        rows.push_back({"sd 0.05", window, ratio, 0.05f, 5.0f});
        rows.push_back({"mean 2.3", window, ratio, 0.6f, 2.3f});
    }
    rows.push_back({"1500 x 1100", {1500, 1100}, 1, 0.6f, 5.0f});
    return rows;
}

class Accuracy : public testing::TestWithParam<Case> {};

// Mean absolute error at most 1.5 and largest at most 12, of 255. The curve
// alone is compared, where neither the axis nor the marker lies: they fill
// whole pixels by design, and hide the curve where they cross it.
TEST_P(Accuracy, curveMatchesSupersampledReference)
{
    const auto& [name, area, ratio, sd, mean] = GetParam();
    Picture picture;
    PlotState state;
    InitScale(state, picture);
    state.sngs = sd;
    state.sngh = mean - 5;
    DrawGraph(state, picture);
    const auto snapshot = picture.snapshot();
    const PictureRecord& record = *snapshot.record;

    std::vector<PictureRecord::Stroke> curve, straight;
    for (const PictureRecord::Stroke& s : record.strokes())
        (s.count > 2 ? curve : straight).push_back(s);
    ASSERT_EQ(curve.size(), std::size_t(1));
    Raster ours(area, ratio, kBlack, kWhite), axisAndMarker(area, ratio, kBlack, kWhite);
    ours.add(record, curve);
    axisAndMarker.add(record, straight);

    const auto mapping = WorldMapping::make(record.world(curve.front()), area, ratio);
    ASSERT_TRUE(mapping);
    std::vector<Point> device;
    const auto xy = record.points(curve.front());
    for (std::size_t i = 0; i < xy.size(); i += 2)
        device.push_back(mapping->toDevice({xy[i], xy[i + 1]}));
    const InkImage reference = supersampledStroke(device, mapping->pen(), ours.pixelSize());

    const Errors e = compare(inkOf(ours), reference, inkOf(axisAndMarker));
    std::printf("%d pixels inked, mean error %.3f, largest %d (of 255)\n", e.pixels, e.mean, e.max);
    ASSERT_GT(e.pixels, 0);
    ASSERT_LE(e.mean, 1.5) << "mean error";
    ASSERT_LE(e.max, 12) << "largest error";
}

INSTANTIATE_TEST_SUITE_P(Accuracy, Accuracy, testing::ValuesIn(cases()), [](const auto& info) {
    return rowName(info.index,
                   std::string(info.param.name) + " ratio " + testing::PrintToString(info.param.ratio));
});

// The reference itself: a lone point is a disc of the pen's width, so a
// line's ends are round; its ink is the disc's area, pi r^2, within the
// sampling's grain.
TEST(Accuracy, referenceHasRoundEnds)
{
    const Point point{10.3, 10.6};
    const InkImage disc = supersampledStroke(std::span<const Point>(&point, 1), 4, {20, 20});
    double ink = 0;
    for (const std::uint8_t v : disc.pixels)
        ink += v / 255.0;
    ASSERT_LT(std::abs(ink - std::numbers::pi * 4), 0.05) << ink;
    ASSERT_EQ(disc.at(10, 10), 255);  // the middle
    ASSERT_EQ(disc.at(8, 8), 0);      // a square pen would ink this corner
}

}  // namespace
