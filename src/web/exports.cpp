// The calls the page makes into the program: one per user action, each
// answering with one Answer in WebAssembly's memory, which the page reads
// field by field (program.js). Texts cross as UTF-16 units, rectangles as
// four int32s: left, top, right, bottom.
#include "form/FormDesign.h"
#include "form/PictureForm.h"

#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>

namespace {

// Every field four bytes, in the order answer.json lists them, which the
// build checks and program.js reads them by.
struct Answer {
    std::int32_t refused;     // 1 when GRAF refused the texts
    std::int32_t putRight;    // then the design's index of the box to put right
    const char16_t* message;  // then what to say
    std::int32_t messageLength;
    std::int32_t describedAfresh;  // 1 when the description changed
    const char16_t* description;
    std::int32_t descriptionLength;
    const char16_t* announcement;  // what to tell a screen reader; may be empty
    std::int32_t announcementLength;
    const char16_t* text;  // an edit's text as the form keeps it
    std::int32_t textLength;
    std::int32_t paperAll;  // paper everywhere first
    const Rect* rects;      // then the image within these
    std::int32_t rectCount;
    const std::uint8_t* image;  // RGBA, width x height device pixels
    std::int32_t width;
    std::int32_t height;
};
#include "AnswerLayout.inc"

struct Page {
    PictureForm form;
    std::u16string input;
    Answer answer{};
};

Page& page()
{
    static Page thePage;
    return thePage;
}

// A box as the page names it: by its index in the design.
std::int32_t designIndex(FormModel::Box box)
{
    return std::int32_t(form::indexOf(form::name(box)).value());
}

FormModel::Box boxAt(int index)
{
    return index == designIndex(FormModel::Box::Text2) ? FormModel::Box::Text2 : FormModel::Box::Text1;
}

// The answer to an action: what the form said and what to repaint.
const Answer* answer(const FormModel::Result& result, std::u16string_view text = {})
{
    Page& p = page();
    const PictureForm::Repaint& repaint = p.form.takeRepaint();
    const std::u16string& description = p.form.model().description();
    const Size size = p.form.pixelSize();
    const auto length = [](auto text) { return std::int32_t(text.size()); };
    p.answer = {
        .refused = result.refused(),
        .putRight = designIndex(result.putRight),
        .message = result.message.data(),
        .messageLength = length(result.message),
        .describedAfresh = result.describedAfresh,
        .description = description.data(),
        .descriptionLength = length(description),
        .announcement = result.announcement.data(),
        .announcementLength = length(result.announcement),
        .text = text.data(),
        .textLength = length(text),
        .paperAll = repaint.paperAll,
        .rects = repaint.image.data(),
        .rectCount = std::int32_t(repaint.image.size()),
        .image = p.form.image(),
        .width = size.width,
        .height = size.height,
    };
    return &p.answer;
}

}  // namespace

extern "C" {

// Room for texts of `units` UTF-16 units in all, for the page to write
// into before it calls ng_edit or ng_graf.
EMSCRIPTEN_KEEPALIVE char16_t* ng_buffer(int units)
{
    std::u16string& input = page().input;
    input.resize(std::size_t(units < 0 ? 0 : units));
    return input.data();
}

// Either box's Change, the box by its index in the design: its new text is
// the first `units` of the buffer.
EMSCRIPTEN_KEEPALIVE const Answer* ng_edit(int box, int units)
{
    const std::u16string_view input = page().input;
    const std::u16string& kept =
        page().form.edit(boxAt(box), input.substr(0, std::size_t(units < 0 ? 0 : units)));
    return answer({}, kept);
}

// GRAF on the boxes' texts as they are at the click, the buffer's first
// `deviationUnits` and the `meanUnits` after them: a box's text can change
// with no input event, as when a browser restores a form.
EMSCRIPTEN_KEEPALIVE const Answer* ng_graf(int deviationUnits, int meanUnits)
{
    const std::u16string_view input = page().input;
    const std::u16string_view deviation = input.substr(0, std::size_t(std::max(deviationUnits, 0)));
    const std::u16string_view mean = input.substr(deviation.size(), std::size_t(std::max(meanUnits, 0)));
    PictureForm& form = page().form;
    for (const auto& [box, text] :
         {std::pair{FormModel::Box::Text1, deviation}, std::pair{FormModel::Box::Text2, mean}})
        if (text != form.model().text(box))
            form.edit(box, text);
    return answer(form.graf());
}

EMSCRIPTEN_KEEPALIVE const Answer* ng_clear()
{
    return answer(page().form.clear());
}

// The canvas's size in CSS pixels, its device pixel ratio and its colours
// (0xAARRGGBB); the answer gives the device pixels it is to have.
EMSCRIPTEN_KEEPALIVE const Answer* ng_fit(int width, int height, double ratio, std::uint32_t ink,
                                          std::uint32_t paper)
{
    page().form.fit({width, height}, ratio, ink, paper);
    return answer({});
}
}
