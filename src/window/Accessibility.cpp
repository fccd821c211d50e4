/*
 * Registers a factory that picks an accessible interface by the object's class.
 */
#include "window/Accessibility.h"

#include "window/Canvas.h"
#include "window/Form1.h"
#include "window/LabelAccessible.h"

#include <QAccessibleWidget>
#include <QLabel>

namespace {

QAccessibleInterface* accessibleFor(const QString&, QObject* object)
{
    if (auto* form = qobject_cast<Form1*>(object))
        return new QAccessibleWidget(form, QAccessible::Window);
    if (auto* canvas = qobject_cast<Canvas*>(object))
        return new QAccessibleWidget(canvas, QAccessible::Graphic);
    if (auto* label = qobject_cast<QLabel*>(object))
        return new LabelAccessible(label);
    // Null lets Qt ask its other factories, so widgets of other classes keep their usual
    // interfaces.
    return nullptr;
}

}  // namespace

void installAccessibility()
{
    // Qt keeps the function pointer and calls it later, on demand.
    QAccessible::installFactory(&accessibleFor);
}
