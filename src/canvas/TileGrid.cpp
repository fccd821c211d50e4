/*
 * Cuts an image into square tiles and turns their marks into rectangles. Sizes round up, so 100
 * pixels make 4 columns, the last cut to 4 pixels wide. Taking the changes also resets the row
 * range that marksAlong widens, so the next take scans only rows visited since.
 */
#include "canvas/TileGrid.h"

TileGrid::TileGrid(Size pixels)
    : pixels_(pixels), columns_((pixels.width + kTile - 1) / kTile),
      rows_((pixels.height + kTile - 1) / kTile), marks_(std::size_t(columns_) * std::size_t(rows_)),
      changedTop_(rows_)
{
}

Rect TileGrid::rect(std::size_t tile) const
{
    const int column = int(tile % std::size_t(columns_)), row = int(tile / std::size_t(columns_));
    return Rect{column * kTile, row * kTile, (column + 1) * kTile, (row + 1) * kTile}.intersected(
        Rect::of(pixels_));
}

std::vector<Rect> TileGrid::colouredRects() const
{
    return runs(Coloured, 0, rows_ - 1);
}

std::vector<Rect> TileGrid::takeChanged()
{
    std::vector<Rect> changed = runs(Changed, changedTop_, changedBottom_);
    // Must follow runs(), which reads the marks wiped here; Coloured stays set.
    for (int row = changedTop_; row <= changedBottom_; ++row)
        for (int column = 0; column < columns_; ++column)
            marks_[std::size_t(row) * std::size_t(columns_) + std::size_t(column)] &= ~Changed;
    // An empty range, so that the next marksAlong starts it from its own row.
    changedTop_ = rows_;
    changedBottom_ = -1;
    return changed;
}

std::vector<Rect> TileGrid::runs(Mark mark, int top, int bottom) const
{
    std::vector<Rect> rects;
    const Rect image = Rect::of(pixels_);
    for (int row = top; row <= bottom; ++row) {
        const unsigned char* marks = marks_.data() + std::size_t(row) * std::size_t(columns_);
        for (int column = 0; column < columns_; ++column) {
            if (!(marks[column] & mark))
                continue;
            const int first = column;
            // Stops at an unmarked tile or the row's end, so the outer loop's step skips nothing
            // marked.
            while (column < columns_ && marks[column] & mark)
                ++column;
            rects.push_back(
                Rect{first * kTile, row * kTile, column * kTile, (row + 1) * kTile}.intersected(image));
        }
    }
    return rects;
}
