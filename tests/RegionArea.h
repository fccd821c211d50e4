#pragma once

#include <QRegion>

// The pixels a region holds (its rectangles never overlap).
inline int area(const QRegion& region)
{
    int pixels = 0;
    for (const QRect& r : region)
        pixels += r.width() * r.height();
    return pixels;
}
