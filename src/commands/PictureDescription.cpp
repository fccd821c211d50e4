#include "commands/PictureDescription.h"

#include "commands/NumberText.h"
#include "compat/BitCast.h"
#include "form/FormTexts.h"

#include <cmath>
#include <initializer_list>
#include <utility>

namespace {

// The text with each {name} in it replaced by its value.
std::u16string filled(std::u16string_view text,
                      std::initializer_list<std::pair<std::u16string_view, std::u16string>> values)
{
    std::u16string result(text);
    for (const auto& [name, value] : values) {
        std::u16string mark = u"{";  // built up: GCC 12 at -O3 warns of overlap in u"{" + name
        mark.append(name).append(u"}");
        if (const std::size_t at = result.find(mark); at != std::u16string::npos)
            result.replace(at, mark.size(), value);
    }
    return result;
}

}  // namespace

bool PictureDescription::add(const commands::Curve& curve)
{
    // A mean of -0 draws and reads as 0.
    const float mean = curve.mean == 0 ? 0.0f : curve.mean;
    const auto key =
        std::uint64_t{bitCast<std::uint32_t>(curve.deviation)} << 32 | bitCast<std::uint32_t>(mean);
    if (!drawn_.insert(key).second)
        return false;
    if (told_.size() < kCurvesTold)
        told_.push_back(curve);
    return true;
}

void PictureDescription::clear()
{
    told_.clear();
    drawn_.clear();
}

std::u16string PictureDescription::text() const
{
    if (drawn_.empty())
        return std::u16string(form::texts::kNothingDrawn);
    std::u16string text;
    for (const commands::Curve& curve : told_)
        text += sentence(curve);
    if (drawn_.size() > told_.size())
        text += filled(form::texts::kMoreCurves, {{u"count", countText(drawn_.size() - told_.size())}});
    return text;
}

std::u16string PictureDescription::sentence(const commands::Curve& curve)
{
    // The peak to four figures: enough to tell curves apart by ear.
    const std::u16string peak =
        std::isinf(curve.peak) ? std::u16string(form::texts::kInfinitePeak) : figuresText(curve.peak, 4);
    return filled(
        form::texts::kCurve,
        {{u"deviation", singleText(curve.deviation)}, {u"mean", singleText(curve.mean)}, {u"peak", peak}});
}
