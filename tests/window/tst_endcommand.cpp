/*
 * Checks that pressing Command3 or closing the window makes QApplication::exec() return 0. Each
 * action is queued on a zero timer beforehand, so it runs inside the loop. A watchdog ends a loop
 * still running after ten seconds with code 99, so the comparison fails instead of the test
 * hanging.
 */
#include "window/Form1.h"

#include <QtTest>

#include <QPushButton>

// Each test runs the application's own event loop and expects it to end.
class TestEndCommand : public QObject {
    Q_OBJECT

private slots:
    void endEndsTheProgram_data();
    void endEndsTheProgram();
    void closingTheWindowEndsTheProgram();
};

// A click, or a key on the focused button.
void TestEndCommand::endEndsTheProgram_data()
{
    QTest::addColumn<int>("key");  // 0 for a mouse click
    QTest::addColumn<int>("modifiers");

    QTest::newRow("click") << 0 << 0;
    QTest::newRow("Return") << int(Qt::Key_Return) << 0;
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier);
    QTest::newRow("Space") << int(Qt::Key_Space) << 0;
}

void TestEndCommand::endEndsTheProgram()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);

    Form1 form;
    form.show();
    bool laterHandlerRan = false;
    QTimer::singleShot(0, &form, [&] {
        if (key == 0) {
            QTest::mouseClick(form.Command3, Qt::LeftButton);
        } else {
            form.Command3->setFocus(Qt::TabFocusReason);
            QTest::keyClick(form.Command3, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        }
        // Queued after the press, this can run only if the loop goes on dispatching events; the
        // flag staying false shows the press stopped it at once.
        QTimer::singleShot(0, &form, [&] { laterHandlerRan = true; });
    });
    QTimer watchdog;
    watchdog.callOnTimeout([] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    QCOMPARE(QApplication::exec(), 0);
    QVERIFY(!laterHandlerRan);
}

void TestEndCommand::closingTheWindowEndsTheProgram()
{
    Form1 form;
    form.show();
    // A quit requested before exec() starts has no effect, so the close has to wait for the loop.
    QTimer::singleShot(0, &form, [&] { form.close(); });
    QTimer watchdog;
    watchdog.callOnTimeout([] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(TestEndCommand)
#include "tst_endcommand.moc"
