#pragma once

#include "Raster.h"

#include <QImage>

// Ink per device pixel of a raster; all paper (zeros) when nothing was ever
// inked, so that a blank raster compares equal to a cleared one.
inline QImage inkOf(const Raster& raster)
{
    if (!raster.coverage().isNull())
        return raster.coverage();
    QImage blank((QSizeF(raster.logicalSize()) * raster.ratio()).toSize(), QImage::Format_Alpha8);
    blank.fill(0);
    return blank;
}

// Whether an ink image holds no ink at all.
inline bool blank(const QImage& ink)
{
    for (int y = 0; y < ink.height(); ++y) {
        const uchar* row = ink.constScanLine(y);
        for (int x = 0; x < ink.width(); ++x)
            if (row[x] != 0)
                return false;
    }
    return true;
}
