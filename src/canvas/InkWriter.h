#pragma once

#include "canvas/Geometry.h"
#include "canvas/PixelMemory.h"
#include "canvas/TileGrid.h"

#include <algorithm>
#include <array>
#include <cstdint>

// Colours a tile that held no ink as paper, and marks it coloured. An image
// of no rows (an ink-only raster's) is only marked.
inline void colourAsPaper(PixelRows<Rgb> image, TileGrid& tiles, std::size_t tile, Rgb paper)
{
    tiles.setColoured(tile, true);
    if (image.stride != 0)
        fillRect(image, tiles.rect(tile), paper);
}

// Puts ink into a picture through its images' raw rows: each pixel keeps the
// most ink it is given, its colour follows from the palette, and the tiles
// whose pixels changed are marked. Valid while the images keep their memory,
// that is for one Raster::add.
//
// A tile is coloured only when ink first comes to it: until then it is
// paper, which nothing needs to write.
class InkWriter {
public:
    // The colours go to `colour`'s rows; with a stride of 0, all to one
    // scratch row, for a picture kept as ink only, whose colours nobody
    // will look at.
    InkWriter(PixelRows<std::uint8_t> coverage, PixelRows<Rgb> colour, const std::array<Rgb, 256>& colours,
              TileGrid& tiles)
        : coverage_(coverage), colour_(colour), colours_(colours), tiles_(tiles)
    {
    }

    Size size() const { return coverage_.size; }

    // One row of the picture.
    class Row {
    public:
        Row(InkWriter& writer, int y)
            : coverage_(writer.coverage_.row(y)), colour_(writer.colour_.row(y)),
              colours_(writer.colours_.data()), marks_(writer.tiles_.marksAlong(y)), writer_(writer), y_(y)
        {
        }
        Row(const Row&) = delete;
        Row& operator=(const Row&) = delete;

        // Gives pixel x this much ink (0 to 255) if it holds less.
        void raise(int x, int ink)
        {
            if (ink > coverage_[x]) {
                const unsigned tile = unsigned(x) / TileGrid::kTile;
                if (!(marks_[tile] & TileGrid::Coloured))
                    colourAsPaper(writer_.colour_, writer_.tiles_,
                                  std::size_t(y_ / TileGrid::kTile) * std::size_t(writer_.tiles_.columns()) +
                                      tile,
                                  writer_.colours_[0]);
                coverage_[x] = std::uint8_t(ink);
                colour_[x] = colours_[ink];
                marks_[tile] |= TileGrid::Changed;
            }
        }

        // The same for pixels from..to (inclusive), all given the same ink:
        // the axis and the marker, a few thousand pixels a picture. Tile by
        // tile, so that each is checked and marked once.
        void raise(int from, int to, int ink)
        {
            constexpr int kTile = TileGrid::kTile;
            const Rgb colour = colours_[ink];
            while (from <= to) {
                const unsigned tile = unsigned(from) / kTile;
                const int last = std::min(to, int(tile + 1) * kTile - 1);
                if (!(marks_[tile] & TileGrid::Coloured)) {
                    for (; from <= last; ++from)  // the first ink here: colours it as paper first
                        raise(from, ink);
                    continue;
                }
                bool raised = false;
                for (; from <= last; ++from) {
                    if (ink > coverage_[from]) {
                        coverage_[from] = std::uint8_t(ink);
                        colour_[from] = colour;
                        raised = true;
                    }
                }
                if (raised)
                    marks_[tile] |= TileGrid::Changed;
            }
        }

    private:
        std::uint8_t* coverage_;
        Rgb* colour_;
        const Rgb* colours_;
        unsigned char* marks_;  // this row of tiles
        InkWriter& writer_;
        int y_;
    };

    Row row(int y) { return Row(*this, y); }

private:
    PixelRows<std::uint8_t> coverage_;
    PixelRows<Rgb> colour_;
    const std::array<Rgb, 256>& colours_;
    TileGrid& tiles_;
};
