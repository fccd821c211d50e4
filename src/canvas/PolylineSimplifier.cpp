#include "PolylineSimplifier.h"

#include <algorithm>
#include <cmath>

namespace {

double cross(const QPointF& a, const QPointF& b)
{
    return a.x() * b.y() - a.y() * b.x();
}

// The directions from a kept point in which a segment passes within the
// tolerance of every point met since: a cone, narrowed point by point. A
// segment in the cone, no shorter than the farthest of those points is
// from its start, spans them all: each lies within the tolerance of its
// line, and no farther along it than its end. Points are given as offsets
// from the kept point.
class Sleeve {
public:
    explicit Sleeve(double tolerance) : tolerance_(tolerance) {}

    // Whether the segment from the start to v spans every point met so far.
    bool reaches(QPointF v) const
    {
        if (QPointF::dotProduct(v, v) < farthest2_)
            return false;
        return !narrowed_ || (cross(low_, v) >= 0 && cross(v, high_) >= 0);
    }

    // Keeps to the directions that pass within the tolerance of v: those
    // between the two tangents to the tolerance's circle around it. Found
    // with a square root, not an angle: rotated by the tangent's angle and
    // scaled by the distance squared, v is v cos + (v across) sin, that is
    // v sqrt(d^2 - t^2) + (v across) t. A point within the tolerance of the
    // start lies within it of any segment from there, and changes nothing.
    void narrow(QPointF v)
    {
        const double d2 = QPointF::dotProduct(v, v);
        const double t2 = tolerance_ * tolerance_;
        if (d2 <= t2)
            return;
        const QPointF along = v * std::sqrt(d2 - t2), across = QPointF(-v.y(), v.x()) * tolerance_;
        const QPointF low = along - across, high = along + across;
        if (!narrowed_ || cross(low_, low) > 0)
            low_ = low;
        if (!narrowed_ || cross(high, high_) > 0)
            high_ = high;
        narrowed_ = true;
        farthest2_ = std::max(farthest2_, d2);
    }

private:
    double tolerance_;
    bool narrowed_ = false;
    QPointF low_, high_;  // the cone, counter-clockwise from low to high
    double farthest2_ = 0;
};

// The part of v across the segment along `chord`: the offset from the
// segment's line of a point v from its start.
QPointF acrossChord(QPointF v, QPointF chord)
{
    const QPointF normal(-chord.y(), chord.x());
    const double length2 = QPointF::dotProduct(chord, chord);
    return length2 > 0 ? normal * (QPointF::dotProduct(normal, v) / length2) : QPointF();
}

}  // namespace

// Greedy, in one pass: from each kept point, the segment runs on while it
// spans every point between; the point before the first it cannot reach is
// kept, and the next segment starts there.
//
// A segment then lies on the inner side of the arc it replaces, all of it
// up to the tolerance away. So each kept point between two segments moves
// by half of each one's mean offset from the points it replaced: on average
// the line then runs through them, and the tolerance can be twice as wide
// for the same ink, with a third fewer segments. The polyline's ends stay.
std::span<const QPointF> PolylineSimplifier::simplify(std::span<const QPointF> points)
{
    kept_.clear();
    if (points.size() <= 2) {
        kept_.assign(points.begin(), points.end());
        return kept_;
    }
    const auto device = [this](const QPointF& p) { return QPointF(p.x() * sx_, p.y() * sy_); };
    shifts_.clear();
    QPointF origin = device(points.front()), previous = origin;
    Sleeve sleeve(tolerance_);
    QPointF sum;  // of the points since the segment's start, from it
    std::size_t count = 0;
    kept_.push_back(points.front());
    shifts_.emplace_back();
    const auto keep = [&](std::size_t i) {
        // The points the segment replaced: those since its start, but its end.
        const QPointF chord = previous - origin;
        const QPointF shift =
            count > 1 ? acrossChord((sum - chord) / double(count - 1), chord) / 2 : QPointF();
        shifts_.back() += shift;
        kept_.push_back(points[i]);
        shifts_.push_back(shift);
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const QPointF p = device(points[i]);
        if (!sleeve.reaches(p - origin)) {
            keep(i - 1);
            origin = previous;
            sleeve = Sleeve(tolerance_);  // from which p is always reached
            sum = QPointF();
            count = 0;
        }
        const QPointF v = p - origin;
        sleeve.narrow(v);
        sum += v;
        ++count;
        previous = p;
    }
    keep(points.size() - 1);
    for (std::size_t k = 1; k + 1 < kept_.size(); ++k)
        kept_[k] += QPointF(shifts_[k].x() / sx_, shifts_[k].y() / sy_);
    return kept_;
}
