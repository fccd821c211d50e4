#pragma once

#include "Pixels.h"
#include "canvas/Raster.h"
#include "window/QtBridge.h"

#include <QImage>

// A raster's coloured image as a Qt image, for comparing it with what a
// widget shows; a copy, which keeps its pixels whatever the raster does next.
inline QImage colourImage(const Raster& raster)
{
    return imageOver(raster.image(), raster.ratio()).copy();
}
