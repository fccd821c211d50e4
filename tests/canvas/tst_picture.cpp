#include "Pixels.h"
#include "TableNames.h"
#include "canvas/Picture.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <limits>
#include <vector>

// The drawing-surface contract, driven straight through Picture in any order
// of calls: what is shown always equals a fresh rasterise of what was
// recorded, whatever came between (updates, new sizes, a raster made
// elsewhere and adopted), and odd world windows and coordinates draw what
// they should, or nothing, without undefined behaviour.

namespace {

constexpr Size kArea{200, 100};
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

using Script = std::function<void(Picture&)>;

void show(Picture& picture, Size area = kArea)
{
    picture.fitRaster(area, 1, kBlack, kWhite);
    picture.addNew();
}

void unit(Picture& p)
{
    p.Scale(0, 1, 1, 0);
}

// What each script leaves: the pixels (of the 200 x 100 area) that must
// hold ink afterwards; none at all when the list is empty.
struct Contract {
    const char* name;
    Script script;
    std::vector<std::pair<int, int>> inked;
};
PRINTED_BY_NAME(Contract)

const Contract kContracts[] = {
    {"pen goes on after an update",
     [](Picture& p) {
         unit(p);
         p.Line(0.1f, 0.5f, 0.5f, 0.5f);
         show(p);
         p.Line(0.9f, 0.1f);
         show(p);
     },
     {{60, 50}, {140, 70}}},
    {"pen goes on after a new size",
     [](Picture& p) {
         unit(p);
         p.Line(0.1f, 0.5f, 0.5f, 0.5f);
         show(p, {100, 50});
         show(p);  // rasterised afresh at this size
         p.Line(0.9f, 0.1f);
         show(p);
     },
     {{60, 50}, {140, 70}}},
    {"pen goes on after adopting a raster made elsewhere",
     [](Picture& p) {
         unit(p);
         show(p);
         p.Line(0.1f, 0.5f, 0.5f, 0.5f);
         const auto snapshot = p.snapshot();
         Raster made = rasterised(snapshot, kArea, 1, kBlack, kWhite);
         p.Line(0.9f, 0.1f);
         ASSERT_TRUE(p.adopt(std::move(made), snapshot));
         show(p);
     },
     {{60, 50}, {140, 70}}},
    // The picture cleared while a raster was made elsewhere: that raster
    // holds what is gone, and is refused.
    {"a raster made before a clear is refused",
     [](Picture& p) {
         unit(p);
         show(p);
         p.Line(0.1f, 0.1f, 0.9f, 0.9f);
         const auto snapshot = p.snapshot();
         Raster made = rasterised(snapshot, kArea, 1, kBlack, kWhite);
         p.Cls();
         p.Line(0.1f, 0.5f, 0.5f, 0.5f);
         EXPECT_FALSE(p.adopt(std::move(made), snapshot));
         show(p);
     },
     {{60, 50}}},
    {"a raster made after a clear is taken",
     [](Picture& p) {
         unit(p);
         show(p);
         p.Line(0.1f, 0.1f, 0.9f, 0.9f);
         p.Cls();
         p.Line(0.1f, 0.5f, 0.5f, 0.5f);
         const auto snapshot = p.snapshot();
         Raster made = rasterised(snapshot, kArea, 1, kBlack, kWhite);
         EXPECT_TRUE(p.adopt(std::move(made), snapshot));
         show(p);
     },
     {{60, 50}}},
    // Drawn on from a dot already shown, the stroke becomes a repeat of an
    // earlier one and is dropped: the dot as shown must not stay behind.
    {"pen goes on from a shown dot into a repeat",
     [](Picture& p) {
         unit(p);
         p.PSet(0.5f, 0.5f);
         p.Line(0.5f, 0.1f);
         show(p);
         p.PSet(0.5f, 0.5f);
         show(p);
         p.Line(0.5f, 0.1f);
         p.PSet(0.75f, 0.75f);
         show(p);
     },
     {{99, 70}, {149, 25}}},
    {"pen goes on from a dot in an adopted raster into a repeat",
     [](Picture& p) {
         unit(p);
         p.PSet(0.5f, 0.5f);
         p.Line(0.5f, 0.1f);
         p.PSet(0.5f, 0.5f);
         const auto snapshot = p.snapshot();
         Raster made = rasterised(snapshot, kArea, 1, kBlack, kWhite);
         p.Line(0.5f, 0.1f);
         p.PSet(0.75f, 0.75f);
         ASSERT_TRUE(p.adopt(std::move(made), snapshot));
         show(p);
     },
     {{99, 70}, {149, 25}}},
    {"a stroke drawn again under another window",
     [](Picture& p) {
         unit(p);
         p.Line(0.2f, 0.5f, 0.4f, 0.5f);
         p.Scale(0, 1, 2, 0);
         p.Line(0.2f, 0.5f, 0.4f, 0.5f);
         show(p);
     },
     {{60, 50}, {30, 50}}},
    {"a line to infinity reaches the edge",
     [](Picture& p) {
         p.Scale(0, 1, 1e30, 0);
         p.Line(0, 0.5f, kInf, 0.5f);
         show(p);
     },
     {{0, 50}, {199, 50}}},
    {"CLS leaves no ink",
     [](Picture& p) {
         unit(p);
         p.Line(0.1f, 0.1f, 0.9f, 0.9f);
         show(p);
         p.Line(0.1f, 0.9f);
         p.Cls();
         show(p);
     },
     {}},
    // Windows that show nothing, with coordinates that once reached the
    // rasteriser as infinities and NaNs.
    {"window as wide as the largest double, line to infinity",
     [](Picture& p) {
         p.Scale(0, 0, DBL_MAX, 1);
         p.Line(0.5f, 0.5f, kInf, 0.7f);
         show(p);
     },
     {}},
    {"window from the lowest to the largest double",
     [](Picture& p) {
         p.Scale(-DBL_MAX, 1, DBL_MAX, 0);
         p.Line(-kInf, 0.5f, kInf, 0.5f);
         p.PSet(0, 0.5f);
         show(p);
     },
     {}},
    {"window wider than any float, point at infinity",
     [](Picture& p) {
         p.Scale(0, 0, 1e39, 1);
         p.PSet(kInf, 0.5f);
         show(p);
     },
     {}},
    {"NaN window",
     [](Picture& p) {
         p.Scale(kNaN, 1, 1, 0);
         p.Line(0.1f, 0.1f, 0.9f, 0.9f);
         p.PSet(0.5f, 0.5f);
         show(p);
     },
     {}},
    {"window of no width",
     [](Picture& p) {
         p.Scale(0.5, 1, 0.5, 0);
         p.Line(0.5f, 0.1f, 0.5f, 0.9f);
         show(p);
     },
     {}},
    {"drawn under an empty window, then under a real one",
     [](Picture& p) {
         p.Scale(0, 0, 0, 0);
         p.Line(0.1f, 0.5f, 0.3f, 0.5f);
         unit(p);
         p.Line(0.7f, 0.5f);
         show(p);
     },
     {{100, 50}, {138, 50}}},
};

class Contracts : public testing::TestWithParam<Contract> {};

TEST_P(Contracts, shownIsWhatTheRecordRasterisesTo)
{
    const auto& [name, script, inked] = GetParam();
    Picture picture;
    script(picture);
    if (HasFatalFailure())
        return;
    const InkImage shown = inkOf(picture.raster());
    const InkImage fresh = inkOf(rasterised(picture.snapshot(), kArea, 1, kBlack, kWhite));
    ASSERT_EQ(shown.size, kArea);
    ASSERT_TRUE(shown == fresh) << "the picture shown is not what its record rasterises to";
    if (inked.empty()) {
        ASSERT_TRUE(blank(shown));
    }
    for (const auto& [x, y] : inked)
        ASSERT_GT(shown.at(x, y), 128) << "no ink at (" << x << ", " << y << ")";
}

INSTANTIATE_TEST_SUITE_P(Picture, Contracts, testing::ValuesIn(kContracts), ROW_NAMES);

// A line from a point to itself, of either kind, inks what a lone point does.
TEST(Picture, zeroLengthLineIsADot)
{
    Picture dot, line, penLine;
    for (Picture* p : {&dot, &line, &penLine})
        p->Scale(0, 1, 1, 0);
    dot.PSet(0.5f, 0.5f);
    line.Line(0.5f, 0.5f, 0.5f, 0.5f);
    penLine.PSet(0.5f, 0.5f);
    penLine.Line(0.5f, 0.5f);
    for (Picture* p : {&dot, &line, &penLine})
        show(*p);
    const InkImage expected = inkOf(dot.raster());
    ASSERT_TRUE(!blank(expected));
    ASSERT_TRUE(inkOf(line.raster()) == expected);
    ASSERT_TRUE(inkOf(penLine.raster()) == expected);
}

// Under a window that shows nothing, drawing keeps nothing: a hundred
// thousand points cost no memory and no time.
class EmptyWindow : public testing::TestWithParam<double> {};

// NaN, no width, beyond 1e300.
INSTANTIATE_TEST_SUITE_P(Picture, EmptyWindow, testing::Values(kNaN, 0.0, 1e301));

TEST_P(EmptyWindow, costsNothing)
{
    const double x2 = GetParam();

    Picture picture;
    picture.Scale(0, 1, x2, 0);
    const std::size_t before = picture.bytes();
    for (int i = 0; i < 100000; ++i) {
        picture.PSet(float(i % 100) / 100, 0.5f);
        picture.Line(0.5f, 0.5f);
    }
    ASSERT_EQ(picture.pointCount(), std::size_t{0});
    ASSERT_EQ(picture.bytes(), before);
}

struct After {
    const char* name;
    Script after;
};
PRINTED_BY_NAME(After)

const After kAfter[] = {
    {"a new stroke", [](Picture& p) { p.Line(0.1f, 0.9f, 0.9f, 0.1f); }},
    {"the pen drawing on", [](Picture& p) { p.Line(0.9f, 0.9f); }},
    {"a dot", [](Picture& p) { p.PSet(0.2f, 0.2f); }},
    {"CLS", [](Picture& p) { p.Cls(); }},
    {"a new world window", [](Picture& p) { p.Scale(0, 2, 2, 0); }},
};

class SnapshotAfter : public testing::TestWithParam<After> {};

// A snapshot shares the record with the picture, for rasterising on another
// thread; whatever is drawn after it, the snapshot still holds what was
// drawn before, and the picture what was drawn since.
TEST_P(SnapshotAfter, keepsWhatItHeld)
{
    const Script& after = GetParam().after;
    Picture picture;
    picture.Scale(0, 1, 1, 0);
    picture.Line(0.1f, 0.5f, 0.5f, 0.5f);
    const auto snapshot = picture.snapshot();
    const InkImage before = inkOf(rasterised(snapshot, kArea, 1, kBlack, kWhite));

    after(picture);
    ASSERT_EQ(inkOf(rasterised(snapshot, kArea, 1, kBlack, kWhite)), before);
    ASSERT_EQ(snapshot.record->strokes().size(), std::size_t(1));
    Picture fresh;
    fresh.Scale(0, 1, 1, 0);
    fresh.Line(0.1f, 0.5f, 0.5f, 0.5f);
    after(fresh);
    show(picture);
    show(fresh);
    ASSERT_EQ(inkOf(picture.raster()), inkOf(fresh.raster()));
}

INSTANTIATE_TEST_SUITE_P(Picture, SnapshotAfter, testing::ValuesIn(kAfter), ROW_NAMES);

}  // namespace
