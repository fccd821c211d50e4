#pragma once

#include "canvas/Geometry.h"
#include "canvas/PictureRecord.h"
#include "canvas/PixelMemory.h"
#include "canvas/TileGrid.h"

#include <array>
#include <cstdint>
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
    Raster(Size logical, double ratio, Rgb ink, Rgb paper);
    // The same, taking over the memory of a raster no longer needed: a
    // window resized step by step then reuses its memory, which the system
    // has long since mapped.
    Raster(Size logical, double ratio, Rgb ink, Rgb paper, Raster&& old);
    // A raster that keeps ink only, to be united into another: its image is
    // never coloured, which spares a whole image's memory and writes.
    static Raster inkOnly(Size logical, double ratio);

    // The device pixels of `logical` ones at `ratio`, each side rounded to
    // the nearest whole pixel.
    static Size devicePixels(Size logical, double ratio);

    Size logicalSize() const { return logical_; }
    double ratio() const { return ratio_; }
    Size pixelSize() const { return pixels_; }
    bool isNull() const { return pixels_.isEmpty(); }
    // Whether no ink was ever added: then the picture is all paper, and
    // needs no image to be shown.
    bool blank() const { return coverage_.isNull(); }

    // The coloured picture, at device resolution, as 0xffRRGGBB a pixel;
    // made when first asked for. Valid until the raster next changes.
    PixelRows<const Rgb> image() const;
    // The same image, coloured at least within the given device pixels: the
    // rest may be anything. A large picture is mostly paper, which a window
    // can paint without an image.
    PixelRows<const Rgb> imageCovering(const Rect& device) const;
    // The device pixels coloured so far, in whole tiles: where there may be
    // ink. Elsewhere the picture is paper.
    std::vector<Rect> colouredTiles() const { return tiles_.colouredRects(); }
    // Whether all the given device pixels are coloured.
    bool colouredWithin(const Rect& device) const;
    // Ink per device pixel, 0 to 255; null until something is drawn.
    PixelRows<const std::uint8_t> coverage() const { return coverage_; }

    // Adds the strokes' ink; returns the device pixels that changed, to
    // within tiles.
    std::vector<Rect> add(const PictureRecord& record, std::span<const PictureRecord::Stroke> strokes);
    // Adds another raster's ink, of the same size: the union of both pictures.
    void unite(const Raster& other);
    // Erases all ink, keeping the images for what is drawn next.
    void clear();
    // Colours the picture afresh, for a new palette.
    void setColours(Rgb ink, Rgb paper);
    Rgb ink() const { return ink_; }
    Rgb paper() const { return paper_; }

    std::size_t bytes() const { return coverageMemory_.size() + imageMemory_.size(); }

private:
    static constexpr int kTile = TileGrid::kTile;
    void makeCoverage();
    void colourTile(std::size_t tile) const;
    PixelRows<Rgb> uncolouredImage() const;

    Size logical_;
    double ratio_ = 1;
    Size pixels_;
    PixelMemory coverageMemory_, spareCoverage_;
    mutable PixelMemory imageMemory_, spareImage_;
    PixelRows<std::uint8_t> coverage_;  // null until there is ink
    mutable PixelRows<Rgb> image_;      // null until needed, coloured tile by tile
    // Coloured: coloured in image_ (for an ink-only raster: may hold ink); a
    // tile that is not has no ink, it is paper. Changed: what the add() at
    // work has inked.
    mutable TileGrid tiles_;
    std::array<Rgb, 256> colours_{};  // by ink
    std::vector<Rgb> scratchRow_;     // where an ink-only raster's colours go
    Rgb ink_ = 0, paper_ = 0;
};
