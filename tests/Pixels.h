#pragma once

#include "canvas/Geometry.h"
#include "canvas/Picture.h"
#include "canvas/PixelMemory.h"
#include "canvas/Raster.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Copies of a picture's pixels, and sets of pixels, for checking pictures:
// a copy keeps its pixels whatever the raster does next.

constexpr Rgb kBlack = rgb(0, 0, 0);
constexpr Rgb kWhite = rgb(255, 255, 255);

template <typename Pixel> struct Image {
    Size size;
    std::vector<Pixel> pixels;  // row after row

    Pixel at(int x, int y) const { return pixels[std::size_t(y) * std::size_t(size.width) + std::size_t(x)]; }
    friend bool operator==(const Image&, const Image&) = default;

    static Image of(PixelRows<const Pixel> rows)
    {
        Image image{rows.size, {}};
        if (rows.isNull())
            return image;
        image.pixels.reserve(std::size_t(rows.size.width) * std::size_t(rows.size.height));
        for (int y = 0; y < rows.size.height; ++y)
            image.pixels.insert(image.pixels.end(), rows.row(y), rows.row(y) + rows.size.width);
        return image;
    }
    // The pixels of a rectangle within it.
    Image part(const Rect& r) const
    {
        Image out{{r.width(), r.height()}, {}};
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                out.pixels.push_back(at(x, y));
        return out;
    }
};

using InkImage = Image<std::uint8_t>;
using ColourImage = Image<Rgb>;

// Ink per device pixel of a raster; all paper (zeros) when nothing was ever
// inked, so that a blank raster compares equal to a cleared one.
inline InkImage inkOf(const Raster& raster)
{
    if (raster.coverage().isNull())
        return {raster.pixelSize(), std::vector<std::uint8_t>(std::size_t(raster.pixelSize().width) *
                                                              std::size_t(raster.pixelSize().height))};
    return InkImage::of(raster.coverage());
}

// The raster's coloured image, all of it.
inline ColourImage imageOf(const Raster& raster)
{
    return ColourImage::of(raster.image());
}

// Whether an ink image holds no ink at all.
inline bool blank(const InkImage& ink)
{
    return std::all_of(ink.pixels.begin(), ink.pixels.end(), [](std::uint8_t v) { return v == 0; });
}

// A set of the pixels of an image of a given size.
class PixelSet {
public:
    explicit PixelSet(Size size) : size_(size), in_(std::size_t(size.width) * std::size_t(size.height)) {}
    PixelSet(Size size, const std::vector<Rect>& rects) : PixelSet(size)
    {
        for (const Rect& r : rects)
            add(r);
    }

    void add(const Rect& r)
    {
        const Rect cut = r.intersected(Rect::of(size_));
        for (int y = cut.top; y < cut.bottom; ++y)
            for (int x = cut.left; x < cut.right; ++x)
                in_[index(x, y)] = true;
    }
    void add(int x, int y) { in_[index(x, y)] = true; }
    bool contains(int x, int y) const
    {
        return x >= 0 && y >= 0 && x < size_.width && y < size_.height && in_[index(x, y)];
    }
    int area() const { return int(std::count(in_.begin(), in_.end(), true)); }
    bool isEmpty() const { return area() == 0; }
    // The pixels of this set that are not in the other.
    PixelSet minus(const PixelSet& other) const
    {
        PixelSet out(size_);
        for (std::size_t i = 0; i < in_.size(); ++i)
            out.in_[i] = in_[i] && !other.in_[i];
        return out;
    }
    // The smallest rectangle that holds every pixel of the set.
    Rect bounds() const
    {
        Rect r{size_.width, size_.height, 0, 0};
        for (int y = 0; y < size_.height; ++y)
            for (int x = 0; x < size_.width; ++x)
                if (in_[index(x, y)])
                    r = {std::min(r.left, x), std::min(r.top, y), std::max(r.right, x + 1),
                         std::max(r.bottom, y + 1)};
        return r;
    }

private:
    std::size_t index(int x, int y) const
    {
        return std::size_t(y) * std::size_t(size_.width) + std::size_t(x);
    }

    Size size_;
    std::vector<bool> in_;
};

// A snapshot of a picture rasterised whole, in one pass on this thread: what
// a picture built up stroke by stroke, or rasterised in parts, must equal.
inline Raster rasterised(const Picture::Snapshot& snapshot, Size logical, double ratio, Rgb ink, Rgb paper)
{
    Raster raster(logical, ratio, ink, paper);
    raster.add(*snapshot.record, snapshot.record->strokes());
    return raster;
}
