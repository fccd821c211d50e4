#include "plot/DrawGraph.h"

#include "plot/DrawingSurface.h"
#include "plot/Narrow.h"
#include "plot/PlotState.h"

#include <cmath>
#include <cstdint>
#include <optional>

float DrawGraph(const PlotState& state, DrawingSurface& surface)
{
    constexpr std::int16_t n = 1000;
    const double half = state.intFW / 2.0;
    const double s = state.sngs;
    const double h = state.sngh;
    const double step = static_cast<double>(state.intFW) / n;
    // The root of 2 pi is defined as this power of a 15-digit pi, not as
    // std::sqrt of a full-precision one; every coordinate depends on it.
    const double root2pi = std::pow(2 * 3.14159265358979, 0.5);

    double ymax = 0;
    std::optional<double> xpeak;

    surface.Line(0, 0, state.intFW, 0);
    surface.PSet(0, 0);
    for (int i = 0; i <= n; ++i) {
        const double u = i * step;
        const double x = u + h;
        const double z = (u - half) / s;
        const double y = std::exp(-0.5 * (z * z)) / (s * root2pi);
        surface.Line(narrowToFloat(x), narrowToFloat(y));
        if (ymax < y) {
            ymax = y;
            xpeak = x;
        }
    }
    const float marker = narrowToFloat(xpeak.value_or(0));
    surface.Line(marker, 0, marker, state.intFH);
    return narrowToFloat(ymax);
}
