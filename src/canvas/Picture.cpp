#include "canvas/Picture.h"

#include <span>

void Picture::Scale(double x1, double y1, double x2, double y2)
{
    writableRecord().setWorld({x1, y1, x2, y2});
}

void Picture::Line(float x1, float y1, float x2, float y2)
{
    writableRecord().line(x1, y1, x2, y2);
}

void Picture::Line(float x2, float y2)
{
    writableRecord().penLine(x2, y2);
    const StrokeEnd end = lastStrokeEnd();
    if (end.serial == rasterised_.serial && end.points != rasterised_.points)
        rasterisedGrew_ = true;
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
    rasterisedUpTo(lastStrokeEnd(), false);
}

Picture::StrokeEnd Picture::lastStrokeEnd() const
{
    const auto& strokes = record_->strokes();
    if (strokes.empty() || strokes.back().serial != record_->lastSerial())
        return {record_->lastSerial(), 0};
    return {strokes.back().serial, strokes.back().count};
}

// Still in the record, the stroke has grown if it has more points. Gone, it
// was dropped as a repeat, which it may have become only by growing.
bool Picture::grewSince(StrokeEnd end) const
{
    const auto from = record_->strokesAfter(end.serial - (end.serial > 0));
    if (!from.empty() && from.front().serial == end.serial)
        return from.front().count != end.points;
    return end.points > 0;
}

void Picture::rasteriseAll(Size logical, double ratio, Rgb ink, Rgb paper)
{
    raster_ = Raster(logical, ratio, ink, paper, std::move(raster_));
    raster_.add(*record_, record_->strokes());
    rasterisedUpTo(lastStrokeEnd(), false);
}

bool Picture::fitRaster(Size logical, double ratio, Rgb ink, Rgb paper)
{
    bool changed = true;
    if (raster_.isNull() || raster_.logicalSize() != logical || raster_.ratio() != ratio)
        rasteriseAll(logical, ratio, ink, paper);
    else if (ink != raster_.ink() || paper != raster_.paper())
        raster_.setColours(ink, paper);
    else
        changed = false;
    ink_ = ink;
    paper_ = paper;
    return changed;
}

std::vector<Rect> Picture::addNew()
{
    // The pen drew on from a stroke already shown. Its end as shown (a dot,
    // a cap where a join now is, a flat-ended band) would stay in the union
    // of ink, so the picture is made afresh. GRAF never does this: each of
    // its strokes is whole before the picture is shown.
    if (rasterisedGrew_ && !raster_.isNull()) {
        rasteriseAll(raster_.logicalSize(), raster_.ratio(), raster_.ink(), raster_.paper());
        return {Rect::of(raster_.pixelSize())};
    }
    std::vector<Rect> changed = raster_.add(*record_, record_->strokesAfter(rasterised_.serial));
    rasterisedUpTo(lastStrokeEnd(), false);
    return changed;
}

Picture::Snapshot Picture::snapshot() const
{
    return {record_, lastStrokeEnd(), clears_};  // shared: copied only if drawn on while in use
}

bool Picture::adopt(Raster raster, const Snapshot& from)
{
    if (from.clears != clears_)
        return false;
    raster_ = std::move(raster);
    rasterisedUpTo(from.end, grewSince(from.end));
    if (raster_.ink() != ink_ || raster_.paper() != paper_)
        raster_.setColours(ink_, paper_);
    addNew();
    return true;
}

std::size_t Picture::pointCount() const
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
