// The pictures of a table of GRAF commands, rasterised at device pixel ratios
// 1, 1.5 and 2, hashed pixel by pixel and compared with the hashes this table
// holds. The same test runs natively, under Wine and as WebAssembly under
// node, so every build draws the same pixels, bit for bit.
#include "DesignedPicture.h"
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

// FNV-1a, 64 bits.
class Fnv {
public:
    void add(const void* data, std::size_t size)
    {
        const auto* bytes = static_cast<const unsigned char*>(data);
        for (std::size_t i = 0; i < size; ++i) {
            hash_ ^= bytes[i];
            hash_ *= 0x100000001b3u;
        }
    }
    std::uint64_t value() const { return hash_; }

private:
    std::uint64_t hash_ = 0xcbf29ce484222325u;
};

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

// clang-format off
const std::vector<Case> kCases = {
        {"default", {{u"0.6", u"5"}}, 1, 0x431010d488cb5f48u},
        {"default", {{u"0.6", u"5"}}, 1.5, 0x406b19d4bd85bff5u},
        {"default", {{u"0.6", u"5"}}, 2, 0x58b83cad4beb13bfu},
        {"wide, sd 2", {{u"2", u"5"}}, 1, 0x37363496ed5393d8u},
        {"wide, sd 2", {{u"2", u"5"}}, 1.5, 0xbf40e81889f7c63du},
        {"wide, sd 2", {{u"2", u"5"}}, 2, 0xf415d623a1b3f47bu},
        {"narrow, sd 0.05", {{u"0.05", u"5"}}, 1, 0x31fcb6f584088444u},
        {"narrow, sd 0.05", {{u"0.05", u"5"}}, 1.5, 0xa85272a9b590cfc9u},
        {"narrow, sd 0.05", {{u"0.05", u"5"}}, 2, 0xb65fba83616a62f9u},
        {"mean 2.3", {{u"0.6", u"2.3"}}, 1, 0x29445e6c299b9a7cu},
        {"mean 2.3", {{u"0.6", u"2.3"}}, 1.5, 0x99937946253f1e59u},
        {"mean 2.3", {{u"0.6", u"2.3"}}, 2, 0x7483c77278db774fu},
        {"full-width ０．７５ at ７．５", {{u"０．７５", u"７．５"}}, 1, 0x2fdbd6a44f4ddc28u},
        {"full-width ０．７５ at ７．５", {{u"０．７５", u"７．５"}}, 1.5, 0xac3008c5b425c161u},
        {"full-width ０．７５ at ７．５", {{u"０．７５", u"７．５"}}, 2, 0xb48ab58ba94c2797u},
        {"three curves", {{u"0.6", u"5"}, {u"1", u"4.5"}, {u"0.3", u"6"}}, 1, 0xea81d8ff103e3ffcu},
        {"three curves", {{u"0.6", u"5"}, {u"1", u"4.5"}, {u"0.3", u"6"}}, 1.5, 0xfbcd2fc6782d4729u},
        {"three curves", {{u"0.6", u"5"}, {u"1", u"4.5"}, {u"0.3", u"6"}}, 2, 0x5238930103882721u},
        {"mean 12, cut off", {{u"1", u"12"}}, 1, 0xc153643bc536655cu},
        {"mean 12, cut off", {{u"1", u"12"}}, 1.5, 0x8e556458b95bef49u},
        {"mean 12, cut off", {{u"1", u"12"}}, 2, 0xa60f45ee384fb223u},
};

// clang-format on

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
