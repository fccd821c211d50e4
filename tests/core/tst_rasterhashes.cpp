// The pictures of a table of GRAF commands, rasterised at device pixel ratios
// 1, 1.5 and 2, hashed pixel by pixel and compared with the hashes of the
// table in raster-hashes.json. The same test runs natively, under Wine and
// as WebAssembly under node, so every build draws the same pixels, bit for
// bit.
#include "DesignedPicture.h"
#include "Fnv.h"
#include "TableNames.h"
#include "canvas/Picture.h"
#include "commands/Commands.h"
#include "plot/PlotState.h"

#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace {

struct Graf {
    std::u16string_view deviation, mean;
};

struct Case {
    const char* name;
    std::vector<Graf> grafs;  // drawn over each other, after a CLS
    double ratio;
    std::uint64_t hash;  // of the ink and the coloured image
};

[[maybe_unused]] void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name << " at ratio " << c.ratio;
}

// The picture the case draws, hashed; nothing when a GRAF is refused.
std::optional<std::uint64_t> hashOf(const Case& c)
{
    Picture picture;
    PlotState state;
    picture.fitRaster(kDesignedArea, c.ratio, rgb(0, 0, 0), rgb(255, 255, 255));
    commands::Clear(state, picture);
    for (const Graf& g : c.grafs)
        if (!std::holds_alternative<commands::Curve>(commands::Graf(g.deviation, g.mean, state, picture)))
            return std::nullopt;
    picture.addNew();
    const Raster& raster = picture.raster();
    const auto ink = raster.coverage();
    const auto image = raster.image();
    Fnv fnv;
    for (int y = 0; y < raster.pixelSize().height; ++y) {
        fnv.add(ink.row(y), std::size_t(raster.pixelSize().width));
        // Colours as numbers, the same whatever the byte order.
        for (int x = 0; x < raster.pixelSize().width; ++x) {
            const Rgb colour = image.row(y)[x] & 0xffffffu;
            const unsigned char rgbBytes[] = {static_cast<unsigned char>(redOf(colour)),
                                              static_cast<unsigned char>(greenOf(colour)),
                                              static_cast<unsigned char>(blueOf(colour))};
            fnv.add(rgbBytes, sizeof rgbBytes);
        }
    }
    return fnv.value();
}

// The table every build's and the page's tests share: tests/core/raster-hashes.json.
const std::vector<Case> kCases = {
#include "RasterHashes.inc"
};

class RasterHashes : public testing::TestWithParam<Case> {};

TEST_P(RasterHashes, areTheSameOnEveryBuild)
{
    const Case& c = GetParam();
    const std::optional<std::uint64_t> got = hashOf(c);
    ASSERT_TRUE(got) << "a GRAF was refused";
    std::printf("%-28s ratio %-4g %016" PRIx64 "\n", c.name, c.ratio, *got);
    ASSERT_EQ(*got, c.hash) << std::hex << *got << " against " << c.hash;
}

INSTANTIATE_TEST_SUITE_P(Picture, RasterHashes, testing::ValuesIn(kCases), [](const auto& info) {
    return rowName(info.index,
                   std::string(info.param.name) + " ratio " + testing::PrintToString(info.param.ratio));
});

}  // namespace
