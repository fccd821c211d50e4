#pragma once

#include <algorithm>
#include <cmath>

// How much of a pixel's unit square lies on one side of a line, or within a
// band, for lines along a given direction: the exact area, so that the ink
// down a column of pixels adds up to the band's own width there.
class SquareCut {
public:
    // (nx, ny) is the unit normal: the direction across the band.
    SquareCut(double nx, double ny)
    {
        const double a = std::max(std::abs(nx), std::abs(ny)), b = std::min(std::abs(nx), std::abs(ny));
        // Beyond that, a corner cut is too small to count (and 1 / b too large).
        const double corner = b > 1e-9 ? b : 0;
        outer_ = (a + corner) / 2;
        inner_ = (a - corner) / 2;
        slope_ = 1 / a;  // a is at least 1 / sqrt 2
        curve_ = corner > 0 ? 1 / (2 * a * corner) : 0;
    }

    // The share of the square where n . (q - centre) <= s: none up to minus
    // half the square's extent along n, all from plus half; between, a
    // corner (quadratic), a straight cut (linear), and a corner again.
    double below(double s) const
    {
        if (s <= -outer_)
            return 0;
        if (s >= outer_)
            return 1;
        if (s < -inner_)
            return (s + outer_) * (s + outer_) * curve_;
        if (s > inner_)
            return 1 - (outer_ - s) * (outer_ - s) * curve_;
        return 0.5 + s * slope_;
    }

    // Half the square's extent along n: a band whose middle line lies
    // farther than this plus half its width from the centre misses it.
    double extent() const { return outer_; }

    // The share within a band `width` wide across n whose middle line lies s
    // from the centre, on either side.
    double band(double s, double width) const
    {
        const double edge = width / 2 - std::abs(s);  // to the nearer edge; the band is symmetric
        if (edge <= -outer_)
            return 0;
        return below(edge) - below(edge - width);
    }

private:
    double outer_, inner_, slope_, curve_;
};

// The share of the unit square around the origin inside the disc of radius r
// around (cx, cy): the exact area, integrated column by column. A column's
// chord is 2 h(x), h(x) = sqrt(r^2 - x^2), cut to the square's rows.
inline double discInSquare(double cx, double cy, double r)
{
    // Square and disc relative to the disc's centre.
    const double a = std::max(-0.5 - cx, -r), b = std::min(0.5 - cx, r);
    const double y0 = -0.5 - cy, y1 = 0.5 - cy;
    if (a >= b || y0 >= r || y1 <= -r)
        return 0;
    const double r2 = r * r;
    // The integral of h, and of min(c, h) over [a, b] for c >= 0.
    const auto integralH = [&](double x) {
        return (x * std::sqrt(std::max(0.0, r2 - x * x)) + r2 * std::asin(std::clamp(x / r, -1.0, 1.0))) / 2;
    };
    const auto capped = [&](double c) {
        if (c >= r)
            return integralH(b) - integralH(a);
        const double w = std::sqrt(r2 - c * c);  // where h = c
        const double flatFrom = std::clamp(-w, a, b), flatTo = std::clamp(w, a, b);
        return integralH(flatFrom) - integralH(a) + c * (flatTo - flatFrom) + integralH(b) -
               integralH(flatTo);
    };
    if (y0 >= 0)
        return capped(y1) - capped(y0);
    if (y1 <= 0)
        return capped(-y0) - capped(-y1);
    return capped(y1) + capped(-y0);
}
