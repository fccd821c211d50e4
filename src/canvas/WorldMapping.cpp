/*
 * Maps a world window to device pixels, keeping lines along an axis crisp. Scales are logical
 * pixels per world unit, and the offsets put the world's origin on the pen's grid. Lines along an
 * axis become rectangles snapped to that grid; others yield no band.
 */
#include "canvas/WorldMapping.h"

#include <algorithm>
#include <cmath>

std::optional<WorldMapping> WorldMapping::make(const WorldWindow& world, Size area, double ratio)
{
    if (!world.drawable())
        return std::nullopt;
    const double sx = area.width / (world.x2 - world.x1);
    const double sy = area.height / (world.y2 - world.y1);
    // An empty area gives zero, by which clipBox would divide.
    if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0)
        return std::nullopt;
    WorldMapping m(world, ratio);
    m.sx_ = sx;
    m.sy_ = sy;
    m.dx_ = m.snap(-world.x1 * sx * ratio) / ratio;
    m.dy_ = m.snap(-world.y1 * sy * ratio) / ratio;
    return m;
}

double WorldMapping::penWidth(double ratio)
{
    return std::max(1.0, std::round(ratio));
}

Box WorldMapping::clipBox(double margin) const
{
    const double mx = margin / std::abs(sx_);
    const double my = margin / std::abs(sy_);
    const Box world = Box::spanning({world_.x1, world_.y1}, {world_.x2, world_.y2});
    return {world.left - mx, world.top - my, world.right + mx, world.bottom + my};
}

std::optional<Box> WorldMapping::band(Point a, Point b) const
{
    const double half = pen_ / 2;  // device pixels
    if (a == b)
        return std::nullopt;  // a line of no length is a dot, as a lone point is
    const Point from = toDevice(a), to = toDevice(b);
    // Only the position across the line is snapped; its ends keep their fractions of a pixel.
    if (a.x == b.x) {
        const double x = snap(from.x);
        return Box::spanning({x - half, from.y}, {x + half, to.y});
    }
    if (a.y == b.y) {
        const double y = snap(from.y);
        return Box::spanning({from.x, y - half}, {to.x, y + half});
    }
    return std::nullopt;
}

double WorldMapping::snap(double device) const
{
    // Puts the pen's edges on whole pixels: 10.3 becomes 10.5 for a pen of 1, but 10 for a pen of
    // 2.
    return std::round(device - pen_ / 2) + pen_ / 2;
}
