#include "Picture.h"

#include <future>
#include <span>
#include <tuple>

void Picture::Scale(double x1, double y1, double x2, double y2)
{
    writableRecord().setWorld({x1, y1, x2, y2});
}

void Picture::Line(float x1, float y1, float x2, float y2)
{
    writableRecord().line(x1, y1, x2, y2);
}

void Picture::PSet(float x, float y)
{
    writableRecord().pset(x, y);
}

void Picture::Cls()
{
    writableRecord().clear();
    ++clears_;
    raster_.clear();
    std::tie(rasterised_, rasterisedPoints_) = end();
}

std::pair<std::uint64_t, std::size_t> Picture::end() const
{
    const auto& strokes = record_->strokes();
    if (strokes.empty() || strokes.back().serial != record_->lastSerial())
        return {record_->lastSerial(), 0};
    return {strokes.back().serial, strokes.back().count};
}

bool Picture::penDrewOn() const
{
    const auto from = record_->strokesAfter(rasterised_ - (rasterised_ > 0));
    return !from.empty() && from.front().serial == rasterised_ && from.front().count != rasterisedPoints_;
}

void Picture::rasteriseAll(QSize logical, qreal ratio, QColor ink, QColor paper)
{
    raster_ = Raster(logical, ratio, ink, paper, std::move(raster_));
    raster_.add(*record_, record_->strokes());
    std::tie(rasterised_, rasterisedPoints_) = end();
}

void Picture::render(QSize logical, qreal ratio, QColor ink, QColor paper)
{
    if (raster_.isNull() || raster_.logicalSize() != logical || raster_.ratio() != ratio)
        rasteriseAll(logical, ratio, ink, paper);
    else if (ink != ink_ || paper != paper_)
        raster_.setColours(ink, paper);
    ink_ = ink;
    paper_ = paper;
}

QRegion Picture::addNew()
{
    // The pen drew on from a stroke already shown. Its end as shown (a dot,
    // a cap where a join now is, a flat-ended band) would stay in the union
    // of ink, so the picture is made afresh. GRAF never does this: each of
    // its strokes is whole before the picture is shown.
    if (penDrewOn() && !raster_.isNull()) {
        rasteriseAll(raster_.logicalSize(), raster_.ratio(), raster_.ink(), raster_.paper());
        return QRect(QPoint(), (QSizeF(raster_.logicalSize()) * raster_.ratio()).toSize());
    }
    const QRegion changed = raster_.add(*record_, record_->strokesAfter(rasterised_));
    std::tie(rasterised_, rasterisedPoints_) = end();
    return changed;
}

Picture::Snapshot Picture::snapshot() const
{
    const auto [serial, points] = end();
    return {record_, serial, points, clears_};  // shared: copied only if drawn on while in use
}

Raster Picture::rasterise(const Snapshot& snapshot, QSize logical, qreal ratio, QColor ink, QColor paper)
{
    // Ink is kept as a maximum, so two halves of the record rasterised apart
    // and united give the same pixels as one pass: the second half goes to
    // another core.
    const std::span<const PictureRecord::Stroke> strokes = snapshot.record->strokes();
    const std::size_t half = strokes.size() / 2;
    auto second = std::async(std::launch::async, [&] {
        Raster raster = Raster::inkOnly(logical, ratio);
        raster.add(*snapshot.record, strokes.subspan(half));
        return raster;
    });
    Raster raster(logical, ratio, ink, paper);
    raster.add(*snapshot.record, strokes.first(half));
    raster.unite(second.get());
    return raster;
}

bool Picture::adopt(Raster raster, const Snapshot& from)
{
    if (from.clears != clears_)
        return false;
    raster_ = std::move(raster);
    rasterised_ = from.serial;
    rasterisedPoints_ = from.points;
    if (raster_.ink() != ink_ || raster_.paper() != paper_)
        raster_.setColours(ink_, paper_);
    addNew();
    return true;
}

std::size_t Picture::points() const
{
    std::size_t n = 0;
    for (const auto& stroke : record_->strokes())
        n += stroke.count;
    return n;
}

// A snapshot still being rasterised keeps the record as it was.
void Picture::copyRecord()
{
    record_ = std::make_shared<PictureRecord>(*record_);
}
