// The drawing surface driven straight through Picture, in any order of calls
// and with any coordinates and world windows: after every step the picture
// shown equals a fresh rasterise of what was recorded, a stroke drawn again
// changes no pixel, and CLS leaves no ink.
#include "FuzzSupport.h"
#include "Pixels.h"
#include "canvas/Picture.h"

#include <array>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Reads the input a byte or a value at a time; zeros once it runs out.
class Bytes {
public:
    Bytes(const unsigned char* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return at_ >= size_; }
    unsigned byte() { return at_ < size_ ? data_[at_++] : 0; }

    // A world coordinate: mostly from a table of the telling ones, else any
    // bit pattern.
    float coordinate()
    {
        static constexpr std::array<float, 16> kTable{0.0f,
                                                      1.0f,
                                                      0.5f,
                                                      0.25f,
                                                      -0.5f,
                                                      2.0f,
                                                      1e-3f,
                                                      -0.0f,
                                                      1e30f,
                                                      -1e30f,
                                                      FLT_MAX,
                                                      -FLT_MAX,
                                                      std::numeric_limits<float>::infinity(),
                                                      -std::numeric_limits<float>::infinity(),
                                                      std::numeric_limits<float>::quiet_NaN(),
                                                      FLT_TRUE_MIN};
        const unsigned pick = byte();
        if (pick < 0xC0)
            return kTable[pick % kTable.size()] + float(pick / kTable.size()) / 16;
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i)
            bits = bits << 8 | byte();
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }

    // A world window's coordinate, from ordinary to absurd.
    double window()
    {
        static constexpr std::array<double, 16> kTable{0,
                                                       1,
                                                       -1,
                                                       0.5,
                                                       10,
                                                       -0.1,
                                                       1.4,
                                                       11,
                                                       1e30,
                                                       1e39,
                                                       1e301,
                                                       DBL_MAX,
                                                       -DBL_MAX,
                                                       std::numeric_limits<double>::infinity(),
                                                       std::numeric_limits<double>::quiet_NaN(),
                                                       1e-300};
        return kTable[byte() % kTable.size()];
    }

private:
    const unsigned char* data_;
    std::size_t size_;
    std::size_t at_ = 0;
};

struct Scale {
    Size logical;
    double ratio;
};
constexpr std::array<Scale, 4> kSizes{{{{64, 48}, 1}, {{50, 30}, 1.5}, {{40, 40}, 2}, {{33, 17}, 1.25}}};

void run(const unsigned char* data, std::size_t size)
{
    Bytes in(data, size);
    Picture picture;
    Scale at = kSizes[0];
    picture.fitRaster(at.logical, at.ratio, kBlack, kWhite);
    // The last stroke that started afresh, to draw again.
    enum class Last { None, Line, Point } last = Last::None;
    std::array<float, 4> lastXY{};

    const auto shownIsFresh = [&] {
        const InkImage fresh = inkOf(rasterised(picture.snapshot(), at.logical, at.ratio, kBlack, kWhite));
        FUZZ_CHECK(inkOf(picture.raster()) == fresh);
    };

    for (int step = 0; step < 48 && !in.empty(); ++step) {
        switch (in.byte() % 10) {
        case 0: {
            const double x1 = in.window(), y1 = in.window(), x2 = in.window(), y2 = in.window();
            picture.Scale(x1, y1, x2, y2);
            last = Last::None;  // the same points mean another stroke now
            break;
        }
        case 1:
            lastXY = {in.coordinate(), in.coordinate(), in.coordinate(), in.coordinate()};
            picture.Line(lastXY[0], lastXY[1], lastXY[2], lastXY[3]);
            last = Last::Line;
            break;
        case 2:
            picture.Line(in.coordinate(), in.coordinate());
            last = Last::None;
            break;
        case 3:
            lastXY = {in.coordinate(), in.coordinate()};
            picture.PSet(lastXY[0], lastXY[1]);
            last = Last::Point;
            break;
        case 4:
            picture.Cls();
            picture.addNew();
            FUZZ_CHECK(blank(inkOf(picture.raster())));
            last = Last::None;
            break;
        case 5:
            picture.addNew();
            shownIsFresh();
            break;
        case 6:
            at = kSizes[in.byte() % kSizes.size()];
            picture.fitRaster(at.logical, at.ratio, kBlack, kWhite);
            picture.addNew();
            shownIsFresh();
            break;
        case 7: {
            // Rasterised elsewhere while more is drawn, then taken back.
            const auto snapshot = picture.snapshot();
            Raster made = rasterised(snapshot, at.logical, at.ratio, kBlack, kWhite);
            if (in.byte() & 1) {
                picture.Line(in.coordinate(), in.coordinate());
                last = Last::None;  // the pen may have drawn on from it
            }
            if (picture.adopt(std::move(made), snapshot))
                shownIsFresh();
            break;
        }
        case 8:
            // The last stroke again, once it is shown: no pixel changes.
            if (last != Last::None) {
                picture.addNew();
                const InkImage before = inkOf(picture.raster());
                if (last == Last::Line)
                    picture.Line(lastXY[0], lastXY[1], lastXY[2], lastXY[3]);
                else
                    picture.PSet(lastXY[0], lastXY[1]);
                picture.addNew();
                FUZZ_CHECK(inkOf(picture.raster()) == before);
            }
            break;
        default:
            picture.fitRaster(at.logical, at.ratio, kWhite, kBlack);  // a new palette
            picture.fitRaster(at.logical, at.ratio, kBlack, kWhite);
            break;
        }
    }
    picture.addNew();
    shownIsFresh();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv)
{
    startOffscreenApplication(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const unsigned char* data, std::size_t size)
{
    withinBudget([&] { run(data, size); });
    return 0;
}
