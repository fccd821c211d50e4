#pragma once

// What the window tests do the way a user does it.

#include <QtTest>

#include <QAbstractButton>
#include <QMessageBox>

#include <vector>

// Types at the cursor: printable ASCII through key clicks, everything else
// committed by an input method, which is how Japanese text arrives.
inline void typeText(QWidget* box, QStringView text)
{
    for (const QChar c : text) {
        if (c.unicode() >= 0x20 && c.unicode() < 0x7f) {
            QTest::keyClick(box, c.toLatin1());
        } else {
            QInputMethodEvent commit;
            commit.setCommitString(c);
            QApplication::sendEvent(box, &commit);
        }
    }
}

struct Message {
    QString text;
    QString title;
    QMessageBox::Icon icon;
    QMessageBox::StandardButtons buttons;
};

// Clicks a button, closes every message box the click opens with `key`, and
// returns what they said.
inline std::vector<Message> clickClosingMessages(QAbstractButton* button, Qt::Key key = Qt::Key_Return)
{
    std::vector<Message> seen;
    QTimer closer;
    closer.setInterval(0);
    QObject::connect(&closer, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen.push_back({box->text(), box->windowTitle(), box->icon(), box->standardButtons()});
            QTest::keyClick(box, key);
        }
    });
    closer.start();
    QTest::mouseClick(button, Qt::LeftButton);
    return seen;
}
