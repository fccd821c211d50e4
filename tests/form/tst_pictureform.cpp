// The form on a picture of its own, as the web page drives it: the repaints
// each action asks of the canvas, and the image's bytes in the order a
// canvas's ImageData holds them.
#include "form/PictureForm.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

constexpr Size kArea{507, 329};

struct Bytes {
    std::uint8_t r, g, b, a;
    friend bool operator==(const Bytes&, const Bytes&) = default;
};

// The program fitted to the designed area at this ratio, with the default
// curve drawn and shown.
void drawShown(PictureForm& program, double ratio, Rgb ink, Rgb paper)
{
    program.fit(kArea, ratio, ink, paper);
    ASSERT_FALSE(program.graf().refused());
    program.takeRepaint();
}

// A pixel of the whole image, in the bytes the page reads.
Bytes pixelAt(const PictureForm& program, int x, int y)
{
    const auto* image = reinterpret_cast<const std::uint8_t*>(program.raster().image().bits);
    const std::uint8_t* p =
        image + 4 * (std::size_t(y) * std::size_t(program.pixelSize().width) + std::size_t(x));
    return {p[0], p[1], p[2], p[3]};
}

TEST(PictureForm, asksNothingOfTheCanvasUntilItHasASize)
{
    PictureForm program;
    EXPECT_FALSE(program.graf().refused());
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
    const auto& then = program.takeRepaint();
    EXPECT_FALSE(then.paperAll);
    EXPECT_TRUE(then.image.empty());
}

// On a canvas that already has its size, a GRAF asks for the tiles it
// changed, and for no more than that: every pixel it inked lies in one of
// them, and together they are less than the whole.
TEST(PictureForm, asksTheCanvasToRepaintWhatAGrafChanged)
{
    PictureForm program;
    program.fit(kArea, 1, rgb(0, 0, 0), rgb(255, 255, 255));
    program.takeRepaint();
    ASSERT_FALSE(program.graf().refused());
    const PictureForm::Repaint repaint = program.takeRepaint();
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

TEST(PictureForm, writesTheImageAsRgbaBytes)
{
    PictureForm program;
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

// A refused GRAF asks for no repaint.
TEST(PictureForm, repaintsNothingForARefusal)
{
    PictureForm program;
    program.fit(kArea, 1, rgb(0, 0, 0), rgb(255, 255, 255));
    program.takeRepaint();
    program.edit(FormModel::Box::Text1, u"0");
    EXPECT_TRUE(program.graf().refused());
    const auto& repaint = program.takeRepaint();
    EXPECT_FALSE(repaint.paperAll);
    EXPECT_TRUE(repaint.image.empty());
}

TEST(PictureForm, clearsToPaper)
{
    PictureForm program;
    drawShown(program, 1.5, rgb(0, 0, 0), rgb(255, 255, 255));
    EXPECT_TRUE(program.clear().describedAfresh);
    const auto& repaint = program.takeRepaint();
    EXPECT_TRUE(repaint.paperAll);
    EXPECT_TRUE(repaint.image.empty());
}

TEST(PictureForm, newColoursRepaintEverything)
{
    PictureForm program;
    drawShown(program, 2, rgb(0, 0, 0), rgb(255, 255, 255));
    program.fit(kArea, 2, rgb(255, 255, 255), rgb(0, 0, 0));
    const auto& repaint = program.takeRepaint();
    EXPECT_TRUE(repaint.paperAll);
    EXPECT_FALSE(repaint.image.empty());
    EXPECT_EQ(pixelAt(program, 0, 0), (Bytes{0, 0, 0, 0xff}));
}

}  // namespace
