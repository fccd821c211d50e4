#include "Raster.h"

#include "PolylineClipper.h"
#include "PolylineSimplifier.h"
#include "VectorState.h"
#include "WorldMapping.h"

#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <optional>

namespace {

// How far beyond the edges lines are still drawn, in logical pixels, so that
// the pen's width and antialiasing reach the edge unbroken.
constexpr double kClipMargin = 2;

// How far, in device pixels, a polyline may move when points that add nothing
// visible are dropped from it.
constexpr double kSimplifyTolerance = 0.1;

// Whether four pixels of the scratch image hold no ink at all.
bool blank4(const QRgb* pixels)
{
    std::uint64_t a, b;
    std::memcpy(&a, pixels, sizeof a);
    std::memcpy(&b, pixels + 2, sizeof b);
    return (a | b) == 0;
}

QImage alpha8(QSize pixels)
{
    QImage image(pixels, QImage::Format_Alpha8);
    image.fill(0);
    return image;
}

}  // namespace

// No image at first: the images come with the first stroke (or the first
// look at the picture), so an empty picture, a new window or a resize costs
// nothing but the colours.
Raster::Raster(QSize logical, qreal ratio, QColor ink, QColor paper)
    : logical_(logical), ratio_(ratio), pixels_((QSizeF(logical) * ratio).toSize())
{
    setColours(ink, paper);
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
        makeInkImages();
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

void Raster::makeInkImages()
{
    coverage_ = alpha8(pixels_);
    // Premultiplied ARGB is what the painter draws fastest on; only its alpha is used.
    scratch_ = QImage(pixels_, QImage::Format_ARGB32_Premultiplied);
    scratch_.fill(0);
    scratch_.setDevicePixelRatio(ratio_);  // the painter draws in logical pixels
    spans_.reset(pixels_.width(), pixels_.height());
}

void Raster::Spans::reset(int width, int height)
{
    width_ = width;
    from_.assign(std::size_t(height), width);
    to_.assign(std::size_t(height), -1);
    top_ = height;
    bottom_ = -1;
}

void Raster::Spans::add(double x0, double x1, double y0, double y1)
{
    const int height = int(from_.size());
    // Clamped in double first: the points are clipped to near the area, but
    // a stray huge value must not overflow an int.
    const int top = int(std::clamp(std::floor(y0), 0.0, double(height)));
    const int bottom = int(std::clamp(std::ceil(y1), -1.0, double(height - 1)));
    const int from = int(std::clamp(std::floor(x0), 0.0, double(width_)));
    const int to = int(std::clamp(std::ceil(x1), -1.0, double(width_ - 1)));
    for (int y = top; y <= bottom; ++y) {
        from_[y] = std::min(from_[y], from);
        to_[y] = std::max(to_[y], to);
    }
    top_ = std::min(top_, top);
    bottom_ = std::max(bottom_, bottom);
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

QRect Raster::add(const PictureRecord& record, std::span<const PictureRecord::Stroke> strokes)
{
    if (isNull() || strokes.empty())
        return {};
    if (coverage_.isNull())
        makeInkImages();

    QPainter painter(&scratch_);
    painter.setRenderHint(QPainter::Antialiasing);
    // A cosmetic pen keeps its width whatever the world window, counted in
    // device pixels.
    QPen pen(Qt::black, WorldMapping::penWidth(ratio_));
    pen.setCosmetic(true);
    painter.setPen(pen);

    // All three follow the world window of the stroke at hand; none is set
    // while that window is degenerate, which shows nothing.
    const WorldWindow* current = nullptr;
    std::optional<WorldMapping> mapping;
    std::optional<PolylineClipper> clipper;
    std::optional<PolylineSimplifier> simplifier;
    // The device pixels each row of the stroke at hand may have inked:
    // every piece drawn, grown by the pen's reach.
    const auto touch = [&](QPointF a, QPointF b) {
        const QTransform& t = mapping->transform();
        a = t.map(a) * ratio_;
        b = t.map(b) * ratio_;
        const double reach = mapping->pen() / 2 + 1.5;
        spans_.add(std::min(a.x(), b.x()) - reach, std::max(a.x(), b.x()) + reach,
                   std::min(a.y(), b.y()) - reach, std::max(a.y(), b.y()) + reach);
    };
    const auto draw = [&](std::span<const QPointF> run) {
        const bool dot =
            run.size() == 1 || (run.size() == 2 && run[0].x() == run[1].x() && run[0].y() == run[1].y());
        if (dot) {
            painter.drawPoint(run.front());
            touch(run.front(), run.front());
        } else if (run.size() == 2) {
            if (const auto band = mapping->band(run[0], run[1])) {
                painter.fillRect(*band, Qt::black);
                touch(band->topLeft(), band->bottomRight());
            } else {
                painter.drawLine(run[0], run[1]);
                touch(run[0], run[1]);
            }
        } else {
            clearUpperVectorState();  // after the painter's last stroke
            const auto kept = simplifier->simplify(run);
            painter.drawPolyline(kept.data(), static_cast<int>(kept.size()));
            for (std::size_t i = 1; i < kept.size(); ++i)
                touch(kept[i - 1], kept[i]);
        }
    };

    QRect changed;  // device pixels
    for (const PictureRecord::Stroke& stroke : strokes) {
        const WorldWindow& world = record.world(stroke);
        if (&world != current) {
            current = &world;
            mapping = WorldMapping::make(world, logical_, ratio_);
            if (!mapping)
                continue;
            painter.setTransform(mapping->transform());
            clipper.emplace(mapping->clipBox(kClipMargin));
            simplifier.emplace(mapping->transform().m11() * ratio_, mapping->transform().m22() * ratio_,
                               kSimplifyTolerance);
        }
        if (!mapping)
            continue;
        clipper->clip(record.points(stroke), draw);
        clearUpperVectorState();
        changed |= merge();
    }
    return changed;
}

// Takes the stroke in the scratch image into the picture, keeping the larger
// ink of the two in each pixel, and clears the scratch image again. Returns
// the pixels that changed.
QRect Raster::merge()
{
    int left = scratch_.width(), right = -1, top = scratch_.height(), bottom = -1;
    // Row by row through the raw bits: scanLine() would check for sharing on every call.
    auto* const inkBits = reinterpret_cast<QRgb*>(scratch_.bits());
    uchar* const covBits = coverage_.bits();
    QImage& image = coloured();
    auto* const outBits = reinterpret_cast<QRgb*>(image.bits());
    const qsizetype inkStride = scratch_.bytesPerLine() / 4, covStride = coverage_.bytesPerLine(),
                    outStride = image.bytesPerLine() / 4;
    spans_.take([&](int y, int from, int to) {
        QRgb* ink = inkBits + y * inkStride;
        uchar* cov = covBits + y * covStride;
        QRgb* out = outBits + y * outStride;
        for (int x = from; x <= to; ++x) {
            // Most of a row's span is blank: four pixels at a time over that.
            while (x + 3 <= to && blank4(ink + x))
                x += 4;
            if (x > to)
                break;
            if (ink[x] == 0)
                continue;
            const int a = qAlpha(ink[x]);
            ink[x] = 0;
            if (a > cov[x]) {
                cov[x] = uchar(a);
                out[x] = colours_[a];
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
        }
    });
    return left <= right ? QRect(QPoint(left, top), QPoint(right, bottom)) : QRect();
}

std::size_t Raster::bytes() const
{
    return static_cast<std::size_t>(coverage_.sizeInBytes() + scratch_.sizeInBytes() + image_.sizeInBytes());
}
