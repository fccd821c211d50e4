#pragma once

struct PlotState;
class DrawingSurface;

// Draws the x axis, the normal density curve for the state's standard
// deviation and shift over the world width, and a marker one world height
// tall at the curve's highest point. Reads the state, writes only the drawing.
//
// Any state is drawn without undefined behaviour: a peak beyond float's range
// reaches the surface as infinity, and a zero or non-finite standard
// deviation gives NaN points, which the surface skips.
//
// Returns the height of the highest point drawn, as drawn (infinity when it
// is beyond float's range), or 0 when no point rose above the axis.
float DrawGraph(const PlotState& state, DrawingSurface& surface);
