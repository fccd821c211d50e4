#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

// After the first paint event of any widget, once the event loop has sent
// that frame on, prints the monotonic clock in nanoseconds (the clock the
// benchmark driver started the process by) and ends the event loop. The time
// to the frame thus leaves out the shutdown. It watches the whole application
// because a window whose area is covered by an opaque child receives no paint
// event of its own.
class QuitAfterFirstPaint : public QObject {
public:
    QuitAfterFirstPaint() { qApp->installEventFilter(this); }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            qApp->removeEventFilter(this);
            QTimer::singleShot(0, qApp, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("%lld\n", static_cast<long long>(std::chrono::nanoseconds(now).count()));
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        return false;
    }
};
