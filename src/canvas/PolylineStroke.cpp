#include "canvas/PolylineStroke.h"

#include "canvas/SquareCut.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

namespace {

// How far a pixel's centre can be from a point of its square: half its
// diagonal, sqrt(2) / 2, a hair over for rounding. No pixel whose centre is
// farther than this beyond the pen's edge can hold any of its ink.
constexpr double kHalfDiagonal = 0.7072;

// Sides of the polygon that stands for the half disc of a line's round end:
// its area falls short of the half disc's by under 0.5%.
constexpr int kEndArcSides = 16;

// The cosine of the largest turn between two pieces filled as bands carried
// on (20 degrees): beyond, the outer corner of the carried-on bands strays
// from the round join by more than a hundredth of the pen.
constexpr double kGentleTurn = 0.94;

constexpr double kInfinity = std::numeric_limits<double>::infinity();

// The values of x for which c + k x lies within [lo, hi], given k and 1 / k.
std::pair<double, double> solve(double c, double k, double inverse, double lo, double hi)
{
    if (k > 0)
        return {(lo - c) * inverse, (hi - c) * inverse};
    if (k < 0)
        return {(hi - c) * inverse, (lo - c) * inverse};
    return c >= lo && c <= hi ? std::pair(-kInfinity, kInfinity) : std::pair(kInfinity, -kInfinity);
}

// Pixels whose centres lie within [from, to], clamped to [0, size): in
// double first, so that no huge value (nor a NaN) reaches an int, then
// rounded by truncation, which unlike std::ceil and std::floor needs no call
// into the maths library on a baseline x86-64.
int firstCentre(double from, int size)
{
    const double v = from - 0.5;
    if (!(v < size))
        return size;  // NaN too: no pixel
    if (v <= 0)
        return 0;
    const int i = int(v);
    return i < v ? i + 1 : i;
}

int lastCentre(double to, int size)
{
    const double v = to - 0.5;
    if (!(v >= 0))
        return -1;  // NaN too: no pixel
    if (v >= size - 1)
        return size - 1;
    return int(v);
}

// A polygon of a few sides, on the stack: a round end and what a pixel and
// another round end cut from it.
class Polygon {
public:
    static constexpr std::size_t kMost = 48;

    template <std::size_t N> explicit Polygon(const std::array<Point, N>& points) : size_(N)
    {
        static_assert(N <= kMost);
        std::copy(points.begin(), points.end(), points_.begin());
    }

    std::span<const Point> points() const { return std::span(points_).first(size_); }

    // Twice the signed area, by the shoelace formula: positive when the
    // polygon runs counter-clockwise.
    double twiceSignedArea() const
    {
        double twice = 0;
        for (std::size_t i = 0; i < size_; ++i) {
            const Point& a = points_[i];
            const Point& b = points_[(i + 1) % size_];
            twice += a.x * b.y - a.y * b.x;
        }
        return twice;
    }
    double area() const { return std::abs(twiceSignedArea()) / 2; }

    // Cuts it to the inside of a convex polygon, side by side
    // (Sutherland-Hodgman); each side adds at most one corner.
    void clipTo(const Polygon& convex)
    {
        const double turn = convex.twiceSignedArea() >= 0 ? 1 : -1;
        for (std::size_t k = 0; k < convex.size_ && size_ > 0; ++k) {
            const Point& c0 = convex.points_[k];
            const Point side = convex.points_[(k + 1) % convex.size_] - c0;
            const auto outside = [&](const Point& p) {
                const Point v = p - c0;
                return -turn * (side.x * v.y - side.y * v.x);
            };
            std::array<Point, kMost> kept;
            std::size_t count = 0;
            for (std::size_t i = 0; i < size_ && count + 2 <= kMost; ++i) {
                const Point& a = points_[i];
                const Point& b = points_[(i + 1) % size_];
                const double da = outside(a), db = outside(b);
                if (da <= 0)
                    kept[count++] = a;
                if ((da < 0) != (db < 0) && da != db)
                    kept[count++] = a + (b - a) * (da / (da - db));
            }
            std::copy_n(kept.begin(), count, points_.begin());
            size_ = count;
        }
    }

private:
    std::array<Point, kMost> points_;
    std::size_t size_;
};

// A pixel, around its centre.
const Polygon kPixel(std::array{Point{-0.5, -0.5}, Point{0.5, -0.5}, Point{0.5, 0.5}, Point{-0.5, 0.5}});

// The share of the pixel inside a convex polygon, and inside either of two.
double convexInPixel(Polygon polygon)
{
    polygon.clipTo(kPixel);
    return polygon.area();
}

double eitherInPixel(Polygon a, const Polygon& b)
{
    a.clipTo(kPixel);
    const double inA = a.area(), inB = convexInPixel(b);
    a.clipTo(b);
    // Within what any union lies, whatever rounding the clipping met where
    // the polygons' sides nearly coincide.
    return std::clamp(inA + inB - a.area(), std::max(inA, inB), std::min(1.0, inA + inB));
}

// The corners of the arc of a round end, as cosines and sines from one side
// through the tip to the other.
const std::array<std::pair<double, double>, kEndArcSides + 1> kEndArc = [] {
    std::array<std::pair<double, double>, kEndArcSides + 1> arc;
    for (int k = 0; k <= kEndArcSides; ++k) {
        const double angle = std::numbers::pi * k / kEndArcSides;
        arc[std::size_t(k)] = {std::cos(angle), std::sin(angle)};
    }
    return arc;
}();

// One piece a-b of the polyline, and which pixels it inks: those whose
// centres lie along it (a band of the pen's width), and beyond its start
// those that the piece before leaves out (the round join), or at the
// polyline's ends the round end.
class Piece {
public:
    Piece(Point a, Point b, double pen) : a_(a), pen_(pen), r_(pen / 2)
    {
        const Point d = b - a;
        length_ = std::sqrt(dot(d, d));
        const double inverse = 1 / length_;  // pieces have a length
        ux_ = d.x * inverse;
        uy_ = d.y * inverse;
        cut_ = SquareCut(-uy_, ux_);
    }

    // Whether the polyline turns from this piece into the next so sharply
    // that they meet as two round ends, rather than as bands carried on.
    bool sharpTurnInto(const Piece& next) const { return ux_ * next.ux_ + uy_ * next.uy_ < kGentleTurn; }

    // Inks the piece, between the pieces before and after it (none at the
    // polyline's ends). Round at either end where the polyline ends or
    // turns sharply.
    void stroke(InkWriter& ink, const Piece* before, const Piece* next) const;

    // Whether the piece is round at its start and at its end: set for every
    // piece before any is stroked.
    void setRoundEnds(bool start, bool end)
    {
        roundStart_ = start;
        roundEnd_ = end;
    }

private:
    double along(double px, double py) const { return px * ux_ + py * uy_; }
    double across(double px, double py) const { return -px * uy_ + py * ux_; }
    using EndPolygon = std::array<Point, kEndArcSides + 3>;
    // The pen's round end at distance `at` along the piece (0 or its
    // length), facing `outward`, with the band leading to it, as a convex
    // polygon around the pixel whose centre is (px, py): exact up to the
    // arc's sides.
    EndPolygon end(double px, double py, double at, double outward) const;
    double startShare(double px, double py, const Piece* sharpBefore) const;

    Point a_;
    double pen_, r_;
    double length_ = 0, ux_ = 1, uy_ = 0;
    SquareCut cut_{0, 1};
    bool roundStart_ = true, roundEnd_ = true;
};

Piece::EndPolygon Piece::end(double px, double py, double at, double outward) const
{
    // From the pixel's centre to the end, and along and across the piece
    // (outward from the end).
    const double ex = ux_ * at - px, ey = uy_ * at - py;
    const double dx = ux_ * outward, dy = uy_ * outward;
    // The band leading to it, far enough for any pixel within reach; to the
    // piece's other end, and past it where the band carries on there.
    const bool carriesOn = outward > 0 ? !roundStart_ : !roundEnd_;
    const double back = std::min(length_ + (carriesOn ? kHalfDiagonal : 0), r_ + 2 * kHalfDiagonal);
    EndPolygon polygon;
    polygon[0] = Point{ex - dx * back - dy * r_, ey - dy * back + dx * r_};
    for (std::size_t k = 0; k < kEndArc.size(); ++k) {
        // From (-dy, dx) r through (dx, dy) r to (dy, -dx) r.
        const auto [c, s] = kEndArc[k];
        polygon[k + 1] = Point{ex + r_ * (-dy * c + dx * s), ey + r_ * (dx * c + dy * s)};
    }
    polygon[kEndArcSides + 2] = Point{ex - dx * back + dy * r_, ey - dy * back - dx * r_};
    return polygon;
}

// A round start: the polyline's, or where it turns sharply from the piece
// before, whose round end then joins it.
double Piece::startShare(double px, double py, const Piece* sharpBefore) const
{
    if (!sharpBefore)
        return convexInPixel(Polygon(end(px, py, 0, -1)));
    const double bx = px + a_.x - sharpBefore->a_.x, by = py + a_.y - sharpBefore->a_.y;
    return eitherInPixel(Polygon(end(px, py, 0, -1)),
                         Polygon(sharpBefore->end(bx, by, sharpBefore->length_, 1)));
}

void Piece::stroke(InkWriter& ink, const Piece* before, const Piece* next) const
{
    const Size size = ink.size();
    const double reach = r_ + cut_.extent();  // across: beyond it, no ink
    const double endReach = r_ + kHalfDiagonal;
    const bool roundStart = roundStart_, roundEnd = roundEnd_;
    const Piece* sharpBefore = before && roundStart ? before : nullptr;
    // Where a gentle turn's outer wedge lies beyond the band, this piece's
    // band carries on over it.
    const double carry =
        roundEnd ? endReach
                 : reach * std::abs(ux_ * next->uy_ - uy_ * next->ux_) / (ux_ * next->ux_ + uy_ * next->uy_);
    const double from = roundStart ? -endReach : 0, to = length_ + carry;
    const double inverseUx = ux_ != 0 ? 1 / ux_ : 0, inverseUy = uy_ != 0 ? 1 / uy_ : 0;
    // The rows the rectangle [from, to] x [-reach, reach] spans.
    double top = kInfinity, bottom = -kInfinity;
    for (const double t : {from, to})
        for (const double s : {-reach, reach}) {
            const double y = a_.y + t * uy_ + s * ux_;
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    const int lastRow = lastCentre(bottom, size.height);
    for (int y = firstCentre(top, size.height); y <= lastRow; ++y) {
        const double py = y + 0.5 - a_.y;
        const auto [t0, t1] = solve(py * uy_, ux_, inverseUx, from, to);
        const auto [s0, s1] = solve(py * ux_, -uy_, -inverseUy, -reach, reach);
        const int right = lastCentre(std::min(t1, s1) + a_.x, size.width);
        InkWriter::Row row = ink.row(y);
        for (int x = firstCentre(std::max(t0, s0) + a_.x, size.width); x <= right; ++x) {
            const double px = x + 0.5 - a_.x;
            const double t = along(px, py);
            double share;
            if (roundStart && t < std::min(kHalfDiagonal, length_)) {
                if (t < 0 && px * px + py * py > endReach * endReach)
                    continue;  // out of the round start's reach
                share = startShare(px, py, sharpBefore);
                if (roundEnd && t >= length_ - kHalfDiagonal)
                    share = std::max(share, convexInPixel(Polygon(end(px, py, length_, 1))));
            } else if (roundEnd && t >= std::max(length_ - kHalfDiagonal, 0.0)) {
                const double ex = px - ux_ * length_, ey = py - uy_ * length_;
                if (t > length_ && ex * ex + ey * ey > endReach * endReach)
                    continue;  // out of the round end's reach
                share = convexInPixel(Polygon(end(px, py, length_, 1)));
            } else if (t < length_) {
                share = cut_.band(across(px, py), pen_);
            } else {
                // Past the end, where the turn's outer wedge lies: there the
                // pen's disc at the join, which both bands carried on
                // overstate, the less so the gentler the turn.
                const double nx = px - ux_ * length_, ny = py - uy_ * length_;  // from the join
                share = std::max(
                    discInSquare(-nx, -ny, r_),
                    std::min(cut_.band(across(px, py), pen_), next->cut_.band(next->across(nx, ny), pen_)));
            }
            row.raise(x, int(255 * std::min(share, 1.0) + 0.5));
        }
    }
}

}  // namespace

void strokePolyline(InkWriter& ink, std::span<const Point> points, double pen)
{
    std::vector<Piece> pieces;
    pieces.reserve(points.size());
    for (std::size_t i = 1; i < points.size(); ++i)
        if (points[i] != points[i - 1])
            pieces.emplace_back(points[i - 1], points[i], pen);
    if (pieces.empty() && !points.empty()) {
        // A dot: the disc of the pen.
        const Point c = points.front();
        const double r = pen / 2, reach = r + kHalfDiagonal;
        const int lastRow = lastCentre(c.y + reach, ink.size().height);
        for (int y = firstCentre(c.y - reach, ink.size().height); y <= lastRow; ++y) {
            InkWriter::Row row = ink.row(y);
            const int right = lastCentre(c.x + reach, ink.size().width);
            for (int x = firstCentre(c.x - reach, ink.size().width); x <= right; ++x)
                row.raise(x, int(255 * discInSquare(c.x - (x + 0.5), c.y - (y + 0.5), r) + 0.5));
        }
        return;
    }
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i].setRoundEnds(i == 0 || pieces[i - 1].sharpTurnInto(pieces[i]),
                               i + 1 == pieces.size() || pieces[i].sharpTurnInto(pieces[i + 1]));
    for (std::size_t i = 0; i < pieces.size(); ++i)
        pieces[i].stroke(ink, i > 0 ? &pieces[i - 1] : nullptr,
                         i + 1 < pieces.size() ? &pieces[i + 1] : nullptr);
}
