#include "Form1.h"

#include <QtTest>

#include <QPushButton>

// Each test runs the application's own event loop and expects it to end.
class TestEndCommand : public QObject {
    Q_OBJECT

private slots:
    void endEndsTheProgram();
    void closingTheWindowEndsTheProgram();
};

void TestEndCommand::endEndsTheProgram()
{
    Form1 form;
    form.show();
    bool laterHandlerRan = false;
    QTimer::singleShot(0, &form, [&] {
        QTest::mouseClick(form.Command3, Qt::LeftButton);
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
    QTimer::singleShot(0, &form, [&] { form.close(); });
    QTimer watchdog;
    watchdog.callOnTimeout([] { QCoreApplication::exit(99); });
    watchdog.start(10000);
    QCOMPARE(QApplication::exec(), 0);
}

QTEST_MAIN(TestEndCommand)
#include "tst_endcommand.moc"
