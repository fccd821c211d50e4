#pragma once

#include "QtBridge.h"
#include "Raster.h"

#include <QImage>

#include <cstring>

// The canvas's pictures as Qt's images and regions, for comparing them with
// Qt's own tools. Each image is a copy: it keeps its pixels whatever the
// raster does next.

constexpr Rgb kBlack = rgb(0, 0, 0);
constexpr Rgb kWhite = rgb(255, 255, 255);

// Ink per device pixel of a raster; all paper (zeros) when nothing was ever
// inked, so that a blank raster compares equal to a cleared one.
inline QImage inkOf(const Raster& raster)
{
    const Size size = raster.pixelSize();
    QImage ink(size.width, size.height, QImage::Format_Alpha8);
    ink.fill(0);
    const PixelRows<const std::uint8_t> coverage = raster.coverage();
    if (!coverage.isNull())
        for (int y = 0; y < size.height; ++y)
            std::memcpy(ink.scanLine(y), coverage.row(y), std::size_t(size.width));
    return ink;
}

// The raster's coloured image, all of it.
inline QImage imageOf(const Raster& raster)
{
    return imageOver(raster.image(), raster.ratio()).copy();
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
