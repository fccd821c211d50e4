#include "form/PictureForm.h"

namespace {

// The canvas's ImageData holds R, G, B, A in that order of bytes; the raster
// writes 0xAARRGGBB numbers, which little-endian memory (WebAssembly's) holds
// as B, G, R, A. Its colours mix channel by channel, so with red and blue
// swapped in its palette it writes exactly the bytes ImageData wants.
Rgb swapRedBlue(Rgb colour)
{
    return (colour & 0xff00ff00u) | (colour >> 16 & 0xffu) | (colour & 0xffu) << 16;
}

}  // namespace

FormModel::Result PictureForm::clear()
{
    // A cleared raster keeps no record of where its ink was.
    pending_ = {.paperAll = true, .image = {}};
    return model_.clear();
}

void PictureForm::fit(Size logical, double ratio, Rgb ink, Rgb paper)
{
    if (picture_.fitRaster(logical, ratio, swapRedBlue(ink), swapRedBlue(paper))) {
        // A canvas given a new size is blank, and new colours are everywhere:
        // all of it is painted again.
        pending_ = {true, picture_.raster().colouredTiles()};
    }
}

const PictureForm::Repaint& PictureForm::takeRepaint()
{
    taken_ = {};
    image_ = nullptr;
    // Until the canvas has a size there is nothing to show; its first fit
    // paints everything.
    if (picture_.raster().isNull())
        return taken_;
    const std::vector<Rect> drawn = picture_.addNew();
    pending_.image.insert(pending_.image.end(), drawn.begin(), drawn.end());
    std::swap(taken_, pending_);
    const Raster& raster = picture_.raster();
    for (const Rect& rect : taken_.image)
        image_ = reinterpret_cast<const std::uint8_t*>(raster.imageCovering(rect).bits);
    return taken_;
}
