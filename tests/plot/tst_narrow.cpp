#include "Narrow.h"

#include <QtTest>

#include <cmath>
#include <limits>

// IEEE round-to-nearest-even from double to float, with the values at the top
// of float's range worked out by hand: FLT_MAX = (2 - 2^-23) * 2^127, the next
// step above it would be 2^128, so the halfway point is (2 - 2^-24) * 2^127.
class TestNarrow : public QObject {
    Q_OBJECT

private slots:
    void rounds_data();
    void rounds();
    void keepsNaN();
};

void TestNarrow::rounds_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<float>("expected");

    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float max = std::numeric_limits<float>::max();

    QTest::newRow("0.6") << 0.6 << 0x1.333334p-1f;
    QTest::newRow("0.1 rounds down") << 0.1 << 0x1.99999ap-4f;
    QTest::newRow("tie to even") << 0x1.0000018p0 << 0x1.000002p0f;
    QTest::newRow("FLT_MAX") << double{max} << max;
    QTest::newRow("just above FLT_MAX") << 0x1.fffffe8p127 << max;
    QTest::newRow("just below halfway") << 0x1.fffffefffffffp127 << max;
    QTest::newRow("halfway goes to infinity") << 0x1.ffffffp127 << inf;
    QTest::newRow("2^128") << 0x1p128 << inf;
    QTest::newRow("1e300") << 1e300 << inf;
    QTest::newRow("-1e300") << -1e300 << -inf;
    QTest::newRow("negative halfway") << -0x1.ffffffp127 << -inf;
    QTest::newRow("negative just above FLT_MAX") << -0x1.fffffe8p127 << -max;
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << inf;
    QTest::newRow("underflow to zero") << 1e-50 << 0.0f;
    QTest::newRow("subnormal") << 1e-39 << 0x1.5c73p-130f;
    QTest::newRow("negative zero") << -0.0 << -0.0f;
}

void TestNarrow::rounds()
{
    QFETCH(double, value);
    QFETCH(float, expected);

    const float got = narrowToFloat(value);
    QVERIFY2(got == expected && std::signbit(got) == std::signbit(expected),
             qPrintable(QString::asprintf("%a gave %a, expected %a", value, got, expected)));
}

void TestNarrow::keepsNaN()
{
    QVERIFY(std::isnan(narrowToFloat(std::numeric_limits<double>::quiet_NaN())));
}

QTEST_APPLESS_MAIN(TestNarrow)
#include "tst_narrow.moc"
