#pragma once

#include "canvas/Geometry.h"

#include <functional>
#include <span>
#include <vector>

// Cuts a polyline given as float x, y pairs down to the parts inside a box,
// in double precision, so that the rasteriser only ever sees coordinates near
// the box. Infinite coordinates count as lying beyond every finite one (for
// boxes within 1e300 of the origin, as every drawable world window's is); a
// point with a NaN coordinate breaks the line there.
class PolylineClipper {
public:
    using Sink = std::function<void(std::span<const Point>)>;

    explicit PolylineClipper(const Box& box) : box_(box) {}

    // Calls sink once for every visible run of connected points. A lone
    // point (a polyline of one) is emitted alone when it lies inside.
    void clip(std::span<const float> xy, const Sink& sink);

private:
    struct Cut {
        bool visible = false;
        bool start = false;  // the start point was moved onto the box
        bool end = false;    // the end point was moved onto the box
    };
    Cut clipSegment(Point& a, Point& b) const;
    void flush(const Sink& sink);

    Box box_;
    std::vector<Point> run_;
};
