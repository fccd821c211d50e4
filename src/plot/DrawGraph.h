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
void DrawGraph(const PlotState& state, DrawingSurface& surface);
