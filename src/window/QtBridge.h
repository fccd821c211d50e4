#pragma once

#include "canvas/Geometry.h"
#include "canvas/PixelMemory.h"

#include <QColor>
#include <QImage>
#include <QRect>
#include <QRegion>
#include <QSize>

#include <vector>

// The picture's sizes, rectangles, colours and images as Qt's, and back, at
// the window's edge. Nothing is copied that Qt can read where it lies.

inline Size toSize(QSize size)
{
    return {size.width(), size.height()};
}

inline Rect toRect(const QRect& r)
{
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

inline QRect toQRect(const Rect& r)
{
    return QRect(r.left, r.top, r.width(), r.height());
}

inline QRegion toQRegion(const std::vector<Rect>& rects)
{
    QRegion region;
    for (const Rect& r : rects)
        region += toQRect(r);
    return region;
}

inline Rgb toRgb(const QColor& colour)
{
    return Rgb(colour.rgb());
}

// An image over the pixels where they lie, at device pixel ratio `ratio`:
// valid while they stay there, which for a raster's is until it next changes.
inline QImage imageOver(PixelRows<const Rgb> pixels, double ratio)
{
    if (pixels.isNull())
        return {};
    QImage image(reinterpret_cast<const uchar*>(pixels.bits), pixels.size.width, pixels.size.height,
                 qsizetype(pixels.stride * qsizetype(sizeof(Rgb))), QImage::Format_RGB32);
    image.setDevicePixelRatio(ratio);
    return image;
}
