#include "canvas/PolylineClipper.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// Infinity as a finite stand-in beyond every float and every box of a
// drawable world window (within 1e300), so that the clipping arithmetic
// stays finite and keeps the direction towards the far point.
constexpr double kFar = std::numeric_limits<double>::max() / 4;

std::optional<Point> pointAt(std::span<const float> xy, std::size_t i)
{
    const double x = xy[2 * i];
    const double y = xy[2 * i + 1];
    if (std::isnan(x) || std::isnan(y))
        return std::nullopt;
    return Point{std::isinf(x) ? std::copysign(kFar, x) : x, std::isinf(y) ? std::copysign(kFar, y) : y};
}

}  // namespace

void PolylineClipper::clip(std::span<const float> xy, const Sink& sink)
{
    const std::size_t count = xy.size() / 2;
    run_.clear();
    if (count == 1) {
        if (const auto p = pointAt(xy, 0); p && box_.contains(*p)) {
            run_.push_back(*p);
            flush(sink);
        }
        return;
    }

    // Most polylines lie wholly inside: then they go on whole, uncut.
    run_.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const double x = xy[2 * i], y = xy[2 * i + 1];
        if (!(x >= box_.left && x <= box_.right && y >= box_.top && y <= box_.bottom)) {
            run_.clear();
            break;
        }
        run_.push_back({x, y});
    }
    if (!run_.empty()) {
        flush(sink);
        return;
    }

    std::optional<Point> previous = count > 0 ? pointAt(xy, 0) : std::nullopt;
    for (std::size_t i = 1; i < count; ++i) {
        const std::optional<Point> current = pointAt(xy, i);
        if (previous && current) {
            Point a = *previous;
            Point b = *current;
            const Cut cut = clipSegment(a, b);
            if (cut.visible) {
                // A run goes on only through points that were not cut.
                if (cut.start || run_.empty()) {
                    flush(sink);
                    run_.push_back(a);
                }
                run_.push_back(b);
                if (cut.end)
                    flush(sink);
            } else {
                flush(sink);
            }
        } else {
            flush(sink);
        }
        previous = current;
    }
    flush(sink);
}

// Cohen-Sutherland: keeps the part of a-b inside the box. Each cut point is
// worked out from the end inside that edge, so that a far end (up to
// infinity's stand-in) costs no precision near the box.
PolylineClipper::Cut PolylineClipper::clipSegment(Point& a, Point& b) const
{
    enum : unsigned { Left = 1, Right = 2, Top = 4, Bottom = 8 };
    const auto outcode = [this](const Point& p) {
        unsigned code = 0;
        if (p.x < box_.left)
            code |= Left;
        else if (p.x > box_.right)
            code |= Right;
        if (p.y < box_.top)
            code |= Top;
        else if (p.y > box_.bottom)
            code |= Bottom;
        return code;
    };
    // Moves `out` along the segment onto the edge, measured from `in`.
    const auto cut = [this](Point& out, const Point& in, unsigned edge) {
        if (edge & (Left | Right)) {
            const double x = edge & Left ? box_.left : box_.right;
            const double t = (x - in.x) / (out.x - in.x);
            out = {x, in.y + t * (out.y - in.y)};
        } else {
            const double y = edge & Top ? box_.top : box_.bottom;
            const double t = (y - in.y) / (out.y - in.y);
            out = {in.x + t * (out.x - in.x), y};
        }
    };

    Cut result;
    unsigned codeA = outcode(a);
    unsigned codeB = outcode(b);
    // Each pass settles one edge for one end, so this ends within four passes.
    for (int pass = 0; pass < 8; ++pass) {
        if ((codeA | codeB) == 0) {
            result.visible = true;
            return result;
        }
        if (codeA & codeB)
            return {};
        if (codeA) {
            cut(a, b, codeA & (Left | Right) ? codeA & (Left | Right) : codeA);
            codeA = outcode(a);
            result.start = true;
        } else {
            cut(b, a, codeB & (Left | Right) ? codeB & (Left | Right) : codeB);
            codeB = outcode(b);
            result.end = true;
        }
    }
    // Rounding can leave a cut point a hair outside a corner; pull it in.
    const auto clamp = [this](const Point& p) {
        return Point{std::clamp(p.x, box_.left, box_.right), std::clamp(p.y, box_.top, box_.bottom)};
    };
    a = clamp(a);
    b = clamp(b);
    result.visible = true;
    return result;
}

void PolylineClipper::flush(const Sink& sink)
{
    if (!run_.empty())
        sink(run_);
    run_.clear();
}
