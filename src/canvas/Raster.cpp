#include "canvas/Raster.h"

#include "canvas/InkWriter.h"
#include "canvas/RecordInk.h"

#include <algorithm>
#include <cmath>

namespace {

// Memory for this many bytes: the spare, if it is large enough, else new,
// with room to grow a little, as a window being dragged larger does.
PixelMemory memoryFor(std::size_t bytes, PixelMemory& spare, PixelMemory::Fill fill)
{
    PixelMemory memory = std::move(spare);
    if (memory.size() < bytes)
        memory = PixelMemory(bytes + bytes / 4, fill);
    return memory;
}

template <typename Pixel>
PixelRows<Pixel> rowsOver(const PixelMemory& memory, Size size, std::ptrdiff_t stride)
{
    return {static_cast<Pixel*>(memory.bits()), size, stride};
}

}  // namespace

Size Raster::devicePixels(Size logical, double ratio)
{
    // Clamped in double first, so that no size overflows an int.
    const auto side = [ratio](int v) {
        const double device = v * ratio + 0.5;
        return device >= 1 ? int(std::min(device, 32767.0)) : 0;  // NaN too: no pixels
    };
    return {side(logical.width), side(logical.height)};
}

// No image at first: the images come with the first stroke (or the first
// look at the picture), so an empty picture, a new window or a resize costs
// nothing but the colours and a byte for every tile.
Raster::Raster(Size logical, double ratio, Rgb ink, Rgb paper)
    : logical_(logical), ratio_(ratio), pixels_(devicePixels(logical, ratio)), tiles_(pixels_)
{
    setColours(ink, paper);
}

Raster::Raster(Size logical, double ratio, Rgb ink, Rgb paper, Raster&& old)
    : Raster(logical, ratio, ink, paper)
{
    // The ink goes first, so that the memory is all zeros again: only
    // tiles that were touched can hold any.
    if (!old.coverage_.isNull()) {
        for (std::size_t tile = 0; tile < old.tiles_.count(); ++tile)
            if (old.tiles_.coloured(tile))
                fillRect(old.coverage_, old.tiles_.rect(tile), std::uint8_t(0));
        spareCoverage_ = std::move(old.coverageMemory_);
    }
    spareImage_ = std::move(old.imageMemory_);
    old = Raster();
}

// No ink anywhere. New memory comes zeroed from calloc, which for a large
// image maps pages the system zeroes only once they are touched, so the ink
// of a large window costs only where there is some.
void Raster::makeCoverage()
{
    const std::ptrdiff_t stride = (pixels_.width + 3) & ~3;  // rows 4-byte aligned
    coverageMemory_ = memoryFor(std::size_t(stride) * std::size_t(pixels_.height), spareCoverage_,
                                PixelMemory::Fill::Zeros);
    coverage_ = rowsOver<std::uint8_t>(coverageMemory_, pixels_, stride);
}

Raster Raster::inkOnly(Size logical, double ratio)
{
    Raster raster(logical, ratio, rgb(0, 0, 0), rgb(255, 255, 255));
    raster.scratchRow_.resize(std::size_t(std::max(1, raster.pixels_.width)));
    return raster;
}

// Colours a tile from its ink.
void Raster::colourTile(std::size_t tile) const
{
    const Rect r = tiles_.rect(tile);
    if (coverage_.isNull()) {
        fillRect(image_, r, colours_[0]);  // looked at before any ink
        return;
    }
    for (int y = r.top; y < r.bottom; ++y) {
        const std::uint8_t* ink = coverage_.row(y);
        Rgb* out = image_.row(y);
        for (int x = r.left; x < r.right; ++x)
            out[x] = colours_[ink[x]];
    }
}

PixelRows<Rgb> Raster::uncolouredImage() const
{
    if (image_.isNull() && !pixels_.isEmpty()) {
        // Not filled: tiles are coloured as needed.
        imageMemory_ = memoryFor(std::size_t(pixels_.width) * std::size_t(pixels_.height) * sizeof(Rgb),
                                 spareImage_, PixelMemory::Fill::Nothing);
        image_ = rowsOver<Rgb>(imageMemory_, pixels_, pixels_.width);
    }
    return image_;
}

PixelRows<const Rgb> Raster::imageCovering(const Rect& device) const
{
    if (uncolouredImage().isNull())
        return image_;
    tiles_.forEachWithin(device, [this](std::size_t tile) {
        if (!tiles_.coloured(tile))
            colourAsPaper(image_, tiles_, tile, colours_[0]);
    });
    return image_;
}

bool Raster::colouredWithin(const Rect& device) const
{
    bool coloured = true;
    tiles_.forEachWithin(device, [&](std::size_t tile) { coloured = coloured && tiles_.coloured(tile); });
    return coloured;
}

PixelRows<const Rgb> Raster::image() const
{
    return imageCovering(Rect::of(pixels_));
}

void Raster::unite(const Raster& other)
{
    if (other.coverage_.isNull() || other.pixels_ != pixels_)
        return;
    if (coverage_.isNull())
        makeCoverage();
    uncolouredImage();
    for (std::size_t tile = 0; tile < other.tiles_.count(); ++tile) {
        if (!other.tiles_.coloured(tile))
            continue;
        const Rect r = tiles_.rect(tile);
        for (int y = r.top; y < r.bottom; ++y) {
            std::uint8_t* ink = coverage_.row(y);
            const std::uint8_t* more = other.coverage_.row(y);
            Rgb* out = image_.row(y);
            for (int x = r.left; x < r.right; ++x) {
                if (more[x] > ink[x]) {
                    if (!tiles_.coloured(tile))
                        colourAsPaper(image_, tiles_, tile, colours_[0]);
                    ink[x] = more[x];
                    out[x] = colours_[ink[x]];
                }
            }
        }
    }
}

void Raster::clear()
{
    for (std::size_t tile = 0; tile < tiles_.count(); ++tile) {
        if (!tiles_.coloured(tile))
            continue;
        if (!coverage_.isNull())
            fillRect(coverage_, tiles_.rect(tile), std::uint8_t(0));
        // Paper at once where there was ink, as a clear is followed by
        // drawing anew, much of it in the same tiles.
        if (image_.isNull())
            tiles_.setColoured(tile, false);
        else
            colourAsPaper(image_, tiles_, tile, colours_[0]);
    }
}

void Raster::setColours(Rgb ink, Rgb paper)
{
    ink_ = ink;
    paper_ = paper;
    const auto mix = [](int fg, int bg, int c) { return (fg * c + bg * (255 - c) + 127) / 255; };
    for (int c = 0; c < 256; ++c)
        colours_[std::size_t(c)] = rgb(mix(redOf(ink), redOf(paper), c), mix(greenOf(ink), greenOf(paper), c),
                                       mix(blueOf(ink), blueOf(paper), c));
    if (image_.isNull())
        return;
    for (std::size_t tile = 0; tile < tiles_.count(); ++tile)
        if (tiles_.coloured(tile))
            colourTile(tile);
}

std::vector<Rect> Raster::add(const PictureRecord& record, std::span<const PictureRecord::Stroke> strokes)
{
    if (isNull() || strokes.empty())
        return {};
    if (coverage_.isNull())
        makeCoverage();
    // An ink-only raster's colours all go to one scratch row.
    const PixelRows<Rgb> colour =
        scratchRow_.empty() ? uncolouredImage() : PixelRows<Rgb>{scratchRow_.data(), pixels_, 0};
    InkWriter ink(coverage_, colour, colours_, tiles_);
    inkStrokes(ink, record, strokes, logical_, ratio_);
    return tiles_.takeChanged();
}
