#pragma once

#include "commands/PictureDescription.h"
#include "form/FormBox.h"
#include "plot/PlotState.h"

#include <string>
#include <string_view>

class DrawingSurface;

// The form as it behaves, whatever shows it: the two boxes' texts, the
// commands and what each answers, and the picture's description. A view
// shows the controls, passes on what the user does and shows the result.
class FormModel {
public:
    using Box = form::Box;

    // What a command did.
    struct Result {
        std::u16string_view message;   // a refused GRAF's message; empty when done
        Box putRight = Box::Text1;     // when refused: the box to go back to, its text selected
        bool describedAfresh = false;  // the picture's description changed
        // What a screen reader is told of the change, which the description
        // as a whole would repeat: the curve drawn, or that it was there
        // already, or that the picture was cleared. Empty when refused.
        std::u16string announcement;
        bool refused() const { return !message.empty(); }
    };

    // The form as it loads: the boxes' first texts from the design, the
    // world window set on the surface, which the model draws on from then on.
    explicit FormModel(DrawingSurface& surface);

    const std::u16string& text(Box box) const { return box == Box::Text1 ? text1_ : text2_; }
    // Either box's Change: its new text, kept as the number reading reads it
    // (plain ASCII where an input method typed full-width forms, unit for
    // unit, so a cursor keeps its place); the world window is set again.
    // Returns the text kept.
    const std::u16string& edit(Box box, std::u16string_view text);

    // ＧＲＡＦ: the curve for the two texts, or the refusal, which changes nothing.
    Result graf();
    // ＣＬＳ: the picture erased and the world window set again.
    Result clear();

    // What the picture shows, in words.
    const std::u16string& description() const { return description_; }
    const PlotState& plotState() const { return state_; }

private:
    bool describe();

    DrawingSurface& surface_;
    PlotState state_;
    std::u16string text1_, text2_;
    PictureDescription curves_;
    std::u16string description_;
};
