#pragma once

#include <cstdint>

class DrawingSurface;

// The numbers the window's commands and the curve plotter share.
struct PlotState {
    float sngs = 0;          // standard deviation of the curve
    float sngh = 0;          // horizontal shift: the mean minus 5
    std::int16_t intFW = 0;  // world width: length of the axis and the sweep
    std::int16_t intFH = 0;  // world height: height of the peak marker
};

// Fixes the world size and gives the surface the world window with a margin
// around it: (-1, 1.4)-(11, -0.1). Neither clears nor draws, and touches
// neither sngs nor sngh, so running it again changes nothing.
void InitScale(PlotState& state, DrawingSurface& surface);
