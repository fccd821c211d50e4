#include "WebProgram.h"

#include "Commands.h"
#include "NumberText.h"

#include <algorithm>
#include <variant>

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

WebProgram::WebProgram()
{
    ::InitScale(state_, picture_);
    describe();
}

WebProgram::Grafted WebProgram::graf(std::size_t deviationLength)
{
    const std::u16string_view texts = input_;
    const std::u16string_view deviation = texts.substr(0, std::min(deviationLength, texts.size()));
    const std::u16string_view mean = texts.substr(deviation.size());
    const auto drawn = commands::Graf(deviation, mean, state_, picture_);
    if (const auto* refusal = std::get_if<commands::Refusal>(&drawn)) {
        output_ = refusal->message;
        return refusal->text == commands::Refusal::Text::Deviation ? Grafted::RefusedDeviation
                                                                   : Grafted::RefusedMean;
    }
    description_.add(std::get<commands::Curve>(drawn));
    picturePending_ = true;
    return Grafted::Drawn;
}

void WebProgram::clear()
{
    commands::Clear(state_, picture_);
    description_.clear();
    repaint_.paperAll = true;
    picturePending_ = true;
}

void WebProgram::initScale()
{
    ::InitScale(state_, picture_);
}

void WebProgram::plainInput()
{
    input_ = plainNumberText(std::move(input_));
}

void WebProgram::describe()
{
    output_ = description_.text();
}

void WebProgram::fit(Size logical, double ratio, Rgb ink, Rgb paper)
{
    const Raster& before = picture_.raster();
    const bool refit = before.isNull() || before.logicalSize() != logical || before.ratio() != ratio ||
                       before.ink() != swapRedBlue(ink) || before.paper() != swapRedBlue(paper);
    picture_.fitRaster(logical, ratio, swapRedBlue(ink), swapRedBlue(paper));
    if (refit) {
        // A canvas given a new size is blank: all of it is painted again.
        repaint_.paperAll = true;
        repaint_.image = picture_.raster().colouredTiles();
    }
}

const WebProgram::Repaint& WebProgram::takeRepaint()
{
    taken_ = {};
    // Until the canvas has a size there is nothing to show; its first fit
    // paints everything.
    if (picture_.raster().isNull())
        return taken_;
    if (picturePending_) {
        const std::vector<Rect> changed = picture_.addNew();
        repaint_.image.insert(repaint_.image.end(), changed.begin(), changed.end());
        picturePending_ = false;
    }
    std::swap(taken_, repaint_);
    return taken_;
}

const std::uint8_t* WebProgram::imageCovering(const Rect& device) const
{
    return reinterpret_cast<const std::uint8_t*>(picture_.raster().imageCovering(device).bits);
}
