#include "PolylineSimplifier.h"

#include <algorithm>

// The first point between a and b that the segment from a to b does not
// pass within the tolerance of, or alongside (before a or past b); b when
// there is none.
std::size_t PolylineSimplifier::firstAstray(std::size_t a, std::size_t b) const
{
    const QPointF origin = device_[a];
    const QPointF chord = device_[b] - origin;
    const double length2 = QPointF::dotProduct(chord, chord);
    const double tolerance2 = tolerance_ * tolerance_;
    const auto first = device_.begin() + std::ptrdiff_t(a + 1), last = device_.begin() + std::ptrdiff_t(b);
    if (length2 == 0)
        return a + 1 +
               std::size_t(std::find_if(first, last,
                                        [&](const QPointF& p) {
                                            const QPointF v = p - origin;
                                            return QPointF::dotProduct(v, v) > tolerance2;
                                        }) -
                           first);
    const double allowed = tolerance2 * length2;  // the cross product's square at the tolerance
    return a + 1 +
           std::size_t(std::find_if(first, last,
                                    [&](const QPointF& p) {
                                        const QPointF v = p - origin;
                                        const double across = chord.x() * v.y() - chord.y() * v.x();
                                        const double along = QPointF::dotProduct(chord, v);
                                        return across * across > allowed || along < 0 || along > length2;
                                    }) -
                       first);
}

// Greedy, from each kept point: the farthest point the segment can reach
// while it spans every point between. The search starts from the last
// segment's reach, since along a smooth curve the next is much the same,
// then doubles the reach while it spans. Where a reach fails, the first point
// gone astray is where the curve began to bend away, and the next guess;
// then the gap between the last reach that spanned and the first that did
// not is halved. Every kept segment is checked against every point it
// replaces.
std::span<const QPointF> PolylineSimplifier::simplify(std::span<const QPointF> points)
{
    kept_.clear();
    if (points.size() <= 2) {
        kept_.assign(points.begin(), points.end());
        return kept_;
    }
    device_.resize(points.size());
    std::transform(points.begin(), points.end(), device_.begin(),
                   [this](const QPointF& p) { return QPointF(p.x() * sx_, p.y() * sy_); });

    const std::size_t last = points.size() - 1;
    std::size_t from = 0, guess = 1;
    kept_.push_back(points[0]);
    while (from < last) {
        std::size_t reached = from + 1, beyond = last + 1;
        // Tries a reach: moves `reached` or `beyond` to it; false when it
        // fails, leaving in `astray` the first point it missed.
        std::size_t astray = 0;
        const auto tryReach = [&](std::size_t to) {
            astray = firstAstray(from, to);
            (astray == to ? reached : beyond) = to;
            return astray == to;
        };
        const std::size_t first = std::min(from + guess, last);
        if (first <= reached || tryReach(first)) {
            for (std::size_t step = 1; reached + step <= last; step *= 2)
                if (!tryReach(reached + step))
                    break;
        }
        if (astray > reached + 1 && astray < beyond)
            tryReach(astray);
        while (beyond - reached > 1)
            tryReach(reached + (beyond - reached) / 2);
        kept_.push_back(points[reached]);
        guess = reached - from;
        from = reached;
    }
    return kept_;
}
