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
const std::u16string kFirstTold = u"標準偏差値 0.6、平均値 5、頂点の高さ 0.6649。";

struct Told {
    const char* name;
    std::vector<commands::Curve> curves;
    std::vector<bool> added;
    std::u16string text;
};
PRINTED_BY_NAME(Told)

std::vector<Told> told()
{
    std::vector<Told> rows = {
        {"nothing drawn", {}, {}, u"なし"},
        {"one curve", {kFirst}, {true}, kFirstTold},
        {"the same curve twice is told once", {kFirst, kFirst}, {true, false}, kFirstTold},
        {"two curves, in drawing order",
         {kFirst, {2.0f, 7.5f, 0x1.988454p-3f}},
         {true, true},
         kFirstTold + u"標準偏差値 2、平均値 7.5、頂点の高さ 0.1995。"},
        {"full texts' values, negative mean",
         {{0x1.333334p-2f, -1.0f, 0x1.546e44p+0f}},
         {true},
         u"標準偏差値 0.3、平均値 -1、頂点の高さ 1.33。"},
        {"a mean of -0 is a mean of 0",
         {{1.0f, 0.0f, 0.5f}, {1.0f, -0.0f, 0.5f}},
         {true, false},
         u"標準偏差値 1、平均値 0、頂点の高さ 0.5。"},
        {"same mean, other deviation",
         {{1.0f, 5.0f, 0.5f}, {2.0f, 5.0f, 0.25f}},
         {true, true},
         u"標準偏差値 1、平均値 5、頂点の高さ 0.5。標準偏差値 2、平均値 5、頂点の高さ 0.25。"},
        {"a peak beyond float's range",
         {{0x1.5c73p-130f, 5.0f, kInf}},
         {true},
         u"標準偏差値 1e-39、平均値 5、頂点の高さ 無限大。"},
    };

    // Past ten curves only their number is told; repeats are not counted.
    Told many{"twelve curves and a repeat", {}, {}, {}};
    for (int i = 1; i <= 12; ++i) {
        many.curves.push_back({float(i), 5.0f, 1.0f});
        many.added.push_back(true);
        if (i <= 10) {
            const std::string number = std::to_string(i);
            many.text +=
                u"標準偏差値 " + std::u16string(number.begin(), number.end()) + u"、平均値 5、頂点の高さ 1。";
        }
    }
    many.curves.push_back({3.0f, 5.0f, 1.0f});
    many.added.push_back(false);
    many.text += u"ほか 2 件。";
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
    for (int i = 1; i <= 12; ++i)
        description.add({float(i), 5.0f, 1.0f});
    description.clear();
    ASSERT_EQ(utf8(description.text()), utf8(u"なし"));
    // Cleared means forgotten: the same curve is new again, and told alone.
    ASSERT_TRUE(description.add(kFirst));
    ASSERT_EQ(utf8(description.text()), utf8(kFirstTold));
}

}  // namespace
