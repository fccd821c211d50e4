/*
 * Feeds polylines to a clipper and compares the runs it hands back with a table of expected ones.
 * Each row passes through clip, which gathers the runs in the order they arrive, and the test then
 * matches run counts, point counts and coordinates. Rows include lone points, NaN gaps and
 * infinite or huge coordinates as well as plain crossings.
 */
#include "TableNames.h"
#include "canvas/PolylineClipper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <limits>
#include <vector>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

using Runs = std::vector<std::vector<Point>>;

// Copies each run inside the callback, so nothing depends on the span once the callback returns.
Runs clip(std::vector<float> xy)
{
    PolylineClipper clipper(Box{0, 0, 10, 10});
    Runs runs;
    clipper.clip(xy, [&](std::span<const Point> run) { runs.emplace_back(run.begin(), run.end()); });
    return runs;
}

// A NaN coordinate makes the comparison false, so a NaN that leaks into a result fails the row.
bool near(const Point& a, const Point& b)
{
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
}

struct Clipped {
    const char* name;
    // Flat x, y pairs: 2, 5, 12, 5, 8, 5 is three points, and leaving the box at x = 10 splits
    // them into two runs.
    std::vector<float> xy;
    // Empty means that no run is reported at all, not one run without points.
    Runs expected;
};
PRINTED_BY_NAME(Clipped)

const Clipped kClipped[] = {
    {"inside", {1, 1, 2, 3, 4, 4}, {{{1, 1}, {2, 3}, {4, 4}}}},
    {"out and back in", {2, 5, 12, 5, 8, 5}, {{{2, 5}, {10, 5}}, {{10, 5}, {8, 5}}}},
    {"crossing from outside to outside", {-5, 5, 15, 5}, {{{0, 5}, {10, 5}}}},
    {"diagonal corner cut", {-1, 1, 1, -1}, {{{0, 0}, {0, 0}}}},
    {"wholly outside", {-5, -5, -1, 20, 20, 20}, {}},
    {"NaN breaks the line", {1, 1, 2, 2, kNaN, 3, 4, 4, 5, 5}, {{{1, 1}, {2, 2}}, {{4, 4}, {5, 5}}}},
    {"NaN everywhere", {kNaN, kNaN, kNaN, 1, 1, kNaN}, {}},
    // A spike to infinity leaves the box straight up from the finite point.
    {"spike to infinity", {4, 5, 5, kInf, 6, 5}, {{{4, 5}, {4, 10}}, {{6, 10}, {6, 5}}}},
    {"both ends infinite, beyond one edge", {-kInf, kInf, kInf, kInf}, {}},
    {"infinite ends across", {-kInf, 5, kInf, 5}, {{{0, 5}, {10, 5}}}},
    {"far end beyond two edges", {5, 5, 3e38f, 3e38f}, {{{5, 5}, {10, 10}}}},
    {"largest floats", {-3.4e38f, 5, 3.4e38f, 5}, {{{0, 5}, {10, 5}}}},
    {"lone point inside", {3, 3}, {{{3, 3}}}},
    {"lone point outside", {11, 3}, {}},
    {"lone infinite point", {kInf, 3}, {}},
    {"nothing", {}, {}},
};

class ClipsRuns : public testing::TestWithParam<Clipped> {};

TEST_P(ClipsRuns, toTheBox)
{
    const auto& [name, xy, expected] = GetParam();

    const Runs got = clip(xy);
    // Stops the test on a mismatch, which keeps expected[r] in range below; the point count does
    // the same for i.
    ASSERT_EQ(got.size(), expected.size());
    for (std::size_t r = 0; r < got.size(); ++r) {
        ASSERT_EQ(got[r].size(), expected[r].size());
        for (std::size_t i = 0; i < got[r].size(); ++i)
            ASSERT_TRUE(near(got[r][i], expected[r][i]))
                << "run " << r << " point " << i << ": (" << std::setprecision(17) << got[r][i].x << ", "
                << got[r][i].y << ")";
    }
}

INSTANTIATE_TEST_SUITE_P(PolylineClipper, ClipsRuns, testing::ValuesIn(kClipped), ROW_NAMES);

}  // namespace
