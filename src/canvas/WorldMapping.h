#pragma once

#include "canvas/Geometry.h"
#include "canvas/PictureRecord.h"

#include <optional>

// How world coordinates reach the device: a linear map of the world window
// onto the whole area, moved by under a pixel so that the world's axes fall
// exactly on device pixels, under a pen a whole number of device pixels wide.
// Antialiasing would otherwise smear a straight line that sits between pixels,
// or a pen 1.5 pixels wide, into a grey band beside a black one.
class WorldMapping {
public:
    // Nothing for a degenerate world window, which shows nothing.
    static std::optional<WorldMapping> make(const WorldWindow& world, Size area, double ratio);

    // The pen's width in device pixels: one logical pixel, rounded to whole
    // device pixels and never less than one.
    static double penWidth(double ratio);

    double ratio() const { return ratio_; }  // device pixels per logical one
    double pen() const { return pen_; }      // device pixels

    // World to logical pixels: x sx + dx, y sy + dy.
    double scaleX() const { return sx_; }
    double scaleY() const { return sy_; }
    double offsetX() const { return dx_; }
    double offsetY() const { return dy_; }
    Point toLogical(Point world) const { return {sx_ * world.x + dx_, sy_ * world.y + dy_}; }
    Point toDevice(Point world) const { return toLogical(world) * ratio_; }

    // The world window grown by a margin in logical pixels.
    Box clipBox(double margin) const;

    // A vertical or horizontal line as the band of whole device pixels its
    // pen covers, in device pixels, with flat ends; nothing for any other
    // line. Filling the band is much cheaper than stroking the line.
    std::optional<Box> band(Point a, Point b) const;

private:
    WorldMapping(const WorldWindow& world, double ratio) : world_(world), ratio_(ratio), pen_(penWidth(ratio))
    {
    }

    // A device coordinate moved so that the pen's edges fall on pixel edges.
    double snap(double device) const;

    WorldWindow world_;
    double ratio_;
    double pen_;
    double sx_ = 1, sy_ = 1, dx_ = 0, dy_ = 0;
};
