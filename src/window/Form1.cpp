#include "Form1.h"

#include "Canvas.h"
#include "CommandButton.h"
#include "Commands.h"
#include "PlainNumberValidator.h"
#include "QtText.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

template <class Control> Control* makeControl(QWidget* parent, const char* name, const QString& text)
{
    auto* control = new Control(text, parent);
    control->setObjectName(QLatin1String(name));
    return control;
}

}  // namespace

Form1::Form1(QWidget* parent) : QWidget(parent)
{
    setWindowTitle(QStringLiteral("Form1"));

    // The canvas fills the client area; the controls, created after it, sit on top.
    canvas_ = new Canvas(this);
    canvas_->setObjectName(QStringLiteral("canvas"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas_);

    Label1 = makeControl<QLabel>(this, "Label1", QStringLiteral("標準偏差値＝"));
    Text1 = makeControl<QLineEdit>(this, "Text1", QStringLiteral("0.6"));
    Label2 = makeControl<QLabel>(this, "Label2", QStringLiteral("平均値＝"));
    Label3 = makeControl<QLabel>(this, "Label3", QStringLiteral("１～９"));
    Text2 = makeControl<QLineEdit>(this, "Text2", QStringLiteral("5"));
    Command1 = makeControl<CommandButton>(this, "Command1", QStringLiteral("ＧＲＡＦ"));
    Command2 = makeControl<CommandButton>(this, "Command2", QStringLiteral("ＣＬＳ"));
    Command3 = makeControl<CommandButton>(this, "Command3", QStringLiteral("ＥＮＤ"));
    // In twips.
    design_.add(Label1, {120, 240, 1095, 255});
    design_.add(Text1, {1320, 240, 615, 270});
    design_.add(Label2, {2160, 240, 855, 255});
    design_.add(Label3, {2280, 480, 495, 255});
    design_.add(Text2, {3000, 240, 615, 270});
    design_.add(Command1, {3960, 240, 975, 375});
    design_.add(Command2, {5040, 240, 615, 375});
    design_.add(Command3, {5760, 240, 615, 375});
    placeControls();
    resize(design_.scaled({7605, 4935}));

    auto* plain = new PlainNumberValidator(this);
    Text1->setValidator(plain);
    Text2->setValidator(plain);
    Label1->setBuddy(Text1);
    Label2->setBuddy(Text2);
    Text1->setAccessibleName(QStringLiteral("標準偏差値"));
    Text2->setAccessibleName(QStringLiteral("平均値"));
    Text2->setAccessibleDescription(Label3->text());
    canvas_->setAccessibleName(QStringLiteral("グラフ"));
    describePicture();
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Command1);
    setTabOrder(Command1, Command2);
    setTabOrder(Command2, Command3);
    connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &Form1::Text2_Change);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);

    Form_Load();
}

// Small enough for any screen, large enough for the row of controls whole,
// with the same margin at both ends, and the picture below them.
void Form1::placeControls()
{
    design_.apply();
    const QRect controls = design_.bounds();
    setMinimumSize(controls.right() + 1 + controls.left(), 4 * (controls.bottom() + 1));
}

// A desktop's new font reaches the controls after the window: they are placed
// again once all have it.
void Form1::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        QMetaObject::invokeMethod(this, &Form1::placeControls, Qt::QueuedConnection);
    QWidget::changeEvent(event);
}

void Form1::Form_Load()
{
    InitScale();
}

void Form1::Text1_Change()
{
    InitScale();
}

void Form1::Text2_Change()
{
    InitScale();
}

void Form1::Command1_Click()
{
    const auto drawn = commands::Graf(toUtf16(Text1->text()), toUtf16(Text2->text()), state_, *canvas_);
    if (const auto* refusal = std::get_if<commands::Refusal>(&drawn)) {
        showMessage(toQString(refusal->message));
        // Straight back to the text to put right, ready to be typed over.
        QLineEdit* text = refusal->text == commands::Refusal::Text::Deviation ? Text1 : Text2;
        text->setFocus(Qt::OtherFocusReason);
        text->selectAll();
    } else if (description_.add(std::get<commands::Curve>(drawn))) {
        describePicture();
    }
}

void Form1::Command2_Click()
{
    commands::Clear(state_, *canvas_);
    description_.clear();
    describePicture();
}

void Form1::Command3_Click()
{
    QApplication::exit(0);
}

void Form1::InitScale()
{
    ::InitScale(state_, *canvas_);
}

// A new description is announced to a running screen reader.
void Form1::describePicture()
{
    if (const QString text = toQString(description_.text()); text != canvas_->accessibleDescription())
        canvas_->setAccessibleDescription(text);
}

void Form1::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, toQString(commands::kProgramTitle), text, QMessageBox::Ok, this);
    box.exec();
}
