/*
 * Checks how a record groups drawing calls into strokes and which world window each stroke keeps.
 * Each test drives a fresh record through its calls, then reads back stroke counts, windows, or
 * the flat x, y list from pointsOf. The pen position and the current window carry over between
 * calls, so their order decides the expected result.
 */
#include "canvas/PictureRecord.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// A missing stroke makes at() throw, so the test fails instead of reading past the end.
std::vector<float> pointsOf(const PictureRecord& record, std::size_t stroke)
{
    const auto xy = record.points(record.strokes().at(stroke));
    return {xy.begin(), xy.end()};
}

TEST(PictureRecord, penLineAfterPSetStartsThere)
{
    PictureRecord record;
    record.pset(0, 0);
    record.penLine(1, 2);
    record.penLine(3, 4);
    ASSERT_EQ(record.strokes().size(), std::size_t{1});
    ASSERT_EQ(pointsOf(record, 0), (std::vector<float>{0, 0, 1, 2, 3, 4}));
}

TEST(PictureRecord, penLineAfterLineContinuesFromItsEnd)
{
    PictureRecord record;
    record.line(0, 0, 10, 0);
    record.penLine(10, 5);
    ASSERT_EQ(record.strokes().size(), std::size_t{1});
    ASSERT_EQ(pointsOf(record, 0), (std::vector<float>{0, 0, 10, 0, 10, 5}));

    record.line(1, 1, 2, 2);  // a start point given begins a new stroke
    ASSERT_EQ(record.strokes().size(), std::size_t{2});
}

TEST(PictureRecord, penLineOnFreshRecordStartsAtOrigin)
{
    PictureRecord record;
    record.penLine(3, 4);
    ASSERT_EQ(pointsOf(record, 0), (std::vector<float>{0, 0, 3, 4}));
}

TEST(PictureRecord, clearEmptiesAndReturnsPenToOrigin)
{
    PictureRecord record;
    // Set before clear() so the last assertion can show that the window survives while the strokes
    // and pen are reset.
    record.setWorld({-2, 3.5, 7, -0.5});
    record.line(1, 1, 5, 5);
    record.clear();
    ASSERT_TRUE(record.strokes().empty());
    record.penLine(2, 2);
    ASSERT_EQ(pointsOf(record, 0), (std::vector<float>{0, 0, 2, 2}));
    ASSERT_EQ(record.world(record.strokes()[0]), (WorldWindow{-2, 3.5, 7, -0.5}));
}

TEST(PictureRecord, sameWorldWindowDoesNotGrow)
{
    PictureRecord record;
    record.setWorld({-2, 3.5, 7, -0.5});
    record.pset(1, 1);
    // Measured once a stroke already uses the window, so the repeats must add nothing.
    const auto bytes = record.bytes();
    for (int i = 0; i < 10000; ++i)
        record.setWorld({-2, 3.5, 7, -0.5});
    ASSERT_EQ(record.bytes(), bytes);
}

TEST(PictureRecord, newWorldWindowKeepsEarlierStrokes)
{
    PictureRecord record;
    record.setWorld({0, 1, 1, 0});
    record.pset(0.5f, 0.5f);
    record.setWorld({0, 2, 2, 0});
    record.penLine(1, 1);  // from the pen, but under the new window
    ASSERT_EQ(record.strokes().size(), std::size_t{2});
    ASSERT_EQ(record.world(record.strokes()[0]), (WorldWindow{0, 1, 1, 0}));
    ASSERT_EQ(record.world(record.strokes()[1]), (WorldWindow{0, 2, 2, 0}));
    // The pen keeps its world numbers: 0.5, 0.5 was the first window's centre but lies a quarter
    // of the way across the second.
    ASSERT_EQ(pointsOf(record, 1), (std::vector<float>{0.5f, 0.5f, 1, 1}));
}

}  // namespace
