#include "Accessibility.h"

#include "Canvas.h"
#include "Form1.h"
#include "LabelAccessible.h"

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
    return nullptr;
}

}  // namespace

void installAccessibility()
{
    QAccessible::installFactory(&accessibleFor);
}
