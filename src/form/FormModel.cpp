/*
 * Keeps the box texts, plot state, drawn curves and their description in step, and turns what the
 * commands answer into a Result. An edit sets the scale again but leaves the recorded curves
 * alone; only clear() empties them.
 */
#include "form/FormModel.h"

#include "commands/Commands.h"
#include "commands/NumberText.h"
#include "form/FormDesign.h"
#include "form/FormTexts.h"

#include <variant>

// The surface is held by reference and used here already, so it must be built first and outlive
// the model. description_ is declared after curves_, whose text it takes.
FormModel::FormModel(DrawingSurface& surface)
    : surface_(surface), text1_(form::control(form::name(Box::Text1)).caption),
      text2_(form::control(form::name(Box::Text2)).caption), description_(curves_.text())
{
    InitScale(state_, surface_);
}

const std::u16string& FormModel::edit(Box box, std::u16string_view text)
{
    std::u16string& kept = box == Box::Text1 ? text1_ : text2_;
    // The copy comes before the assignment, so text may view the kept string itself.
    kept = plainNumberText(std::u16string(text));
    InitScale(state_, surface_);
    return kept;
}

FormModel::Result FormModel::graf()
{
    const auto drawn = commands::Graf(text1_, text2_, state_, surface_);
    Result result;
    if (const auto* refusal = std::get_if<commands::Refusal>(&drawn)) {
        result.message = refusal->message;
        result.putRight = refusal->box;
        return result;
    }
    const auto& curve = std::get<commands::Curve>(drawn);
    // A curve drawn again leaves the picture, and its description, as they were.
    if (curves_.add(curve)) {
        result.describedAfresh = describe();
        result.announcement = PictureDescription::sentence(curve);
    } else {
        result.announcement = form::texts::kAlreadyDrawn;
    }
    return result;
}

FormModel::Result FormModel::clear()
{
    commands::Clear(state_, surface_);
    curves_.clear();
    Result result;
    result.describedAfresh = describe();
    result.announcement = form::texts::kCleared;
    return result;
}

// Returns false when the words stay the same, as when an empty picture is cleared.
bool FormModel::describe()
{
    std::u16string text = curves_.text();
    if (text == description_)
        return false;
    description_ = std::move(text);
    return true;
}
