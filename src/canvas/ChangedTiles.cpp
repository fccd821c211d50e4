#include "ChangedTiles.h"

ChangedTiles::ChangedTiles(QSize pixels)
    : pixels_(pixels), columns_((pixels.width() + kTile - 1) / kTile),
      marks_(std::size_t(columns_) * std::size_t((pixels.height() + kTile - 1) / kTile)),
      top_(int(marks_.size()))
{
}

QRegion ChangedTiles::take()
{
    QRegion region;
    const QRect image(QPoint(0, 0), pixels_);
    // Row by row and left to right, each run of marked tiles one rectangle:
    // the order in which a region grows by appending, without merging.
    for (int row = top_; row <= bottom_; ++row) {
        unsigned char* marks = marks_.data() + std::size_t(row) * std::size_t(columns_);
        for (int column = 0; column < columns_; ++column) {
            if (!marks[column])
                continue;
            const int first = column;
            while (column < columns_ && marks[column])
                marks[column++] = 0;
            region += QRect(first * kTile, row * kTile, (column - first) * kTile, kTile) & image;
        }
    }
    top_ = int(marks_.size());
    bottom_ = -1;
    return region;
}
