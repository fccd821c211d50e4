/*
 * Feeds curves to a PictureDescription and compares its text with the wording in ExpectedTexts.h.
 * Each add must also answer whether the curve was new, as a repeat leaves the text alone. The
 * table covers repeats, order, number formats and the limit of ten curves told; a separate test
 * covers clear.
 */
#include "ExpectedTexts.h"
#include "TableNames.h"
#include "Utf8.h"
#include "commands/PictureDescription.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();

// The curve GRAF draws for 0.6 and 5: its peak is 1 / (0.6 sqrt(2 pi)) = 0.664904.
const commands::Curve kFirst{0x1.333334p-1f, 5.0f, 0x1.546e44p-1f};
// The peak is told to four significant digits without trailing zeros: 0.664904 becomes 0.6649, and
// 1.3298 further down becomes 1.33.
const std::u16string kFirstTold = expected::told(u"0.6", u"5", u"0.6649");

struct Told {
    const char* name;
    std::vector<commands::Curve> curves;
    // What add must return for the curve at the same index, so both lists need the same length.
    std::vector<bool> added;
    std::u16string text;
};
PRINTED_BY_NAME(Told)

std::vector<Told> told()
{
    std::vector<Told> rows = {
        {"nothing drawn", {}, {}, std::u16string(expected::nothingDrawn)},
        {"one curve", {kFirst}, {true}, kFirstTold},
        {"the same curve twice is told once", {kFirst, kFirst}, {true, false}, kFirstTold},
        {"two curves, in drawing order",
         {kFirst, {2.0f, 7.5f, 0x1.988454p-3f}},
         {true, true},
         kFirstTold + expected::told(u"2", u"7.5", u"0.1995")},
        {"full texts' values, negative mean",
         {{0x1.333334p-2f, -1.0f, 0x1.546e44p+0f}},
         {true},
         expected::told(u"0.3", u"-1", u"1.33")},
        {"a mean of -0 is a mean of 0",
         {{1.0f, 0.0f, 0.5f}, {1.0f, -0.0f, 0.5f}},
         {true, false},
         expected::told(u"1", u"0", u"0.5")},
        {"same mean, other deviation",
         {{1.0f, 5.0f, 0.5f}, {2.0f, 5.0f, 0.25f}},
         {true, true},
         expected::told(u"1", u"5", u"0.5") + expected::told(u"2", u"5", u"0.25")},
        {"a peak beyond float's range",
         {{0x1.5c73p-130f, 5.0f, kInf}},
         {true},
         expected::told(u"1e-39", u"5", expected::infinitePeak)},
    };

    // Past ten curves only their number is told; repeats are not counted.
    Told many{"twelve curves and a repeat", {}, {}, {}};
    // Deviations 1 to 12 make the curves distinct. All twelve count as new, but only the first ten
    // add text of their own.
    for (int i = 1; i <= 12; ++i) {
        many.curves.push_back({float(i), 5.0f, 1.0f});
        many.added.push_back(true);
        if (i <= 10) {
            const std::string number = std::to_string(i);
            many.text += expected::told(std::u16string(number.begin(), number.end()), u"5", u"1");
        }
    }
    // Repeats the third curve once the limit is passed: it must still be recognised, and the count
    // below stays 12 - 10 = 2.
    many.curves.push_back({3.0f, 5.0f, 1.0f});
    many.added.push_back(false);
    many.text += expected::filled(expected::moreCurves, {{u"count", u"2"}});
    rows.push_back(many);
    return rows;
}

class Tells : public testing::TestWithParam<Told> {};

TEST_P(Tells, eachDistinctCurve)
{
    const auto& [name, curves, added, text] = GetParam();
    PictureDescription description;
    for (std::size_t i = 0; i < curves.size(); ++i)
        ASSERT_EQ(description.add(curves[i]), added[i]) << "curve " << i;
    ASSERT_EQ(utf8(description.text()), utf8(text));
}

INSTANTIATE_TEST_SUITE_P(PictureDescription, Tells, testing::ValuesIn(told()), ROW_NAMES);

TEST(PictureDescription, clearTellsNothing)
{
    PictureDescription description;
    // Twelve curves go past the limit of ten, so clear has to forget the untold ones as well as
    // the told.
    for (int i = 1; i <= 12; ++i)
        description.add({float(i), 5.0f, 1.0f});
    description.clear();
    ASSERT_EQ(utf8(description.text()), utf8(expected::nothingDrawn));
    // Cleared means forgotten: the same curve is new again, and told alone.
    ASSERT_TRUE(description.add(kFirst));
    ASSERT_EQ(utf8(description.text()), utf8(kFirstTold));
}

}  // namespace
