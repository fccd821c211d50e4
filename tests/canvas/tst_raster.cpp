#include "DesignedPicture.h"
#include "Pixels.h"
#include "TableNames.h"
#include "canvas/Picture.h"
#include "canvas/TileGrid.h"
#include "canvas/WorldMapping.h"
#include "plot/DrawGraph.h"
#include "plot/PlotState.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

namespace {

constexpr Size kArea = kDesignedArea;
const DesignedWorld kWorld = designedWorld();

// A picture of the window's curve for a standard deviation and a mean.
void graf(Picture& picture, float sd, float mean)
{
    PlotState state;
    InitScale(state, picture);
    state.sngs = sd;
    state.sngh = mean - 5;
    DrawGraph(state, picture);
}

Picture rendered(double ratio)
{
    Picture picture;
    picture.fitRaster(kArea, ratio, kBlack, kWhite);
    return picture;
}

// Rows of a column whose ink is neither none nor full.
int partialInk(const InkImage& coverage, int x, int top, int bottom)
{
    int partial = 0;
    for (int y = top; y <= bottom; ++y) {
        const int c = coverage.at(x, y);
        partial += c != 0 && c != 255;
    }
    return partial;
}

int fullInk(const InkImage& coverage, int x, int top, int bottom)
{
    int full = 0;
    for (int y = top; y <= bottom; ++y)
        full += coverage.at(x, y) == 255;
    return full;
}

std::string ratioName(const testing::TestParamInfo<double>& info)
{
    return rowName(info.index, testing::PrintToString(info.param));
}

class Ratios : public testing::TestWithParam<double> {};

INSTANTIATE_TEST_SUITE_P(Raster, Ratios, testing::Values(1.0, 1.25, 1.5, 2.0), ratioName);

TEST_P(Ratios, drawingAgainChangesNoPixel)
{
    const double ratio = GetParam();
    Picture picture = rendered(ratio);
    graf(picture, 0.6f, 5);
    picture.addNew();
    const ColourImage once = imageOf(picture.raster());
    ASSERT_EQ(once.size, (Size{int(kArea.width * ratio + 0.5), int(kArea.height * ratio + 0.5)}));

    graf(picture, 0.6f, 5);
    picture.addNew();
    ASSERT_EQ(imageOf(picture.raster()), once);
    // Nor is anything drawn afresh: the picture repeated reports no change.
    for (int i = 0; i < 298; ++i) {
        graf(picture, 0.6f, 5);
        ASSERT_TRUE(picture.addNew().empty()) << "picture " << i + 3;
    }
    ASSERT_EQ(imageOf(picture.raster()), once);  // 300 in all

    // The raster itself, whatever the record keeps: every stroke added twice.
    const auto snapshot = picture.snapshot();
    Raster twice = rasterised(snapshot, kArea, ratio, kBlack, kWhite);
    ASSERT_TRUE(twice.add(*snapshot.record, snapshot.record->strokes()).empty());
    ASSERT_EQ(imageOf(twice), once);
}

TEST_P(Ratios, crossingCurvesAreTheUnionOfTheirInk)
{
    const double ratio = GetParam();
    Picture a = rendered(ratio), b = rendered(ratio), both = rendered(ratio);
    graf(a, 0.6f, 5);
    graf(b, 1.0f, 5.5f);
    graf(both, 0.6f, 5);
    graf(both, 1.0f, 5.5f);
    a.addNew();
    b.addNew();
    both.addNew();

    const InkImage ca = inkOf(a.raster());
    const InkImage cb = inkOf(b.raster());
    const InkImage cboth = inkOf(both.raster());
    int overlap = 0;
    for (int y = 0; y < ca.size.height; ++y) {
        for (int x = 0; x < ca.size.width; ++x) {
            const int pa = ca.at(x, y), pb = cb.at(x, y);
            overlap += pa > 0 && pb > 0;
            ASSERT_EQ(int(cboth.at(x, y)), std::max(pa, pb));
        }
    }
    ASSERT_GT(overlap, 0);  // they do cross, and share the axis
}

TEST_P(Ratios, stepByStepEqualsAllAtOnce)
{
    const double ratio = GetParam();
    Picture stepped = rendered(ratio);
    for (float mean : {3.0f, 5.0f, 5.0f, 7.25f}) {
        graf(stepped, 0.6f, mean);
        stepped.addNew();
    }
    const Raster atOnce = rasterised(stepped.snapshot(), kArea, ratio, kBlack, kWhite);
    ASSERT_EQ(imageOf(atOnce), imageOf(stepped.raster()));

    // Rasterised at another size first, then at this one: the same.
    Picture resized = rendered(1);
    for (float mean : {3.0f, 5.0f, 7.25f})
        graf(resized, 0.6f, mean);
    resized.addNew();
    resized.fitRaster(kArea, ratio, kBlack, kWhite);
    ASSERT_EQ(imageOf(resized.raster()), imageOf(stepped.raster()));
}

// The axis and the marker: a whole number of device pixels of full ink, and
// no grey pixel beside them, at every ratio.
TEST_P(Ratios, straightLinesAreWholePixelsWide)
{
    const double ratio = GetParam();
    Picture picture = rendered(ratio);
    graf(picture, 0.6f, 3);  // the curve ends at x = 8: the axis runs on alone to 10
    picture.addNew();
    const InkImage c = inkOf(picture.raster());
    const int pen = int(WorldMapping::penWidth(ratio));
    const auto column = [&](double x) {
        return int((x - kWorld.left) / (kWorld.right - kWorld.left) * c.size.width);
    };
    const auto row = [&](double y) {
        return int((kWorld.top - y) / (kWorld.top - kWorld.bottom) * c.size.height);
    };

    // The axis, down columns where nothing else is drawn.
    for (const double x : {8.5, 9.0, 9.5}) {
        ASSERT_EQ(fullInk(c, column(x), row(0.3), c.size.height - 1), pen);
        ASSERT_EQ(partialInk(c, column(x), row(0.3), c.size.height - 1), 0);
    }

    // The marker, across rows above the curve's peak.
    for (const double y : {0.8, 0.9}) {
        int full = 0, partial = 0;
        for (int x = column(1); x < column(5); ++x) {
            const int v = c.at(x, row(y));
            full += v == 255;
            partial += v != 0 && v != 255;
        }
        ASSERT_EQ(full, pen);
        ASSERT_EQ(partial, 0);
    }
}

// The curve is drawn with the same pen: where it runs nearly level, the ink
// down a column adds up to the pen's width in device pixels.
TEST_P(Ratios, curveHasThePensWidth)
{
    const double ratio = GetParam();
    Picture picture = rendered(ratio);
    graf(picture, 2.0f, 5);  // slope under 0.15 px a px half a unit off the peak
    picture.addNew();
    const InkImage c = inkOf(picture.raster());
    const double pen = WorldMapping::penWidth(ratio);
    for (const double x : {5.5, 4.5}) {
        const int col = int((x - kWorld.left) / (kWorld.right - kWorld.left) * c.size.width);
        double ink = 0;
        // Above the axis.
        for (int y = 0; y < int((kWorld.top - 0.08) / (kWorld.top - kWorld.bottom) * c.size.height); ++y)
            ink += c.at(col, y) / 255.0;
        ASSERT_LT(std::abs(ink - pen), 0.25) << ink << " px of ink, pen " << pen;
    }
}

struct Slope {
    const char* name;
    double ratio, degrees;
};

[[maybe_unused]] void PrintTo(const Slope& row, std::ostream* os)
{
    *os << "ratio " << row.ratio << ", " << row.degrees << " degrees";
}

std::vector<Slope> slopes()
{
    std::vector<Slope> rows;
    for (const double ratio : {1.0, 1.5, 2.0})
        for (const double degrees : {0.5, 3.3, 10.0, 30.0, 44.0})
            rows.push_back({"", ratio, degrees});
    return rows;
}

class LinesOfAnySlope : public testing::TestWithParam<Slope> {};

// Down a column, a straight line's ink adds up to the pen's width over the
// cosine of its slope, the width of a band of that pen, and its weighted
// centre is where the line crosses the column.
TEST_P(LinesOfAnySlope, carryThePensWidth)
{
    const auto& [name, ratio, degrees] = GetParam();
    Picture picture = rendered(ratio);
    const WorldWindow pixels{0, 0, double(kArea.width), double(kArea.height)};
    picture.Scale(pixels.x1, pixels.y1, pixels.x2, pixels.y2);  // a world unit is a logical pixel
    const Point a{100, 15.3}, b{400, 15.3 + 300 * std::tan(degrees * std::numbers::pi / 180)};
    picture.Line(float(a.x), float(a.y), float(b.x), float(b.y));
    picture.addNew();

    const InkImage c = inkOf(picture.raster());
    const auto mapping = WorldMapping::make(pixels, kArea, ratio);
    const Point da = mapping->toDevice({float(a.x), float(a.y)});
    const Point db = mapping->toDevice({float(b.x), float(b.y)});
    const double pen = WorldMapping::penWidth(ratio);
    const double expected = pen / std::cos(std::atan2(db.y - da.y, db.x - da.x));
    for (int x = int(150 * ratio); x < int(350 * ratio); x += 7) {
        double ink = 0, moment = 0;
        for (int y = 0; y < c.size.height; ++y) {
            const double v = c.at(x, y) / 255.0;
            ink += v;
            moment += v * (y + 0.5);
        }
        const double crossing = da.y + (x + 0.5 - da.x) * (db.y - da.y) / (db.x - da.x);
        ASSERT_LT(std::abs(ink - expected), 0.02)
            << "column " << x << ": " << ink << " px of ink, not " << expected;
        ASSERT_LT(std::abs(moment / ink - crossing), 0.05)
            << "column " << x << ": ink centred at " << moment / ink << ", the line at " << crossing;
    }
}

INSTANTIATE_TEST_SUITE_P(Raster, LinesOfAnySlope, testing::ValuesIn(slopes()), [](const auto& info) {
    return rowName(info.index, "ratio " + testing::PrintToString(info.param.ratio) + ", " +
                                   testing::PrintToString(info.param.degrees) + " degrees");
});

TEST(Raster, repeatedPicturesAreRecordedOnce)
{
    Picture once = rendered(1), many = rendered(1);
    graf(once, 0.6f, 5);
    graf(once, 0.6f, 3);  // a different picture finishes the first one's last stroke
    for (int i = 0; i < 1000; ++i)
        graf(many, 0.6f, 5);
    graf(many, 0.6f, 3);
    ASSERT_EQ(many.pointCount(), once.pointCount());
    ASSERT_LE(many.bytes(), once.bytes() + 1024);
}

// What an update reports covers every pixel whose ink changed, to within the
// tiles they fall in: for a whole curve, a small part of its bounding box.
struct Drawn {
    const char* name;
    double ratio;
    std::string drawn;
};

[[maybe_unused]] void PrintTo(const Drawn& row, std::ostream* os)
{
    *os << row.drawn << " at " << row.ratio;
}

std::vector<Drawn> drawn()
{
    std::vector<Drawn> rows;
    for (const double ratio : {1.0, 1.5, 2.0})
        // A level line is filled as a band, run by run, through tiles the
        // first curve already coloured.
        for (const char* what : {"diagonal", "curve", "level line"})
            rows.push_back({"", ratio, what});
    return rows;
}

class ChangedArea : public testing::TestWithParam<Drawn> {};

TEST_P(ChangedArea, coversTheNewInk)
{
    const auto& [name, ratio, what] = GetParam();
    const bool curve = what == "curve";
    Picture picture = rendered(ratio);
    graf(picture, 0.6f, 5);
    picture.addNew();
    const InkImage before = inkOf(picture.raster());

    if (curve) {
        graf(picture, 1.0f, 4.5f);
    } else if (what == "level line") {
        picture.Line(3, 0.3f, 7, 0.3f);  // across both sides of the curve and its marker
    } else {
        picture.Scale(0, 10, 10, 0);
        picture.Line(2, 2, 3, 3);  // near the bottom left
    }
    const Size size = picture.raster().pixelSize();
    const PixelSet changed(size, picture.addNew());
    const InkImage after = inkOf(picture.raster());
    PixelSet differs(size);
    for (int y = 0; y < size.height; ++y)
        for (int x = 0; x < size.width; ++x)
            if (after.at(x, y) != before.at(x, y))
                differs.add(x, y);
    ASSERT_FALSE(differs.isEmpty());
    ASSERT_TRUE(differs.minus(changed).isEmpty());
    const int tile = TileGrid::kTile;
    const Rect box = differs.bounds();
    PixelSet near(size);
    near.add({box.left - tile, box.top - tile, box.right + tile, box.bottom + tile});
    ASSERT_TRUE(changed.minus(near).isEmpty());
    if (curve) {
        ASSERT_LT(changed.area(), box.width() * box.height() / 2)
            << changed.area() << " of " << box.width() * box.height() << " pixels";
    }

    ASSERT_TRUE(picture.addNew().empty());  // nothing new
}

INSTANTIATE_TEST_SUITE_P(Raster, ChangedArea, testing::ValuesIn(drawn()), [](const auto& info) {
    return rowName(info.index, info.param.drawn + " at " + testing::PrintToString(info.param.ratio));
});

TEST(Raster, coloursFollowThePalette)
{
    Picture picture = rendered(1);
    graf(picture, 0.6f, 5);
    picture.addNew();
    const InkImage coverage = inkOf(picture.raster());
    const Rgb ink = rgb(240, 240, 240), paper = rgb(30, 30, 30);
    picture.fitRaster(kArea, 1, ink, paper);
    ASSERT_EQ(inkOf(picture.raster()), coverage);  // the ink is not touched
    const ColourImage image = imageOf(picture.raster());
    for (int y = 0; y < image.size.height; y += 3) {
        for (int x = 0; x < image.size.width; ++x) {
            const int c = coverage.at(x, y);
            const Rgb p = image.at(x, y);
            if (c == 0) {
                ASSERT_EQ(p, paper);
            } else if (c == 255) {
                ASSERT_EQ(p, ink);
            } else {
                ASSERT_TRUE(redOf(p) > 30 && redOf(p) < 240);
            }
        }
    }
}

struct Area {
    const char* name;
    Size size;
    double ratio;
};
PRINTED_BY_NAME(Area)

const Area kAreas[] = {{"the window", kArea, 1}, {"2560 x 1440 at ratio 2", {2560, 1440}, 2}};

class PaperNeedsNoColouring : public testing::TestWithParam<Area> {};

// Only tiles that ink reached are coloured; the rest, asked for, is paper,
// and a part asked for alone is coloured as the whole would be.
TEST_P(PaperNeedsNoColouring, butWhereInkReached)
{
    const auto& [name, size, ratio] = GetParam();
    Picture picture;
    picture.fitRaster(size, ratio, kBlack, kWhite);
    picture.Scale(0, 1, 1, 0);
    picture.PSet(0.5f, 0.5f);
    picture.addNew();
    const Raster& raster = picture.raster();
    const PixelSet coloured(raster.pixelSize(), raster.colouredTiles());
    ASSERT_FALSE(coloured.isEmpty());
    // A dot: at most the four tiles at a corner.
    ASSERT_LE(coloured.area(), 4 * TileGrid::kTile * TileGrid::kTile) << coloured.area();
    const InkImage ink = inkOf(raster);
    for (int y = 0; y < ink.size.height; ++y)
        for (int x = 0; x < ink.size.width; ++x)
            if (ink.at(x, y) != 0) {
                ASSERT_TRUE(coloured.contains(x, y));
            }

    // A part alone, then the whole: the part's pixels do not change.
    const Rect part{ink.size.width / 3, ink.size.height / 3, ink.size.width / 3 + 100,
                    ink.size.height / 3 + 70};
    const ColourImage partly = ColourImage::of(raster.imageCovering(part)).part(part);
    const ColourImage whole = imageOf(raster);
    ASSERT_EQ(partly, whole.part(part));
    ASSERT_EQ(whole.at(0, 0), kWhite);
    ASSERT_EQ(whole.at(whole.size.width - 1, whole.size.height - 1), kWhite);
}

INSTANTIATE_TEST_SUITE_P(Raster, PaperNeedsNoColouring, testing::ValuesIn(kAreas), ROW_NAMES);

struct Resize {
    const char* name;
    Size from, to;
    bool inkCopiedWhile;  // a copy of the ink taken while more is drawn
};
PRINTED_BY_NAME(Resize)

const Resize kResizes[] = {
    {"smaller", {507, 329}, {499, 321}, false},
    {"a little larger", {507, 329}, {515, 337}, false},
    {"much larger", {300, 200}, {900, 700}, false},
    {"other shape", {507, 329}, {329, 507}, false},
    {"smaller, ink copied while drawing", {507, 329}, {499, 321}, true},
};

class NewSize : public testing::TestWithParam<Resize> {};

// At a new size, a picture made in the last one's memory is the picture
// made afresh: no ink of the old size stays behind in the reused memory.
TEST_P(NewSize, reusesMemorySafely)
{
    const auto& [name, from, to, inkCopiedWhile] = GetParam();
    Picture picture;
    picture.fitRaster(from, 1, kBlack, kWhite);
    graf(picture, 0.3f, 4);
    picture.addNew();
    {
        const InkImage ink = inkCopiedWhile ? inkOf(picture.raster()) : InkImage{};
        graf(picture, 1.5f, 6);
        picture.addNew();
    }
    picture.fitRaster(to, 1, kBlack, kWhite);
    Picture fresh;
    fresh.fitRaster(to, 1, kBlack, kWhite);
    graf(fresh, 0.3f, 4);
    graf(fresh, 1.5f, 6);
    fresh.addNew();
    ASSERT_EQ(inkOf(picture.raster()), inkOf(fresh.raster()));
    ASSERT_EQ(imageOf(picture.raster()), imageOf(fresh.raster()));

    // And back, and once more, as a drag goes.
    picture.fitRaster(from, 1, kBlack, kWhite);
    picture.fitRaster(to, 1, kBlack, kWhite);
    ASSERT_EQ(imageOf(picture.raster()), imageOf(fresh.raster()));
}

INSTANTIATE_TEST_SUITE_P(Raster, NewSize, testing::ValuesIn(kResizes), ROW_NAMES);

// A cleared picture is paper everywhere, its ink and its colours.
TEST(Raster, clearLeavesPaper)
{
    Picture picture = rendered(1);
    graf(picture, 0.6f, 5);
    picture.addNew();
    const Size size = picture.raster().pixelSize();
    const PixelSet inked(size, picture.raster().colouredTiles());
    ASSERT_FALSE(inked.isEmpty());
    picture.Cls();
    picture.addNew();
    ASSERT_TRUE(
        PixelSet(size, picture.raster().colouredTiles()).minus(inked).isEmpty());  // no tile coloured anew
    const ColourImage image = imageOf(picture.raster());
    ASSERT_TRUE(std::all_of(image.pixels.begin(), image.pixels.end(), [](Rgb p) { return p == kWhite; }));
    ASSERT_TRUE(blank(inkOf(picture.raster())));
}

}  // namespace
