#include "window/BackgroundRaster.h"

#include <span>
#include <utility>

namespace {

// Ink is kept as a maximum, so two halves of the record rasterised apart
// and united give the same pixels as one pass: the second half goes to
// another core.
Raster rasteriseOnTwoCores(const Picture::Snapshot& from, Size logical, double ratio, Rgb ink, Rgb paper)
{
    const std::span<const PictureRecord::Stroke> strokes = from.record->strokes();
    const std::size_t half = strokes.size() / 2;
    auto second = std::async(std::launch::async, [&] {
        Raster raster = Raster::inkOnly(logical, ratio);
        raster.add(*from.record, strokes.subspan(half));
        return raster;
    });
    Raster raster(logical, ratio, ink, paper);
    raster.add(*from.record, strokes.first(half));
    raster.unite(second.get());
    return raster;
}

}  // namespace

void BackgroundRaster::start(const Picture::Snapshot& from, Size logical, double ratio, Rgb ink, Rgb paper)
{
    // One job at a time, until its raster is taken.
    if (busy())
        return;
    from_ = from;
    const std::uint64_t job = ++started_;
    job_ = std::async(std::launch::async, [this, from, logical, ratio, ink, paper, job] {
        Raster raster = rasteriseOnTwoCores(from, logical, ratio, ink, paper);
        // Told on this object's thread. The destructor waits for the job,
        // not for this call: one still queued then goes with the object's
        // other posted events.
        QMetaObject::invokeMethod(
            this, [this, job] { emit finished(job); }, Qt::QueuedConnection);
        return raster;
    });
}

// finished() can arrive a moment before the job has handed over its raster:
// get() waits out that moment.
std::optional<BackgroundRaster::Result> BackgroundRaster::take()
{
    if (!job_.valid())
        return std::nullopt;
    return Result{job_.get(), std::exchange(from_, {})};
}
