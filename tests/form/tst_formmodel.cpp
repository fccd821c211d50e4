// The form as every view runs it: its commands' answers, the boxes' texts and
// the picture's description, and the design table the views are built from.
#include "ExpectedTexts.h"
#include "RecordingSurface.h"
#include "RefusalTable.h"
#include "TableNames.h"
#include "form/FormDesign.h"
#include "form/FormModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

using Op = RecordingSurface::Op;
using Box = FormModel::Box;

// Found by GoogleTest beside the row's own type.
PRINTED_BY_NAME(RefusalRow)

namespace {

class FormModelRefuses : public testing::TestWithParam<RefusalRow> {};

// A refused GRAF says why and which box to put right, and changes nothing:
// no drawing, no description.
TEST_P(FormModelRefuses, withTheMessageAndTheBoxToPutRight)
{
    const RefusalRow& c = GetParam();
    RecordingSurface surface;
    FormModel model(surface);
    model.edit(Box::Text1, c.deviation);
    model.edit(Box::Text2, c.mean);
    surface.calls.clear();
    const FormModel::Result result = model.graf();
    EXPECT_TRUE(result.refused());
    EXPECT_EQ(result.message, c.message);
    EXPECT_EQ(form::name(result.putRight), c.putRight);
    EXPECT_FALSE(result.describedAfresh);
    EXPECT_TRUE(result.announcement.empty());
    EXPECT_TRUE(surface.calls.empty());
    EXPECT_EQ(model.description(), expected::nothingDrawn);
}

INSTANTIATE_TEST_SUITE_P(Texts, FormModelRefuses, testing::ValuesIn(kRefusals), ROW_NAMES);

TEST(FormModel, startsWithTheDesignsTextsAndAnEmptyPicture)
{
    RecordingSurface surface;
    const FormModel model(surface);
    EXPECT_EQ(model.text(Box::Text1), u"0.6");
    EXPECT_EQ(model.text(Box::Text2), u"5");
    EXPECT_EQ(model.description(), expected::nothingDrawn);
    // The world window is set, and nothing drawn.
    ASSERT_EQ(surface.calls.size(), 1u);
    EXPECT_EQ(surface.calls[0].op, Op::Scale);
}

// A curve drawn says so once: the same curve again leaves the description
// as it was, and a clear says so only when there was something to clear.
// A screen reader is told of each change alone: the new curve, that the
// curve was there already, or that the picture was cleared.
TEST(FormModel, saysWhenTheDescriptionChangesAndTellsWhatChanged)
{
    const std::u16string first = expected::told(u"0.6", u"5", u"0.6649");
    const std::u16string second = expected::told(u"2", u"5", u"0.1995");
    const std::u16string both = first + second;
    const struct Step {
        const char* what;
        std::u16string_view deviation;  // typed first, where not empty
        bool graf;                      // else CLS
        bool describedAfresh;
        std::u16string_view announcement;
        std::u16string_view description;
    } steps[] = {
        {"CLS on nothing", u"", false, false, expected::cleared, expected::nothingDrawn},
        {"a first curve", u"", true, true, first, first},
        {"the same again", u"", true, false, expected::alreadyDrawn, first},
        {"a second curve", u"2", true, true, second, both},
        {"the first again", u"0.6", true, false, expected::alreadyDrawn, both},
        {"CLS", u"", false, true, expected::cleared, expected::nothingDrawn},
        {"the first after CLS", u"", true, true, first, first},
    };
    RecordingSurface surface;
    FormModel model(surface);
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        if (!step.deviation.empty())
            model.edit(Box::Text1, step.deviation);
        const FormModel::Result result = step.graf ? model.graf() : model.clear();
        EXPECT_FALSE(result.refused());
        EXPECT_EQ(result.describedAfresh, step.describedAfresh);
        EXPECT_EQ(result.announcement, step.announcement);
        EXPECT_EQ(model.description(), step.description);
    }
}

// An edit keeps the text as the number reading takes it, unit for unit (a
// lone surrogate stays, so the units after it keep their place), and sets
// the world window again.
TEST(FormModel, keepsAnEditsTextPlainAndSetsTheWorldAgain)
{
    RecordingSurface surface;
    FormModel model(surface);
    const std::u16string typed = u"０．２５\xd800ー１";
    surface.calls.clear();
    EXPECT_EQ(model.edit(Box::Text2, typed), u"0.25\xd800-1");
    EXPECT_EQ(model.text(Box::Text2), u"0.25\xd800-1");
    EXPECT_EQ(model.text(Box::Text1), u"0.6");
    ASSERT_EQ(surface.calls.size(), 1u);
    EXPECT_EQ(surface.calls[0].op, Op::Scale);
}

// GRAF reads the texts the boxes hold: full-width ones typed are read as
// their plain forms.
TEST(FormModel, drawsFromTheBoxesTexts)
{
    RecordingSurface surface;
    FormModel model(surface);
    model.edit(Box::Text1, u"０．７５");
    model.edit(Box::Text2, u"７．５");
    ASSERT_FALSE(model.graf().refused());
    EXPECT_EQ(model.plotState().sngs, 0.75f);
    EXPECT_EQ(model.plotState().sngh, 2.5f);
    EXPECT_EQ(model.description(), expected::told(u"0.75", u"7.5", u"0.5319"));
}

// The design's own promises, which every view relies on.
TEST(FormDesign, namesEachControlOnceAndLinksOnlyToControlsItHas)
{
    std::set<std::string_view> names;
    for (const form::Control& control : form::kControls) {
        EXPECT_TRUE(names.insert(control.name).second) << control.name;
        if (!control.labelFor.empty()) {
            EXPECT_EQ(control.kind, form::Kind::Label) << control.name;
            EXPECT_EQ(form::control(control.labelFor).kind, form::Kind::Text) << control.name;
        }
        if (!control.describedBy.empty()) {
            EXPECT_EQ(form::control(control.describedBy).kind, form::Kind::Label) << control.name;
        }
    }
    for (const Box box : {Box::Text1, Box::Text2})
        EXPECT_EQ(form::control(form::name(box)).kind, form::Kind::Text);
    EXPECT_FALSE(form::indexOf("Text3"));
}

// The controls the user tabs through, in the order the form's row reads.
TEST(FormDesign, tabsThroughTheBoxesThenTheButtonsLeftToRight)
{
    std::vector<std::string_view> order;
    int lastLeft = -1;
    for (const form::Control& control : form::kControls) {
        if (control.kind == form::Kind::Label)
            continue;
        order.push_back(control.name);
        EXPECT_GT(control.place.left, lastLeft) << control.name;
        lastLeft = control.place.left;
    }
    EXPECT_EQ(order, (std::vector<std::string_view>{"Text1", "Text2", "Command1", "Command2", "Command3"}));
}

// Every control lies in the window, and none overlaps another, but for
// labels: by design Label3 starts just above Label2's bottom, and Label2's
// box ends a pixel inside Text2, short of where its text ends.
TEST(FormDesign, placesEveryControlInTheWindowApart)
{
    constexpr int kPixel = 15;
    for (const form::Control& a : form::kControls) {
        EXPECT_GE(a.place.left, 0) << a.name;
        EXPECT_GE(a.place.top, 0) << a.name;
        EXPECT_LE(a.place.right(), form::kWindow.width) << a.name;
        EXPECT_LE(a.place.bottom(), form::kWindow.height) << a.name;
        for (const form::Control& b : form::kControls) {
            if (&a == &b)
                continue;
            const int across =
                std::min(a.place.right(), b.place.right()) - std::max(a.place.left, b.place.left);
            const int down =
                std::min(a.place.bottom(), b.place.bottom()) - std::max(a.place.top, b.place.top);
            const int overlap = std::min(across, down);
            const bool labels = a.kind == form::Kind::Label || b.kind == form::Kind::Label;
            EXPECT_LE(overlap, labels ? kPixel : 0) << a.name << " and " << b.name;
        }
    }
}

}  // namespace
