#pragma once

#include "Pixels.h"
#include "canvas/Geometry.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

// The ink of a polyline under a round pen, found by sampling: a pixel's ink
// is the share of `samples` points in its square that lie within half the
// pen's width of the polyline, the union of a disc swept along it. An
// independent reference for a rasteriser: nothing here shares its arithmetic,
// and round ends and joins come from the distance alone.
//
// The points are a Hammersley set: i / samples across, the bits of i
// mirrored down. Unlike a square grid, no two share a column or a row, so an
// edge along either axis is found to a 1 / samples of the pixel, not 1 / 16.
inline InkImage supersampledStroke(std::span<const Point> device, double pen, Size pixels, int samples = 1024)
{
    std::vector<Point> offsets;
    for (int i = 0; i < samples; ++i) {
        double mirrored = 0, bit = 0.5;
        for (int k = i; k > 0; k >>= 1, bit /= 2)
            mirrored += (k & 1) * bit;
        offsets.push_back({(i + 0.5) / samples, mirrored + 0.5 / samples});
    }
    InkImage ink{pixels, std::vector<std::uint8_t>(std::size_t(pixels.width) * std::size_t(pixels.height))};
    if (device.empty())
        return ink;
    const double r = pen / 2, r2 = r * r;
    // Every pixel a piece can reach, paired with the piece.
    std::vector<std::pair<std::int64_t, std::uint32_t>> near;
    const auto piece = [&](std::size_t i) {
        return std::pair(device[i], device[std::min(i + 1, device.size() - 1)]);
    };
    const std::size_t pieces = device.size() == 1 ? 1 : device.size() - 1;
    for (std::size_t i = 0; i < pieces; ++i) {
        const auto [a, b] = piece(i);
        const Box span = Box::spanning(a, b);
        const Box box{span.left - r, span.top - r, span.right + r, span.bottom + r};
        const auto clampTo = [](double v, int size) { return int(std::clamp(v, -1.0, double(size))); };
        const int left = std::max(0, clampTo(std::floor(box.left), pixels.width));
        const int right = std::min(pixels.width - 1, clampTo(std::floor(box.right), pixels.width));
        const int top = std::max(0, clampTo(std::floor(box.top), pixels.height));
        const int bottom = std::min(pixels.height - 1, clampTo(std::floor(box.bottom), pixels.height));
        for (int y = top; y <= bottom; ++y)
            for (int x = left; x <= right; ++x)
                near.emplace_back(std::int64_t(y) * pixels.width + x, std::uint32_t(i));
    }
    std::sort(near.begin(), near.end());
    const auto within = [&](double px, double py, std::uint32_t i) {
        const auto [a, b] = piece(i);
        const double dx = b.x - a.x, dy = b.y - a.y;
        const double length2 = dx * dx + dy * dy;
        double t = length2 > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / length2 : 0;
        t = std::clamp(t, 0.0, 1.0);
        const double ex = px - (a.x + t * dx), ey = py - (a.y + t * dy);
        return ex * ex + ey * ey <= r2;
    };
    for (std::size_t from = 0; from < near.size();) {
        std::size_t to = from;
        while (to < near.size() && near[to].first == near[from].first)
            ++to;
        const int x = int(near[from].first % pixels.width), y = int(near[from].first / pixels.width);
        int inside = 0;
        for (const Point& o : offsets)
            for (std::size_t k = from; k < to; ++k)
                if (within(x + o.x, y + o.y, near[k].second)) {
                    ++inside;
                    break;
                }
        ink.pixels[std::size_t(y) * std::size_t(pixels.width) + std::size_t(x)] =
            std::uint8_t(std::lround(255.0 * inside / samples));
        from = to;
    }
    return ink;
}
