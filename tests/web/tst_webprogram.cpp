// The program as the web page drives it: texts in and out as UTF-16 units,
// the repaints it asks of the canvas, and the image's bytes in the order a
// canvas's ImageData holds them.
#include "WebProgram.h"

#include "TableNames.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr Size kArea{507, 329};

void setInput(WebProgram& program, std::u16string_view text)
{
    program.input() = std::u16string(text);
}

struct Bytes {
    std::uint8_t r, g, b, a;
    friend bool operator==(const Bytes&, const Bytes&) = default;
};

// The program fitted to the designed area at this ratio, with the default
// curve drawn and shown.
void drawShown(WebProgram& program, double ratio, Rgb ink, Rgb paper)
{
    program.fit(kArea, ratio, ink, paper);
    setInput(program, u"0.65");
    ASSERT_EQ(program.graf(3), WebProgram::Grafted::Drawn);
    program.takeRepaint();
}

Bytes pixelAt(const WebProgram& program, int x, int y)
{
    const Size size = program.pixelSize();
    const std::uint8_t* image = program.imageCovering(Rect::of(size));
    const std::uint8_t* p = image + 4 * (std::size_t(y) * std::size_t(size.width) + std::size_t(x));
    return {p[0], p[1], p[2], p[3]};
}

TEST(WebProgram, asksNothingOfTheCanvasUntilItHasASize)
{
    WebProgram program;
    setInput(program, u"0.65");
    EXPECT_EQ(program.graf(3), WebProgram::Grafted::Drawn);
    const auto& repaint = program.takeRepaint();
    EXPECT_FALSE(repaint.paperAll);
    EXPECT_TRUE(repaint.image.empty());
    // The first fit shows what was drawn before it.
    program.fit(kArea, 1, rgb(0, 0, 0), rgb(255, 255, 255));
    EXPECT_EQ(program.pixelSize(), kArea);
    const auto& first = program.takeRepaint();
    EXPECT_TRUE(first.paperAll);
    EXPECT_FALSE(first.image.empty());
    // Then nothing more, until something changes.
    program.fit(kArea, 1, rgb(0, 0, 0), rgb(255, 255, 255));
    EXPECT_FALSE(program.takeRepaint().paperAll);
    EXPECT_TRUE(program.lastRepaint().image.empty());
}

// On a canvas that already has its size, a GRAF asks for the tiles it
// changed, and for no more than that: every pixel it inked lies in one of
// them, and together they are less than the whole.
TEST(WebProgram, asksTheCanvasToRepaintWhatAGrafChanged)
{
    WebProgram program;
    program.fit(kArea, 1, rgb(0, 0, 0), rgb(255, 255, 255));
    program.takeRepaint();
    setInput(program, u"0.65");
    ASSERT_EQ(program.graf(3), WebProgram::Grafted::Drawn);
    const WebProgram::Repaint repaint = program.takeRepaint();
    EXPECT_FALSE(repaint.paperAll);
    ASSERT_FALSE(repaint.image.empty());
    long area = 0;
    for (const Rect& r : repaint.image)
        area += long(r.width()) * r.height();
    EXPECT_LT(area, long(kArea.width) * kArea.height);

    int inked = 0;
    for (int y = 0; y < kArea.height; ++y)
        for (int x = 0; x < kArea.width; ++x) {
            if (pixelAt(program, x, y) == Bytes{0xff, 0xff, 0xff, 0xff})
                continue;
            ++inked;
            bool asked = false;
            for (const Rect& r : repaint.image)
                asked = asked || (x >= r.left && x < r.right && y >= r.top && y < r.bottom);
            ASSERT_TRUE(asked) << "ink at " << x << ", " << y << " is in no tile to repaint";
        }
    // The axis alone is wider than the canvas's half.
    EXPECT_GT(inked, kArea.width / 2);
}

TEST(WebProgram, writesTheImageAsRgbaBytes)
{
    WebProgram program;
    drawShown(program, 1, rgb(0x11, 0x22, 0x33), rgb(0xaa, 0xbb, 0xcc));
    // A corner is paper; the peak's marker, a vertical line at x = 5, has
    // pixels of full ink; and nowhere are red and blue the other way round.
    EXPECT_EQ(pixelAt(program, 0, 0), (Bytes{0xaa, 0xbb, 0xcc, 0xff}));
    bool inked = false;
    for (int y = 0; y < kArea.height; ++y)
        for (int x = 0; x < kArea.width; ++x) {
            const Bytes pixel = pixelAt(program, x, y);
            inked = inked || pixel == Bytes{0x11, 0x22, 0x33, 0xff};
            ASSERT_NE(pixel, (Bytes{0x33, 0x22, 0x11, 0xff})) << x << ", " << y;
        }
    EXPECT_TRUE(inked);
}

struct Refused {
    const char* name;
    std::u16string_view input;
    std::size_t deviationLength;
    WebProgram::Grafted result;
    std::u16string_view message;
};

[[maybe_unused]] void PrintTo(const Refused& c, std::ostream* os)
{
    *os << c.name;
}

class WebProgramRefuses : public testing::TestWithParam<Refused> {};

TEST_P(WebProgramRefuses, withTheMessageAndTheBoxToPutRight)
{
    const Refused& c = GetParam();
    WebProgram program;
    program.fit(kArea, 1, rgb(0, 0, 0), rgb(255, 255, 255));
    program.takeRepaint();
    setInput(program, c.input);
    EXPECT_EQ(program.graf(c.deviationLength), c.result);
    EXPECT_EQ(program.output(), c.message);
    // Nothing drawn.
    EXPECT_TRUE(program.takeRepaint().image.empty());
    program.describe();
    EXPECT_EQ(program.output(), u"なし");
}

constexpr std::u16string_view kEmpty = u"偏差値・平均値を入力してください";
constexpr std::u16string_view kNotNumber = u"偏差値・平均値には数値を入力してください";
constexpr std::u16string_view kNotPositive = u"標準偏差値には正の数値を入力してください";
using enum WebProgram::Grafted;

INSTANTIATE_TEST_SUITE_P(Texts, WebProgramRefuses,
                         testing::Values(Refused{"deviation empty", u"5", 0, RefusedDeviation, kEmpty},
                                         Refused{"both empty", u"", 0, RefusedDeviation, kEmpty},
                                         Refused{"mean empty", u"0.6", 3, RefusedMean, kEmpty},
                                         // A length past the text's end leaves the mean empty.
                                         Refused{"length past the end", u"0.6", 1000, RefusedMean, kEmpty},
                                         Refused{"deviation not a number", u"abc5", 3, RefusedDeviation,
                                                 kNotNumber},
                                         Refused{"mean not a number", u"0.65x", 3, RefusedMean, kNotNumber},
                                         Refused{"deviation zero", u"05", 1, RefusedDeviation, kNotPositive}),
                         ROW_NAMES);

TEST(WebProgram, clearsToPaperAndAnEmptyDescription)
{
    WebProgram program;
    drawShown(program, 1.5, rgb(0, 0, 0), rgb(255, 255, 255));
    program.describe();
    EXPECT_EQ(program.output(), u"標準偏差値 0.6、平均値 5、頂点の高さ 0.6649。");
    program.clear();
    const auto& repaint = program.takeRepaint();
    EXPECT_TRUE(repaint.paperAll);
    EXPECT_TRUE(repaint.image.empty());
    program.describe();
    EXPECT_EQ(program.output(), u"なし");
}

TEST(WebProgram, showsWhatAnInputMethodTypedPlainUnitForUnit)
{
    WebProgram program;
    // A lone surrogate stays as it is, so the units after it keep their place.
    const std::u16string typed = u"０．２５\xd800ー１";
    setInput(program, typed);
    program.plainInput();
    EXPECT_EQ(program.input(), u"0.25\xd800-1");
    EXPECT_EQ(program.input().size(), typed.size());
}

TEST(WebProgram, newColoursRepaintEverything)
{
    WebProgram program;
    drawShown(program, 2, rgb(0, 0, 0), rgb(255, 255, 255));
    program.fit(kArea, 2, rgb(255, 255, 255), rgb(0, 0, 0));
    const auto& repaint = program.takeRepaint();
    EXPECT_TRUE(repaint.paperAll);
    EXPECT_FALSE(repaint.image.empty());
    EXPECT_EQ(pixelAt(program, 0, 0), (Bytes{0, 0, 0, 0xff}));
}

}  // namespace
