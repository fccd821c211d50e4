#pragma once

#include "PictureRecord.h"

#include <QRectF>
#include <QSize>
#include <QTransform>

#include <optional>

// How world coordinates reach the device: a linear map of the world window
// onto the whole area, moved by under a pixel so that the world's axes fall
// exactly on device pixels, under a pen a whole number of device pixels wide.
// Antialiasing would otherwise smear a straight line that sits between pixels,
// or a pen 1.5 pixels wide, into a grey band beside a black one.
class WorldMapping {
public:
    // Nothing for a degenerate world window, which shows nothing.
    static std::optional<WorldMapping> make(const WorldWindow& world, QSize area, double ratio);

    // The pen's width in device pixels: one logical pixel, rounded to whole
    // device pixels and never less than one.
    static double penWidth(double ratio);

    const QTransform& transform() const { return transform_; }  // world to logical pixels
    double ratio() const { return ratio_; }                     // device pixels per logical one
    double pen() const { return pen_; }                         // device pixels

    // The world window grown by a margin in logical pixels.
    QRectF clipBox(double margin) const;

    // A vertical or horizontal line as the band of whole device pixels its
    // pen covers, in world coordinates, with flat ends; nothing for any other
    // line. Filling the band is much cheaper than stroking the line.
    std::optional<QRectF> band(const QPointF& a, const QPointF& b) const;

private:
    WorldMapping(const WorldWindow& world, double ratio) : world_(world), ratio_(ratio), pen_(penWidth(ratio))
    {
    }

    // A device coordinate moved so that the pen's edges fall on pixel edges.
    double snap(double device) const;
    double snapped(double w, double scale, double offset) const;

    QTransform transform_;
    WorldWindow world_;
    double ratio_;
    double pen_;
};
