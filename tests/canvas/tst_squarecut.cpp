#include "canvas/SquareCut.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct Point {
    double x, y;
};

// The unit square around the origin cut by the half-planes n . q <= s (given
// as nx, ny, s), by clipping its polygon edge by edge, and its area by the
// shoelace formula: an independent way to the same areas.
double clippedArea(const std::vector<std::array<double, 3>>& halfPlanes)
{
    std::vector<Point> polygon{{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}};
    for (const auto& [nx, ny, s] : halfPlanes) {
        std::vector<Point> kept;
        for (std::size_t i = 0; i < polygon.size(); ++i) {
            const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
            const double da = nx * a.x + ny * a.y - s, db = nx * b.x + ny * b.y - s;
            if (da <= 0)
                kept.push_back(a);
            if ((da < 0) != (db < 0) && da != db) {
                const double t = da / (da - db);
                kept.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)});
            }
        }
        polygon = kept;
    }
    double twice = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        twice += a.x * b.y - a.y * b.x;
    }
    return std::abs(twice) / 2;
}

double radians(double degrees)
{
    return degrees * std::numbers::pi / 180;
}

class Directions : public testing::TestWithParam<double> {};

INSTANTIATE_TEST_SUITE_P(SquareCut, Directions,
                         testing::Values(0.0, 1e-10, 7.0, 30.0, 45.0, 60.0, 90.0, 123.0, 200.0, 315.0));

TEST_P(Directions, halfPlaneIsTheClippedArea)
{
    const double degrees = GetParam();
    const double nx = std::cos(radians(degrees)), ny = std::sin(radians(degrees));
    const SquareCut cut(nx, ny);
    for (double s = -1; s <= 1; s += 1.0 / 64) {
        const double expected = clippedArea({{nx, ny, s}});
        ASSERT_LT(std::abs(cut.below(s) - expected), 1e-9)
            << "at " << s << ": " << cut.below(s) << ", not " << expected;
    }
}

TEST_P(Directions, bandIsTheClippedArea)
{
    const double degrees = GetParam();
    const double nx = std::cos(radians(degrees)), ny = std::sin(radians(degrees));
    const SquareCut cut(nx, ny);
    for (const double width : {1.0, 2.0, 0.5})
        for (double s = -2; s <= 2; s += 1.0 / 32) {
            // The band's middle line lies s from the centre: n . q within width / 2 of -s.
            const double expected = clippedArea({{nx, ny, width / 2 - s}, {-nx, -ny, width / 2 + s}});
            ASSERT_LT(std::abs(cut.band(s, width) - expected), 1e-9)
                << "width " << width << " at " << s << ": " << cut.band(s, width) << ", not " << expected;
        }
}

class Radii : public testing::TestWithParam<double> {};

INSTANTIATE_TEST_SUITE_P(SquareCut, Radii, testing::Values(0.5, 1.0, 1.5, 3.0));

// The disc as the square cut by the tangents of 2,048 points of its circle:
// its area exceeds the disc's by at most r^2 pi^3 / (3 n^2), 2.5e-6 r^2,
// wherever the disc lies.
TEST_P(Radii, discIsTheClippedArea)
{
    const double radius = GetParam();
    constexpr int kTangents = 2048;
    for (double cy = -radius - 0.75; cy <= radius + 0.75; cy += 0.125)
        for (double cx = -radius - 0.75; cx <= radius + 0.75; cx += 0.1875) {
            std::vector<std::array<double, 3>> tangents;
            for (int k = 0; k < kTangents; ++k) {
                const double a = 2 * std::numbers::pi * k / kTangents, nx = std::cos(a), ny = std::sin(a);
                tangents.push_back({nx, ny, nx * cx + ny * cy + radius});
            }
            const double expected = clippedArea(tangents), share = discInSquare(cx, cy, radius);
            ASSERT_LT(std::abs(share - expected), 3e-6 * radius * radius)
                << "radius " << radius << " at (" << cx << ", " << cy << "): " << share << ", not "
                << expected;
        }
}

}  // namespace
