#pragma once

#include "DrawingSurface.h"
#include "PictureRecord.h"
#include "Raster.h"

#include <QColor>
#include <QRegion>

#include <cstdint>
#include <memory>
#include <utility>

// A drawing surface that needs no window: what is drawn is recorded in world
// coordinates and rasterised at the size asked for, so it can be drawn again
// crisply at any size. The on-screen canvas, the PNG program and the tests
// all draw through it.
class Picture : public DrawingSurface {
public:
    void Scale(double x1, double y1, double x2, double y2) override;
    void Line(float x1, float y1, float x2, float y2) override;
    void Line(float x2, float y2) override { writableRecord().penLine(x2, y2); }
    void PSet(float x, float y) override;
    void Cls() override;

    // Rasterises everything at this size, ratio and in these colours,
    // unless it already is.
    void render(QSize logical, qreal ratio, QColor ink, QColor paper);
    // Adds what was drawn since the last call; returns the device pixels that
    // changed, to within tiles.
    QRegion addNew();
    // The picture as last rendered and updated.
    const QImage& image() const { return raster_.image(); }
    const Raster& raster() const { return raster_; }

    // A copy of the record, for rasterising elsewhere (another thread), and
    // what it holds. A raster made from it can be taken back with adopt().
    struct Snapshot {
        std::shared_ptr<const PictureRecord> record;
        std::uint64_t serial = 0;  // the last stroke it holds
        std::size_t points = 0;    // how many points that stroke had then
        std::uint64_t clears = 0;  // how many times the picture had been cleared
    };
    Snapshot snapshot() const;
    static Raster rasterise(const Snapshot& snapshot, QSize logical, qreal ratio, QColor ink, QColor paper);
    // Takes a raster made from a snapshot, then adds what was drawn since.
    // Refuses it (false) when the picture was cleared after the snapshot.
    bool adopt(Raster raster, const Snapshot& from);

    // Points recorded, a measure of the cost of rasterising everything.
    std::size_t points() const;
    // Memory held by the record and the raster.
    std::size_t bytes() const { return record_->bytes() + raster_.bytes(); }

private:
    // The last stroke as it is now, where a raster made now would end.
    std::pair<std::uint64_t, std::size_t> end() const;
    // Whether the pen has drawn on from the last stroke raster_ holds.
    bool penDrewOn() const;
    void rasteriseAll(QSize logical, qreal ratio, QColor ink, QColor paper);

    PictureRecord& writableRecord()
    {
        if (record_.use_count() > 1)
            copyRecord();
        return *record_;
    }
    void copyRecord();

    std::shared_ptr<PictureRecord> record_ = std::make_shared<PictureRecord>();
    Raster raster_;
    QColor ink_, paper_;
    std::uint64_t rasterised_ = 0;      // serial of the last stroke in raster_
    std::size_t rasterisedPoints_ = 0;  // how many of its points
    std::uint64_t clears_ = 0;
};
