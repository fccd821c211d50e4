#include "Raster.h"

#include "PolylineClipper.h"
#include "PolylineSimplifier.h"
#include "SquareCut.h"
#include "WorldMapping.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How far beyond the edges lines are still drawn, in logical pixels, so that
// the pen's width and antialiasing reach the edge unbroken.
constexpr double kClipMargin = 2;

// How far, in device pixels, a polyline may move when points that add nothing
// visible are dropped from it.
constexpr double kSimplifyTolerance = 0.1;

// How far a pixel's centre can be from a point of its square: half its
// diagonal, sqrt(2) / 2, a hair over for rounding. No pixel whose centre is
// farther than this beyond the pen's edge can hold any of its ink.
constexpr double kHalfDiagonal = 0.7072;

QImage alpha8(QSize pixels)
{
    QImage image(pixels, QImage::Format_Alpha8);
    image.fill(0);
    return image;
}

// The first and last pixels whose centres lie within reach of [from, to],
// clamped to [0, size): in double first, so that no huge value overflows.
int firstWithin(double from, double reach, int size)
{
    return int(std::clamp(std::ceil(from - reach - 0.5), 0.0, double(size)));
}

int lastWithin(double to, double reach, int size)
{
    return int(std::clamp(std::floor(to + reach - 0.5), -1.0, double(size - 1)));
}

// The disc of the pen at a line's end, approximated by the band across the
// line from the end to the pixel: the pixel's share, from its offset to it.
double endShare(double dx, double dy, double pen)
{
    const double distance = std::sqrt(dx * dx + dy * dy);
    return distance > 0 ? SquareCut(dx / distance, dy / distance).band(distance, pen)
                        : SquareCut(1, 0).band(0, pen);
}

// The ink of one piece a-b of a polyline, with discs at both ends. Row by
// row, only the pixels whose centres are within reach of the piece.
void strokeSegment(InkWriter& ink, QPointF a, QPointF b, double pen)
{
    const double reach = pen / 2 + kHalfDiagonal;
    const QPointF d = b - a;
    const double length = std::sqrt(QPointF::dotProduct(d, d));
    const double ux = length > 0 ? d.x() / length : 1, uy = length > 0 ? d.y() / length : 0;
    const SquareCut across(-uy, ux);
    const int bottom = lastWithin(std::max(a.y(), b.y()), reach, ink.size().height());
    for (int y = firstWithin(std::min(a.y(), b.y()), reach, ink.size().height()); y <= bottom; ++y) {
        const double py = y + 0.5 - a.y();
        // The part of the piece within reach of this row's centres.
        double t0 = 0, t1 = 1;
        if (d.y() != 0) {
            t0 = std::clamp((py - reach) / d.y(), 0.0, 1.0);
            t1 = std::clamp((py + reach) / d.y(), 0.0, 1.0);
        }
        const double x0 = a.x() + t0 * d.x(), x1 = a.x() + t1 * d.x();
        const int right = lastWithin(std::max(x0, x1), reach, ink.size().width());
        InkWriter::Row row = ink.row(y);
        for (int x = firstWithin(std::min(x0, x1), reach, ink.size().width()); x <= right; ++x) {
            const double px = x + 0.5 - a.x();
            const double t = px * ux + py * uy;  // along the piece
            double share;
            if (length > 0 && t >= 0 && t <= length)
                share = across.band(px * -uy + py * ux, pen);
            else if (t < 0 || length == 0)
                share = endShare(px, py, pen);
            else
                share = endShare(px - d.x(), py - d.y(), pen);
            row.raise(x, int(255 * share + 0.5));
        }
    }
}

// Puts the ink of a polyline (a lone point is a dot) in device pixels
// straight into the picture. A pixel takes the share of its square that the
// pen covers: along each piece, a band of the pen's width; at the ends and
// where pieces meet, a disc of that width. Down a column, a line of any
// slope thus carries just the ink of a band of its pen, a level line on a
// pixel centre inks whole pixels only, and where pieces overlap, a pixel
// keeps the most ink either gives it, so nothing is inked twice.
void strokePolyline(InkWriter& ink, std::span<const QPointF> points, double pen)
{
    if (points.size() == 1)
        strokeSegment(ink, points[0], points[0], pen);
    for (std::size_t i = 1; i < points.size(); ++i)
        strokeSegment(ink, points[i - 1], points[i], pen);
}

// Puts the ink of a rectangle in device pixels straight into the picture:
// full in the pixels it covers, the share it covers in those at its edges.
void fillRectangle(InkWriter& ink, const QRectF& device)
{
    const QRectF r = device.normalized();
    // Clamped in double first: a stray huge value must not overflow an int.
    const auto first = [](double v, int size) { return int(std::clamp(std::floor(v), 0.0, double(size))); };
    const auto last = [](double v, int size) { return int(std::clamp(std::ceil(v), 0.0, double(size))) - 1; };
    const int left = first(r.left(), ink.size().width()), right = last(r.right(), ink.size().width());
    const int top = first(r.top(), ink.size().height()), bottom = last(r.bottom(), ink.size().height());
    if (left > right || top > bottom)
        return;
    // Only the first and last columns and rows can be partly covered.
    const auto share = [](double from, double to, int pixel) {
        return std::clamp(std::min(to, pixel + 1.0) - std::max(from, double(pixel)), 0.0, 1.0);
    };
    const double leftShare = share(r.left(), r.right(), left), rightShare = share(r.left(), r.right(), right);
    for (int y = top; y <= bottom; ++y) {
        const double rowShare = share(r.top(), r.bottom(), y);
        const int full = int(255 * rowShare + 0.5);
        InkWriter::Row row = ink.row(y);
        for (int x = left; x <= right; ++x)
            row.raise(x, x == left    ? int(255 * rowShare * leftShare + 0.5)
                         : x == right ? int(255 * rowShare * rightShare + 0.5)
                                      : full);
    }
}

}  // namespace

// No image at first: the images come with the first stroke (or the first
// look at the picture), so an empty picture, a new window or a resize costs
// nothing but the colours and a byte for every tile.
Raster::Raster(QSize logical, qreal ratio, QColor ink, QColor paper)
    : logical_(logical), ratio_(ratio), pixels_((QSizeF(logical) * ratio).toSize()), changed_(pixels_)
{
    setColours(ink, paper);
}

Raster Raster::inkOnly(QSize logical, qreal ratio)
{
    Raster raster(logical, ratio, Qt::black, Qt::white);
    raster.scratchRow_.resize(std::size_t(std::max(1, raster.pixels_.width())));
    return raster;
}

const QImage& Raster::image() const
{
    if (image_.isNull() && !pixels_.isEmpty()) {
        image_ = QImage(pixels_, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio_);
        image_.fill(colours_[0]);  // blank: nothing drawn yet
    }
    return image_;
}

QImage& Raster::coloured()
{
    image();
    return image_;
}

void Raster::unite(const Raster& other)
{
    if (other.coverage_.isNull() || other.pixels_ != pixels_)
        return;
    if (coverage_.isNull())
        coverage_ = alpha8(pixels_);
    QImage& image = coloured();
    auto* const outBits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype outStride = image.bytesPerLine() / 4;
    for (int y = 0; y < pixels_.height(); ++y) {
        uchar* cov = coverage_.scanLine(y);
        const uchar* more = other.coverage_.constScanLine(y);
        QRgb* out = outBits + y * outStride;
        for (int x = 0; x < pixels_.width(); ++x) {
            if (more[x] > cov[x]) {
                cov[x] = more[x];
                out[x] = colours_[cov[x]];
            }
        }
    }
}

void Raster::clear()
{
    if (!coverage_.isNull())
        coverage_.fill(0);
    if (!image_.isNull())
        image_.fill(colours_[0]);
}

void Raster::setColours(QColor ink, QColor paper)
{
    ink_ = ink;
    paper_ = paper;
    const QRgb a = ink.rgb(), b = paper.rgb();
    const auto mix = [](int fg, int bg, int c) { return (fg * c + bg * (255 - c) + 127) / 255; };
    for (int c = 0; c < 256; ++c)
        colours_[c] =
            qRgb(mix(qRed(a), qRed(b), c), mix(qGreen(a), qGreen(b), c), mix(qBlue(a), qBlue(b), c));
    if (coverage_.isNull()) {
        if (!image_.isNull())
            image_.fill(colours_[0]);
        return;
    }
    QImage& image = coloured();
    auto* const outBits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype outStride = image.bytesPerLine() / 4;
    for (int y = 0; y < pixels_.height(); ++y) {
        const uchar* cov = coverage_.constScanLine(y);
        QRgb* out = outBits + y * outStride;
        for (int x = 0; x < pixels_.width(); ++x)
            out[x] = colours_[cov[x]];
    }
}

QRegion Raster::add(const PictureRecord& record, std::span<const PictureRecord::Stroke> strokes)
{
    if (isNull() || strokes.empty())
        return {};
    if (coverage_.isNull())
        coverage_ = alpha8(pixels_);
    QRgb* colour = scratchRow_.data();
    qsizetype colourStride = 0;
    if (scratchRow_.empty()) {
        QImage& image = coloured();
        colour = reinterpret_cast<QRgb*>(image.bits());
        colourStride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
    }
    InkWriter ink(coverage_, colour, colourStride, colours_, changed_);
    while (!strokes.empty()) {
        const std::size_t window = strokes.front().world;
        const auto under =
            std::find_if(strokes.begin(), strokes.end(),
                         [window](const PictureRecord::Stroke& s) { return s.world != window; });
        const auto count = std::size_t(under - strokes.begin());
        addUnderOneWindow(ink, record, strokes.first(count));
        strokes = strokes.subspan(count);
    }
    return changed_.take();
}

void Raster::addUnderOneWindow(InkWriter& ink, const PictureRecord& record,
                               std::span<const PictureRecord::Stroke> strokes) const
{
    const auto mapping = WorldMapping::make(record.world(strokes.front()), logical_, ratio_);
    if (!mapping)
        return;  // a window that shows nothing
    PolylineClipper clipper(mapping->clipBox(kClipMargin));
    PolylineSimplifier simplifier(mapping->transform().m11() * ratio_, mapping->transform().m22() * ratio_,
                                  kSimplifyTolerance);
    std::vector<QPointF> device;
    const auto draw = [&](std::span<const QPointF> run) {
        if (run.size() == 2) {
            if (const auto band = mapping->band(run[0], run[1])) {
                const QRectF logical = mapping->transform().mapRect(*band);
                fillRectangle(ink, QRectF(logical.topLeft() * ratio_, logical.bottomRight() * ratio_));
                return;
            }
        }
        device.clear();
        for (const QPointF& p : simplifier.simplify(run))
            device.push_back(mapping->transform().map(p) * ratio_);
        strokePolyline(ink, device, mapping->pen());
    };
    for (const PictureRecord::Stroke& stroke : strokes)
        clipper.clip(record.points(stroke), draw);
}

std::size_t Raster::bytes() const
{
    return static_cast<std::size_t>(coverage_.sizeInBytes() + image_.sizeInBytes());
}
