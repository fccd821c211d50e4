#include "Raster.h"

#include "PolylineClipper.h"
#include "PolylineSimplifier.h"
#include "PolylineStroke.h"
#include "WorldMapping.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// How far beyond the edges lines are still drawn, in logical pixels, so that
// the pen's width and antialiasing reach the edge unbroken.
constexpr double kClipMargin = 2;

// How far, in device pixels, a polyline may move when points that add nothing
// visible are dropped from it: the curve's 1,001 points come to about 150,
// and its ink stays within 1/255 of the exact line's on average.
constexpr double kSimplifyTolerance = 0.0075;

QImage alpha8(QSize pixels)
{
    QImage image(pixels, QImage::Format_Alpha8);
    image.fill(0);
    return image;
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
