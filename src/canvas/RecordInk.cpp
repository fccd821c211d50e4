#include "canvas/RecordInk.h"

#include "canvas/PolylineClipper.h"
#include "canvas/PolylineSimplifier.h"
#include "canvas/PolylineStroke.h"
#include "canvas/WorldMapping.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How far beyond the edges lines are still drawn, in logical pixels, so that
// the pen's width and antialiasing reach the edge unbroken.
constexpr double kClipMargin = 2;

// How far, in device pixels, a segment may pass from the points it replaces
// when points that add nothing visible are dropped from a polyline: well
// inside what the accuracy test allows, with far fewer segments to stroke
// (docs/performance.md has the figures).
constexpr double kSimplifyTolerance = 0.02;

// Puts the ink of a rectangle in device pixels straight into the picture:
// full in the pixels it covers, the share it covers in those at its edges.
void fillRectangle(InkWriter& ink, const Box& r)
{
    // Clamped in double first: a stray huge value must not overflow an int.
    const auto first = [](double v, int size) { return int(std::clamp(std::floor(v), 0.0, double(size))); };
    const auto last = [](double v, int size) { return int(std::clamp(std::ceil(v), 0.0, double(size))) - 1; };
    const int left = first(r.left, ink.size().width), right = last(r.right, ink.size().width);
    const int top = first(r.top, ink.size().height), bottom = last(r.bottom, ink.size().height);
    if (left > right || top > bottom)
        return;
    // Only the first and last columns and rows can be partly covered.
    const auto share = [](double from, double to, int pixel) {
        return std::clamp(std::min(to, pixel + 1.0) - std::max(from, double(pixel)), 0.0, 1.0);
    };
    const double leftShare = share(r.left, r.right, left), rightShare = share(r.left, r.right, right);
    for (int y = top; y <= bottom; ++y) {
        const double rowShare = share(r.top, r.bottom, y);
        const int full = int(255 * rowShare + 0.5);
        InkWriter::Row row = ink.row(y);
        row.raise(left, int(255 * rowShare * leftShare + 0.5));
        row.raise(left + 1, right - 1, full);
        if (right > left)
            row.raise(right, int(255 * rowShare * rightShare + 0.5));
    }
}

// Strokes all drawn under one world window.
void inkUnderOneWindow(InkWriter& ink, const PictureRecord& record,
                       std::span<const PictureRecord::Stroke> strokes, Size logical, double ratio)
{
    const auto mapping = WorldMapping::make(record.world(strokes.front()), logical, ratio);
    if (!mapping)
        return;  // a window that shows nothing
    PolylineClipper clipper(mapping->clipBox(kClipMargin));
    PolylineSimplifier simplifier(mapping->scaleX() * ratio, mapping->scaleY() * ratio, kSimplifyTolerance);
    std::vector<Point> device;
    const auto draw = [&](std::span<const Point> run) {
        if (run.size() == 2) {
            if (const auto band = mapping->band(run[0], run[1])) {
                fillRectangle(ink, *band);
                return;
            }
        }
        device.clear();
        for (const Point& p : simplifier.simplify(run))
            device.push_back(mapping->toDevice(p));
        strokePolyline(ink, device, mapping->pen());
    };
    for (const PictureRecord::Stroke& stroke : strokes)
        clipper.clip(record.points(stroke), draw);
}

}  // namespace

void inkStrokes(InkWriter& ink, const PictureRecord& record, std::span<const PictureRecord::Stroke> strokes,
                Size logical, double ratio)
{
    while (!strokes.empty()) {
        const std::size_t window = strokes.front().world;
        const auto under =
            std::find_if(strokes.begin(), strokes.end(),
                         [window](const PictureRecord::Stroke& s) { return s.world != window; });
        const auto count = std::size_t(under - strokes.begin());
        inkUnderOneWindow(ink, record, strokes.first(count), logical, ratio);
        strokes = strokes.subspan(count);
    }
}
