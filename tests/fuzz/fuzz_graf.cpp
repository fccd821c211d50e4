// The whole GRAF path: two texts through the command's checks and the plotter
// to the picture the window shows, rasterised. A refused pair changes
// neither the plot state nor the picture and draws nothing; an accepted one
// stores a positive finite deviation and a finite shift and issues exactly
// the calls of one picture.
#include "FuzzSupport.h"
#include "Pixels.h"
#include "canvas/Picture.h"
#include "commands/Commands.h"
#include "commands/NumberText.h"
#include "plot/PlotState.h"
#include "window/QtText.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <variant>

namespace {

// Passes every call on to the canvas, counting them by kind.
class CountingSurface : public DrawingSurface {
public:
    explicit CountingSurface(DrawingSurface& target) : target_(target) {}

    void Scale(double x1, double y1, double x2, double y2) override { target_.Scale(x1, y1, x2, y2); }
    void Line(float x1, float y1, float x2, float y2) override
    {
        order = order * 3 + 1;
        ++lines;
        target_.Line(x1, y1, x2, y2);
    }
    void Line(float x2, float y2) override
    {
        ++penLines;
        target_.Line(x2, y2);
    }
    void PSet(float x, float y) override
    {
        order = order * 3 + 2;
        ++points;
        target_.PSet(x, y);
    }
    void Cls() override { target_.Cls(); }

    int lines = 0, penLines = 0, points = 0;
    std::uint64_t order = 0;  // the sequence of start-point lines and points

private:
    DrawingSurface& target_;
};

bool sameBits(float a, float b)
{
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    startOffscreenApplication(argc, argv);
    return 0;
}

namespace {

void check(const unsigned char* data, std::size_t size)
{
    // The two texts, split at the first zero byte.
    const auto* split = std::find(data, data + size, 0);
    const QString deviation = textFrom(data, std::size_t(split - data));
    const QString mean =
        split == data + size ? QString() : textFrom(split + 1, std::size_t(data + size - split - 1));

    Picture picture;
    picture.fitRaster({507, 329}, 1, kBlack, kWhite);
    PlotState state;
    InitScale(state, picture);  // as the window's load does
    FUZZ_CHECK(std::holds_alternative<commands::Curve>(
        commands::Graf(u"0.6", u"3", state, picture)));  // a picture to keep
    picture.addNew();
    const ColourImage before = imageOf(picture.raster());
    const PlotState was = state;

    CountingSurface counting(picture);
    const auto drawn = commands::Graf(toUtf16(deviation), toUtf16(mean), state, counting);
    picture.addNew();
    const ColourImage after = imageOf(picture.raster());

    if (std::holds_alternative<commands::Refusal>(drawn)) {
        FUZZ_CHECK(counting.lines + counting.penLines + counting.points == 0);
        FUZZ_CHECK(sameBits(state.sngs, was.sngs) && sameBits(state.sngh, was.sngh));
        FUZZ_CHECK(after == before);
        return;
    }
    FUZZ_CHECK(std::isfinite(state.sngs) && state.sngs > 0);
    FUZZ_CHECK(std::isfinite(state.sngh));
    FUZZ_CHECK(sameBits(state.sngs, *parseSingle(toUtf16(deviation))));
    const commands::Curve& curve = std::get<commands::Curve>(drawn);
    FUZZ_CHECK(sameBits(curve.deviation, state.sngs) && sameBits(curve.mean, *parseSingle(toUtf16(mean))));
    FUZZ_CHECK(curve.peak >= 0);  // never NaN: a positive deviation
    FUZZ_CHECK(counting.lines == 2 && counting.points == 1 && counting.penLines == 1001);
    FUZZ_CHECK(counting.order == (1 * 3 + 2) * 3 + 1);  // axis, origin, marker
    FUZZ_CHECK(state.intFW == 10 && state.intFH == 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    withinBudget([&] { check(data, size); });
    return 0;
}
