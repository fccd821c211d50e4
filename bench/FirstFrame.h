#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

// Ends the event loop right after the first paint event of any widget, once
// that frame has gone out: a process that starts, shows one frame and quits.
// It watches the whole application because a window whose area is covered
// by an opaque child receives no paint event of its own.
class QuitAfterFirstPaint : public QObject {
public:
    QuitAfterFirstPaint() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
        }
        return false;
    }
};
