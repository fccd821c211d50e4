#pragma once

#include "canvas/InkWriter.h"

#include "canvas/Geometry.h"

#include <span>

// Puts the ink of a polyline in device pixels (a lone point is a dot) under
// a round pen `pen` device pixels wide straight into the picture: each pixel
// takes the share of its square that the pen covers.
void strokePolyline(InkWriter& ink, std::span<const Point> points, double pen);
