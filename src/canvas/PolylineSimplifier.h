#pragma once

#include <QPointF>

#include <span>
#include <vector>

// Drops the points of a polyline that lie within a tolerance of the line
// through their neighbours, measured after scaling x and y by the given
// factors (world units to device pixels). The ends and every point that
// bends the line by more than the tolerance stay, so the result is the same
// picture to within that distance, drawn with far fewer segments: the curve's
// points sit a fraction of a pixel apart.
class PolylineSimplifier {
public:
    PolylineSimplifier(double scaleX, double scaleY, double tolerance)
        : sx_(scaleX), sy_(scaleY), tolerance_(tolerance)
    {
    }

    // The kept points of `points`, valid until the next call.
    std::span<const QPointF> simplify(std::span<const QPointF> points);

private:
    std::size_t firstAstray(std::size_t a, std::size_t b) const;

    double sx_, sy_, tolerance_;
    std::vector<QPointF> device_;  // the points scaled
    std::vector<QPointF> kept_;
};
