#pragma once

#include "ChangedTiles.h"

#include <QImage>

#include <algorithm>
#include <array>
#include <functional>

// Puts ink into a picture through its images' raw rows: each pixel keeps the
// most ink it is given, its colour follows from the palette, and the pixels
// that changed are marked. Valid while the images keep their bits, that is
// for one Raster::add.
//
// The colours of a tile are made only when ink first comes to it: until
// then it is paper, which nothing needs to write.
class InkWriter {
public:
    // The colours go to rows colourStride pixels apart from colour: an
    // image's rows, or with a stride of 0 one scratch row, for a picture
    // whose colours nobody will look at. `touched` holds a flag per tile,
    // `tileColumns` of them a row of tiles; `touch` prepares a tile, by its
    // column and row of tiles, before its first ink.
    InkWriter(QImage& coverage, QRgb* colour, qsizetype colourStride, const std::array<QRgb, 256>& colours,
              ChangedTiles& changed, unsigned char* touched, int tileColumns,
              std::function<void(int, int)> touch)
        : coverage_(coverage.bits()), coverageStride_(coverage.bytesPerLine()), colour_(colour),
          colourStride_(colourStride), colours_(colours), changed_(changed), size_(coverage.size()),
          touched_(touched), tileColumns_(tileColumns), touch_(std::move(touch))
    {
    }

    QSize size() const { return size_; }

    // One row of the picture.
    class Row {
    public:
        Row(uchar* coverage, QRgb* colour, const InkWriter& writer, unsigned char* touched,
            unsigned char* changed, int y)
            : coverage_(coverage), colour_(colour), colours_(writer.colours_.data()), writer_(writer),
              touched_(touched), changed_(changed), y_(y)
        {
        }
        Row(const Row&) = delete;
        Row& operator=(const Row&) = delete;

        // Gives pixel x this much ink (0 to 255) if it holds less.
        void raise(int x, int ink)
        {
            if (ink > coverage_[x]) {
                const unsigned tile = unsigned(x) / ChangedTiles::kTile;
                if (!touched_[tile]) {
                    touched_[tile] = 1;
                    writer_.touch_(int(tile), y_ / ChangedTiles::kTile);
                }
                coverage_[x] = uchar(ink);
                colour_[x] = colours_[ink];
                changed_[tile] = 1;
            }
        }

        // The same for pixels from..to (inclusive), all given the same ink:
        // the axis and the marker, a few thousand pixels a picture. Tile by
        // tile, so that each is checked and marked once.
        void raise(int from, int to, int ink)
        {
            constexpr int kTile = ChangedTiles::kTile;
            const QRgb colour = colours_[ink];
            while (from <= to) {
                const unsigned tile = unsigned(from) / kTile;
                const int last = std::min(to, int(tile + 1) * kTile - 1);
                if (!touched_[tile]) {
                    for (; from <= last; ++from)  // the first ink here: colours it as paper first
                        raise(from, ink);
                    continue;
                }
                bool raised = false;
                for (; from <= last; ++from) {
                    if (ink > coverage_[from]) {
                        coverage_[from] = uchar(ink);
                        colour_[from] = colour;
                        raised = true;
                    }
                }
                if (raised)
                    changed_[tile] = 1;
            }
        }

    private:
        uchar* coverage_;
        QRgb* colour_;
        const QRgb* colours_;
        const InkWriter& writer_;
        unsigned char* touched_;  // this row of tiles
        unsigned char* changed_;  // the same, marked where ink changed
        int y_;
    };

    Row row(int y)
    {
        return {coverage_ + y * coverageStride_,
                colour_ + y * colourStride_,
                *this,
                touched_ + std::size_t(y / ChangedTiles::kTile) * std::size_t(tileColumns_),
                changed_.marksAlong(y),
                y};
    }

private:
    uchar* coverage_;
    qsizetype coverageStride_;
    QRgb* colour_;
    qsizetype colourStride_;
    const std::array<QRgb, 256>& colours_;
    ChangedTiles& changed_;
    QSize size_;
    unsigned char* touched_;
    int tileColumns_;
    std::function<void(int, int)> touch_;
};
