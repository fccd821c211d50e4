#pragma once

#include "ChangedTiles.h"
#include "InkWriter.h"
#include "PictureRecord.h"
#include "PixelMemory.h"

#include <QColor>
#include <QImage>
#include <QRegion>

#include <array>
#include <memory>
#include <span>
#include <vector>

// The picture at one size and device pixel ratio: how much ink each device
// pixel holds, and the image coloured from that.
//
// Each stroke's ink is worked out on its own, as the share of each pixel's
// square that its pen covers, and a pixel keeps the most ink any stroke gave
// it. The picture is thus the union of its strokes: drawing a stroke again
// changes no pixel, crossing curves do not darken where they meet, and the
// order strokes come in does not matter, so a picture rasterised in one go
// equals one built up stroke by stroke.
class Raster {
public:
    Raster() = default;
    Raster(QSize logical, qreal ratio, QColor ink, QColor paper);
    // The same, taking over the memory of a raster no longer needed, unless
    // an image of it is still in use: a window resized step by step then
    // reuses its memory, which the system has long since mapped.
    Raster(QSize logical, qreal ratio, QColor ink, QColor paper, Raster&& old);
    // A raster that keeps ink only, to be united into another: its image is
    // never coloured, which spares a whole image's memory and writes.
    static Raster inkOnly(QSize logical, qreal ratio);

    QSize logicalSize() const { return logical_; }
    qreal ratio() const { return ratio_; }
    bool isNull() const { return pixels_.isEmpty(); }
    // Whether no ink was ever added: then the picture is all paper, and
    // needs no image to be shown.
    bool blank() const { return coverage_.isNull(); }

    // The coloured picture, at device resolution; made when first asked for.
    const QImage& image() const;
    // The same image, coloured at least within the given device pixels: the
    // rest may be anything. A large picture is mostly paper, which a window
    // can paint without an image.
    const QImage& imageCovering(const QRect& device) const;
    // The device pixels coloured so far, in whole tiles: where there may be
    // ink. Elsewhere the picture is paper.
    QRegion colouredTiles() const;
    // Whether all the given device pixels are coloured.
    bool colouredWithin(const QRect& device) const;
    // Ink per device pixel, 0 to 255; null until something is drawn.
    const QImage& coverage() const { return coverage_; }

    // Adds the strokes' ink; returns the device pixels that changed, to
    // within tiles.
    QRegion add(const PictureRecord& record, std::span<const PictureRecord::Stroke> strokes);
    // Adds another raster's ink, of the same size: the union of both pictures.
    void unite(const Raster& other);
    // Erases all ink, keeping the images for what is drawn next.
    void clear();
    // Colours the picture afresh, for a new palette.
    void setColours(QColor ink, QColor paper);
    QColor ink() const { return ink_; }
    QColor paper() const { return paper_; }

    std::size_t bytes() const;

private:
    // Adds strokes all drawn under one world window.
    void addUnderOneWindow(InkWriter& ink, const PictureRecord& record,
                           std::span<const PictureRecord::Stroke> strokes) const;
    static constexpr int kTile = ChangedTiles::kTile;
    static std::shared_ptr<PixelMemory> memoryFor(std::size_t bytes, std::shared_ptr<PixelMemory>& spare,
                                                  PixelMemory::Fill fill);
    void makeCoverage();
    QRect tileRect(std::size_t tile) const;
    void colourTile(std::size_t tile) const;
    void paperTile(std::size_t tile) const;
    QImage& uncolouredImage() const;

    QSize logical_;
    qreal ratio_ = 1;
    QSize pixels_;
    std::shared_ptr<PixelMemory> coverageMemory_, spareCoverage_;
    mutable std::shared_ptr<PixelMemory> imageMemory_, spareImage_;
    QImage coverage_;       // Alpha8
    mutable QImage image_;  // RGB32; null until needed, coloured tile by tile
    ChangedTiles changed_;  // what the add() at work has inked; one mark a tile
    int tileColumns_ = 0;
    // Per tile: coloured in image_ (for an ink-only raster: may hold ink).
    // A tile that is not has no ink: it is paper.
    mutable std::vector<unsigned char> touched_;
    std::array<QRgb, 256> colours_{};  // by ink
    std::vector<QRgb> scratchRow_;     // where an ink-only raster's colours go
    QColor ink_, paper_;
};
