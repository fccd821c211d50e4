/*
 * Records a drawing as strokes over one flat list of coordinates, each stroke tied to the world
 * window it was drawn under. The pen position links the calls: penLine() goes on from wherever the
 * last one ended. worlds_ must never be empty, since its last entry is the current window.
 */
#include "PictureRecord.h"

void PictureRecord::setWorld(const WorldWindow& world)
{
    if (world == worlds_.back())
        return;  // redrawing the same window on every keystroke must not grow
    if (!strokes_.empty() && strokes_.back().world == worlds_.size() - 1)
        worlds_.push_back(world);
    else
        worlds_.back() = world;  // nothing was drawn under the old one
    // A stroke has a single window, so the next penLine() must start a new one, from the same pen
    // position.
    penOnLastStroke_ = false;
}

void PictureRecord::line(float x1, float y1, float x2, float y2)
{
    startStroke(x1, y1);
    addPoint(x2, y2);
}

void PictureRecord::penLine(float x2, float y2)
{
    if (!penOnLastStroke_)
        startStroke(penX_, penY_);
    addPoint(x2, y2);
}

void PictureRecord::pset(float x, float y)
{
    startStroke(x, y);
}

void PictureRecord::clear()
{
    // Copied first, because assign() must not be given a reference into its own vector.
    const WorldWindow current = worlds_.back();
    worlds_.assign(1, current);
    strokes_ = {};  // give back what a long run of pictures took
    xy_ = {};
    penX_ = penY_ = 0;
    penOnLastStroke_ = false;
}

std::size_t PictureRecord::bytes() const
{
    return xy_.capacity() * sizeof(float) + strokes_.capacity() * sizeof(Stroke) +
           worlds_.capacity() * sizeof(WorldWindow);
}

void PictureRecord::startStroke(float x, float y)
{
    // Counted in points, not floats: with 6 floats stored, the stroke starts at point 3.
    strokes_.push_back({xy_.size() / 2, 0, worlds_.size() - 1});
    addPoint(x, y);
}

void PictureRecord::addPoint(float x, float y)
{
    xy_.push_back(x);
    xy_.push_back(y);
    ++strokes_.back().count;
    penX_ = x;
    penY_ = y;
    penOnLastStroke_ = true;
}
