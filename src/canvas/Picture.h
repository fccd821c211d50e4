#pragma once

#include "canvas/Geometry.h"
#include "canvas/PictureRecord.h"
#include "canvas/Raster.h"
#include "plot/DrawingSurface.h"

#include <cstdint>
#include <memory>
#include <vector>

// A drawing surface that needs no window: what is drawn is recorded in world
// coordinates and rasterised at the size asked for, so it can be drawn again
// crisply at any size. The on-screen canvas, the PNG program and the tests
// all draw through it.
class Picture : public DrawingSurface {
public:
    void Scale(double x1, double y1, double x2, double y2) override;
    void Line(float x1, float y1, float x2, float y2) override;
    void Line(float x2, float y2) override;
    void PSet(float x, float y) override;
    void Cls() override;

    // Makes the raster fit this size and ratio, rasterising everything
    // afresh if it does not yet, and colours it in these colours. True when
    // it did either: then every pixel may have changed.
    bool fitRaster(Size logical, double ratio, Rgb ink, Rgb paper);
    // Adds what was drawn since the last call; returns the device pixels that
    // changed, to within tiles.
    std::vector<Rect> addNew();
    const Raster& raster() const { return raster_; }

    // Where the last stroke ends: the stroke's serial and its number of
    // points. A raster that holds up to there holds everything.
    struct StrokeEnd {
        std::uint64_t serial = 0;
        std::size_t points = 0;
    };
    // A copy of the record, for rasterising elsewhere (on another thread),
    // and what it holds. A raster made from it can be taken back with adopt().
    struct Snapshot {
        std::shared_ptr<const PictureRecord> record;
        StrokeEnd end;             // the last stroke it holds, as it was then
        std::uint64_t clears = 0;  // how many times the picture had been cleared
    };
    Snapshot snapshot() const;
    // Takes a raster made from a snapshot, then adds what was drawn since.
    // Refuses it (false) when the picture was cleared after the snapshot.
    bool adopt(Raster raster, const Snapshot& from);

    // How many times the picture has been cleared: a view that showed it
    // after fewer must show all of it afresh.
    std::uint64_t clears() const { return clears_; }

    // Points recorded, a measure of the cost of rasterising everything.
    std::size_t pointCount() const;
    // Memory held by the record and the raster.
    std::size_t bytes() const { return record_->bytes() + raster_.bytes(); }

private:
    StrokeEnd lastStrokeEnd() const;
    // Whether the stroke a raster ends with has grown since, as far as the
    // record can tell.
    bool grewSince(StrokeEnd end) const;
    void rasterisedUpTo(StrokeEnd end, bool grown)
    {
        rasterised_ = end;
        rasterisedGrew_ = grown;
    }
    void rasteriseAll(Size logical, double ratio, Rgb ink, Rgb paper);

    PictureRecord& writableRecord()
    {
        if (record_.use_count() > 1)
            copyRecord();
        return *record_;
    }
    void copyRecord();

    std::shared_ptr<PictureRecord> record_ = std::make_shared<PictureRecord>();
    Raster raster_;
    Rgb ink_ = 0, paper_ = 0;
    StrokeEnd rasterised_;  // the last stroke in raster_, and how many of its points
    // The pen drew on from rasterised_. Noted as it happens: the grown stroke
    // may then be dropped as a repeat, and the record could no longer tell.
    bool rasterisedGrew_ = false;
    std::uint64_t clears_ = 0;
};
