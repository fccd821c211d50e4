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

// How far, in device pixels, a segment may pass from the points it replaces
// when points that add nothing visible are dropped from a polyline. The
// curve's 1,001 points come to about 100 at ratio 1, and its ink stays
// within 1.3/255 of the exact line's on average: inside what the accuracy
// test allows, with fewer segments to stroke.
constexpr double kSimplifyTolerance = 0.02;

// Rows of an image of this many pixels a row and bytes a pixel, 4-byte aligned.
qsizetype strideOf(int width, int bytesPerPixel)
{
    return (qsizetype(width) * bytesPerPixel + 3) & ~qsizetype(3);
}

// An image over pixel memory, which it keeps alive for as long as it (or a
// copy of it) lives.
QImage imageOver(const std::shared_ptr<PixelMemory>& memory, QSize size, qsizetype stride,
                 QImage::Format format)
{
    auto* keep = new std::shared_ptr<PixelMemory>(memory);
    return QImage(
        static_cast<uchar*>(memory->bits()), size.width(), size.height(), stride, format,
        [](void* info) { delete static_cast<std::shared_ptr<PixelMemory>*>(info); }, keep);
}

// Calls f with each row of a rectangle of an image's pixels, and its y; the
// image detaches from any copy once, not row by row.
template <typename Pixel, typename F> void forRows(QImage& image, const QRect& r, F&& f)
{
    uchar* const bits = image.bits();
    const qsizetype stride = image.bytesPerLine();
    for (int y = r.top(); y <= r.bottom(); ++y)
        f(reinterpret_cast<Pixel*>(bits + y * stride) + r.left(), y);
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
        row.raise(left, int(255 * rowShare * leftShare + 0.5));
        row.raise(left + 1, right - 1, full);
        if (right > left)
            row.raise(right, int(255 * rowShare * rightShare + 0.5));
    }
}

}  // namespace

// No image at first: the images come with the first stroke (or the first
// look at the picture), so an empty picture, a new window or a resize costs
// nothing but the colours and a byte for every tile.
Raster::Raster(QSize logical, qreal ratio, QColor ink, QColor paper)
    : logical_(logical), ratio_(ratio), pixels_((QSizeF(logical) * ratio).toSize()), changed_(pixels_),
      tileColumns_((pixels_.width() + kTile - 1) / kTile),
      touched_(std::size_t(tileColumns_) * std::size_t((pixels_.height() + kTile - 1) / kTile))
{
    setColours(ink, paper);
}

Raster::Raster(QSize logical, qreal ratio, QColor ink, QColor paper, Raster&& old)
    : Raster(logical, ratio, ink, paper)
{
    // The ink goes first, so that the memory is all zeros again: only
    // tiles that were touched can hold any. Not if the ink image left that
    // memory: written while a copy of it was held, it moved to memory of
    // its own.
    if (!old.coverage_.isNull() && old.coverage_.isDetached() && old.coverageMemory_ &&
        old.coverage_.constBits() == old.coverageMemory_->bits()) {
        for (std::size_t tile = 0; tile < old.touched_.size(); ++tile) {
            if (!old.touched_[tile])
                continue;
            const QRect r = old.tileRect(tile);
            forRows<uchar>(old.coverage_, r, [&](uchar* row, int) { std::fill_n(row, r.width(), uchar(0)); });
        }
        old.coverage_ = QImage();
        if (old.coverageMemory_.use_count() == 1)
            spareCoverage_ = std::move(old.coverageMemory_);
    }
    old.image_ = QImage();
    if (old.imageMemory_ && old.imageMemory_.use_count() == 1)
        spareImage_ = std::move(old.imageMemory_);
}

// Memory for this many bytes: the spare, if it is large enough, else new,
// with room to grow a little, as a window being dragged larger does.
std::shared_ptr<PixelMemory> Raster::memoryFor(std::size_t bytes, std::shared_ptr<PixelMemory>& spare,
                                               PixelMemory::Fill fill)
{
    std::shared_ptr<PixelMemory> memory = std::move(spare);
    if (!memory || memory->size() < bytes)
        memory = std::make_shared<PixelMemory>(bytes + bytes / 4, fill);
    return memory;
}

// No ink anywhere. New memory comes zeroed from calloc, which for a large
// image maps pages the system zeroes only once they are touched, so the ink
// of a large window costs only where there is some.
void Raster::makeCoverage()
{
    const qsizetype stride = strideOf(pixels_.width(), 1);
    coverageMemory_ = memoryFor(std::size_t(stride) * std::size_t(pixels_.height()), spareCoverage_,
                                PixelMemory::Fill::Zeros);
    coverage_ = imageOver(coverageMemory_, pixels_, stride, QImage::Format_Alpha8);
}

Raster Raster::inkOnly(QSize logical, qreal ratio)
{
    Raster raster(logical, ratio, Qt::black, Qt::white);
    raster.scratchRow_.resize(std::size_t(std::max(1, raster.pixels_.width())));
    return raster;
}

QRect Raster::tileRect(std::size_t tile) const
{
    const int column = int(tile % std::size_t(tileColumns_)), row = int(tile / std::size_t(tileColumns_));
    return QRect(column * kTile, row * kTile, kTile, kTile) & QRect(QPoint(), pixels_);
}

// Colours a tile from its ink.
void Raster::colourTile(std::size_t tile) const
{
    const QRect r = tileRect(tile);
    forRows<QRgb>(image_, r, [&](QRgb* out, int y) {
        const uchar* cov = coverage_.constScanLine(y) + r.left();
        for (int x = 0; x < r.width(); ++x)
            out[x] = colours_[cov[x]];
    });
}

// Colours a tile that has no ink, and marks it coloured.
void Raster::paperTile(std::size_t tile) const
{
    const QRect r = tileRect(tile);
    forRows<QRgb>(image_, r, [&](QRgb* out, int) { std::fill_n(out, r.width(), colours_[0]); });
    touched_[tile] = 1;
}

QImage& Raster::uncolouredImage() const
{
    if (image_.isNull() && !pixels_.isEmpty()) {
        // Not filled: tiles are coloured as needed.
        const qsizetype stride = strideOf(pixels_.width(), 4);
        imageMemory_ = memoryFor(std::size_t(stride) * std::size_t(pixels_.height()), spareImage_,
                                 PixelMemory::Fill::Nothing);
        image_ = imageOver(imageMemory_, pixels_, stride, QImage::Format_RGB32);
        image_.setDevicePixelRatio(ratio_);
    }
    return image_;
}

const QImage& Raster::imageCovering(const QRect& device) const
{
    if (uncolouredImage().isNull())
        return image_;
    const QRect r = device & QRect(QPoint(), pixels_);
    if (r.isEmpty())
        return image_;
    for (int row = r.top() / kTile; row <= r.bottom() / kTile; ++row)
        for (int column = r.left() / kTile; column <= r.right() / kTile; ++column) {
            const std::size_t tile = std::size_t(row) * std::size_t(tileColumns_) + std::size_t(column);
            if (!touched_[tile])
                paperTile(tile);
        }
    return image_;
}

bool Raster::colouredWithin(const QRect& device) const
{
    const QRect r = device & QRect(QPoint(), pixels_);
    for (int row = r.top() / kTile; row <= r.bottom() / kTile && !r.isEmpty(); ++row)
        for (int column = r.left() / kTile; column <= r.right() / kTile; ++column)
            if (!touched_[std::size_t(row) * std::size_t(tileColumns_) + std::size_t(column)])
                return false;
    return true;
}

const QImage& Raster::image() const
{
    return imageCovering(QRect(QPoint(), pixels_));
}

QRegion Raster::colouredTiles() const
{
    QRegion region;
    for (std::size_t first = 0; first < touched_.size();) {
        if (!touched_[first]) {
            ++first;
            continue;
        }
        // A run along one row of tiles.
        std::size_t last = first;
        while (last + 1 < touched_.size() && touched_[last + 1] &&
               (last + 1) % std::size_t(tileColumns_) != 0)
            ++last;
        region += tileRect(first) | tileRect(last);
        first = last + 1;
    }
    return region;
}

void Raster::unite(const Raster& other)
{
    if (other.coverage_.isNull() || other.pixels_ != pixels_)
        return;
    if (coverage_.isNull())
        makeCoverage();
    // Detached from any copy once, here, not row by row.
    uchar* const covBits = coverage_.bits();
    const qsizetype covStride = coverage_.bytesPerLine();
    uchar* const outBits = uncolouredImage().bits();
    const qsizetype outStride = image_.bytesPerLine();
    for (std::size_t tile = 0; tile < other.touched_.size(); ++tile) {
        if (!other.touched_[tile])
            continue;
        const QRect r = tileRect(tile);
        for (int y = r.top(); y <= r.bottom(); ++y) {
            uchar* cov = covBits + y * covStride;
            const uchar* more = other.coverage_.constScanLine(y);
            auto* out = reinterpret_cast<QRgb*>(outBits + y * outStride);
            for (int x = r.left(); x <= r.right(); ++x) {
                if (more[x] > cov[x]) {
                    if (!touched_[tile])
                        paperTile(tile);
                    cov[x] = more[x];
                    out[x] = colours_[cov[x]];
                }
            }
        }
    }
}

void Raster::clear()
{
    for (std::size_t tile = 0; tile < touched_.size(); ++tile) {
        if (!touched_[tile])
            continue;
        if (!coverage_.isNull()) {
            const QRect r = tileRect(tile);
            forRows<uchar>(coverage_, r, [&](uchar* row, int) { std::fill_n(row, r.width(), uchar(0)); });
        }
        // Paper at once where there was ink, as a clear is followed by
        // drawing anew, much of it in the same tiles.
        if (image_.isNull())
            touched_[tile] = 0;
        else
            paperTile(tile);
    }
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
    if (image_.isNull())
        return;
    for (std::size_t tile = 0; tile < touched_.size(); ++tile)
        if (touched_[tile])
            colourTile(tile);
}

QRegion Raster::add(const PictureRecord& record, std::span<const PictureRecord::Stroke> strokes)
{
    if (isNull() || strokes.empty())
        return {};
    if (coverage_.isNull())
        makeCoverage();
    QRgb* colour = scratchRow_.data();
    qsizetype colourStride = 0;
    std::function<void(int, int)> touch = [](int, int) {};  // ink only: nothing to colour
    if (scratchRow_.empty()) {
        QImage& image = uncolouredImage();
        colour = reinterpret_cast<QRgb*>(image.bits());
        colourStride = image.bytesPerLine() / qsizetype(sizeof(QRgb));
        touch = [this](int column, int row) {
            paperTile(std::size_t(row) * std::size_t(tileColumns_) + std::size_t(column));
        };
    }
    InkWriter ink(coverage_, colour, colourStride, colours_, changed_, touched_.data(), tileColumns_,
                  std::move(touch));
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
