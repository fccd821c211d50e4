#include "PolylineSimplifier.h"

#include <algorithm>

// Whether the segment from point a to point b passes within the tolerance of
// every point between them, each lying alongside it (not before a nor past
// b).
bool PolylineSimplifier::spans(std::size_t a, std::size_t b) const
{
    const QPointF origin = device_[a];
    const QPointF chord = device_[b] - origin;
    const double length2 = QPointF::dotProduct(chord, chord);
    const double tolerance2 = tolerance_ * tolerance_;
    if (length2 == 0)
        return std::all_of(device_.begin() + std::ptrdiff_t(a + 1), device_.begin() + std::ptrdiff_t(b),
                           [&](const QPointF& p) {
                               const QPointF v = p - origin;
                               return QPointF::dotProduct(v, v) <= tolerance2;
                           });
    const double allowed = tolerance2 * length2;  // the cross product's square at the tolerance
    return std::all_of(device_.begin() + std::ptrdiff_t(a + 1), device_.begin() + std::ptrdiff_t(b),
                       [&](const QPointF& p) {
                           const QPointF v = p - origin;
                           const double across = chord.x() * v.y() - chord.y() * v.x();
                           const double along = QPointF::dotProduct(chord, v);
                           return across * across <= allowed && along >= 0 && along <= length2;
                       });
}

// Greedy, from each kept point: the farthest point the segment can reach
// while it spans every point between. The search starts from the last
// segment's reach, since along a smooth curve the next is much the same,
// then doubles the reach while it spans, and halves the gap between the last
// reach that spanned and the first that did not. Every kept segment is
// checked against every point it replaces.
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
        const std::size_t first = std::min(from + guess, last);
        if (first > reached) {
            if (spans(from, first))
                reached = first;
            else
                beyond = first;
        }
        if (beyond == last + 1) {
            for (std::size_t step = 1; reached + step <= last; step *= 2) {
                if (!spans(from, reached + step)) {
                    beyond = reached + step;
                    break;
                }
                reached += step;
            }
        }
        while (beyond - reached > 1) {
            const std::size_t middle = reached + (beyond - reached) / 2;
            (spans(from, middle) ? reached : beyond) = middle;
        }
        kept_.push_back(points[reached]);
        guess = reached - from;
        from = reached;
    }
    return kept_;
}
