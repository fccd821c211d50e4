#pragma once

#include <QRect>
#include <QSize>

#include <vector>

class QWidget;

// The window's controls at the places their design gives in twips (15 to a
// logical pixel at the designed font), all scaled up as one when the font the
// desktop gives needs more room than the design: every label's, box's and
// button's text then fits inside its control. Never scaled down, so at the
// designed font the design holds to the pixel.
class DesignLayout {
public:
    // Adds a control with its designed place.
    void add(QWidget* control, QRect twips);

    // Scales for the controls' fonts as they are now and places every control.
    void apply();

    // A designed size, in logical pixels at the current scale.
    QSize scaled(QSize twips) const;
    // The smallest rectangle holding every control.
    QRect bounds() const;

private:
    struct Control {
        QWidget* widget;
        QRect twips;
    };
    QRect scaled(QRect twips) const;

    std::vector<Control> controls_;
    double scale_ = 1;
};
