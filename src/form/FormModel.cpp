#include "form/FormModel.h"

#include "commands/Commands.h"
#include "commands/NumberText.h"
#include "form/FormDesign.h"

#include <variant>

FormModel::FormModel(DrawingSurface& surface)
    : surface_(surface), text1_(form::control(form::name(Box::Text1)).caption),
      text2_(form::control(form::name(Box::Text2)).caption), description_(curves_.text())
{
    InitScale(state_, surface_);
}

const std::u16string& FormModel::edit(Box box, std::u16string_view text)
{
    std::u16string& kept = box == Box::Text1 ? text1_ : text2_;
    kept = plainNumberText(std::u16string(text));
    InitScale(state_, surface_);
    return kept;
}

FormModel::Result FormModel::graf()
{
    const auto drawn = commands::Graf(text1_, text2_, state_, surface_);
    if (const auto* refusal = std::get_if<commands::Refusal>(&drawn))
        return {refusal->message, refusal->box};
    Result result;
    // A curve drawn again leaves the description as it was.
    result.describedAfresh = curves_.add(std::get<commands::Curve>(drawn)) && describe();
    return result;
}

FormModel::Result FormModel::clear()
{
    commands::Clear(state_, surface_);
    curves_.clear();
    Result result;
    result.describedAfresh = describe();
    return result;
}

bool FormModel::describe()
{
    std::u16string text = curves_.text();
    if (text == description_)
        return false;
    description_ = std::move(text);
    return true;
}
