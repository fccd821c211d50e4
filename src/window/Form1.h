#pragma once

#include "form/FormModel.h"
#include "window/DesignLayout.h"

#include <QWidget>

class Canvas;
class QLabel;
class QLineEdit;
class QPushButton;

// The program's one window: the form's controls where its design places
// them, over the drawing surface, wired to the form's model, whose results
// it shows.
class Form1 : public QWidget {
    Q_OBJECT

public:
    explicit Form1(QWidget* parent = nullptr);

    Canvas* canvas() const { return canvas_; }
    const PlotState& plotState() const { return model_.plotState(); }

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
    void createControls();
    void Text1_Change();
    void Text2_Change();
    void Command1_Click();
    void Command2_Click();
    void Command3_Click();

    QLineEdit* box(FormModel::Box box) const { return box == FormModel::Box::Text1 ? Text1 : Text2; }
    void showResult(const FormModel::Result& result);
    void showMessage(const QString& text);
    void describePicture();
    void announce(const QString& text);

    DesignLayout design_;
    Canvas* canvas_;
    FormModel model_;  // draws on the canvas's picture, so made after it
};
