#pragma once

// The canvas the plotting code draws on, in world coordinates.
//
// Pen position: one world point, where the last PSet or Line ended (the
// world origin before any drawing and after Cls). Line without a start point
// draws from the pen position and leaves the pen at its end point, so a run of
// such calls draws one connected polyline.
//
// Coordinates may be any float, infinities and NaN included: what falls
// outside the world window is clipped by the surface, which must never crash,
// hang or stall on such values. A segment with a NaN end draws nothing.
class DrawingSurface {
public:
    virtual ~DrawingSurface() = default;

    // Sets the world window: (x1, y1) is the top-left corner, (x2, y2) the
    // bottom-right one. Later drawing maps through it; what is already drawn
    // does not move.
    virtual void Scale(double x1, double y1, double x2, double y2) = 0;

    // A straight segment from (x1, y1) to (x2, y2); the pen ends at (x2, y2).
    virtual void Line(float x1, float y1, float x2, float y2) = 0;

    // A straight segment from the pen position to (x2, y2); the pen ends there.
    virtual void Line(float x2, float y2) = 0;

    // A single point at (x, y); the pen ends there.
    virtual void PSet(float x, float y) = 0;

    // Erases everything drawn and returns the pen to the world origin.
    virtual void Cls() = 0;

protected:
    DrawingSurface() = default;
    DrawingSurface(const DrawingSurface&) = default;
    DrawingSurface& operator=(const DrawingSurface&) = default;
};
