#pragma once

#include "ChangedTiles.h"

#include <QImage>

#include <array>
#include <climits>

// Puts ink into a picture through its images' raw rows: each pixel keeps the
// most ink it is given, its colour follows from the palette, and the pixels
// that changed are marked. Valid while the images keep their bits, that is
// for one Raster::add.
class InkWriter {
public:
    // The colours go to rows colourStride pixels apart from colour: an
    // image's rows, or with a stride of 0 one scratch row, for a picture
    // whose colours nobody will look at.
    InkWriter(QImage& coverage, QRgb* colour, qsizetype colourStride, const std::array<QRgb, 256>& colours,
              ChangedTiles& changed)
        : coverage_(coverage.bits()), coverageStride_(coverage.bytesPerLine()), colour_(colour),
          colourStride_(colourStride), colours_(colours), changed_(changed), size_(coverage.size())
    {
    }

    QSize size() const { return size_; }

    // One row of the picture; marks the pixels it changed when it goes.
    class Row {
    public:
        Row(uchar* coverage, QRgb* colour, const std::array<QRgb, 256>& colours, ChangedTiles& changed, int y)
            : coverage_(coverage), colour_(colour), colours_(colours), changed_(changed), y_(y)
        {
        }
        Row(const Row&) = delete;
        Row& operator=(const Row&) = delete;
        ~Row()
        {
            if (from_ <= to_)
                changed_.add(y_, from_, to_);
        }

        // Gives pixel x this much ink (0 to 255) if it holds less.
        void raise(int x, int ink)
        {
            if (ink > coverage_[x]) {
                coverage_[x] = uchar(ink);
                colour_[x] = colours_[ink];
                from_ = from_ < x ? from_ : x;
                to_ = to_ > x ? to_ : x;
            }
        }

    private:
        uchar* coverage_;
        QRgb* colour_;
        const std::array<QRgb, 256>& colours_;
        ChangedTiles& changed_;
        int y_;
        int from_ = INT_MAX, to_ = -1;
    };

    Row row(int y)
    {
        return {coverage_ + y * coverageStride_, colour_ + y * colourStride_, colours_, changed_, y};
    }

private:
    uchar* coverage_;
    qsizetype coverageStride_;
    QRgb* colour_;
    qsizetype colourStride_;
    const std::array<QRgb, 256>& colours_;
    ChangedTiles& changed_;
    QSize size_;
};
