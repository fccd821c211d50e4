#pragma once

#include "RecordingSurface.h"
#include "canvas/Geometry.h"
#include "form/FormDesign.h"
#include "plot/PlotState.h"

// Where the tests expect the picture: in the world window the program sets
// (taken from InitScale itself, whose own test checks its figures), over the
// client area the design gives. A point's place is worked out from these,
// not asked of the code that draws it.
struct DesignedWorld {
    double left, top, right, bottom;
};

inline DesignedWorld designedWorld()
{
    PlotState state;
    RecordingSurface surface;
    InitScale(state, surface);
    const RecordingSurface::Call& scale = surface.calls.at(0);
    return {scale.x1, scale.y1, scale.x2, scale.y2};
}

// The window's picture area at its designed size, in logical pixels.
inline constexpr Size kDesignedArea{form::kWindow.width / form::kTwipsPerPixel,
                                    form::kWindow.height / form::kTwipsPerPixel};
