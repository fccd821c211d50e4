/*
 * Tests the two texts in a fixed order, emptiness, then number format, then a positive deviation,
 * and touches state and surface only once all pass. When both boxes fail the same test, the
 * refusal names Text1.
 */
#include "commands/Commands.h"

#include "commands/NumberText.h"
#include "form/FormTexts.h"
#include "plot/DrawGraph.h"
#include "plot/DrawingSurface.h"
#include "plot/Narrow.h"
#include "plot/PlotState.h"

namespace commands {

std::variant<Curve, Refusal> Graf(std::u16string_view deviationText, std::u16string_view meanText,
                                  PlotState& state, DrawingSurface& surface)
{
    using enum form::Box;
    if (deviationText.empty() || meanText.empty())
        return Refusal{form::texts::kEmpty, deviationText.empty() ? Text1 : Text2};

    const std::optional<float> deviation = parseSingle(deviationText);
    const std::optional<float> mean = parseSingle(meanText);
    if (!deviation || !mean)
        return Refusal{form::texts::kNotNumber, !deviation ? Text1 : Text2};
    // A density is never negative, and 0 would divide by zero.
    if (!(*deviation > 0))
        return Refusal{form::texts::kNotPositive, Text1};

    state.sngs = *deviation;
    // DrawGraph starts its x values here: a mean of 2 gives -3. The subtraction runs in double and
    // is narrowed once.
    state.sngh = narrowToFloat(static_cast<double>(*mean) - 5);
    return Curve{*deviation, *mean, DrawGraph(state, surface)};
}

void Clear(PlotState& state, DrawingSurface& surface)
{
    surface.Cls();
    InitScale(state, surface);
}

}  // namespace commands
