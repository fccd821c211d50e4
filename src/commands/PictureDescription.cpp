#include "commands/PictureDescription.h"

#include "commands/NumberText.h"
#include "compat/BitCast.h"

#include <cmath>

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
        return u"なし";
    std::u16string text;
    for (const commands::Curve& curve : told_) {
        // The peak to four figures: enough to tell curves apart by ear.
        const std::u16string peak = std::isinf(curve.peak) ? u"無限大" : figuresText(curve.peak, 4);
        text += u"標準偏差値 " + singleText(curve.deviation) + u"、平均値 " + singleText(curve.mean) +
                u"、頂点の高さ " + peak + u"。";
    }
    if (drawn_.size() > told_.size())
        text += u"ほか " + countText(drawn_.size() - told_.size()) + u" 件。";
    return text;
}
