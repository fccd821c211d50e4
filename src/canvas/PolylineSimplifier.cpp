#include "PolylineSimplifier.h"

#include <cmath>

namespace {

double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

}  // namespace

// One pass, keeping a cone of directions from the last kept point (the
// anchor) within which a segment passes close enough to every point since.
// Each point narrows the cone to the directions that pass within the
// tolerance of it; a point outside the cone, or nearer than one already
// passed, ends the segment at the point before.
std::span<const QPointF> PolylineSimplifier::simplify(std::span<const QPointF> points)
{
    kept_.clear();
    if (points.size() <= 2) {
        kept_.assign(points.begin(), points.end());
        return kept_;
    }
    const auto device = [this](const QPointF& p) { return QPointF(p.x() * sx_, p.y() * sy_); };
    const double tolerance2 = tolerance_ * tolerance_;

    kept_.push_back(points[0]);
    QPointF anchor = device(points[0]);
    QPointF left, right;  // the cone's edges, counter-clockwise from right to left
    bool cone = false;    // whether any point since the anchor constrains it
    bool empty = false;   // no direction serves every point since the anchor
    double farthest2 = 0;
    bool between = false;  // whether any point lies between the anchor and the next

    for (std::size_t i = 1; i < points.size(); ++i) {
        QPointF v = device(points[i]) - anchor;
        double d2 = QPointF::dotProduct(v, v);
        if (between) {
            const bool inside =
                !empty && d2 >= farthest2 && (!cone || (cross(right, v) >= 0 && cross(v, left) >= 0));
            if (!inside) {
                kept_.push_back(points[i - 1]);
                anchor = device(points[i - 1]);
                cone = empty = false;
                farthest2 = 0;
                v = device(points[i]) - anchor;
                d2 = QPointF::dotProduct(v, v);
            }
        }
        between = true;
        if (d2 > farthest2)
            farthest2 = d2;
        if (d2 <= tolerance2)
            continue;  // every direction passes close enough to this point
        // The two tangents from the anchor to the circle of the tolerance
        // around v, as directions: v turned either way by asin(tol / |v|).
        const double along = std::sqrt(d2 - tolerance2);
        const QPointF across(-v.y() * tolerance_, v.x() * tolerance_);
        const QPointF l = v * along + across;
        const QPointF r = v * along - across;
        if (!cone) {
            left = l;
            right = r;
            cone = true;
        } else {
            if (cross(l, left) > 0)
                left = l;
            if (cross(right, r) > 0)
                right = r;
            empty = empty || cross(right, left) < 0;
        }
    }
    kept_.push_back(points.back());
    return kept_;
}
