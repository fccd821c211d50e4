#pragma once

#include "DesignLayout.h"
#include "PictureDescription.h"
#include "PlotState.h"

#include <QWidget>

class Canvas;
class QLabel;
class QLineEdit;
class QPushButton;

// The program's one window: two text boxes for the standard deviation and the
// mean, the GRAF, CLS and END buttons, and the drawing surface behind them.
// The plot state is the window's own; only its commands change it.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

    Canvas* canvas() const { return canvas_; }
    const PlotState& plotState() const { return state_; }

    QLabel* Label1;
    QLineEdit* Text1;
    QLabel* Label2;
    QLabel* Label3;
    QLineEdit* Text2;
    QPushButton* Command1;
    QPushButton* Command2;
    QPushButton* Command3;

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeControls();
    void Form_Load();
    void Text1_Change();
    void Text2_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    void InitScale();
    void showMessage(const QString& text);
    void describePicture();

    DesignLayout design_;
    PlotState state_;
    PictureDescription description_;
    Canvas* canvas_;
};
