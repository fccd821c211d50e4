#pragma once

#include <QPushButton>

// A push button that Return and keypad Enter press when it has focus, as
// Space does; a plain QPushButton does that only in a dialog.
class CommandButton : public QPushButton {
    Q_OBJECT

public:
    using QPushButton::QPushButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
