#include "BackgroundRaster.h"

#include <utility>

void BackgroundRaster::start(const Picture::Snapshot& from, QSize logical, qreal ratio, QColor ink,
                             QColor paper)
{
    // One job at a time, until its raster is taken: a job just done has its
    // finished() on the way, and take() there must get that job's raster.
    if (busy())
        return;
    from_ = from;
    job_ = std::async(std::launch::async, [this, from, logical, ratio, ink, paper] {
        Raster raster = Picture::rasterise(from, logical, ratio, ink, paper);
        // Told on this object's thread; dropped if the object is gone by then.
        QMetaObject::invokeMethod(this, &BackgroundRaster::finished, Qt::QueuedConnection);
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
