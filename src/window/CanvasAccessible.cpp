/*
 * Answers description queries from the canvas, others from Qt.
 */
#include "CanvasAccessible.h"

#include "Canvas.h"

CanvasAccessible::CanvasAccessible(Canvas* canvas) : QAccessibleWidget(canvas, QAccessible::Graphic) {}

QString CanvasAccessible::text(QAccessible::Text t) const
{
    // The cast holds: the constructor takes only a Canvas.
    if (t == QAccessible::Description)
        return static_cast<const Canvas*>(widget())->description();
    return QAccessibleWidget::text(t);
}
