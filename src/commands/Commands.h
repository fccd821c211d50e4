#pragma once

#include "form/FormBox.h"

#include <string_view>
#include <variant>

struct PlotState;
class DrawingSurface;

// The window's commands as every front end runs them: what they check, in
// which order, what they say, and what they draw. Texts are UTF-16, as both
// Qt's and the browser's strings are, so that they cross to either without
// being transcoded.
namespace commands {

// Why GRAF refused its texts: the message to show, and the box whose text
// to put right.
struct Refusal {
    std::u16string_view message;
    form::Box box;
};

// The curve GRAF drew, in numbers: what a screen reader tells of it.
struct Curve {
    float deviation;
    float mean;
    float peak;  // the height of its highest point, as drawn
};

// The GRAF command: reads the standard deviation and the mean from the two
// texts, stores them in the plot state and draws the curve, which it returns.
// Returns the refusal instead when a text is refused; then neither the state
// nor the picture changes.
std::variant<Curve, Refusal> Graf(std::u16string_view deviationText, std::u16string_view meanText,
                                  PlotState& state, DrawingSurface& surface);

// The CLS command: erases the picture and sets the world window again.
void Clear(PlotState& state, DrawingSurface& surface);

}  // namespace commands
