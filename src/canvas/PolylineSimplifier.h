#pragma once

#include "canvas/Geometry.h"

#include <span>
#include <vector>

// Drops the points of a polyline that lie within a tolerance of the segment
// that replaces them, measured after scaling x and y by the given factors
// (world units to device pixels), and moves the points kept between two
// segments so that on average the line runs through the points it replaced.
// The ends and every point that bends the line by more than the tolerance
// stay, so the result is the same picture to within that distance, drawn
// with far fewer segments: the curve's points sit a fraction of a pixel
// apart. Points on a straight line stay on it.
class PolylineSimplifier {
public:
    PolylineSimplifier(double scaleX, double scaleY, double tolerance)
        : sx_(scaleX), sy_(scaleY), tolerance_(tolerance)
    {
    }

    // The kept points of `points`, valid until the next call.
    std::span<const Point> simplify(std::span<const Point> points);

private:
    double sx_, sy_, tolerance_;
    std::vector<Point> shifts_;  // each kept point's move, in device pixels
    std::vector<Point> kept_;
};
