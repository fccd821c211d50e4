/*
 * Cuts a polyline, given as x and y in turn, to a box and hands the sink each unbroken visible
 * run. clip() walks the segments, clipSegment() trims each one, and run_ gathers the points until
 * a cut, a hidden segment or a missing point ends the run. run_ is emptied after each call of the
 * sink, which must be done with the points by then.
 */
#include "PolylineClipper.h"

#include <cmath>
#include <limits>
#include <optional>

namespace {

// Infinity as a finite stand-in beyond every float, so that the clipping
// arithmetic stays finite and keeps the direction towards the far point.
constexpr double kFar = 2.0 * std::numeric_limits<float>::max();

std::optional<QPointF> pointAt(std::span<const float> xy, std::size_t i)
{
    const double x = xy[2 * i];
    const double y = xy[2 * i + 1];
    if (std::isnan(x) || std::isnan(y))
        return std::nullopt;
    return QPointF(std::isinf(x) ? std::copysign(kFar, x) : x,
                   std::isinf(y) ? std::copysign(kFar, y) : y);
}

}  // namespace

void PolylineClipper::clip(std::span<const float> xy, const Sink& sink)
{
    const std::size_t count = xy.size() / 2;
    run_.clear();
    // A lone point has no segment, so the loop below would drop it.
    if (count == 1) {
        if (const auto p = pointAt(xy, 0); p && box_.contains(*p)) {
            run_.push_back(*p);
            flush(sink);
        }
        return;
    }

    std::optional<QPointF> previous = count > 0 ? pointAt(xy, 0) : std::nullopt;
    for (std::size_t i = 1; i < count; ++i) {
        const std::optional<QPointF> current = pointAt(xy, i);
        if (previous && current) {
            QPointF a = *previous;
            QPointF b = *current;
            // Works on copies, so the next segment still starts from the uncut point. With a box
            // from 0 to 10, the points (5,5), (15,5), (5,5) give two runs: (5,5) to (10,5), then
            // (10,5) to (5,5).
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
            // A NaN coordinate breaks the line: neither segment touching that point is drawn.
            flush(sink);
        }
        previous = current;
    }
    flush(sink);
}

// Liang-Barsky: keeps the part of a-b inside the box.
PolylineClipper::Cut PolylineClipper::clipSegment(QPointF& a, QPointF& b) const
{
    const double dx = b.x() - a.x();
    const double dy = b.y() - a.y();
    double t0 = 0;
    double t1 = 1;
    // p is the movement towards an edge and q the room left before it. Negative p enters and may
    // raise t0, positive p leaves and may lower t1; zero runs parallel, visible only if not beyond
    // the edge.
    const auto edge = [&](double p, double q) {
        if (p == 0)
            return q >= 0;
        const double t = q / p;
        if (p < 0) {
            if (t > t1)
                return false;
            if (t > t0)
                t0 = t;
        } else {
            if (t < t0)
                return false;
            if (t < t1)
                t1 = t;
        }
        return true;
    };
    if (!edge(-dx, a.x() - box_.left()) || !edge(dx, box_.right() - a.x()) ||
        !edge(-dy, a.y() - box_.top()) || !edge(dy, box_.bottom() - a.y()))
        return {};

    const QPointF start = a;
    // Ends that were not cut keep their exact coordinates, so neighbouring segments join without
    // rounding.
    const Cut cut{true, t0 > 0, t1 < 1};
    if (cut.end)
        b = QPointF(start.x() + t1 * dx, start.y() + t1 * dy);
    if (cut.start)
        a = QPointF(start.x() + t0 * dx, start.y() + t0 * dy);
    return cut;
}

void PolylineClipper::flush(const Sink& sink)
{
    if (!run_.empty())
        sink(run_);
    run_.clear();
}
