/*
 * Checks the two texts in stages, empty, then unreadable, then out of range, and touches the state
 * and the surface only once all have passed.
 */
#include "Commands.h"

#include "DrawGraph.h"
#include "DrawingSurface.h"
#include "Narrow.h"
#include "NumberText.h"
#include "PlotState.h"

std::variant<Curve, Refusal> Graf(const QString& deviationText, const QString& meanText, PlotState& state,
                                  DrawingSurface& surface)
{
    using enum Refusal::Text;
    // With both texts empty, the deviation is the one named.
    if (deviationText.isEmpty() || meanText.isEmpty())
        return Refusal{QStringLiteral("偏差値・平均値を入力してください"),
                       deviationText.isEmpty() ? Deviation : Mean};

    const std::optional<float> deviation = parseSingle(deviationText);
    const std::optional<float> mean = parseSingle(meanText);
    if (!deviation || !mean)
        return Refusal{QStringLiteral("偏差値・平均値には数値を入力してください"),
                       !deviation ? Deviation : Mean};
    // A density is never negative, and 0 would divide by zero.
    if (!(*deviation > 0))
        return Refusal{QStringLiteral("標準偏差値には正の数値を入力してください"), Deviation};

    // Both fields are set before DrawGraph, which reads them from the state.
    state.sngs = *deviation;
    // A mean of 5 gives shift 0, a mean of 7.5 gives 2.5.
    state.sngh = narrowToFloat(static_cast<double>(*mean) - 5);
    return Curve{*deviation, *mean, DrawGraph(state, surface)};
}

void Clear(PlotState& state, DrawingSurface& surface)
{
    surface.Cls();
    InitScale(state, surface);
}
