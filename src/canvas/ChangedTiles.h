#pragma once

#include <QRegion>
#include <QSize>

#include <vector>

// The pixels of an image that changed, kept to within square tiles. As a
// region, a curve's few thousand inked pixels make a few dozen rectangles
// holding a fraction of the curve's bounding box, most of which is untouched.
class ChangedTiles {
public:
    static constexpr int kTile = 32;  // pixels a side

    explicit ChangedTiles(QSize pixels = {});

    // The marks of the tiles along pixel row y, within the image: set one
    // (to anything but 0) for each tile a pixel of that row changed in.
    unsigned char* marksAlong(int y)
    {
        const int row = y / kTile;
        top_ = row < top_ ? row : top_;
        bottom_ = row > bottom_ ? row : bottom_;
        return marks_.data() + std::size_t(row) * std::size_t(columns_);
    }

    // The marked tiles, cut to the image; forgets them.
    QRegion take();

private:
    QSize pixels_;
    int columns_ = 0;
    std::vector<unsigned char> marks_;  // one row of tiles after another
    int top_ = 0, bottom_ = -1;         // the rows of tiles marked
};
