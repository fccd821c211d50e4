#include "TableNames.h"
#include "canvas/PolylineSimplifier.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

namespace {

using Points = std::vector<Point>;

double distanceToSegment(Point p, Point a, Point b)
{
    const Point d = b - a;
    const double length2 = dot(d, d);
    const double t = length2 > 0 ? std::clamp(dot(p - a, d) / length2, 0.0, 1.0) : 0.0;
    const Point e = p - (a + t * d);
    return std::hypot(e.x, e.y);
}

// Brute force: how far the farthest input point lies from the result.
double worstDistance(const Points& input, std::span<const Point> kept)
{
    double worst = 0;
    for (const Point& p : input) {
        double best = INFINITY;
        for (std::size_t i = 0; i + 1 < kept.size(); ++i)
            best = std::min(best, distanceToSegment(p, kept[i], kept[i + 1]));
        worst = std::max(worst, best);
    }
    return worst;
}

Points sampled(double (*f)(double), double from, double to, int n)
{
    Points points;
    for (int i = 0; i <= n; ++i) {
        const double x = from + (to - from) * i / n;
        points.push_back({x, f(x)});
    }
    return points;
}

// Dense curves at the scale of the window: every dropped point stays within
// the tolerance, the ends stay, and far fewer points remain.
struct Dense {
    const char* name;
    Points points;
    int atMost;  // points expected to remain, at most
};
PRINTED_BY_NAME(Dense)

std::vector<Dense> dense()
{
    return {
        {"bell curve, 1001 points over 423 px",
         sampled([](double x) { return 145 * std::exp(-0.5 * std::pow((x - 253) / 25.0, 2)); }, 42, 465,
                 1000),
         250},
        {"steep bell curve",
         sampled([](double x) { return 2000 * std::exp(-0.5 * std::pow((x - 253) / 2.0, 2)); }, 42, 465,
                 1000),
         400},
        {"sine", sampled([](double x) { return 50 * std::sin(x / 20); }, 0, 500, 1000), 300},
        {"flat", sampled([](double) { return 3.0; }, 0, 500, 1000), 2},
    };
}

class KeepsWithinTolerance : public testing::TestWithParam<Dense> {};

TEST_P(KeepsWithinTolerance, withFarFewerPoints)
{
    const auto& [name, points, atMost] = GetParam();

    PolylineSimplifier simplifier(1, 1, 0.1);
    const auto kept = simplifier.simplify(points);
    ASSERT_EQ(kept.front(), points.front());
    ASSERT_EQ(kept.back(), points.back());
    ASSERT_LE(int(kept.size()), atMost);
    const double worst = worstDistance(points, kept);
    ASSERT_LE(worst, 0.1 + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(PolylineSimplifier, KeepsWithinTolerance, testing::ValuesIn(dense()), ROW_NAMES);

// Shapes whose result is known exactly, with anisotropic scales.
struct Exact {
    const char* name;
    Points points, expected;
};
PRINTED_BY_NAME(Exact)

const Exact kExact[] = {
    {"corner", {{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}}, {{0, 0}, {2, 0}, {2, 2}}},
    {"doubling back", {{0, 0}, {1, 0}, {2, 0}, {1, 0}, {0, 0}}, {{0, 0}, {2, 0}, {0, 0}}},
    {"zigzag above tolerance",
     {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}},
     {{0, 0}, {1, 1}, {2, 0}, {3, 1}, {4, 0}}},
    // 0.01 world units are 0.05 device pixels at a scale of 5: dropped.
    {"wobble below tolerance once scaled", {{0, 0}, {1, 0.01}, {2, 0}, {3, 0.01}, {4, 0}}, {{0, 0}, {4, 0}}},
    {"two points", {{0, 0}, {5, 5}}, {{0, 0}, {5, 5}}},
    {"repeated point", {{1, 1}, {1, 1}, {1, 1}}, {{1, 1}, {1, 1}}},
};

class ExactShapes : public testing::TestWithParam<Exact> {};

TEST_P(ExactShapes, withAnisotropicScales)
{
    const auto& [name, points, expected] = GetParam();

    PolylineSimplifier simplifier(1, 5, 0.1);
    const auto kept = simplifier.simplify(points);
    ASSERT_EQ(Points(kept.begin(), kept.end()), expected);
}

INSTANTIATE_TEST_SUITE_P(PolylineSimplifier, ExactShapes, testing::ValuesIn(kExact), ROW_NAMES);

// A dense arc of a circle: the segments that replace it lie on average on
// the circle, neither inside it (as chords through the kept points would,
// by two thirds of their sagitta) nor outside, and nowhere farther than the
// tolerance from it.
struct Arc {
    const char* name;
    double radius;
    double sweep;  // radians
    double tolerance;
};
PRINTED_BY_NAME(Arc)

const Arc kArcs[] = {
    {"radius 40, quarter turn", 40.0, std::numbers::pi / 2, 0.015},
    {"radius 300, a third of a turn", 300.0, 2 * std::numbers::pi / 3, 0.015},
    {"radius 5, half a turn, coarse", 5.0, std::numbers::pi, 0.1},
};

class ArcOnAverage : public testing::TestWithParam<Arc> {};

TEST_P(ArcOnAverage, onTheCircle)
{
    const auto& [name, radius, sweep, tolerance] = GetParam();

    const Point centre{250, 160};
    const int n = 2000;
    Points points;
    for (int i = 0; i <= n; ++i) {
        const double a = sweep * i / n;
        points.push_back(centre + radius * Point{std::cos(a), std::sin(a)});
    }
    PolylineSimplifier simplifier(1, 1, tolerance);
    const auto kept = simplifier.simplify(points);
    ASSERT_LT(kept.size(), points.size() / 4);
    ASSERT_EQ(kept.front(), points.front());
    ASSERT_EQ(kept.back(), points.back());

    // The radius along the segments, sampled evenly along each.
    double sum = 0, worst = 0, length = 0;
    for (std::size_t i = 0; i + 1 < kept.size(); ++i) {
        const Point d = kept[i + 1] - kept[i];
        const double piece = std::hypot(d.x, d.y);
        for (int k = 0; k < 64; ++k) {
            const Point q = kept[i] + d * ((k + 0.5) / 64) - centre;
            const double off = std::hypot(q.x, q.y) - radius;
            sum += off * piece / 64;
            worst = std::max(worst, std::abs(off));
        }
        length += piece;
    }
    const double mean = sum / length;
    ASSERT_LE(std::abs(mean), 0.1 * tolerance) << mean / tolerance << " of the tolerance";
    ASSERT_LE(worst, tolerance) << worst / tolerance << " of the tolerance";
}

INSTANTIATE_TEST_SUITE_P(PolylineSimplifier, ArcOnAverage, testing::ValuesIn(kArcs), ROW_NAMES);

}  // namespace
