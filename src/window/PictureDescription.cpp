/*
 * Describes the drawn curves in Japanese sentences. add() enters each distinct curve in drawn_ and
 * keeps only the first few in told_; text() spells those out and counts the rest, so the two must
 * be cleared together.
 */
#include "PictureDescription.h"

#include "NumberText.h"

#include <QStringList>

#include <bit>
#include <cmath>

bool PictureDescription::add(const Curve& curve)
{
    // A mean of -0 draws and reads as 0.
    const float mean = curve.mean == 0 ? 0.0f : curve.mean;
    // Deviation in the high half, mean in the low: 1 and 0 give 0x3F80000000000000. Equal means
    // equal in every bit.
    const auto key = std::uint64_t{std::bit_cast<std::uint32_t>(curve.deviation)} << 32 |
                     std::bit_cast<std::uint32_t>(mean);
    if (!drawn_.insert(key).second)
        return false;
    // Past the limit a curve is still new to the caller, but only counted.
    if (told_.size() < kCurvesTold)
        told_.push_back(curve);
    return true;
}

void PictureDescription::clear()
{
    told_.clear();
    drawn_.clear();
}

QString PictureDescription::text() const
{
    if (drawn_.empty())
        return QStringLiteral("なし");
    QStringList sentences;
    for (const Curve& curve : told_) {
        // The peak to four figures: enough to tell curves apart by ear.
        const QString peak =
            std::isinf(curve.peak) ? QStringLiteral("無限大") : QString::number(curve.peak, 'g', 4);
        sentences << QStringLiteral("標準偏差値 %1、平均値 %2、頂点の高さ %3。")
                         .arg(singleText(curve.deviation), singleText(curve.mean), peak);
    }
    if (drawn_.size() > told_.size())
        sentences << QStringLiteral("ほか %1 件。").arg(drawn_.size() - told_.size());
    return sentences.join(QString());
}
