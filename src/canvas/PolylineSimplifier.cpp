#include "canvas/PolylineSimplifier.h"

#include <algorithm>
#include <cmath>

namespace {

// The directions from a kept point in which a segment passes within the
// tolerance of every point met since: a cone, narrowed point by point. A
// segment in the cone, no shorter than the farthest of those points is
// from its start, spans them all: each lies within the tolerance of its
// line, and no farther along it than its end. Points are given as offsets
// from the kept point.
class Cone {
public:
    explicit Cone(double tolerance) : tolerance_(tolerance) {}

    // Whether the segment from the start to v spans every point met so far.
    bool reaches(Point v) const
    {
        if (dot(v, v) < farthest2_)
            return false;
        return !narrowed_ || (cross(low_, v) >= 0 && cross(v, high_) >= 0);
    }

    // Keeps to the directions that pass within the tolerance of v: those
    // between the two tangents to the tolerance's circle around it. Found
    // with a square root, not an angle: rotated by the tangent's angle and
    // scaled by the distance squared, v is v cos + (v across) sin, that is
    // v sqrt(d^2 - t^2) + (v across) t. A point within the tolerance of the
    // start lies within it of any segment from there, and changes nothing.
    void narrow(Point v)
    {
        const double d2 = dot(v, v);
        const double t2 = tolerance_ * tolerance_;
        if (d2 <= t2)
            return;
        const Point along = v * std::sqrt(d2 - t2), across = Point{-v.y, v.x} * tolerance_;
        const Point low = along - across, high = along + across;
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
    Point low_, high_;  // the cone, counter-clockwise from low to high
    double farthest2_ = 0;
};

// The part of v across the segment along `chord`: the offset from the
// segment's line of a point v from its start.
Point acrossChord(Point v, Point chord)
{
    const Point normal{-chord.y, chord.x};
    const double length2 = dot(chord, chord);
    return length2 > 0 ? normal * (dot(normal, v) / length2) : Point{};
}

}  // namespace

// Greedy, in one pass: from each kept point, the segment runs on while it
// spans every point between; the point before the first it cannot reach is
// kept, and the next segment starts there.
//
// A segment then lies on the inner side of the arc it replaces, all of it
// up to the tolerance away. So each kept point between two segments moves
// by half of each one's mean offset from the points it replaced: on average
// the line then runs through them, and the tolerance can be wider for the
// same ink, with fewer segments. The polyline's ends stay.
std::span<const Point> PolylineSimplifier::simplify(std::span<const Point> points)
{
    kept_.clear();
    if (points.size() <= 2) {
        kept_.assign(points.begin(), points.end());
        return kept_;
    }
    const auto device = [this](const Point& p) { return Point{p.x * sx_, p.y * sy_}; };
    shifts_.clear();
    Point origin = device(points.front()), previous = origin;
    Cone cone(tolerance_);
    Point sum;  // of the points since the segment's start, from it
    std::size_t count = 0;
    kept_.push_back(points.front());
    shifts_.emplace_back();
    const auto keep = [&](std::size_t i) {
        // The points the segment replaced: those since its start, but its end.
        const Point chord = previous - origin;
        const Point shift = count > 1 ? acrossChord((sum - chord) / double(count - 1), chord) / 2 : Point{};
        shifts_.back() += shift;
        kept_.push_back(points[i]);
        shifts_.push_back(shift);
    };
    for (std::size_t i = 1; i < points.size(); ++i) {
        const Point p = device(points[i]);
        if (!cone.reaches(p - origin)) {
            keep(i - 1);
            origin = previous;
            cone = Cone(tolerance_);  // from which p is always reached
            sum = Point{};
            count = 0;
        }
        const Point v = p - origin;
        cone.narrow(v);
        sum += v;
        ++count;
        previous = p;
    }
    keep(points.size() - 1);
    for (std::size_t k = 1; k + 1 < kept_.size(); ++k)
        kept_[k] += Point{shifts_[k].x / sx_, shifts_[k].y / sy_};
    return kept_;
}
