#pragma once

#include "Picture.h"

#include <QObject>

#include <future>
#include <optional>

// Rasterises a snapshot of a picture away from the window's thread, one job
// at a time, and hands back what it made without a copy. finished() is
// emitted on the window's thread once a job is done; the job is then taken
// with take(). Destroying it waits for a job still running.
class BackgroundRaster : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;
    ~BackgroundRaster() override { wait(); }

    // Whether a job was started whose raster is not yet taken: running, or
    // done with its finished() on the way.
    bool busy() const { return job_.valid(); }
    // Starts rasterising the snapshot at this size and in these colours,
    // unless busy.
    void start(const Picture::Snapshot& from, QSize logical, qreal ratio, QColor ink, QColor paper);
    void wait() const
    {
        if (job_.valid())
            job_.wait();
    }

    struct Result {
        Raster raster;
        Picture::Snapshot from;  // what it was made from
    };
    // The last job's raster, once, waiting for it to end; nothing when no
    // job was started since.
    std::optional<Result> take();

signals:
    void finished();

private:
    std::future<Raster> job_;
    Picture::Snapshot from_;
};
