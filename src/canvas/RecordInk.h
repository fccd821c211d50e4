#pragma once

#include "canvas/Geometry.h"
#include "canvas/InkWriter.h"
#include "canvas/PictureRecord.h"

#include <span>

// Puts the ink of recorded strokes into a picture of `logical` pixels at
// `ratio` device pixels each: each stroke mapped from its world window to
// device pixels, cut to the picture, its needless points dropped, then
// filled as a band where it is a single straight line along an axis, or
// stroked under the round pen.
void inkStrokes(InkWriter& ink, const PictureRecord& record, std::span<const PictureRecord::Stroke> strokes,
                Size logical, double ratio);
