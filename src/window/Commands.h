#pragma once

#include <QString>

#include <variant>

struct PlotState;
class DrawingSurface;

// The program's title, the caption of its message boxes.
inline const QString kProgramTitle = QStringLiteral("正規分布グラフ");

// Why GRAF refused its texts: the message to show, and the text to put right.
struct Refusal {
    enum class Text { Deviation, Mean };
    QString message;
    Text text;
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
std::variant<Curve, Refusal> Graf(const QString& deviationText, const QString& meanText, PlotState& state,
                                  DrawingSurface& surface);

// The CLS command: erases the picture and sets the world window again.
void Clear(PlotState& state, DrawingSurface& surface);
