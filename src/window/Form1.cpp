#include "window/Form1.h"

#include "form/FormDesign.h"
#include "form/FormTexts.h"
#include "window/Canvas.h"
#include "window/CommandButton.h"
#include "window/PlainNumberValidator.h"
#include "window/QtText.h"

#include <QAccessible>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QVBoxLayout>

#include <vector>

namespace {

QRect toQRect(const form::Twips& twips)
{
    return {twips.left, twips.top, twips.width, twips.height};
}

QString latin1(std::string_view name)
{
    return QLatin1String(name.data(), qsizetype(name.size()));
}

QWidget* makeControl(QWidget* parent, const form::Control& control)
{
    const QString caption = toQString(control.caption);
    switch (control.kind) {
    case form::Kind::Label: return new QLabel(caption, parent);
    case form::Kind::Text: return new QLineEdit(caption, parent);
    case form::Kind::Button: return new CommandButton(caption, parent);
    }
    return nullptr;
}

}  // namespace

// The canvas fills the client area; the controls, created after it, sit on
// top. The model draws on the canvas's picture from the start.
Form1::Form1(QWidget* parent) : QWidget(parent), canvas_(new Canvas(this)), model_(canvas_->picture())
{
    setWindowTitle(toQString(form::kTitle));
    canvas_->setObjectName(QStringLiteral("canvas"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(canvas_);
    createControls();
    placeControls();
    const form::Twips& window = form::kWindow;
    resize(design_.scaled({window.width, window.height}));

    auto* plain = new PlainNumberValidator(this);
    Text1->setValidator(plain);
    Text2->setValidator(plain);
    canvas_->setAccessibleName(toQString(form::texts::kPictureName));
    describePicture();
    connect(Text1, &QLineEdit::textChanged, this, &Form1::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &Form1::Text2_Change);
    connect(Command1, &QPushButton::clicked, this, &Form1::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &Form1::Command3_Click);
}

// Each control of the design, named, placed, labelled and described as the
// design says; the tab order is the design's order.
void Form1::createControls()
{
    std::vector<QWidget*> widgets;
    QWidget* previous = nullptr;
    for (const form::Control& control : form::kControls) {
        QWidget* widget = widgets.emplace_back(makeControl(this, control));
        widget->setObjectName(latin1(control.name));
        design_.add(widget, toQRect(control.place));
        if (!control.accessibleName.empty())
            widget->setAccessibleName(toQString(control.accessibleName));
        if (control.kind != form::Kind::Label) {
            if (previous)
                setTabOrder(previous, widget);
            previous = widget;
        }
    }
    const auto named = [&widgets](std::string_view name) { return widgets[form::indexOf(name).value()]; };
    for (const form::Control& control : form::kControls) {
        QWidget* widget = named(control.name);
        if (auto* label = qobject_cast<QLabel*>(widget); label && !control.labelFor.empty())
            label->setBuddy(named(control.labelFor));
        if (!control.describedBy.empty())
            widget->setAccessibleDescription(toQString(form::control(control.describedBy).caption));
    }
    Label1 = qobject_cast<QLabel*>(named("Label1"));
    Text1 = qobject_cast<QLineEdit*>(named("Text1"));
    Label2 = qobject_cast<QLabel*>(named("Label2"));
    Label3 = qobject_cast<QLabel*>(named("Label3"));
    Text2 = qobject_cast<QLineEdit*>(named("Text2"));
    Command1 = qobject_cast<QPushButton*>(named("Command1"));
    Command2 = qobject_cast<QPushButton*>(named("Command2"));
    Command3 = qobject_cast<QPushButton*>(named("Command3"));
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

void Form1::Text1_Change()
{
    model_.edit(FormModel::Box::Text1, toUtf16(Text1->text()));
}

void Form1::Text2_Change()
{
    model_.edit(FormModel::Box::Text2, toUtf16(Text2->text()));
}

void Form1::Command1_Click()
{
    showResult(model_.graf());
}

void Form1::Command2_Click()
{
    showResult(model_.clear());
}

void Form1::Command3_Click()
{
    QApplication::exit(0);
}

void Form1::showResult(const FormModel::Result& result)
{
    canvas_->showChanges();
    if (result.refused()) {
        showMessage(toQString(result.message));
        // Straight back to the text to put right, ready to be typed over.
        QLineEdit* text = box(result.putRight);
        text->setFocus(Qt::OtherFocusReason);
        text->selectAll();
    }
    if (result.describedAfresh)
        describePicture();
    if (!result.announcement.empty())
        announce(toQString(result.announcement));
}

// The picture's whole description, for whoever asks.
void Form1::describePicture()
{
    canvas_->setAccessibleDescription(toQString(model_.description()));
}

// What changed, spoken by a running screen reader, as the page's live
// region speaks it. Toolkits before announcements were part of their
// accessibility tell only the new description.
void Form1::announce([[maybe_unused]] const QString& text)
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(canvas_, text);
    QAccessible::updateAccessibility(&event);
#endif
}

void Form1::showMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, toQString(form::texts::kProgramTitle), text, QMessageBox::Ok, this);
    box.exec();
}
