#pragma once

#include <QAccessibleWidget>

class Canvas;

// The canvas as assistive technology sees it: a graphic, named like the
// widget, whose description says what the picture shows.
class CanvasAccessible : public QAccessibleWidget {
public:
    explicit CanvasAccessible(Canvas* canvas);

    QString text(QAccessible::Text t) const override;
};
