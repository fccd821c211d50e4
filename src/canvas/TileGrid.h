#pragma once

#include "canvas/Geometry.h"

#include <cstddef>
#include <vector>

// An image cut into square tiles, with two marks for each: whether the tile
// is coloured (for an image kept as ink only: whether it may hold ink), and
// whether it changed since the changes were last taken. As rectangles, a
// curve's few thousand inked pixels make a few dozen tiles holding a
// fraction of the curve's bounding box, most of which is untouched.
class TileGrid {
public:
    static constexpr int kTile = 32;  // pixels a side
    enum Mark : unsigned char { Coloured = 1, Changed = 2 };

    TileGrid() = default;
    explicit TileGrid(Size pixels);

    int columns() const { return columns_; }
    std::size_t count() const { return marks_.size(); }
    unsigned char marks(std::size_t tile) const { return marks_[tile]; }
    bool coloured(std::size_t tile) const { return marks_[tile] & Coloured; }
    void setColoured(std::size_t tile, bool coloured)
    {
        marks_[tile] =
            static_cast<unsigned char>(coloured ? marks_[tile] | Coloured : marks_[tile] & ~Coloured);
    }
    // The tile's pixels, cut to the image.
    Rect rect(std::size_t tile) const;
    // The tiles a rectangle of pixels reaches, by their index, row by row.
    template <typename F> void forEachWithin(const Rect& pixels, F&& f) const
    {
        const Rect r = pixels.intersected(Rect::of(pixels_));
        if (r.isEmpty())
            return;
        for (int row = r.top / kTile; row <= (r.bottom - 1) / kTile; ++row)
            for (int column = r.left / kTile; column <= (r.right - 1) / kTile; ++column)
                f(std::size_t(row) * std::size_t(columns_) + std::size_t(column));
    }

    // The marks of the tiles along pixel row y, for a writer of that row.
    unsigned char* marksAlong(int y)
    {
        const int row = y / kTile;
        changedTop_ = row < changedTop_ ? row : changedTop_;
        changedBottom_ = row > changedBottom_ ? row : changedBottom_;
        return marks_.data() + std::size_t(row) * std::size_t(columns_);
    }

    // The coloured tiles, as rectangles of runs along each row of tiles.
    std::vector<Rect> colouredRects() const;
    // The tiles marked as changed, the same way; forgets those marks.
    std::vector<Rect> takeChanged();

private:
    // Each run of tiles marked `mark` along the rows from `top` to `bottom`,
    // cut to the image, left to right and row by row.
    std::vector<Rect> runs(Mark mark, int top, int bottom) const;

    Size pixels_;
    int columns_ = 0, rows_ = 0;
    std::vector<unsigned char> marks_;         // one row of tiles after another
    int changedTop_ = 0, changedBottom_ = -1;  // the rows where a tile may be marked as changed
};
