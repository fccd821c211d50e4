#pragma once

#include "canvas/Picture.h"

#include <QObject>

#include <cstdint>
#include <future>
#include <optional>

// Rasterises a snapshot of a picture away from the window's thread, one job
// at a time, on two cores, and hands back what it made without a copy.
// finished(job) is emitted on the window's thread once that job is done;
// its raster is then taken with take(). A job's raster may also be taken
// early, waiting for it, so a finished() may arrive for a job already taken:
// holds() tells. Destroying it waits for a job still running.
class BackgroundRaster : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~BackgroundRaster() override { wait(); }

    // Whether a job was started whose raster is not yet taken: running, or
    // done with its finished() on the way.
    bool busy() const { return job_.valid(); }
    // Whether that job is this one.
    bool holds(std::uint64_t job) const { return busy() && job == started_; }
    // Starts rasterising the snapshot at this size and in these colours,
    // unless busy.
    void start(const Picture::Snapshot& from, Size logical, double ratio, Rgb ink, Rgb paper);
    void wait() const
    {
        if (job_.valid())
            job_.wait();
    }

    struct Result {
        Raster raster;
        Picture::Snapshot from;  // what it was made from
    };
    // The job's raster, once, waiting for it to end; nothing when no job was
    // started since the last one was taken.
    std::optional<Result> take();

signals:
    void finished(quint64 job);

private:
    std::future<Raster> job_;
    std::uint64_t started_ = 0;  // the number of the last job started
    Picture::Snapshot from_;
};
