/*
 * Stores the world size, then derives the window from it.
 */
#include "plot/PlotState.h"

#include "plot/DrawingSurface.h"

void InitScale(PlotState& state, DrawingSurface& surface)
{
    state.intFW = 10;
    state.intFH = 1;

    // As double, 1 / 10 gives 0.1, not 0.
    const double width = state.intFW;
    const double height = state.intFH;
    surface.Scale(-(width / 10), height * 1.4, width * 1.1, -(height / 10));
}
